/*
 * Shows the stored runs in a lobby popup, from a list that is read once per opening. Open takes
 * the list and the count of skipped files, goes to the first page and calls Fill, which redraws
 * rows, status and page controls from that copy. NextPage moves the page number and fills again.
 * Watch finds its entry with the same index formula as Fill, so the two must change together.
 */
#include "lobby/RunHistory.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "data/DataManager.h"
#include "data/HeightFormat.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SingleInstance.h"
#include "lobby/LobbyText.h"
#include "replay/BuildId.h"
#include "replay/Replays.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"

RunHistory* RunHistory::InstanceIfExists() {
    return engine::SingleInstance<RunHistory>::Get();
}

RunHistory::RunHistory() {
    engine::SingleInstance<RunHistory>::Publish(this);
}

RunHistory::~RunHistory() {
    engine::SingleInstance<RunHistory>::Withdraw(this);
}

// The zone offset for the run's own start is added to the UTC seconds, and gmtime_r then splits
// the sum without applying a zone again: 10:40 UTC with an offset of +9 h gives 19:40. A time that
// cannot be split gives an empty text.
std::string RunHistory::DateText(int64_t startedAtUtc) {
    using namespace std::chrono;
    engine::SystemTime at{seconds(startedAtUtc)};
    std::time_t local = std::time_t(startedAtUtc + engine::Clock::LocalOffset(at).count());
    std::tm t{};
    if (!gmtime_r(&local, &t)) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min);
    return text;
}

void RunHistory::Open() {
    engine::GameObject* p = popup.Get();
    if (!p) return;
    entries_ = replay::Replays::List(&skipped_);
    page_ = 0;
    p->SetActive(true);
    Fill();
}

void RunHistory::Close() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
}

void RunHistory::NextPage() {
    // Rounded up: 17 entries make (17 + 7) / 8 = 3 pages. The floor of 1 keeps the modulo below
    // from dividing by zero on an empty list.
    int pages = std::max(1, int((entries_.size() + kRows - 1) / kRows));
    page_ = (page_ + 1) % pages;
    Fill();
}

void RunHistory::Watch(int row) {
    size_t index = size_t(page_ * kRows + row);
    // The row is tested as well as the index: row -1 on page_ 1 would otherwise land on entry 7,
    // which belongs to the page before.
    if (row < 0 || row >= kRows || index >= entries_.size() || !watch) return;
    std::string error;
    auto bytes = replay::ReplayStore::ReadFile(entries_[index].file, error);
    if (!bytes) {
        // Gone or unreadable since the list was made: the viewer says it is damaged.
        engine::LogWarning("Run history: " + error);
        bytes.emplace();
    }
    watch(std::move(*bytes));
}

void RunHistory::Fill() {
    DataManager* data = DataManager::Instance();
    for (int i = 0; i < kRows; ++i) {
        const Row& row = rows[size_t(i)];
        size_t index = size_t(page_ * kRows + i);
        engine::GameObject* root = row.root.Get();
        if (!root) continue;
        if (index >= entries_.size()) {
            root->SetActive(false);
            continue;
        }
        const replay::ReplayStore::Entry& e = entries_[index];
        root->SetActive(true);
        if (engine::GameObject* best = row.best.Get()) best->SetActive(e.best);
        if (engine::GameObject* other = row.otherVersion.Get())
            other->SetActive(e.build != replay::BuildId());
        if (ui::UILabel* l = row.date.Get()) l->SetText(DateText(e.start.startedAt));
        if (ui::UILabel* l = row.character.Get()) {
            auto type = ELobyCharacterType(e.start.character);
            l->SetText(ui::Localization::Get(data->GetUIName(type)));
        }
        if (ui::UILabel* l = row.height.Get()) l->SetText(HeightFormat::Text(e.summary.height));
    }
    // An empty list takes precedence over skipped files. With neither, the label is hidden so that
    // no earlier message stays.
    if (ui::UILabel* s = status.Get()) {
        std::string term = entries_.empty() ? "Replay_HistoryEmpty"
                           : skipped_ > 0   ? "Replay_Skipped"
                                            : "";
        s->gameObject().SetActive(!term.empty());
        if (!term.empty()) s->SetText(ui::Localization::Get(term));
    }
    int pages = int((entries_.size() + kRows - 1) / kRows);
    if (ui::UILabel* l = page.Get()) {
        l->gameObject().SetActive(pages > 1);
        l->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pages));
    }
    if (engine::GameObject* m = more.Get()) m->SetActive(pages > 1);
}
