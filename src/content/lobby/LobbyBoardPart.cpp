// The shared boards' popups ("Lobby_Board", "Lobby_Name"), the daily challenge's entry in the
// lobby's top bar with its popup "Lobby_Daily", and the name's line in the options.
#include "content/kit/Kit.h"
#include "content/lobby/BoardPopups.h"
#include "content/lobby/LobbyParts.h"
#include "data/Util.h"
#include "lobby/BoardName.h"
#include "lobby/LobbyBoard.h"
#include "lobby/LobbyDaily.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "online/Server.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"

namespace content::lobby {

using namespace content::kit;
using content::art::Icon;
using engine::Color;
using engine::GameObject;

namespace {

// The board uses two panel depths, 52 for the popup and 53 for its scrolling list, so the next
// popup has to start above 53.
constexpr int kBoardDepth = 52;  // over the lobby's touch blocker and options
constexpr int kDailyDepth = 55;
constexpr int kNameDepth = 58;  // over the board and the options it is asked from
constexpr float kRowWidth = 600;
constexpr float kRowHeight = 58;
// Rows are 58 high, so a step of 66 leaves a gap of 8 between them.
constexpr float kRowStep = 66;
constexpr float kListY = 20;
constexpr float kListHeight = 680;
constexpr const char* kTabTerms[4] = {"Board_Tab_All", "Board_Tab_Week", "Board_Tab_Today",
                                      "Board_Tab_Daily"};

ui::UILabel* Bold(const char* name, GameObject* parent, float x, float y, const char* term,
                  float size, Color color) {
    return Term(name, parent, x, y, term, size, color, {.bold = true});
}

// A popup's window: the opaque panel, the coral ribbon with its title, and the corner close
// button; Back closes it the same way.
// closeName: the corner button's name (none when empty).
void WindowFrame(Popup* popup, float w, float h, float ribbonWidth, const char* titleTerm,
                 const char* closeName, Click close) {
    GameObject* c = popup->Content();
    Panel("Back", c, 0, 0, w, h)->SetAlpha(1.0f);
    // The radius of 44 is half the height of 88, which rounds the ends fully. In a window 660 high
    // the ribbon's centre is at 312 and its top at 356, 26 above the panel's edge at 330.
    Rounded("Ribbon", c, 0, h / 2 - 18, ribbonWidth, 88, look::kPrimary, 44, true)->SetDepth(2);
    ui::UILabel* title =
        Bold("Title", c, 0, h / 2 - 16, titleTerm, look::kTitleSize - 2, Color::White());
    // A long translation shrinks rather than run into the ribbon's rounded ends.
    title->SetOverflow(ui::Overflow::ShrinkToLine);
    // Takes one end's radius plus 8 off the width: a ribbon of 460 leaves the title 408.
    title->SetSize(ribbonWidth - 88 * 0.5f - 8, 80);
    title->SetDepth(3);
    // The name is dereferenced, so pass "" and not null for a window without a corner button. The
    // button gets a copy of close; the move into CloseOnBack has to stay last, or the button would
    // get an emptied handler.
    if (*closeName) CloseButton(closeName, c, w / 2 - 40, h / 2 - 50, close, 72);
    popup->CloseOnBack(std::move(close));
}

// Makes one row with blank texts and returns references to the parts that LobbyBoard fills. The
// list rows and the player's own row both come from here, so a change of layout reaches both.
LobbyBoard::Row BuildRow(GameObject* parent, const std::string& name, float y) {
    LobbyBoard::Row row;
    GameObject* root = Node(name, parent, 0, y);
    row.root = root;
    ListEntry("Card", root, 0, 0, kRowWidth, kRowHeight)->SetDepth(2);
    // A second, highlighted card of the same size, between the plain card (2) and the texts (4).
    // Activating it marks the row without touching the card below.
    ui::UISprite* mark = ListEntry("Mark", root, 0, 0, kRowWidth, kRowHeight, true);
    mark->SetDepth(3);
    mark->gameObject().SetActive(false);
    row.mark = &mark->gameObject();
    row.rank = Label("Rank", root, -262, 0, "", look::kBodySize, look::kPrimary, {.bold = true});
    row.rank->SetDepth(4);
    ui::UILabel* who =
        Label("Name", root, -218, 0, "", look::kBodySize, look::kText, {.pivot = ui::Pivot::Left});
    who->SetDepth(4);
    who->SetOverflow(ui::Overflow::ShrinkContent);
    // Columns across the 600 wide card: the name runs from -218 to 18, the height ends at 180, and
    // a button 100 wide in the actions node at 244 covers 194 to 294, just inside the edge at 300.
    // Widening one column means moving its neighbours.
    who->SetSize(236, 40);
    who->SetAlignment(engine::TextAlign::Left);
    // What another player typed is shown as typed.
    who->SetSupportEncoding(false);
    row.name = who;
    row.height = Label("Height", root, 180, 0, "", look::kBodySize, look::kText,
                       {.bold = true, .pivot = ui::Pivot::Right});
    row.height->SetDepth(4);
    // The right end of the row is kept for an action on that run.
    row.actions = Node("Actions", root, 244, 0);
    // Hidden until it has something to show, since its texts are still empty.
    root->SetActive(false);
    return row;
}

void BuildDailyEntry(LobbyBuild& b) {
    // Without a "TopBar" the entry and its LobbyDaily go on the UI root itself.
    GameObject* top = b.uiRoot->transform().Find("TopBar")
                          ? &b.uiRoot->transform().Find("TopBar")->gameObject()
                          : b.uiRoot;
    // Between the coins and the trophy button.
    GameObject* entry = Button("Btn_Daily", top, 40, 0, 214, 76, ButtonStyle::Secondary, {}, [] {
        // Looks the instance up at tap time because the LobbyDaily component is only added further
        // down; the handlers made after it use a Ref instead.
        if (LobbyDaily* d = LobbyDaily::InstanceIfExists()) d->Open();
    });
    IconPicture("Icon", entry, -72, 0, 48, Icon::Clock)->SetDepth(3);
    ui::UILabel* word = Bold("Label_Daily", entry, 24, 14, "Board_Daily_Short", 22, Color::White());
    word->SetOverflow(ui::Overflow::ShrinkToLine);
    word->SetSize(140, 30);
    word->SetDepth(3);
    ui::UILabel* time =
        Label("Label_Daily_Time", entry, 24, -16, "", 24, Color::White(), {.bold = true});
    time->SetDepth(3);

    GameObject* popup =
        &Popup::Create("Lobby_Daily", b.canvas, kDailyDepth, look::kModalShadeAlpha)->gameObject();
    GameObject* c = Popup::Of(popup)->Content();
    // On the top bar, which is always there: the popup is hidden most of the time, and the
    // entry when there is no server.
    auto* daily = top->AddComponent<LobbyDaily>();
    daily->entry = entry;
    daily->entryTime = time;
    daily->popup = popup;
    // The popup's handlers hold a Ref and test it on each call, so a tap after the component is
    // gone does nothing.
    engine::Ref<LobbyDaily> self(daily);
    WindowFrame(Popup::Of(popup), 580, 660, 460, "Board_Daily_Title", "Btn_Daily_Close", [self] {
        if (LobbyDaily* d = self.Get()) d->Close();
    });
    ui::UILabel* text =
        Term("Label_Daily_Text", c, 0, 200, "Board_Daily_Text", look::kBodySize, look::kMuted);
    text->SetOverflow(ui::Overflow::ShrinkContent);
    text->SetSize(500, 80);
    text->SetDepth(3);
    // The card spans -60 to 140, which holds the seed at 100, the best at 40 and the time left at
    // -20. The status line at -110 lies below it, above the play button.
    ListEntry("Card", c, 0, 40, 500, 200)->SetDepth(2);
    daily->seed =
        Label("Label_Daily_Seed", c, 0, 100, "", look::kBodySize, look::kText, {.bold = true});
    // A seed has up to 16 digits: it shrinks rather than leave the card.
    daily->seed->SetOverflow(ui::Overflow::ShrinkToLine);
    daily->seed->SetSize(470, 44);
    daily->seed->SetDepth(4);
    daily->best =
        Label("Label_Daily_Best", c, 0, 40, "", look::kBodySize, look::kPrimary, {.bold = true});
    daily->best->SetDepth(4);
    daily->timeLeft =
        Label("Label_Daily_Next", c, 0, -20, "", look::kSmallSize, look::kMuted, {.bold = true});
    daily->timeLeft->SetDepth(4);
    ui::UILabel* status =
        Label("Label_Daily_Status", c, 0, -110, "", look::kSmallSize, look::kMuted);
    status->SetOverflow(ui::Overflow::ShrinkContent);
    status->SetSize(500, 60);
    status->SetDepth(4);
    daily->status = status;
    daily->playButton = Button("Btn_Daily_Play", c, 0, -200, 380, 116, ButtonStyle::Primary,
                               {.text = "PLAY", .term = "Board_Daily_Play", .size = 48}, [self] {
                                   if (LobbyDaily* d = self.Get()) d->Play();
                               });
    popup->SetActive(false);
}

// The name's line in the options: what the boards show, and a tap changes it.
class NameOption : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> label;
    // Polls the saved name every frame and writes the label only when it differs from the one last
    // shown, so whatever changes the name need not notify this line.
    void Update() override {
        std::string name = BoardName::Saved();
        // On the first update an empty saved name equals the empty shown_. Without started_ the
        // "no name" text would then never be written.
        if (name == shown_ && started_) return;
        started_ = true;
        shown_ = name;
        if (ui::UILabel* l = label.Get())
            l->SetText(name.empty() ? ui::Localization::Get("Board_Name_None") : name);
    }

private:
    std::string shown_;
    bool started_ = false;
};

void BuildNameOption(LobbyBuild& b) {
    // The options are found by name, so they must already be built under the canvas when this
    // runs; otherwise the line is left out without an error.
    GameObject* option = Util::FindChild(b.canvas, "Lobby_Option");
    GameObject* body = option ? Util::FindChild(option, "Body") : nullptr;
    // The name is only for the shared boards: no server, no line.
    if (!body || !Server::IsConfigured()) return;
    GameObject* button =
        Button("Btn_BoardName", body, 0, -228, 440, 86, ButtonStyle::Plain, {}, [] {
            // The prompt is looked up when tapped, so this button does not depend on the order in
            // which the two are built.
            if (BoardName* n = BoardName::InstanceIfExists()) n->Change();
        });
    // The pivot is set after creation, which makes -196 the caption's left edge, 24 inside the
    // button's 440 width.
    Bold("Label_Caption", button, -196, 0, "Board_Name_Option", look::kSmallSize, look::kMuted)
        ->SetPivot(ui::Pivot::Left);
    ui::UILabel* name = Label("Label_Name", button, 196, 0, "", look::kBodySize, look::kText,
                              {.bold = true, .pivot = ui::Pivot::Right});
    name->SetOverflow(ui::Overflow::ShrinkContent);
    // The name covers -64 to 196, which leaves the caption 132 from its left edge; a longer name
    // shrinks to fit.
    name->SetSize(260, 44);
    name->SetAlignment(engine::TextAlign::Right);
    // The name is typed text, so it is shown as typed, like the names in the board's rows.
    name->SetSupportEncoding(false);
    name->SetDepth(3);
    button->AddComponent<NameOption>()->label = name;
    // The thanks line moves down to make room.
    if (GameObject* thanks = Util::FindChild(body, "Label_Thanks")) {
        thanks->transform().SetLocalPosition({0, -322, 0});
    }
}

// The lobby's way in: both shared popups at the lobby's depths, then the parts that only the lobby
// has. The other caller of the two popup builders picks its own depth.
void BuildBoardParts(LobbyBuild& b) {
    BuildBoardPopup(b.canvas, kBoardDepth);
    BuildNamePrompt(b.canvas, kNameDepth);
    BuildDailyEntry(b);
    BuildNameOption(b);
}

// Being a namespace-scope object, it is constructed during static initialisation, and that
// registers BuildBoardParts; nothing else here calls it.
const LobbyPartRegistration kBoard("SharedBoard", 40, &BuildBoardParts);

}  // namespace

