#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "replay/ReplayStore.h"

namespace ui {
class UILabel;
}  // namespace ui

// The player's stored runs in the lobby ("Lobby_RunHistory"): newest first in pages of eight, each
// row with its date, character and height, the best run marked; a row opens the replay viewer
// on it. Files that cannot be read are skipped and said so. The builder makes the objects and
// hands them over in the fields below.
class RunHistory : public engine::Behaviour {
public:
    static constexpr int kRows = 8;

    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::GameObject> best;  // the best run's mark
        // A run recorded by another version of the game: listed, but it cannot be watched.
        engine::Ref<engine::GameObject> otherVersion;
        engine::Ref<ui::UILabel> date, character, height;
    };
    // Set by the builder.
    engine::Ref<engine::GameObject> popup;
    std::array<Row, kRows> rows;
    engine::Ref<ui::UILabel> status, page;
    engine::Ref<engine::GameObject> more;
    // Opens the viewer on a stored run's file (the builder's: it shows why when it cannot).
    std::function<void(std::vector<uint8_t>)> watch;

    static RunHistory* InstanceIfExists();
    RunHistory();
    ~RunHistory() override;

    void Open();
    void Close();
    void NextPage();
    void Watch(int row);

    const std::vector<replay::ReplayStore::Entry>& Entries() const { return entries_; }
    int Skipped() const { return skipped_; }

    // "2027-01-01 19:40" in the player's local time.
    static std::string DateText(int64_t startedAtUtc);

private:
    void Fill();

    std::vector<replay::ReplayStore::Entry> entries_;
    int skipped_ = 0;
    int page_ = 0;
};
