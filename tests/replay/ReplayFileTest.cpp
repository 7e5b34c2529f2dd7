// The replay format: what goes in comes out, and every kind of bad file is refused with a reason.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "replay/BuildId.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayFile.h"

using replay::Decode;
using replay::Encode;
using replay::Replay;
using Command = RunInput::Command;

namespace {

// Builds one well-formed replay and checks the encoder and decoder against it. Sample makes up its
// values by hand; the tests encode it, or change a copy or its bytes first, and compare what
// Decode or CheckReplay answers. The refusal cases go through Why, which hands back the decoder's
// reason as text. The tests share no state, as each builds its own Sample. Its inputs and summary
// were never played, so it suits tests of the format and of refusals made before playing, not of a
// run that matches.
Replay Sample() {
    Replay r;
    r.build = replay::BuildId();
    r.start = {0x1234567890abcdefull, 3, 0, 2, 5, 41.5f, true, false, 1798761600};
    r.events = {{200, Command::Start},   {260, Command::Jump},  {261, Command::Turn},
                {261, Command::Jump},    {900, Command::Pause}, {1200, Command::Pause},
                {2400, Command::Decline}};
    for (int i = 0; i <= 2400 / replay::kTrackEvery; ++i)
        r.track.push_back({i * 3 - 250, 180 - i, i * 7});
    r.summary = {2401, 123.456f, 17, 4, 0xfeedfacecafebeefull, RunInput::End::GameOver};
    return r;
}

// The file's last four bytes made to fit the rest again.
std::vector<uint8_t> WithChecksum(std::vector<uint8_t> bytes) {
    // Fewer than four bytes hold no checksum to replace, and the erase below would start before
    // the beginning.
    if (bytes.size() < 4) return bytes;
    bytes.erase(bytes.end() - 4, bytes.end());
    uint32_t crc = uint32_t(crc32(0L, bytes.data(), uInt(bytes.size())));
    // The lowest byte goes first: a checksum of 0x12345678 is appended as 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(crc >> (8 * i)));
    return bytes;
}

std::string Why(const std::vector<uint8_t>& bytes) {
    // An expectation does not end the test, so an accepted file still returns here and the
    // remaining cases run.
    std::string error;
    EXPECT_FALSE(Decode(bytes, error)) << "accepted";
    return error;
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    Replay r = Sample();
    std::string error;
    auto back = Decode(Encode(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->version, replay::kFormatVersion);
    EXPECT_EQ(back->build, r.build);
    EXPECT_EQ(back->start, r.start);
    EXPECT_EQ(back->events, r.events);
    EXPECT_EQ(back->track, r.track);
    EXPECT_EQ(back->summary, r.summary);
    // A run of 40 seconds with a tap a second and its track (four small numbers every tenth of
    // a second): under 2 KB, well inside the 4 KB a minute a replay may take.
    EXPECT_LT(Encode(r).size(), 2000u);
}

TEST(ReplayFile, AFileOfTheFirstVersionIsReadWithoutTheColumnShiftAndWrittenBackAsItWas) {
    Replay r = Sample();
    // Encode follows the version the replay names, so the same call gives the older layout here.
    // That layout has no place for the shift, which is why it is set to zero before the tracks are
    // compared.
    r.version = 1;
    for (auto& t : r.track) t.shift = 0;
    const std::vector<uint8_t> bytes = Encode(r);
    Replay now = Sample();
    for (size_t i = 0; i < now.track.size(); ++i) now.track[i].shift = int32_t(i) * 11;
    EXPECT_LT(bytes.size(), Encode(now).size()) << "no shift in the first version's track";
    std::string error;
    auto back = Decode(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->version, 1);
    EXPECT_EQ(back->track, r.track);
    // Decode keeps the version it read, so encoding again gives the old layout byte for byte and
    // not the current one.
    EXPECT_EQ(Encode(*back), bytes);
    auto current = Decode(Encode(now), error);
    ASSERT_TRUE(current) << error;
    EXPECT_EQ(current->track, now.track);
}

TEST(ReplayFile, BadFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = Encode(Sample());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Encode writes bad values without complaint and with a fitting checksum, so these cases pass
    // the damage check and reach the check of the changed field.
    auto with = [](auto change) {
        Replay r = Sample();
        change(r);
        return Encode(r);
    };
    std::vector<uint8_t> garbled = good;
    // One bit flipped in the middle with the checksum left alone, so the two no longer agree.
    garbled[good.size() / 2] ^= 0x40;
    std::vector<uint8_t> version = good;
    // Byte 4 is the first after the four-byte signature. The checksum is not redone, yet the
    // expected reason names the version, so Decode has to look at the version before the checksum.
    version[4] = 7;
    std::vector<uint8_t> trailing = good;
    // The extra byte goes in before the four checksum bytes. The table redoes the checksum, or the
    // file would be refused as damaged before the extra byte is noticed.
    trailing.insert(trailing.end() - 4, 0);
    // One byte over the limit and without a signature: the expected reason is the size, so that
    // test has to come first.
    std::vector<uint8_t> huge(replay::kMaxFileBytes + 1, 0);
    const std::vector<Case> cases = {
        {"empty", {}, "not a replay"},
        {"another kind of file", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}, "not a replay"},
        {"cut after the signature", {good.begin(), good.begin() + 4}, "truncated"},
        {"cut in the header", {good.begin(), good.begin() + 20}, "damaged or truncated"},
        {"cut in the inputs", {good.begin(), good.begin() + 70}, "damaged or truncated"},
        {"cut by one byte", {good.begin(), good.end() - 1}, "damaged or truncated"},
        {"a byte changed", garbled, "damaged or truncated"},
        {"larger than 1 MB", huge, "larger than"},
        {"another format version", version, "format version 7"},
        {"inputs going back in time", with([](Replay& r) { r.events[3].frame = 100; }),
         "goes back in time"},
        {"an unknown command", with([](Replay& r) { r.events[1].command = Command(42); }),
         "unknown command"},
        {"an input after the end", with([](Replay& r) { r.events.back().frame = 2401; }),
         "after the run's end"},
        {"an unknown character", with([](Replay& r) { r.start.character = 26; }),
         "unknown character"},
        {"an absurd level", with([](Replay& r) { r.start.moveLevel = 1 << 20; }), "level"},
        {"no frames", with([](Replay& r) {
             // Inputs and track go too, since leftovers would lie beyond a run of no frames and
             // could be refused for that instead.
             r.summary.frames = 0;
             r.events.clear();
             r.track.clear();
         }),
         "run length"},
        {"a build id that is not one", with([](Replay& r) { r.build = "a\"b"; }), "bad build id"},
        {"a track longer than the run", with([](Replay& r) { r.track.resize(r.track.size() + 5); }),
         "track longer"},
        {"bytes after the summary (checksum redone)", WithChecksum(trailing),
         "bytes after the summary"},
    };
    for (const Case& c : cases) {
        std::string why = Why(c.bytes);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

// Exit code 2 means refused unplayed. Sample's summary is invented, so a check that did play it
// would end in a mismatch, which has code 3.
TEST(ReplayFile, TheCheckRefusesAnotherBuildAndALongerRunBeforePlaying) {
    Replay other = Sample();
    other.build = "1-0000000000000000";
    auto result = replay::CheckReplay(Encode(other));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.reason.find("recorded by build 1-0000000000000000"), std::string::npos)
        << result.reason;

    // Sample lasts 2401 frames, one more than allowed here, and carries the current build id, so
    // only its length can refuse it.
    auto longer = replay::CheckReplay(Encode(Sample()),
                                      {.maxFrames = 2400, .anyBuild = false, .effects = true});
    EXPECT_EQ(longer.exitCode, 2);
    EXPECT_NE(longer.reason.find("longer than 2400 frames"), std::string::npos) << longer.reason;
}

TEST(ReplayFile, TheBuildIdNamesTheFormatAndAHash) {
    std::string id = replay::BuildId();
    // One version digit, a hyphen and 16 hash digits make 18. A format version of two digits would
    // break this line and the next.
    ASSERT_EQ(id.size(), 18u) << id;
    EXPECT_EQ(id.substr(0, 2), std::to_string(replay::kFormatVersion) + "-");
}

TEST(ReplayFile, HeightsPrintAsTheGameShowsThem) {
    // 12.125 is exact as a float and lies halfway between two results, so this pins the tie to
    // 12.12 and not 12.13.
    EXPECT_EQ(replay::HeightNumber(12.125f), "12.12");
    EXPECT_EQ(replay::HeightNumber(0), "0.00");
    EXPECT_EQ(replay::HeightNumber(7.5f), "7.50");
    EXPECT_EQ(replay::HashText(0xabcull), "0000000000000abc");
}
