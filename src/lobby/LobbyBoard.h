#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "online/BoardServer.h"

namespace ui {
class UILabel;
}  // namespace ui

// The shared boards in the lobby ("Lobby_Board"): four tabs (all time, this week, today, the
// daily challenge), the top 50 in pages of ten with the player's own row marked, the player's
// row pinned below when it is not on the page, and a refresh. The scene's builder makes the
// objects and hands them over in the fields below; this fills them from the server's answers.
class LobbyBoard : public engine::Behaviour {
public:
    static constexpr int kRows = 10;
    static constexpr int kPages = 5;  // the top 50
    static constexpr const char* kTabs[4] = {BoardServer::kAll, BoardServer::kWeek,
                                             BoardServer::kDay, BoardServer::kDaily};

    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::GameObject> mark;  // shown on the player's own row
        engine::Ref<ui::UILabel> rank, name, height;
    };
    // Set by the builder.
    engine::Ref<engine::GameObject> popup;
    std::array<Row, kRows> rows;
    Row me;
    engine::Ref<ui::UILabel> status, page;
    std::array<engine::Ref<engine::GameObject>, 4> tabs;

    static LobbyBoard* InstanceIfExists();
    LobbyBoard();
    ~LobbyBoard() override;

    // Opens on the all-time board; false when there is no shared board to show (no server, not
    // signed in), so the caller shows the platform's own.
    bool Open();
    void Close();
    void SelectTab(int tab);
    void NextPage();
    void Refresh();

    int Tab() const { return tab_; }
    void Update() override;

private:
    void ShowStatus(const std::string& term);
    void Fill();

    int tab_ = 0;
    int page_ = 0;
    std::shared_ptr<BoardServer::GetBoard> loading_;
    std::shared_ptr<BoardServer::GetBoard> shown_;
};
