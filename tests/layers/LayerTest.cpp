#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    const std::vector<Case> cases = {
        {{"src/engine/World.cpp", "ui/UIWidget.h"}, false},            // the engine knows no UI
        {{"src/engine/Camera.h", "engine/backend/sdl/SdlBackend.h"}, false},
        {{"src/engine/World.cpp", "SDL.h", true}, false},               // the core has no SDL
        {{"src/ui/UILabel.cpp", "data/Util.h"}, false},                  // ui knows only engine
        {{"src/run/UIManager.cpp", "lobby/AnimListener.h"}, false},      // run is below lobby
        {{"src/content/scenes/X.cpp", "app/App.h"}, false},              // content is below app
        {{"src/platform/device/X.h", "SDL.h", true}, false},
        {{"src/data/Util.h", "toml++/toml.h", true}, false},
        {{"src/engine/backend/headless/X.cpp", "engine/World.h"}, false},  // only sdl/ exists
        {{"server/src/SaveService.cpp", "engine/World.h"}, false},       // the server shares codec
        {{"src/run/Player.cpp", "ui/UIButton.h"}, true},
        {{"src/lobby/AnimListener.cpp", "run/Player.h"}, true},
        {{"src/app/App.cpp", "SDL.h", true}, true},
        {{"src/engine/backend/sdl/SdlBackend.cpp", "SDL_ttf.h", true}, true},
        {{"src/online/SaveData.cpp", "nlohmann/json.hpp", true}, true},
        {{"server/src/PackedRecord.cpp", "platform/codec/Zlib.h"}, true},
        {{"server/src/SaveService.cpp", "Storage.h"}, true},             // a file beside it
        {{"src/engine/World.cpp", "vector", true}, true},
        {{"src/platform/OnlineSettings.h", "toml++/toml.h", true}, false},  // headers stay light
        {{"src/platform/OnlineSettings.cpp", "toml++/toml.h", true}, true},
        {{"src/online/JsonWriter.h", "nlohmann/json.hpp", true}, false},
        {{"src/online/JsonWriter.h", "nlohmann/json_fwd.hpp", true}, true},
        {{"src/online/scServer.h", "nlohmann/json.hpp", true}, true},  // JSON values in its API
    };
    for (const Case& c : cases) {
        std::vector<std::string> bad = layers::Violations({c.include});
        EXPECT_EQ(bad.empty(), c.allowed)
            << c.include.file << " -> " << c.include.target << "\n" << Joined(bad);
    }
}
