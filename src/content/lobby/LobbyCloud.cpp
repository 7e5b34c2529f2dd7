// The lobby's cloud part: the save and load controls in the bottom row, their confirmation
// popups, the comparisons asked before a load that would leave the player with less and before
// a save that would leave the server with less, the connecting indicator and the success and
// failure marks.
#include <string>

#include "content/kit/Kit.h"
#include "content/lobby/LobbyParts.h"
#include "content/lobby/LobyScreens.h"
#include "engine/animation/AnimationClip.h"
#include "lobby/AnimListener.h"
#include "lobby/LobbyCloudButtons.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"

namespace content::lobby {
namespace {

using namespace content::kit;
using content::art::Icon;
using engine::Color;
using engine::Ease;
using engine::GameObject;

// Above the lobby's own panels (option 50, language 55).
constexpr int kDialogDepth = 60;
// Higher than the dialogs' 60, so a mark or the connecting indicator is not covered by a dialog
// that is still open.
constexpr int kMarkDepth = 70;

// Calls a lobby operation at click time, if the lobby is still there.
template <class F>
Click OnLobby(UIManagerLobby* lobby, F operation) {
    engine::Ref<UIManagerLobby> target(lobby);
    return [target, operation] {
        if (auto* l = target.Get()) operation(*l);
    };
}

// Dialog text wraps inside the panel.
ui::UILabel* Wrapped(ui::UILabel* label, float width) {
    label->SetOverflow(ui::Overflow::ResizeHeight);
    label->SetWidth(width);
    label->SetDepth(2);
    return label;
}

// A hidden lobby popup with the two answers at its foot ("IMG_TOUCH" is its shade), each
// answer as wide as half the window leaves it.
GameObject* Dialog(const char* name, GameObject* canvas, float h, const char* titleKey, Click yes,
                   const char* yesKey, Click no, const char* noKey, float w = 600) {
    GameObject* object = MakePopup(name, canvas, w, h, titleKey, kDialogDepth, no, 0);
    GameObject* body = Child(object, "Body");
    const float answerW = (w - 120) * 0.5f, answerX = w * 0.25f - 10;
    Button("Btn_No", body, -answerX, -h * 0.5f + 80, answerW, 96, ButtonStyle::Secondary,
           {.term = noKey}, std::move(no));
    Button("Btn_Yes", body, answerX, -h * 0.5f + 80, answerW, 96, ButtonStyle::Primary,
           {.term = yesKey}, std::move(yes));
    object->SetActive(false);
    return object;
}

Click CloseDialog(UIManagerLobby* lobby, const char* name) {
    return OnLobby(lobby, [name](UIManagerLobby& l) {
        if (auto* o = l.Find(name)) o->SetActive(false);
        if (auto* o = l.Find(loby_names::kTouchShade)) o->SetActive(false);
    });
}

void BuildButtons(LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    // Grouping the two buttons under one node lets LobbyCloudButtons hold the pair as a single
    // object, opposite the sign-in button.
    GameObject* pair = Node("SaveLoad", b.cloudSlot, 0, 0);
    Button("Btn_SaveData", pair, -165, -16, 310, 56, ButtonStyle::Secondary,
           {.term = "Cloud_Save", .size = 26}, Call(lobby, "TestSaveGame"));
    Button("Btn_LoadData", pair, 165, -16, 310, 56, ButtonStyle::Secondary,
           {.term = "Cloud_Load", .size = 26}, Call(lobby, "TestLoadGame"));
    // Covers the same area as the pair: two buttons 310 wide at -165 and 165 span -320 to 320,
    // exactly this button's 640. Showing both at once would stack them.
    GameObject* signIn = Button("Btn_CloudSignIn", b.cloudSlot, 0, -16, 640, 56, ButtonStyle::Plain,
                                {.term = "Cloud_SignIn", .size = 26},
                                OnLobby(lobby, [](UIManagerLobby& l) { l.CloudSignIn(); }));
    auto* buttons = b.uiRoot->AddComponent<LobbyCloudButtons>();
    buttons->SaveLoadPair = engine::Ref<GameObject>(pair);
    buttons->SignInButton = engine::Ref<GameObject>(signIn);
}

// The comparison asked before a cloud exchange that would leave one side with less than it
// holds: both sides' progress on a card each and the answers.
void BuildComparison(GameObject* canvas, const char* name, const char* titleKey,
                     const char* textKey, Click yes, const char* yesKey, Click no,
                     const char* noKey) {
    // Wider than the other dialogs: its answers are longer ("Keep the server's").
    GameObject* compare =
        Dialog(name, canvas, 640, titleKey, std::move(yes), yesKey, std::move(no), noKey, 660);
    GameObject* body = Child(compare, "Body");
    Wrapped(Term("Text_Compare", body, 0, 190, textKey, look::kSmallSize, look::kMuted), 560);
    for (int side = 0; side < 2; ++side) {
        float x = side == 0 ? -140 : 140;
        ListEntry(side == 0 ? "Card_Cloud" : "Card_Device", body, x, 20, 260, 240, side == 1)
            ->SetDepth(1);
        Term(side == 0 ? "Title_Cloud" : "Title_Device", body, x, 110,
             side == 0 ? "Cloud_CompareCloud" : "Cloud_CompareDevice", look::kSmallSize,
             look::kText, {.bold = true})
            ->SetDepth(2);
        Label(side == 0 ? loby_names::kCloudSide : loby_names::kDeviceSide, body, x, 0, "",
              look::kSmallSize, look::kText, {})
            ->SetDepth(2);
    }
}

void BuildDialogs(LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    GameObject* save = Dialog(loby_names::kSaveDialog.data(), b.canvas, 460, "Cloud_SaveTitle",
                              Call(lobby, "DoSaveData"), "Cloud_SaveYes",
                              CloseDialog(lobby, loby_names::kSaveDialog.data()), "Cloud_No");
    Wrapped(Term("Text_Save", Child(save, "Body"), 0, 30, "Cloud_SaveText", look::kBodySize,
                 look::kText),
            520);

    GameObject* load = Dialog(loby_names::kLoadDialog.data(), b.canvas, 460, "Cloud_LoadTitle",
                              Call(lobby, "DoLoadData"), "Cloud_LoadYes",
                              CloseDialog(lobby, loby_names::kLoadDialog.data()), "Cloud_No");
    GameObject* body = Child(load, "Body");
    Wrapped(Term(loby_names::kLoadFirstText, body, 0, 30, "Cloud_LoadFirst", look::kBodySize,
                 look::kText),
            520);
    Wrapped(Term(loby_names::kLoadSecondText, body, 0, 30, "Cloud_LoadSecond", look::kBodySize,
                 look::kText),
            520);

    BuildComparison(
        b.canvas, loby_names::kLoadCompare.data(), "Cloud_CompareTitle", "Cloud_CompareText",
        OnLobby(lobby, [](UIManagerLobby& l) { l.ConfirmCloudLoad(); }), "Cloud_CompareLoad",
        OnLobby(lobby, [](UIManagerLobby& l) { l.CancelCloudLoad(); }), "Cloud_CompareKeep");
    BuildComparison(
        b.canvas, loby_names::kSaveCompare.data(), "Cloud_SaveCompareTitle",
        "Cloud_SaveCompareText", OnLobby(lobby, [](UIManagerLobby& l) { l.ConfirmCloudSave(); }),
        "Cloud_SaveCompareSave", OnLobby(lobby, [](UIManagerLobby& l) { l.CancelCloudSave(); }),
        "Cloud_SaveCompareKeep");
}

// A mark in the middle of the screen that pops in, stays a moment and hides itself; the
// success mark ends with the event that hides it.
GameObject* Mark(const char* name, GameObject* canvas, Color color, Icon icon, const char* term,
                 bool endsWithEvent) {
    GameObject* mark = Node(name, canvas, 0, 60);
    auto* panel = mark->AddComponent<ui::UIPanel>();
    panel->SetDepth(kMarkDepth);
    Rounded("Back", mark, 0, 0, 440, 300, color, look::kPanelRadius, true);
    IconPicture("Icon", mark, 0, 50, 110, icon)->SetDepth(2);
    Term("Label_Mark", mark, 0, -50, term, look::kTitleSize, Color::White(), {.bold = true})
        ->SetDepth(2);
    auto clip = Clip(name);
    // Scale overshoots to 1.06 at 0.18 s and settles at 0.3 s, while alpha is full from 0.15 s to
    // 1.6 s and reaches zero at 1.9 s. The event or switch-off below uses that same 1.9 s, so the
    // mark goes only once it is invisible; move these times together.
    clip->UniformScale("", {{0, 0.6f, Ease::EaseOut}, {0.18f, 1.06f}, {0.3f, 1}})
        .Alpha("", {{0, 0}, {0.15f, 1}, {1.6f, 1}, {1.9f, 0}});
    if (endsWithEvent) {
        // The clip's event names a method, and this listener is put on the mark to receive it. The
        // other kind of mark needs none, as its clip switches the object off directly.
        mark->AddComponent<AnimListener>();
        clip->Event(1.9f, "FinishDataSaveLoad");
    } else {
        clip->Active("", {{0, true}, {1.9f, false}});
    }
    // The failure mark holds longer: its reason is read.
    if (!endsWithEvent) clip->SetLength(2.6f);
    Animate(mark, {clip});
    mark->SetActive(false);
    return mark;
}

void BuildMarks(LobbyBuild& b) {
    // At the screen's centre, so that its shade covers all of it; the pill sits a little above.
    GameObject* connecting = Node(loby_names::kConnecting, b.canvas, 0, 0);
    connecting->AddComponent<ui::UIPanel>()->SetDepth(kMarkDepth);
    Shade("Shade", connecting, look::kShadeAlpha);
    Pill("Back", connecting, 0, 60, 420, 110, look::kPanel)->SetDepth(1);
    GameObject* clock = &IconPicture("Icon", connecting, -150, 60, 64, Icon::Clock)->gameObject();
    auto spin = Clip("Connecting", true);
    spin->RotationZ("", {{0, 0}, {1.2f, -360}});
    Animate(clock, {spin});
    Term("Label_Connecting", connecting, 30, 60, "Cloud_Connecting", look::kBodySize, look::kText,
         {.bold = true})
        ->SetDepth(2);
    connecting->SetActive(false);

    Mark(loby_names::kSuccessMark.data(), b.canvas, look::kGood, Icon::Check, "Cloud_Success",
         true);
    GameObject* fail = Mark(loby_names::kFailMark.data(), b.canvas, Color::Hex(0xE0565B),
                            Icon::Close, "Cloud_Failed", false);
    Term(loby_names::kFailReason, fail, 0, -110, "Cloud_FailUnreachable", look::kSmallSize,
         Color::White(), {.bold = true})
        ->SetDepth(2);
}

// Constructing this object at program start is what adds the part; nothing has to refer to it by
// name.
const LobbyPartRegistration kCloud("Cloud", 30, [](LobbyBuild& b) {
    BuildButtons(b);
    BuildDialogs(b);
    BuildMarks(b);
});

}  // namespace
}  // namespace content::lobby
