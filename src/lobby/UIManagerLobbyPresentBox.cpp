// Present boxes and the gacha draw. The boxes themselves come with the present box screen;
// until then the lobby has none and these steps have nothing to do.
#include "lobby/UIManagerLobby.h"

void UIManagerLobby::InitPresentBoxes() {}

void UIManagerLobby::ProcessPresentBox() {}

void UIManagerLobby::UpdatePresentBox() {}

void UIManagerLobby::UpdatePopupOpenBox() {}

void UIManagerLobby::DoGacha() {}

void UIManagerLobby::ReductionOwnerBoxWait() {}

void UIManagerLobby::FinishGacha() {
    bLockOpenBox = false;
}
