// The boards with the game itself as the verifier: a run the game recorded is re-played by
// the server with the game's own `--headless --replay` and ranked by what that computed; the
// same file with one input moved is refused.
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BoardFixture.h"

namespace server::test {
namespace {

using nlohmann::json;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads one LEB128 varint at `at`.
uint64_t Varint(const std::string& b, size_t& at) {
    uint64_t v = 0;
    for (int shift = 0; at < b.size(); shift += 7) {
        auto byte = static_cast<unsigned char>(b[at++]);
        v |= uint64_t{byte & 0x7fu} << shift;
        if (!(byte & 0x80)) break;
    }
    return v;
}

// The replay with one input (after the first) a frame earlier and its checksum made right
// again: a well-formed file that no longer plays back to itself.
std::string WithAnInputMoved(std::string b) {
    size_t at = 5;                              // signature, version
    at += static_cast<size_t>(Varint(b, at));   // build id
    at += 8;                                    // seed
    for (int i = 0; i < 4; ++i) Varint(b, at);  // characters, upgrade levels
    at += 4 + 1;                                // best score, flags
    Varint(b, at);                              // started at
    uint64_t inputs = Varint(b, at);
    bool moved = false;
    for (uint64_t i = 0; i < inputs && !moved && at < b.size(); ++i) {
        auto delta = static_cast<unsigned char>(b[at]);  // zigzag: 2 × frames, one byte
        if (i > 0 && delta >= 2 && delta < 0x80) {
            b[at] = static_cast<char>(delta - 2);
            moved = true;
        }
        Varint(b, at);
        ++at;  // the command
    }
    if (!moved) return "";
    uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size() - 4));
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
    return b;
}

// The game under test; COMBOCLIMB_TEST_GAME runs these tests with another build of it.
std::string Game() {
    const char* other = std::getenv("COMBOCLIMB_TEST_GAME");
    return other && *other ? other : GAME_BINARY;
}

bool GameChecksReplays() {
    return RunProgram({Game(), "--help"}).out.find("--replay") != std::string::npos;
}

class BoardGameTest : public BoardServerTest {
protected:
    std::string VerifierProgram() const override { return Game(); }
    std::string BoardToml() const override {
        // The sanitizers of a test build reserve more address space than any limit would allow.
        return "min_elapsed_ratio = 0\nverifier_seconds = 600\nverifier_memory_mb = 0\n"
               "submissions_per_minute = 100000\n";
    }
    // What the game itself says of a replay file.
    json Check(const std::string& file) const {
        CommandResult r = RunProgram({Game(), "--headless", "--replay", file});
        std::string line = r.out.substr(0, r.out.find('\n'));
        return json::parse(line, nullptr, false);
    }
};

TEST_P(BoardGameTest, ARunTheGameRecordedIsRankedByTheServersOwnReplayOfIt) {
    if (!GameChecksReplays()) GTEST_SKIP() << Game() << " has no --replay";
    auto [ticket, seed] = Start("ann");
    std::string file = dir_.File("run.replay");
    // The run scene played by the autoplay driver until its first run ends.
    CommandResult played = RunProgram({Game(), "--headless", "--data-dir", dir_.File("device"),
                                       "--seed", std::to_string(seed), "--autoplay", "--scene",
                                       "SampleScene", "--frames", "36000", "--record", file});
    ASSERT_EQ(played.exitCode, 0) << played.out;
    std::string bytes = ReadBytes(file);
    ASSERT_FALSE(bytes.empty()) << "no run was recorded: " << played.out;
    json own = Check(file);
    ASSERT_TRUE(own.is_object()) << own;
    ASSERT_EQ(own["matches"], true) << own;
    ASSERT_EQ(own["seed"], seed);

    // A forged copy first: it changes nothing and leaves the ticket usable.
    std::string forged = WithAnInputMoved(bytes);
    ASSERT_FALSE(forged.empty());
    Reply refused = Submit("ann", ticket, platform::codec::Base64Encode(forged));
    EXPECT_EQ(refused.status, 400) << refused.body;
    EXPECT_EQ(refused.Json()["reason"], "tampered") << refused.body;
    EXPECT_EQ(Board("all")["total"], 0);

    Reply r = Submit("ann", ticket, platform::codec::Base64Encode(bytes));
    ASSERT_EQ(r.status, 200) << r.body << server_->Log();
    EXPECT_EQ(r.Json()["message"]["height_mm"], own["height_mm"]);
    EXPECT_EQ(r.Json()["message"]["frames"], own["frames"]);
    json all = Board("all");
    ASSERT_EQ(all["entries"].size(), 1u);
    EXPECT_EQ(all["entries"][0]["height_mm"], own["height_mm"]);
    // The ghost is the file as the game wrote it.
    Reply ghost = Call("GetGhost", {{"board", "all"}, {"rank", 1}});
    EXPECT_EQ(ghost.Json()["message"]["replay"], platform::codec::Base64Encode(bytes));
    // Another ticket's seed does not fit this run.
    auto [other, otherSeed] = Start("ann");
    EXPECT_EQ(Submit("ann", other, platform::codec::Base64Encode(bytes)).Json()["reason"],
              "wrong_seed");
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardGameTest, ::testing::Values(Backend::Sqlite), ParamName);

}  // namespace
}  // namespace server::test