// Adds a LobbyBoard to the popup's object, then builds the controls and stores them in its fields,
// so the component never has to search for them. The popup takes the panel depth given and the
// list the one above, so callers must keep depth + 1 free.
GameObject* BuildBoardPopup(GameObject* parent, int depth) {
    Popup* popup = Popup::Create("Lobby_Board", parent, depth, look::kModalShadeAlpha);
    GameObject* c = popup->Content();
    auto* board = popup->gameObject().AddComponent<LobbyBoard>();
    board->popup = &popup->gameObject();
    engine::Ref<LobbyBoard> self(board);
    WindowFrame(popup, 660, 1060, 460, "Board_Title", "Btn_Board_Close", [self] {
        if (LobbyBoard* l = self.Get()) l->Close();
    });

    // Tab centres fall at -231, -77, 77 and 231; at 146 wide they are 8 apart. kTabs supplies the
    // object names and kTabTerms the captions by the same index, so the two arrays must keep the
    // same order.
    for (int i = 0; i < 4; ++i) {
        GameObject* tab =
            Button("Btn_BoardTab_" + std::string(LobbyBoard::kTabs[i]), c, -231 + 154 * i, 400, 146,
                   64, ButtonStyle::Secondary, {.term = kTabTerms[i], .size = 24}, [self, i] {
                       if (LobbyBoard* l = self.Get()) l->SelectTab(i);
                   });
        // The bar spans -44 to -36, just below the tab's lower edge at -32. Each tab has one under
        // the same shared name, and no reference to it is stored in board.
        Rounded(loby_names::kBoardTabSelected, tab, 0, -40, 120, 8, look::kPrimary, 4)->SetDepth(8);
        board->tabs[size_t(i)] = tab;
    }
    // Behind the list's top, shown while the list is pulled down.
    ui::UILabel* hint = Term("Label_BoardPull", c, 0, kListY + kListHeight / 2 - 30, "Board_Pull",
                             look::kSmallSize, look::kMuted, {.bold = true});
    hint->SetDepth(5);
    hint->gameObject().SetActive(false);
    board->pullHint = hint;

    // The top 50: a list that scrolls, clipped to its place; pulled down past its top and let
    // go, it refreshes.
    GameObject* scroll = Node("BoardList", c, 0, kListY);
    // The list needs a panel of its own because clipping applies to a whole panel; on the popup's
    // panel it would cut the window too.
    auto* panel = scroll->AddComponent<ui::UIPanel>();
    panel->SetDepth(depth + 1);
    panel->SetClipping(ui::Clipping::Clip);
    // 20 wider than the rows, so their outlines keep 10 clear on each side.
    panel->SetClipRegion({0, 0}, {kRowWidth + 20, kListHeight});
    auto* view = scroll->AddComponent<ui::UIScrollView>();
    view->SetMovement(ui::UIScrollView::Movement::Vertical);
    view->onDragFinished.push_back(ui::EventDelegate::Bind(board, [self] {
        if (LobbyBoard* l = self.Get()) l->ListReleased();
    }));
    board->list = view;
    // Centre of the first row: 340 - 8 - 29 = 303, which puts its top edge 8 below the clip edge.
    // The next rows follow at 237, 171 and so on.
    float top = kListHeight / 2 - 8 - kRowHeight / 2;
    for (int i = 0; i < LobbyBoard::kRows; ++i) {
        board->rows[size_t(i)] =
            BuildRow(scroll, "BoardRow_" + std::to_string(i), top - kRowStep * float(i));
    }
    // A child of the content and not of the scroll, so the player's own row stays in place while
    // the list moves. Its centre is at 20 - 340 - 46 = -366, and its top at -337 clears the list's
    // end at -320.
    board->me = BuildRow(c, "BoardRow_Me", kListY - kListHeight / 2 - 46);
    // Every row's run can be raced.
    for (int i = LobbyBoard::kMeRow; i < LobbyBoard::kRows; ++i) {
        const LobbyBoard::Row& row = i == LobbyBoard::kMeRow ? board->me : board->rows[size_t(i)];
        GameObject* race =
            Button("Btn_Race", row.actions.Get(), 0, 0, 100, 46, ButtonStyle::Secondary,
                   {.term = "Board_Race", .size = 22}, [self, i] {
                       // i is captured by value, so each button passes its own row's index, kMeRow
                       // for the player's own.
                       if (LobbyBoard* l = self.Get()) l->Race(i);
                   });
        // Over the row's card and mark.
        race->GetComponent<ui::UIWidget>()->SetDepth(5);
        ButtonCaption(race)->SetDepth(6);
    }
    // The board reports a message as a localisation term and this function turns it into a toast,
    // which keeps the choice of widget on this side.
    board->notice = [](const std::string& term) { Toast::ShowTerm(term); };
    ui::UILabel* status =
        Term("Label_BoardStatus", c, 0, 120, "Board_Loading", look::kBodySize, look::kMuted);
    status->SetDepth(5);
    board->status = status;
    Button("Btn_BoardRefresh", c, 0, -462, 240, 72, ButtonStyle::Primary,
           {.term = "Board_Refresh", .icon = Icon::Retry, .size = 28}, [self] {
               if (LobbyBoard* l = self.Get()) l->Refresh();
           });
    // A popup returns on every show to the state it had at its first, so all content must be in
    // place before anyone shows it.
    popup->gameObject().SetActive(false);
    return &popup->gameObject();
}

