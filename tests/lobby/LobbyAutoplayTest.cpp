// The autoplay's lobby mode, played headless through the real lobby and run scenes: the long
// economy soak (bench/window/soak.sh) rests on its checks being right, so a short tour must
// draw, buy and receive with no fault and come back from a run.
#include <gtest/gtest.h>

#include <variant>

#include "content/autoplay/AutoplayDriver.h"
#include "lobby/LobbySceneFixture.h"

namespace {

using content::autoplay::AutoplayDriver;

class LobbyAutoplay : public LobbyScene {
protected:
    // Plays until the tour has begun `visits` lobby visits (or the frames run out).
    void PlayVisits(AutoplayDriver& driver, int visits, int maxFrames) {
        for (int frame = 0; frame < maxFrames && driver.Tour().Visits() < visits; ++frame) {
            driver.Tick(frame);
            Step();
        }
    }
};

TEST_F(LobbyAutoplay, ATourDrawsBuysAndReceivesWithEveryGrantStored) {
    store().SetInt("Coin", 5000);
    for (int i = 0; i < 4; ++i) store().SetInt("PresentBoxState" + std::to_string(i), 3);
    store().SetInt("NumRewardVideo", 5);  // the first achievement is due: 300 coins
    Load();
    AutoplayDriver driver(7);
    driver.SetMode(AutoplayDriver::Mode::Lobby);
    PlayVisits(driver, 2, 20000);

    EXPECT_EQ(driver.Tour().Visits(), 2) << "a run and back to the lobby";
    EXPECT_EQ(driver.Tour().Faults(), 0);
    EXPECT_GE(store().GetInt("NumGacha"), 1) << "an open box was drawn";
    EXPECT_EQ(store().GetInt("AchievementItem_1"), 1);
    int levels = 0;
    for (const auto& [key, value] : store().All()) {
        const int* level = std::get_if<int>(&value);
        if (key.starts_with("JumpUpSpeed_") && level) levels += *level;
    }
    EXPECT_GE(levels, 1) << "a jump level was bought";
}

TEST_F(LobbyAutoplay, ModesAreNamedRunsAndLobby) {
    struct Case {
        const char* word;
        bool known;
        AutoplayDriver::Mode mode;
    } cases[] = {{"runs", true, AutoplayDriver::Mode::Runs},
                 {"lobby", true, AutoplayDriver::Mode::Lobby},
                 {"Lobby", false, AutoplayDriver::Mode::Runs},
                 {"", false, AutoplayDriver::Mode::Runs}};
    for (const Case& c : cases) {
        AutoplayDriver::Mode mode = AutoplayDriver::Mode::Runs;
        EXPECT_EQ(AutoplayDriver::ParseMode(c.word, mode), c.known) << c.word;
        EXPECT_EQ(mode, c.mode) << c.word;
    }
}

}  // namespace
