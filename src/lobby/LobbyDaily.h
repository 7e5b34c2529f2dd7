#pragma once
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "online/BoardServer.h"

namespace ui {
class UILabel;
}  // namespace ui

// The lobby's "Daily challenge" entry: a button in the top bar with the time left until the
// next challenge (UTC midnight), and the popup "Lobby_Daily" it opens with today's seed, the
// player's best on today's daily board and the button that plays it. Without a server the
// entry is hidden; without a sign-in, or when the server has no daily challenge, it says why.
class LobbyDaily : public engine::Behaviour {
public:
    // Set by the builder.
    engine::Ref<engine::GameObject> entry, popup, playButton;
    engine::Ref<ui::UILabel> entryTime;                     // on the entry
    engine::Ref<ui::UILabel> seed, best, timeLeft, status;  // in the popup

    static LobbyDaily* InstanceIfExists();
    LobbyDaily();
    ~LobbyDaily() override;

    void Open();
    void Close();
    // Plays today's challenge with the lobby's centred character (after the name is known).
    void Play();

    // "5:04:09" until the next UTC midnight.
    static std::string TimeLeftText();

    void Start() override;
    void Update() override;

private:
    void Show();
    void FetchBest();

    bool playing_ = false;
    int64_t shownSecond_ = -1;
    int shownState_ = -2;
    std::shared_ptr<BoardServer::GetBoard> best_;
    bool bestShown_ = false;
};
