/*
 * Converts between present box times and the text stored for them, in local time to the second.
 * Writing and reading must be inverse for normal times, while damaged text and the zero date read
 * as no value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Clock.h"
#include "lobby/PresentBoxTime.h"

namespace {

using namespace std::chrono;

TEST(PresentBoxTime, LocalTimesRoundTripInTheGamesText) {
    auto utc = sys_days{year{2026} / 12 / 24} + hours{21} + minutes{5} + seconds{7};
    // 21:05:07 plus nine hours passes midnight, so the date changes too. The earlier clock is kept
    // and put back at the end for the other tests.
    auto previous = engine::Clock::Use(std::make_shared<engine::ManualClock>(utc, hours{9}));
    PresentBoxTime::Seconds now = PresentBoxTime::Now();
    EXPECT_EQ(PresentBoxTime::Write(now), "2026-12-25 06:05:07") << "local time, nine hours on";
    EXPECT_EQ(PresentBoxTime::Read(PresentBoxTime::Write(now)), now);
    engine::Clock::Use(previous);
}

TEST(PresentBoxTime, DamagedTextsAndTheZeroDateDoNotReadBack) {
    // Some of these have the right shape and fail on their values, such as 30 February or hour 24.
    for (const char* bad : {"", "garbage", "2026-13-01 00:00:00", "2026-02-30 10:00:00",
                            "2026-12-24 24:00:00", "0001-01-01 00:00:00"}) {
        EXPECT_FALSE(PresentBoxTime::Read(bad)) << bad;
    }
    EXPECT_EQ(PresentBoxTime::ZeroText(), "0001-01-01 00:00:00");
}

TEST(PresentBoxTime, WritingFarTimesStaysInTheFormattersRange) {
    auto far = sys_days{year{1} / 1 / 1};
    std::string text = PresentBoxTime::Write(far);
    // Read() refuses the zero date, so Write() must turn this time into some other early text.
    ASSERT_TRUE(PresentBoxTime::Read(text)) << text;
    EXPECT_LT(*PresentBoxTime::Read(text), sys_days{year{1900} / 1 / 1});
}

}  // namespace
