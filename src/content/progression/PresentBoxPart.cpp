// The lobby's row of four present boxes and the box speed-up popup "Popup_Notice_AD".
#include <string>

#include "content/art/ItemArt.h"
#include "content/kit/Kit.h"
#include "content/lobby/LobbyParts.h"
#include "engine/animation/Animator.h"
#include "lobby/LobyNames.h"
#include "lobby/PresentBox.h"
#include "lobby/UIManagerLobby.h"
#include "ui/UIPanel.h"
#include "ui/UISprite.h"

namespace content::progression {

using namespace content::kit;
using content::art::Icon;
using content::art::PresentLook;
using engine::Color;
using engine::Ease;
using engine::GameObject;

namespace {

constexpr float kBoxSpacing = 170;
// The gauge and the three buttons all sit at this height, so the control stays in place when a box
// changes state.
constexpr float kControlY = -66;

// A lobby handler as a click (nothing once the lobby is gone).
Click LobbyCall(UIManagerLobby* lobby, void (UIManagerLobby::*handler)()) {
    // The click holds a Ref instead of the raw pointer and asks it again on each tap, since a
    // button can outlive the lobby it was built with.
    engine::Ref<UIManagerLobby> ref(lobby);
    return [ref, handler] {
        if (UIManagerLobby* l = ref.Get()) (l->*handler)();
    };
}

ui::UITexture* BoxPicture(GameObject* parent, PresentLook look) {
    // The name carries the look's number. BuildSpeedUpPopup writes "lobby/present_2" by hand for
    // PresentLook::Waiting, so the two names agree only while that look has the value 2.
    std::string name = "lobby/present_" + std::to_string(int(look));
    auto* picture = Picture("Picture", parent, 0, 24, 132, 132, name,
                            [look] { return content::art::DrawPresentBox(look, 160); });
    picture->SetDepth(2);
    return picture;
}

void BuildClosed(GameObject* box) {
    GameObject* state = Node(loby_names::kBoxClosed, box);
    BoxPicture(state, PresentLook::Closed);
    // The track is 140 by 34 and the fill 136 by 30, which leaves a rim of 2 on every side. Depths
    // rise from the box picture (2) through track (3) and fill (4) to icon and text (6), so the
    // count stays readable over a full gauge.
    Rounded("Gage_Back", state, 0, kControlY, 140, 34, look::kTrack, 17)->SetDepth(3);
    ui::UISprite* fill =
        Rounded(loby_names::kBoxGauge, state, 0, kControlY, 136, 30, Color::Hex(0xFF8FC7), 15);
    fill->SetFillDirection(ui::FillDirection::Horizontal);
    // Starts empty to agree with the "0/30" that the label shows at first.
    fill->SetFillAmount(0);
    fill->SetDepth(4);
    IconPicture("Icon_Macaron", state, -62, kControlY, 46, Icon::Macaron)->SetDepth(6);
    Label(loby_names::kBoxMacarons, state, 8, kControlY, "0/30", 24, look::kText, {.bold = true})
        ->SetDepth(6);
}

void BuildLocked(GameObject* box, PresentBox* presentBox) {
    GameObject* state = Node(loby_names::kBoxLocked, box);
    ui::UITexture* picture = BoxPicture(state, PresentLook::Locked);
    // The handler is given as a string, so the compiler does not tie it to the method: a rename of
    // OpenLockBox has to be repeated here.
    GameObject* button =
        Button(loby_names::kBoxStartButton, state, 0, kControlY, 150, 58, ButtonStyle::Primary,
               {.text = "Start", .term = "Box_Start", .size = 28}, Call(presentBox, "OpenLockBox"));
    RelayTaps(&picture->gameObject(), button);
}

void BuildWaiting(GameObject* box) {
    GameObject* state = Node(loby_names::kBoxWaiting, box);
    ui::UITexture* picture = BoxPicture(state, PresentLook::Waiting);
    // The remaining time is the control that offers to open the box sooner.
    GameObject* faster = Button(loby_names::kBoxSpeedUpButton, state, 0, kControlY, 156, 58,
                                ButtonStyle::Secondary, {}, nullptr);
    RelayTaps(&picture->gameObject(), faster);
    IconPicture("Icon_Clock", faster, -62, 0, 32, Icon::Clock)->SetDepth(6);
    Label(loby_names::kBoxTimer, faster, 14, 0, "", 22, look::kTextLight, {.bold = true})
        ->SetDepth(6);
}

void BuildOpen(GameObject* box) {
    GameObject* state = Node(loby_names::kBoxOpen, box);
    ui::UITexture* picture = BoxPicture(state, PresentLook::Open);
    auto bounce = Clip("Ready", true);
    // The last key returns to the first scale, so repeats join without a jump. The 132-wide
    // picture swells to about 142.6 at 0.45 and is back at 132 at 0.9. The clip sits on the
    // picture alone, so the button beside it keeps still.
    bounce->UniformScale("", {{0, 1, Ease::EaseInOut}, {0.45f, 1.08f, Ease::EaseInOut}, {0.9f, 1}});
    Animate(&picture->gameObject(), {bounce});
    GameObject* open =
        Button(loby_names::kBoxOpenButton, state, 0, kControlY, 150, 58, ButtonStyle::Gold,
               {.text = "Open!", .term = "Box_Open", .size = 28}, nullptr);
    RelayTaps(&picture->gameObject(), open);
}

void BuildBoxes(lobby::LobbyBuild& b) {
    GameObject* row = Node("PresentBoxArray", b.presentBoxSlot, 0, -12);
    for (int i = 0; i < 4; ++i) {
        // Subtracting 1.5 centres four boxes on the row: their centres fall at -255, -85, 85 and
        // 255. Another number of boxes needs another offset.
        GameObject* box = Node("PresentBox_" + std::to_string(i), row, (i - 1.5f) * kBoxSpacing, 0);
        // Added before the states are built, because BuildLocked needs it as the target of its
        // click and the loop below reads the state names from it.
        auto* presentBox = box->AddComponent<PresentBox>();
        BuildClosed(box);
        BuildLocked(box, presentBox);
        BuildWaiting(box);
        BuildOpen(box);
        // Runs after the four builders, as Child has to find the nodes they made. Of the names
        // listed, only the closed state stays active, so the four pictures do not show on top of
        // each other; a name with no child is skipped.
        for (const std::string& child : presentBox->ChildUINameByState) {
            if (GameObject* o = Child(box, child)) o->SetActive(child == loby_names::kBoxClosed);
        }
        // Appended from left to right, in the same order as the numbers in the box names.
        b.controller->PresentBoxArray.emplace_back(box);
    }
}

// The red notice of a coin option the player cannot pay: it shakes in and goes away.
void BuildNotEnoughCoins(GameObject* parent) {
    // Inside the panel, under the two offers.
    GameObject* notice = Node(loby_names::kNotEnoughCoins, parent, 0, -296);
    // With its centre at -296 and a height of 68, the pill spans -330 to -262. That fits between
    // the lower offer, which ends at -244, and the panel's edge at -350.
    Rounded("Pill", notice, 0, 0, 440, 68, Color::Hex(0xE5484D), 34, true)->SetDepth(8);
    IconPicture("Icon", notice, -180, 0, 44, Icon::Coin)->SetDepth(9);
    Term("Label", notice, 20, 0, "Run_NotEnoughCoins", 28, Color::White(), {.bold = true})
        ->SetDepth(9);
    // The swings shrink from 16 to 10 and end at 0, the x the notice was built at, so it comes to
    // rest in place. The Active track then switches the notice off at 1.6, so hiding it takes no
    // separate timer.
    auto shake = Clip("Unpurchased character");
    shake->PositionX("", {{0, 0}, {0.05f, -16}, {0.1f, 16}, {0.15f, -10}, {0.2f, 10}, {0.25f, 0}})
        .Active("", {{0, true}, {1.6f, false}});
    Animate(notice, {shake});
    notice->SetActive(false);
}

void BuildSpeedUpPopup(lobby::LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    Popup* popup = Popup::Create(loby_names::kSpeedUpPopup, b.popupLayer, 32);
    GameObject* c = popup->Content();
    Panel("Back", c, 0, 0, 560, 700);
    TitleRibbon(c, 0, 342, 400, "Box_SpeedUp_Title");
    Picture("Picture", c, 0, 200, 170, 170, "lobby/present_2", [] {
        return content::art::DrawPresentBox(PresentLook::Waiting, 160);
    })->SetDepth(2);
    Term("Label_Left", c, 0, 92, "Box_TimeLeft", look::kSmallSize, look::kMuted, {.bold = true})
        ->SetDepth(2);
    Hero(loby_names::kSpeedUpTime, c, 0, 44, "", 52, look::kSecondary)->SetDepth(3);

    GameObject* coin = Button("Btn_Reduction_Coin", c, 0, -66, 440, 104, ButtonStyle::Gold,
                              {.text = "Open now", .term = "Box_OpenNow", .size = 32},
                              LobbyCall(lobby, &UIManagerLobby::DoReductionPresentBoxByCoin));
    // The caption moves left to make room for the coin at 86 and the price at 150, inside a button
    // that reaches from -220 to 220.
    ButtonCaption(coin)->transform().SetLocalPosition({-70, 2, 0});
    IconPicture("Icon_Coin", coin, 86, 0, 50, Icon::Coin)->SetDepth(6);
    Hero(loby_names::kSpeedUpPrice, coin, 150, 2, "0", 36)->SetDepth(6);

    GameObject* free = Button(
        "Btn_Reduction_AD", c, 0, -192, 440, 104, ButtonStyle::Secondary,
        {.text = "1 hour sooner, free", .term = "Box_OneHourFree", .icon = Icon::Video, .size = 30},
        LobbyCall(lobby, &UIManagerLobby::DoReductionPresentBoxByAD));
    (void)free;
    CloseButton(loby_names::kSpeedUpClose, c, 250, 320,
                LobbyCall(lobby, &UIManagerLobby::ClosePopupOpenBox));
    // Back runs the same handler as the close button, so both ways out leave the lobby in the same
    // state.
    popup->CloseOnBack(LobbyCall(lobby, &UIManagerLobby::ClosePopupOpenBox));
    BuildNotEnoughCoins(c);
}

// Constructing this object during static initialisation registers the part, so no call to the two
// builders is needed elsewhere. They hang their objects under different parents, the box slot and
// the popup layer, and neither needs the other's result.
const lobby::LobbyPartRegistration kPresentBoxes("PresentBoxes", 10, [](lobby::LobbyBuild& b) {
    BuildBoxes(b);
    BuildSpeedUpPopup(b);
});

}  // namespace

}  // namespace content::progression
