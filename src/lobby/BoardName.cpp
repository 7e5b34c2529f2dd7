/*
 * Asks the signed-in player for a leaderboard name, checks it, sends it to the server and saves it
 * once accepted. Before and Change open the popup, Confirm starts the request, and Update, polled
 * each frame, finishes it. A step passed to Before waits in then_ until the name is accepted;
 * closing the popup or calling Change drops it. The saved name is tied to the account it was set
 * for.
 */
#include "lobby/BoardName.h"

#include <algorithm>

#include "data/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SingleInstance.h"
#include "lobby/BoardSync.h"
#include "online/GPGSMng.h"
#include "platform/codec/Utf8.h"
#include "ui/Localization.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"

namespace {

constexpr const char* kNameKey = "BoardName";
constexpr const char* kAccountKey = "BoardNameAccount";

// Characters that show nothing or turn text around: a name made of them could pass for
// another player's (the server refuses them too).
bool Invisible(char32_t cp) {
    // The last test catches the final two code points of every Unicode plane: 0x1FFFF & 0xFFFE is
    // 0xFFFE, and so is 0xFFFE itself.
    return cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF || (cp >= 0xFDD0 && cp <= 0xFDEF) ||
           (cp & 0xFFFE) == 0xFFFE;
}

}  // namespace

BoardName* BoardName::InstanceIfExists() {
    return engine::SingleInstance<BoardName>::Get();
}

BoardName::BoardName() {
    engine::SingleInstance<BoardName>::Publish(this);
}

BoardName::~BoardName() {
    engine::SingleInstance<BoardName>::Withdraw(this);
}

// A name saved under another account counts as none, so a player who switches accounts is asked
// again.
std::string BoardName::Saved() {
    std::string account = BoardSync::SignedInAccount();
    if (account.empty() || Util::GetPrefsValueString(kAccountKey).value_or("") != account)
        return {};
    return Util::GetPrefsValueString(kNameKey).value_or("");
}

std::optional<std::string> BoardName::Problem(std::string_view name) {
    // The limit passed is one above the longest allowed name, so that a name that is too long
    // shows up as such instead of being cut to fit.
    std::string clean = ui::UIInput::Clean(name, kMaxLength + 1);
    size_t length = ui::UIInput::CodePoints(clean);
    // This test must come first: it also rules out an empty string, on which front() and back()
    // below would be undefined.
    if (clean.find_first_not_of(' ') == std::string::npos) return "Board_Name_Empty";
    if (clean != name || length > size_t(kMaxLength) || clean.front() == ' ' || clean.back() == ' ')
        return "Board_Name_Bad";
    for (size_t i = 0; i < clean.size();) {
        if (Invisible(platform::codec::NextCodePoint(clean, i))) return "Board_Name_Bad";
    }
    return std::nullopt;
}

// With a name already saved, or nobody signed in to own one, the step runs at once and no popup
// appears.
void BoardName::Before(std::function<void()> then) {
    if (!Saved().empty() || BoardSync::SignedInAccount().empty()) {
        if (then) then();
        return;
    }
    then_ = std::move(then);
    Open();
}

void BoardName::Change() {
    then_ = {};
    Open();
}

bool BoardName::IsOpen() const {
    return popup && popup->ActiveInHierarchy();
}

void BoardName::Open() {
    engine::GameObject* p = popup.Get();
    ui::UIInput* f = field.Get();
    if (!p || !f) return;
    p->SetActive(true);
    std::string name = Saved();
    // The platform's display name is the offer; the player may keep it with one tap.
    if (name.empty() && GPGSMng::HasInstance()) name = GPGSMng::GetInstance().GetNameGPGS();
    f->SetPlaceholder(ui::Localization::Get("Board_Name_Placeholder"), f->PlaceholderColor());
    f->SetValue(name);
    f->Select();
    ShowStatus("Board_Name_Hint");
    // Forgets a request left from an earlier opening, so its answer cannot close the popup that
    // has just opened.
    call_.reset();
}

void BoardName::Close() {
    if (ui::UIInput* f = field.Get()) f->Deselect();
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    call_.reset();
    then_ = {};
}

void BoardName::Confirm() {
    ui::UIInput* f = field.Get();
    // While a request is under way, further taps are ignored.
    if (!f || call_) return;
    // Spaces typed at either end are not part of the name (the server refuses them).
    std::string name = f->Value();
    // "  Bo " becomes "Bo". For spaces alone the search finds nothing: the count is limited to the
    // size and empties the name, then npos + 1 wraps to 0 and the second erase has nothing left to
    // remove.
    name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
    name.erase(name.find_last_not_of(' ') + 1);
    if (auto problem = Problem(name)) {
        ShowStatus(*problem);
        return;
    }
    std::string account = BoardSync::SignedInAccount();
    if (account.empty()) {
        ShowStatus("Board_Name_SignIn");
        return;
    }
    // Kept apart from the field, whose text may change while the request runs; this is the name
    // that gets saved.
    sending_ = name;
    ShowStatus("Board_Name_Sending");
    call_ = BoardServer::SetName::Start(account, name);
}

void BoardName::ShowStatus(const std::string& term) {
    if (ui::UILabel* l = status.Get()) l->SetText(ui::Localization::Get(term));
}

void BoardName::Update() {
    if (!call_ || call_->NotYet()) return;
    // Taken into a local first, since Close below resets call_.
    auto call = std::move(call_);
    if (!call->Ok()) {
        engine::Log("SetName failed (status " + std::to_string(call->StatusCode()) + ")");
        // A refusal by the server is told apart from no answer at all (status 0) and from other
        // failures. The popup stays open in each case, and then_ is kept for another try.
        ShowStatus(call->Refused()           ? "Board_Name_Refused"
                   : call->StatusCode() == 0 ? "Board_Offline"
                                             : "Board_Unavailable");
        return;
    }
    Util::SetPrefsValueString(kNameKey, sending_);
    Util::SetPrefsValueString(kAccountKey, BoardSync::SignedInAccount());
    // Moved out before Close, which clears then_. It runs last, when the name is saved and the
    // popup is closed.
    auto then = std::move(then_);
    Close();
    if (then) then();
}
