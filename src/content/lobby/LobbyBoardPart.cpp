// The lobby's shared-board popup "Canvas" -> "Lobby_Board" and the daily challenge's button.
#include "content/kit/Kit.h"
#include "content/lobby/LobbyParts.h"
#include "lobby/BoardSync.h"
#include "lobby/LobbyBoard.h"
#include "lobby/UIManagerLobby.h"
#include "ui/UILabel.h"

namespace content::lobby {

using namespace content::kit;
using engine::Color;
using engine::GameObject;

namespace {

constexpr int kPanelDepth = 52;  // over the lobby's touch blocker
constexpr float kRowWidth = 600;
constexpr float kRowHeight = 58;
constexpr float kRowStep = 66;
constexpr float kFirstRowY = 300;
constexpr const char* kTabTerms[4] = {"Board_Tab_All", "Board_Tab_Week", "Board_Tab_Today",
                                      "Board_Tab_Daily"};

LobbyBoard::Row BuildRow(GameObject* parent, const std::string& name, float y) {
    LobbyBoard::Row row;
    GameObject* root = Node(name, parent, 0, y);
    row.root = root;
    ListEntry("Card", root, 0, 0, kRowWidth, kRowHeight)->SetDepth(2);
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
    who->SetSize(300, 40);
    who->SetAlignment(engine::TextAlign::Left);
    row.name = who;
    row.height = Label("Height", root, 280, 0, "", look::kBodySize, look::kText,
                       {.bold = true, .pivot = ui::Pivot::Right});
    row.height->SetDepth(4);
    root->SetActive(false);
    return row;
}

void BuildBoard(LobbyBuild& b) {
    // No shade of its own: the lobby's touch blocker darkens what lies behind.
    Popup* popup = Popup::Create("Lobby_Board", b.canvas, kPanelDepth, 0);
    GameObject* c = popup->Content();
    auto* board = popup->gameObject().AddComponent<LobbyBoard>();
    board->popup = &popup->gameObject();
    Panel("Back", c, 0, 0, 660, 1060)->SetAlpha(1.0f);
    Rounded("Ribbon", c, 0, 512, 460, 88, look::kPrimary, 44, true)->SetDepth(2);
    Term("Title", c, 0, 514, "Board_Title", look::kTitleSize, Color::White(), {.bold = true})
        ->SetDepth(3);
    engine::Ref<LobbyBoard> self(board);
    CloseButton("Btn_Board_Close", c, 290, 480, [self] {
        if (LobbyBoard* l = self.Get()) l->Close();
    });

    for (int i = 0; i < 4; ++i) {
        GameObject* tab =
            Button("Btn_BoardTab_" + std::string(LobbyBoard::kTabs[i]), c, -231 + 154 * i, 400, 146,
                   64, ButtonStyle::Secondary, {.term = kTabTerms[i], .size = 24}, [self, i] {
                       if (LobbyBoard* l = self.Get()) l->SelectTab(i);
                   });
        Rounded("Selected", tab, 0, -40, 120, 8, look::kPrimary, 4)->SetDepth(8);
        board->tabs[size_t(i)] = tab;
    }
    for (int i = 0; i < LobbyBoard::kRows; ++i) {
        board->rows[size_t(i)] =
            BuildRow(c, "BoardRow_" + std::to_string(i), kFirstRowY - kRowStep * float(i));
    }
    board->me = BuildRow(c, "BoardRow_Me", kFirstRowY - kRowStep * float(LobbyBoard::kRows) - 20);
    ui::UILabel* status =
        Term("Label_BoardStatus", c, 0, 40, "Board_Loading", look::kBodySize, look::kMuted);
    status->SetDepth(5);
    board->status = status;
    board->page =
        Label("Label_BoardPage", c, -160, -450, "", look::kSmallSize, look::kMuted, {.bold = true});
    Button("Btn_BoardMore", c, -30, -450, 150, 72, ButtonStyle::Plain,
           {.term = "Board_More", .size = 26}, [self] {
               if (LobbyBoard* l = self.Get()) l->NextPage();
           });
    Button("Btn_BoardRefresh", c, 190, -450, 190, 72, ButtonStyle::Primary,
           {.term = "Board_Refresh", .size = 26}, [self] {
               if (LobbyBoard* l = self.Get()) l->Refresh();
           });
    popup->gameObject().SetActive(false);
}

const LobbyPartRegistration kBoard("SharedBoard", 40, &BuildBoard);

}  // namespace

}  // namespace content::lobby