GameObject* BuildNamePrompt(GameObject* parent, int depth) {
    Popup* popup = Popup::Create("Lobby_Name", parent, depth, look::kModalShadeAlpha);
    GameObject* c = popup->Content();
    auto* name = popup->gameObject().AddComponent<BoardName>();
    name->popup = &popup->gameObject();
    engine::Ref<BoardName> self(name);
    // The empty name leaves out the corner button, so Back and Cancel are the ways to dismiss the
    // prompt, and both call Close.
    WindowFrame(popup, 580, 560, 420, "Board_Name_Title", "", [self] {
        if (BoardName* n = self.Get()) n->Close();
    });
    ui::UILabel* ask =
        Term("Label_Name_Ask", c, 0, 150, "Board_Name_Ask", look::kBodySize, look::kText);
    ask->SetOverflow(ui::Overflow::ShrinkContent);
    ask->SetSize(500, 90);
    ask->SetDepth(3);
    // The limit comes from BoardName itself, so the field cannot take more characters than that
    // constant allows.
    ui::UIInput* field = TextField("Field_Name", c, 0, 40, 480, 92, "", BoardName::kMaxLength);
    // Submitting from the field takes the same path as the OK button, so any check in Confirm
    // covers both.
    field->onSubmit.push_back(ui::EventDelegate::Bind(name, [self] {
        if (BoardName* n = self.Get()) n->Confirm();
    }));
    name->field = field;
    ui::UILabel* status = Label("Label_Name_Status", c, 0, -50, "", look::kSmallSize, look::kMuted);
    status->SetOverflow(ui::Overflow::ShrinkContent);
    status->SetSize(500, 60);
    status->SetDepth(3);
    name->status = status;
    // At 230 wide and centred on -130 and 130, the two buttons leave 30 between them and stay
    // inside the 580 wide window.
    Button("Btn_Name_Cancel", c, -130, -180, 230, 100, ButtonStyle::Plain,
           {.term = "Board_Name_Cancel"}, [self] {
               if (BoardName* n = self.Get()) n->Close();
           });
    Button("Btn_Name_OK", c, 130, -180, 230, 100, ButtonStyle::Primary, {.term = "Board_Name_OK"},
           [self] {
               if (BoardName* n = self.Get()) n->Confirm();
           });
    popup->gameObject().SetActive(false);
    return &popup->gameObject();
}

}  // namespace content::lobby
