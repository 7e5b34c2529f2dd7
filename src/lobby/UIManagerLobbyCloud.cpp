// Cloud save and load from the lobby, and the vibration length fetched at lobby start. Until
// the cloud flows exist the buttons do nothing and no fetch holds the lobby's clicks.
#include "lobby/UIManagerLobby.h"

void UIManagerLobby::TestSaveGame() {}
void UIManagerLobby::DoSaveData() {}
void UIManagerLobby::TestLoadGame() {}
void UIManagerLobby::DoLoadData() {}
void UIManagerLobby::NetWorkBlock(bool) {}
void UIManagerLobby::SetNetWorkWaitingUI(bool) {}
void UIManagerLobby::ShowSaveLoadDataSuccess() {}
void UIManagerLobby::StartVibeLengthFetch() {}
