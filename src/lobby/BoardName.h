#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "online/BoardServer.h"

namespace ui {
class UIInput;
class UILabel;
}  // namespace ui

// The name the shared boards show for this player. It is asked once, before the first use of
// a board (the game-services display name offered), sent to the server with SetName, and kept
// on the device for the account it was given for ("BoardName", "BoardNameAccount"); the
// options can change it. The scene's builder makes the popup and hands its parts over.
class BoardName : public engine::Behaviour {
public:
    static constexpr int kMaxLength = 16;  // code points, as the server counts them

    // Set by the builder.
    engine::Ref<engine::GameObject> popup;
    engine::Ref<ui::UIInput> field;
    engine::Ref<ui::UILabel> status;

    static BoardName* InstanceIfExists();
    BoardName();
    ~BoardName() override;

    // The name kept for the signed-in account (empty: none chosen yet).
    static std::string Saved();
    // Why a name cannot be sent (a localisation term), or none when it can: 1 to 16
    // characters, no control or invisible characters, no leading or trailing space.
    static std::optional<std::string> Problem(std::string_view name);

    // Before a board is used: runs then at once when a name is kept, else asks first (then runs
    // once the server took it; closing the prompt runs nothing).
    void Before(std::function<void()> then);
    // Opens the prompt to change the name (the options).
    void Change();
    // The prompt's OK: checks the name and sends it.
    void Confirm();
    void Close();
    bool IsOpen() const;

    void Update() override;

private:
    void Open();
    void ShowStatus(const std::string& term);

    std::function<void()> then_;
    std::string sending_;
    std::shared_ptr<BoardServer::SetName> call_;
};
