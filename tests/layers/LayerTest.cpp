/*
 * Holds the source tree to the layer matrix, and docs/architecture.md to the same matrix. The tree
 * test feeds the includes read from disk to the rule, while a table of made-up includes shows that
 * the rule tells forbidden edges from permitted ones. The page tests do the same for the
 * documentation: the real page is compared with the matrix, and a small page written in the test
 * checks the reader. Tests that search the disk also demand a minimum number of finds, since an
 * empty search would otherwise pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ArchitecturePage.h"
#include "IncludeGraph.h"

using layers::Include;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(Layers, EveryIncludeOfTheTreeFollowsTheMatrix) {
    std::vector<Include> includes = layers::ReadIncludes(CC_SOURCE_DIR);
    // ReadIncludes returns an empty list for a wrong root, and an empty list has no violations.
    // Without this floor the test would pass on a tree it never saw.
    ASSERT_GT(includes.size(), 500u) << "the tree was not found under " << CC_SOURCE_DIR;
    std::vector<std::string> bad = layers::Violations(includes);
    EXPECT_TRUE(bad.empty()) << Joined(bad);
}

// The rule itself, on includes made up for the purpose.
TEST(Layers, ForbiddenEdgesAreReportedAndAllowedOnesAreNot) {
    struct Case {
        Include include;
        bool allowed;
    };
    // The third value marks an angled include and is left out for quoted ones. Some rows are
    // decided by the header rule and not by the matrix: online may include <json>, yet
    // JsonWriter.h may not take the whole json.hpp while scServer.h may.
    const std::vector<Case> cases = {
        {{"src/engine/World.cpp", "ui/UIWidget.h"}, false},  // the engine knows no UI
        {{"src/engine/Camera.h", "engine/backend/sdl/SdlBackend.h"}, false},
        {{"src/engine/World.cpp", "SDL.h", true}, false},            // the core has no SDL
        {{"src/ui/UILabel.cpp", "data/Util.h"}, false},              // ui knows only engine
        {{"src/run/UIManager.cpp", "lobby/AnimListener.h"}, false},  // run is below lobby
        {{"src/content/scenes/X.cpp", "app/App.h"}, false},          // content is below app
        {{"src/platform/device/X.h", "SDL.h", true}, false},
        {{"src/data/Util.h", "toml++/toml.h", true}, false},
        {{"src/engine/backend/headless/X.cpp", "engine/World.h"}, false},  // only sdl/ exists
        {{"server/src/SaveService.cpp", "engine/World.h"}, false},  // the server shares codec
        {{"src/effects/GameFx.cpp", "online/SaveData.h"}, false},   // effects are below online
        {{"src/effects/GameFx.cpp", "platform/device/DeviceServices.h"}, false},
        {{"src/data/Util.cpp", "online/SaveData.h"}, false},
        {{"src/runtime/scPause.cpp", "data/Util.h"}, false},  // runtime is below data
        {{"src/effects/GameFx.cpp", "data/LoginCache.h"}, true},
        {{"src/run/Player.cpp", "ui/UIButton.h"}, true},
        {{"src/lobby/AnimListener.cpp", "run/Player.h"}, true},
        {{"src/run/Player.cpp", "replay/Replays.h"}, false},            // run is below replay
        {{"src/replay/StateHash.cpp", "run/Player.h"}, true},
        {{"src/replay/Replays.cpp", "lobby/UIManagerLobby.h"}, false},
        {{"src/app/App.cpp", "SDL.h", true}, true},
        {{"src/engine/backend/sdl/SdlBackend.cpp", "SDL_ttf.h", true}, true},
        {{"src/online/SaveData.cpp", "nlohmann/json.hpp", true}, true},
        {{"server/src/PackedRecord.cpp", "platform/codec/Zlib.h"}, true},
        {{"server/src/SaveService.cpp", "Storage.h"}, true},  // a file beside it
        {{"src/engine/World.cpp", "vector", true}, true},
        {{"src/platform/OnlineSettings.h", "toml++/toml.h", true}, false},  // headers stay light
        {{"src/platform/OnlineSettings.cpp", "toml++/toml.h", true}, true},
        {{"src/online/JsonWriter.h", "nlohmann/json.hpp", true}, false},
        {{"src/online/JsonWriter.h", "nlohmann/json_fwd.hpp", true}, true},
        {{"src/online/scServer.h", "nlohmann/json.hpp", true}, true},  // JSON values in its API
    };
    for (const Case& c : cases) {
        // Checking one include at a time ties the result to its own row, and the expected value
        // covers both the matrix and the header rule.
        std::vector<std::string> bad = layers::Violations({c.include});
        EXPECT_EQ(bad.empty(), c.allowed) << c.include.file << " -> " << c.include.target << "\n"
                                          << Joined(bad);
    }
}

namespace {

// A file that cannot be opened gives an empty string, which the caller must check before it reads
// anything into the result.
std::string ArchitecturePage() {
    std::ifstream in(std::string(CC_SOURCE_DIR) + "/docs/architecture.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A set iterates in sorted order, so the two lists in a failure message can be compared name by
// name.
std::string Listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "(nothing)" : out;
}

}  // namespace

// docs/architecture.md is where an engineer reads the layers; it must say what this test checks.
TEST(Layers, TheArchitecturePageListsTheMatrix) {
    const std::string page = ArchitecturePage();
    ASSERT_FALSE(page.empty()) << "docs/architecture.md was not found under " << CC_SOURCE_DIR;
    const auto table = layers::TableOfPage(page);
    // The comparison runs both ways. This loop finds layers the page omits or describes
    // differently, and the one after it finds rows for layers the matrix does not know.
    for (const auto& [layer, targets] : layers::Allowed()) {
        auto row = table.find(layer);
        if (row == table.end()) {
            ADD_FAILURE() << "the page's table has no row for " << layer;
            // There is no row to dereference, but the remaining layers are still checked, so one
            // run reports the missing rows together.
            continue;
        }
        EXPECT_EQ(row->second, targets) << layer << ": the page says " << Listed(row->second)
                                        << ", the matrix " << Listed(targets);
    }
    for (const auto& [layer, targets] : table)
        EXPECT_TRUE(layers::Allowed().count(layer))
            << "the page lists " << layer << ", the matrix does not";

    std::vector<std::string> bad =
        layers::PictureProblems(layers::PictureOfPage(page), layers::Allowed());
    EXPECT_TRUE(bad.empty()) << Joined(bad);
}

// The page reader on a small page: a picture with a shared line and a table with outside libraries.
TEST(Layers, ThePageReaderFindsRowsAndDrawingOrder) {
    // The sample has a continuation line without a folder, two folders on one line, a nested
    // folder, a row with a dash and text after the table. None of these may add or lose an entry.
    const std::string page =
        "## Layers\n\n```\n top/  the top\n        more words\n a/ b/  two\n platform/codec/ "
        "c\n```\n\n"
        "| folder | may include |\n|---|---|\n| `platform/codec` | — |\n| `a` | codec, `<json>` |\n"
        "| `server/` | codec |\n\nafter\n";
    EXPECT_EQ(layers::TableOfPage(page),
              (std::map<std::string, std::set<std::string>>{
                  {"codec", {}}, {"a", {"codec", "<json>"}}, {"server", {"codec"}}}));
    auto picture = layers::PictureOfPage(page);
    EXPECT_EQ(picture, (std::vector<std::vector<std::string>>{{"top"}, {"a", "b"}, {"codec"}}));
    // Lines count from the top: top is 0, a and b share 1, codec is 2. The targets here sit on a
    // later line than the layer that includes them, so nothing is reported.
    EXPECT_TRUE(layers::PictureProblems(
                    picture, {{"top", {"a", "codec"}}, {"a", {"codec"}}, {"b", {}}, {"codec", {}}})
                    .empty());
    EXPECT_EQ(layers::PictureProblems(picture,
                                      {{"a", {"b"}}, {"b", {}}, {"codec", {"top"}}, {"top", {}}}),
              (std::vector<std::string>{"a may include b but is not drawn above it",
                                        "codec may include top but is not drawn above it"}));
    // A layer of the matrix that is not drawn is reported even when it has no targets.
    EXPECT_EQ(layers::PictureProblems(picture, {{"missing", {}}}),
              (std::vector<std::string>{"missing is not in the picture"}));
}

// A newcomer looks for a scene in src/content/scenes/ (docs/architecture.md says so).
TEST(Layers, EveryScenesBuilderIsInContentScenes) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(CC_SOURCE_DIR) / "src/content";
    std::vector<std::string> elsewhere;
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // A scene is recognised by this exact text in its source, so a registration must keep the
        // spelling to be counted.
        if (text.str().find("content::SceneRegistration k") == std::string::npos) continue;
        std::string file = fs::relative(entry.path(), root).generic_string();
        ++found;
        // The path is relative to src/content, so a scene in the right folder starts with
        // "scenes/". The prefix is put back for the message.
        if (file.rfind("scenes/", 0) != 0) elsewhere.push_back("src/content/" + file);
    }
    // If the searched text stopped matching, the list of misplaced files would be empty as well,
    // so the count guards the check after it.
    EXPECT_GE(found, 7) << "the scenes were not found under " << root;
    EXPECT_TRUE(elsewhere.empty()) << "scenes registered outside src/content/scenes/:\n"
                                   << Joined(elsewhere);
}
