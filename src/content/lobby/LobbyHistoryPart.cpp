// The lobby's run history "Canvas" -> "Lobby_RunHistory" (its button "Btn_RunHistory" is in the
// lobby's row of round controls).
#include "content/kit/Kit.h"
#include "content/lobby/LobbyParts.h"
#include "content/replay/Watch.h"
#include "lobby/RunHistory.h"
#include "ui/UILabel.h"

namespace content::lobby {

using namespace content::kit;
using content::art::Icon;
using engine::Color;
using engine::GameObject;

namespace {

constexpr int kPanelDepth = 52;  // over the lobby's touch blocker, as the other lobby windows
// Lengths are in the popup's own units, with its centre at 0,0. Rows are 88 high and 100 apart,
// which leaves a gap of 12 between them.
constexpr float kRowWidth = 600;
constexpr float kRowHeight = 88;
constexpr float kRowStep = 100;
// Row i is centred at 385 - 100 * i, so row 0 sits at 385 and row 3 at 85.
constexpr float kFirstRowY = 385;

// A row: the date over the character on the left, the height on the right with the best run's
// gold tag over it, and between them a word for a run of another version.
RunHistory::Row BuildRow(GameObject* parent, int index, engine::Ref<RunHistory> history) {
    RunHistory::Row row;
    // The click hands over the row's place in the list, not a particular run, and does nothing
    // once the history component is gone.
    GameObject* root = Button("HistoryRow_" + std::to_string(index), parent, 0,
                              kFirstRowY - kRowStep * float(index), kRowWidth, kRowHeight,
                              ButtonStyle::Plain, {}, [history, index] {
                                  if (RunHistory* h = history.Get()) h->Watch(index);
                              });
    row.root = root;
    // Everything that marks the best run hangs under this one node, so a single SetActive shows or
    // hides it all.
    GameObject* best = Node("Best", root);
    ListEntry("Mark", best, 0, 0, kRowWidth, kRowHeight, true)->SetDepth(2);
    // A small gold tag over the height.
    Pill("Tag", best, 222, 24, 108, 32, look::kGold)->SetDepth(3);
    IconPicture("Icon_Best", best, 188, 24, 24, Icon::Trophy)->SetDepth(4);
    Term("Label_Best", best, 234, 24, "Replay_Best", 20, Color::White(), {.bold = true})
        ->SetDepth(4);
    best->SetActive(false);
    row.best = best;
    // Pinned by its right edge at 60, so longer translations grow leftwards, away from the height,
    // whose box starts at 102.
    ui::UILabel* other = Term("Label_OtherVersion", root, 60, -18, "Replay_OtherVersionTag", 20,
                              look::kMuted, {.bold = true, .pivot = ui::Pivot::Right});
    other->SetDepth(5);
    other->gameObject().SetActive(false);
    row.otherVersion = &other->gameObject();
    ui::UILabel* date = Label("Date", root, -272, 18, "", 22, look::kMuted,
                              {.bold = true, .pivot = ui::Pivot::Left});
    date->SetDepth(5);
    row.date = date;
    ui::UILabel* who = Label("Character", root, -272, -18, "", 26, look::kText,
                             {.bold = true, .pivot = ui::Pivot::Left});
    // The box runs from -272 to -52; a long name shrinks to fit it instead of running into the tag
    // beside it.
    who->SetOverflow(ui::Overflow::ShrinkContent);
    who->SetSize(220, 36);
    who->SetAlignment(engine::TextAlign::Left);
    who->SetDepth(5);
    row.character = who;
    ui::UILabel* height = Label("Height", root, 272, -10, "", 36, look::kText,
                                {.bold = true, .pivot = ui::Pivot::Right});
    height->SetOverflow(ui::Overflow::ShrinkContent);
    height->SetSize(170, 48);
    height->SetAlignment(engine::TextAlign::Right);
    height->SetDepth(5);
    row.height = height;
    // The text labels are still empty here, so the row stays hidden until it is given a run.
    root->SetActive(false);
    return row;
}

void BuildHistory(LobbyBuild& b) {
    // No shade of its own: the lobby's touch blocker darkens what lies behind.
    Popup* popup = Popup::Create("Lobby_RunHistory", b.canvas, kPanelDepth, 0);
    GameObject* c = popup->Content();
    // The component sits on the popup's root, and the callbacks below hold it through a Ref and
    // check it before use.
    auto* history = popup->gameObject().AddComponent<RunHistory>();
    engine::Ref<RunHistory> self(history);
    history->popup = &popup->gameObject();
    // The bytes are taken by value and moved on, so this step adds no copy of the recording.
    history->watch = [](std::vector<uint8_t> bytes) {
        content::replay::Watch(std::move(bytes), ::replay::ReplayViewer::From::Lobby);
    };
    Panel("Back", c, 0, 0, 660, 1060)->SetAlpha(1.0f);
    // The panel's top edge is at 530 and the ribbon spans 468 to 556, so it stands 26 above the
    // panel.
    Rounded("Ribbon", c, 0, 512, 460, 88, look::kPrimary, 44, true)->SetDepth(2);
    Term("Title", c, 0, 514, "Replay_HistoryTitle", look::kTitleSize, Color::White(),
         {.bold = true})
        ->SetDepth(3);
    // Shared by the corner button and the back action, so both ways out go through
    // RunHistory::Close.
    auto close = [self] {
        if (RunHistory* h = self.Get()) h->Close();
    };
    CloseButton("Btn_RunHistory_Close", c, 290, 480, close);
    popup->CloseOnBack(close);
    // The rows are built once and kept in the component. Index 7 is the last that fits: row 8
    // would be centred at -415, over the status line at -385.
    for (int i = 0; i < RunHistory::kRows; ++i) history->rows[size_t(i)] = BuildRow(c, i, self);
    ui::UILabel* status =
        Label("Label_HistoryStatus", c, 0, -385, "", look::kSmallSize, look::kMuted);
    // With the width fixed, a long message wraps and the label grows in height.
    status->SetOverflow(ui::Overflow::ResizeHeight);
    status->SetWidth(580);
    status->SetDepth(5);
    status->gameObject().SetActive(false);
    history->status = status;
    history->page = Label("Label_HistoryPage", c, -120, -460, "", look::kSmallSize, look::kMuted,
                          {.bold = true});
    history->more = Button("Btn_HistoryMore", c, 90, -460, 190, 72, ButtonStyle::Secondary,
                           {.term = "Replay_More", .size = 26}, [self] {
                               if (RunHistory* h = self.Get()) h->NextPage();
                           });
    popup->gameObject().SetActive(false);
}

// Parts run in ascending order, so 45 builds this after the cloud part at 30.
const LobbyPartRegistration kHistory("RunHistory", 45, &BuildHistory);

}  // namespace

}  // namespace content::lobby
