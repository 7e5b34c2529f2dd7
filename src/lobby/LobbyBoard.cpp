#include "lobby/LobbyBoard.h"

#include <algorithm>

#include "data/HeightFormat.h"
#include "data/Util.h"
#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "lobby/BoardSync.h"
#include "lobby/LobbyText.h"
#include "online/GPGSMng.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"

namespace {

std::string Account() {
    if (!GPGSMng::HasInstance() || !GPGSMng::GetInstance().HasAccount()) return {};
    return GPGSMng::GetInstance().UserID();
}

void FillRow(const LobbyBoard::Row& row, const BoardServer::Entry& e) {
    if (engine::GameObject* root = row.root.Get()) root->SetActive(true);
    if (engine::GameObject* mark = row.mark.Get()) mark->SetActive(e.me);
    if (ui::UILabel* l = row.rank.Get()) l->SetText(std::to_string(e.rank));
    if (ui::UILabel* l = row.name.Get()) {
        l->SetText(e.name.empty() ? ui::Localization::Get("Board_NoName") : e.name);
    }
    if (ui::UILabel* l = row.height.Get())
        l->SetText(HeightFormat::TextOfHundredths(e.heightMm / 10));
}

void HideRow(const LobbyBoard::Row& row) {
    if (engine::GameObject* root = row.root.Get()) root->SetActive(false);
}

}  // namespace

LobbyBoard* LobbyBoard::InstanceIfExists() {
    return engine::SingleInstance<LobbyBoard>::Get();
}

LobbyBoard::LobbyBoard() {
    engine::SingleInstance<LobbyBoard>::Publish(this);
}

LobbyBoard::~LobbyBoard() {
    engine::SingleInstance<LobbyBoard>::Withdraw(this);
}

bool LobbyBoard::Open() {
    if (!Server::IsConfigured() || Account().empty()) return false;
    engine::GameObject* p = popup.Get();
    if (!p) return false;
    p->SetActive(true);
    if (!p->GetComponent<engine::BackHandler>()) {
        auto* back = p->AddComponent<engine::BackHandler>();
        back->layer = engine::BackHandler::kScreen;
        back->onBack = [self = engine::Ref<LobbyBoard>(this)] {
            LobbyBoard* b = self.Get();
            if (!b || !b->popup || !b->popup->ActiveInHierarchy()) return false;
            b->Close();
            return true;
        };
    }
    SelectTab(0);
    return true;
}

void LobbyBoard::Close() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    loading_.reset();
}

void LobbyBoard::SelectTab(int tab) {
    tab_ = std::clamp(tab, 0, 3);
    page_ = 0;
    for (int i = 0; i < 4; ++i) {
        if (engine::GameObject* t = tabs[size_t(i)].Get()) {
            // The chosen tab stands out; the builder gives each tab a "Selected" child.
            if (engine::GameObject* selected = Util::FindChild(t, "Selected")) {
                selected->SetActive(i == tab_);
            }
        }
    }
    Refresh();
}

void LobbyBoard::NextPage() {
    page_ = (page_ + 1) % kPages;
    Fill();
}

void LobbyBoard::Refresh() {
    shown_.reset();
    for (const Row& row : rows) HideRow(row);
    HideRow(me);
    ShowStatus("Board_Loading");
    loading_ = BoardServer::GetBoard::Start(kTabs[tab_], kRows * kPages, Account());
}

void LobbyBoard::ShowStatus(const std::string& term) {
    if (ui::UILabel* l = status.Get()) {
        l->gameObject().SetActive(!term.empty());
        if (!term.empty()) l->SetText(ui::Localization::Get(term));
    }
}

void LobbyBoard::Fill() {
    for (const Row& row : rows) HideRow(row);
    HideRow(me);
    if (!shown_) return;
    const auto& entries = shown_->Entries();
    if (entries.empty()) {
        ShowStatus("Board_Empty");
        if (ui::UILabel* l = page.Get()) l->SetText("");
        return;
    }
    ShowStatus("");
    int pages = std::max(1, std::min(kPages, int((entries.size() + kRows - 1) / kRows)));
    page_ %= pages;
    bool mineShown = false;
    for (int i = 0; i < kRows; ++i) {
        size_t at = size_t(page_ * kRows + i);
        if (at >= entries.size()) break;
        FillRow(rows[size_t(i)], entries[at]);
        mineShown = mineShown || entries[at].me;
    }
    if (shown_->Me() && !mineShown) {
        BoardServer::Entry mine = *shown_->Me();
        mine.me = true;
        FillRow(me, mine);
    }
    if (ui::UILabel* l = page.Get()) {
        l->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pages));
    }
}

void LobbyBoard::Update() {
    if (!loading_ || loading_->NotYet()) return;
    auto answer = std::move(loading_);
    if (!answer->Ok()) {
        ShowStatus(answer->StatusCode() == 0 ? "Board_Offline" : "Board_Unavailable");
        return;
    }
    shown_ = std::move(answer);
    Fill();
}
