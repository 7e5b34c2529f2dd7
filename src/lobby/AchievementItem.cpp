/*
 * Measures achievements from saved preferences, compares them with targets from the data table,
 * and pays out the reward. Receivable combines the saved flag, Target and Progress into the one
 * test that GetAchivement repeats before it grants anything. The static methods need no list
 * entry, so other lobby code can ask about an achievement by number alone.
 */
#include "lobby/AchievementItem.h"

#include <charconv>
#include <string>

#include "data/DataManager.h"
#include "data/ELobyCharacterType.h"
#include "data/Util.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"

namespace {
std::string ReceivedKey(int n) {
    return "AchievementItem_" + std::to_string(n);
}

// The whole text must be a number that fits an int: "12" gives 12, while "12a", " 12", "+12" and
// an empty text give no value.
std::optional<int> ParseInt(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
}  // namespace

int AchievementItem::Progress(int n) {
    switch (n) {
        case 1:
            return Util::GetPrefsValueInt("NumRewardVideo");
        case 2:
            return Util::GetPrefsValueInt("NumGacha");
        case 3:
            // The score becomes a yes or no, 1 from kBestScoreTarget upwards and 0 below, and that
            // is what is compared with the table's target.
            return Util::GetPrefsValueFloat("BestScore") >= float(kBestScoreTarget) ? 1 : 0;
        case 4: {
            int owned = 0;
            // Adds one for each character type whose "Has" preference is exactly 1.
            for (int t = 0; t < int(ELobyCharacterType::Max); ++t)
                owned += Util::GetPrefsValueInt("Has" +
                                                std::string(ToString(ELobyCharacterType(t)))) == 1;
            return owned;
        }
        default:
            return 0;
    }
}

std::optional<int> AchievementItem::Target(int n) {
    return ParseInt(
        DataManager::Instance()->GetAchievementData(std::to_string(n), "Label_Achievement_Num"));
}

bool AchievementItem::Received(int n) {
    return Util::GetPrefsValueBool(ReceivedKey(n));
}

bool AchievementItem::Receivable(int n) {
    if (n < 1 || n > 4 || Received(n)) return false;
    std::optional<int> target = Target(n);
    // An unreadable target makes the achievement not receivable, rather than counting as a target
    // of 0 that any progress would meet.
    return target && Progress(n) >= *target;
}

// Leaving early, for want of a lobby or of a reached target, writes nothing, so the reward can
// still be claimed later.
void AchievementItem::GetAchivement() {
    const int n = ItemIndex;
    if (!Receivable(n)) return;
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    if (!lobby) return;
    switch (n) {
        case 1:
        case 3: {
            auto coins = ParseInt(DataManager::Instance()->GetAchievementData(std::to_string(n),
                                                                              "Coin_Reward_Label"));
            // An unreadable reward cell is paid as 0 coins, and the achievement is still marked as
            // received.
            lobby->ShowRewardCoin(coins.value_or(0));
            break;
        }
        case 2:
            lobby->OpenGacha();
            break;
        case 4:
            lobby->ShowGetCharacter(ELobyCharacterType::Pig_02);
            break;
        default:
            return;
    }
    lobby->UpdateUI();
    Util::SetPrefsValueBool(ReceivedKey(n), true);
    if (auto* panel = lobby->FindOnCanvas("Lobby_Achievement")) panel->SetActive(false);
    if (auto* touch = lobby->Find(loby_names::kTouchShade)) touch->SetActive(false);
}

bool AchievementItem::HandleEvent(std::string_view name) {
    if (name != "GetAchivement") return false;
    GetAchivement();
    return true;
}
