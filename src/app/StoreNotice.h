#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace app {

// What the player is told on screen about the preference store: a damaged file that was moved
// aside (their progress is in the copy), or a store that cannot be written (nothing of this
// session will be kept). The log says it for developers; this says it for the player, once.
// A message that was not closed (a scene load took it away) is shown again in the next scene;
// a new problem is a new message.
class StoreNotice {
public:
    struct Message {
        std::string title, body;
    };
    // The message to show now in the scene named so, if one is due.
    std::optional<Message> Due(const engine::PreferenceStore& store, std::string_view scene);
    // The player closed the message last handed out.
    void Acknowledge() { acknowledged_ = pending_; }

private:
    std::string pending_, acknowledged_;  // the problem as text: what was told and closed
    std::string shownIn_;                 // the scene the pending message was last shown in
};

}  // namespace app
