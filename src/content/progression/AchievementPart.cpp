// The lobby's achievement panel "Canvas" -> "Lobby_Achievement", its entry template
// "UIPrefab/List_Achievement", and the achievement button with its badge "INAchieve".
#include "content/ContentRegistry.h"
#include "content/art/ItemArt.h"
#include "content/kit/Kit.h"
#include "content/lobby/LobbyParts.h"
#include "lobby/AchievementItem.h"
#include "lobby/AchievementUI.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "ui/UIButton.h"
#include "ui/UIGrid.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"

namespace content::progression {

using namespace content::kit;
using content::art::Icon;
using engine::Color;
using engine::GameObject;

namespace {

constexpr float kEntryWidth = 600;
// Used for the card and, with 16 added as a gap, for the row height of the list in BuildPanel.
// Changing it moves the rows but not the parts placed inside an entry.
constexpr float kEntryHeight = 176;
constexpr int kPanelDepth = 52;  // over the lobby's touch blocker

// One entry: reward icon, title and description, progress gauge, the receive button (not
// pressable until the target is reached) and the "done" stamp.
void BuildEntry(GameObject* entry) {
    auto* item = entry->AddComponent<AchievementItem>();
    ListEntry("Back", entry, 0, 0, kEntryWidth, kEntryHeight)->SetDepth(1);

    GameObject* icon = Node("IconObject", entry, -232, 10);
    Disc("Icon_Back", icon, 0, 0, 104, Color::Hex(0xFFF1C9))->SetDepth(2);
    // The star is a placeholder that gives the object its size and place; its texture is replaced
    // by the present box just below.
    GameObject* box =
        &IconPicture(loby_names::kAchievementBox, icon, 0, 0, 84, Icon::Star)->gameObject();
    box->GetComponent<ui::UITexture>()->SetMainTexture(CachedTexture("lobby/present_3", [] {
        return content::art::DrawPresentBox(art::PresentLook::Open, 160);
    }));
    box->GetComponent<ui::UIWidget>()->SetDepth(3);
    GameObject* coin =
        &IconPicture(loby_names::kAchievementCoin, icon, 0, 8, 70, Icon::Coin)->gameObject();
    coin->GetComponent<ui::UIWidget>()->SetDepth(3);
    Hero(loby_names::kAchievementCoinLabel, coin, 0, -52, "", 26, look::kGold, 3)->SetDepth(4);

    Term(loby_names::kAchievementName, entry, -164, 48, "", 30, look::kText,
         {.bold = true, .pivot = ui::Pivot::Left})
        ->SetDepth(3);
    ui::UILabel* dsc = Term(loby_names::kAchievementText, entry, -164, 6, "", 22, look::kMuted,
                            {.pivot = ui::Pivot::Left});
    dsc->SetDepth(3);
    // Long descriptions (and other languages) take a second line before they shrink, in the
    // space left of the button.
    dsc->SetOverflow(ui::Overflow::ShrinkContent);
    dsc->SetSize(290, 54);
    dsc->SetAlignment(engine::TextAlign::Left);

    GameObject* gauge = Node(loby_names::kAchievementGauge, entry, -40, -44);
    ui::UISprite* track =
        Rounded(loby_names::kAchievementSlider, gauge, 0, 0, 248, 30, look::kTrack, 15);
    track->SetDepth(3);
    // The fill grows from the track's left end.
    ui::UISprite* fill = Rounded("Fill", &track->gameObject(), -122, 0, 244, 26, look::kGood, 13);
    fill->SetPivot(ui::Pivot::Left);
    fill->SetDepth(4);
    auto* bar = track->gameObject().AddComponent<ui::UIProgressBar>();
    bar->SetForeground(fill);
    Label(loby_names::kAchievementProgress, gauge, 0, 0, "0 / 0", 22, look::kText, {.bold = true})
        ->SetDepth(5);

    // The click handler keeps this reference rather than the raw pointer, so a click that arrives
    // after the item is gone finds null and does nothing.
    engine::Ref<AchievementItem> self(item);
    GameObject* receive =
        Button(loby_names::kAchievementReceive, entry, 206, -8, 150, 84, ButtonStyle::Primary,
               {.text = "Get", .term = "Achievement_Receive", .size = 30}, [self] {
                   if (AchievementItem* i = self.Get()) i->GetAchivement();
               });
    receive->GetComponent<ui::UIButton>()->SetIsEnabled(false);
    // Over the entry's card.
    receive->GetComponent<ui::UIWidget>()->SetDepth(6);
    ButtonCaption(receive)->SetDepth(7);
    // Locked: the button is covered (its caption does not show through) by the disabled grey
    // with a lock.
    ui::UISprite* dim = Rounded(loby_names::kAchievementDim, receive, 0, 0, 150, 84,
                                look::kDisabled, look::kButtonRadius);
    dim->SetDepth(8);
    IconPicture("Icon_Lock", &dim->gameObject(), 0, 0, 44, Icon::Lock)->SetDepth(9);

    // Takes the button's position and is 6 units larger each way, so once shown it hides the
    // button completely. Its depths of 10 and 11 lie above the button's highest, the lock at 9.
    GameObject* done = Node(loby_names::kAchievementDone, entry, 206, -8);
    Rounded("Stamp", done, 0, 0, 156, 90, look::kGood, look::kButtonRadius, true)->SetDepth(10);
    IconPicture("Icon_Check", done, -44, 0, 44, Icon::Check)->SetDepth(11);
    Term("Label_Done", done, 16, 0, "Achievement_Done", 26, Color::White(), {.bold = true})
        ->SetDepth(11);
    done->SetActive(false);
}

void BuildPanel(lobby::LobbyBuild& b) {
    UIManagerLobby* lobby = b.controller;
    // No shade of its own: the lobby's touch blocker darkens what lies behind.
    Popup* popup = Popup::Create("Lobby_Achievement", b.canvas, kPanelDepth, 0);
    GameObject* c = popup->Content();
    Panel("Back", c, 0, 0, 660, 960);
    TitleRibbon(c, 0, 472, 460, "Achievement_Title");
    engine::Ref<UIManagerLobby> ref(lobby);
    // Shared by the close button and the back action, so both leave the same state: panel closed
    // and touch blocker off. Without the second step the blocker would stay over the lobby. The
    // blocker is looked up by name at the time of closing, and a missing one is tolerated.
    auto close = [ref] {
        if (UIManagerLobby* l = ref.Get()) {
            l->CloseAchievement();
            if (GameObject* touch = l->Find("IMG_TOUCH")) touch->SetActive(false);
        }
    };
    CloseButton("Btn_Achievement_Close", c, 290, 440, close);
    popup->CloseOnBack(close);
    GameObject* list = Node(loby_names::kAchievementList, c, 0, 300);
    auto* grid = list->AddComponent<ui::UIGrid>();
    grid->SetArrangement(ui::UIGrid::Arrangement::Vertical);
    // Rows are 192 apart. Counted downward from the first centre at 300, four fit on the panel,
    // the last ending at -364; a fifth would pass its lower edge at -480.
    grid->SetCellSize(kEntryWidth, kEntryHeight + 16);
    popup->gameObject().AddComponent<AchievementUI>();
}

void BuildButton(lobby::LobbyBuild& b) {
    // The handler is bound by the method's name as a string, so renaming it in the controller
    // means changing it here too.
    GameObject* button = IconButton("Btn_Achievement", b.achievementSlot, 0, 0, 84, Icon::Trophy,
                                    ButtonStyle::Gold, {}, Call(b.controller, "ShowAchievement"));
    // Centred at 30, 30 with a radius of 17, the badge reaches 47 and so overhangs the corner of
    // the 84 unit button, whose edge is at 42.
    GameObject* badge =
        &Disc(loby_names::kAchievementBadge, button, 30, 30, 34, Color::Hex(0xFF4D6A))
             ->gameObject();
    badge->GetComponent<ui::UIWidget>()->SetDepth(8);
    Label("Mark", badge, 0, 1, "!", 26, Color::White(), {.bold = true})->SetDepth(9);
    auto pulse = Clip("Pulse", true);
    // Starts and ends at scale 1, so the 0.8 second loop repeats without a jump.
    pulse->UniformScale("", {{0, 1}, {0.4f, 1.2f}, {0.8f, 1}});
    Animate(badge, {pulse});
    badge->SetActive(false);
}

// Constructing this constant registers the part; the lambda runs later, when the lobby is built.
// By then the build data must hold the controller, the canvas and the achievement slot.
const lobby::LobbyPartRegistration kAchievements("Achievements", 30, [](lobby::LobbyBuild& b) {
    BuildPanel(b);
    BuildButton(b);
});

const content::TemplateRegistration kEntry("UIPrefab/List_Achievement", [](GameObject& entry) {
    // The entry is filled before the layer is applied, so that its children already exist at that
    // point.
    BuildEntry(&entry);
    UseUILayer(&entry);
});

}  // namespace

}  // namespace content::progression
