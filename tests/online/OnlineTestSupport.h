#pragma once
#include <filesystem>

#include "engine/PreferenceStore.h"
#include "platform/OnlineSettings.h"
#include "run/GameContext.h"

namespace onlinetest {

// Installs the default settings file's online values (the protection password among them) and
// a fresh in-memory preference store for one test, and starts it as a new process would (the
// save record an earlier test loaded from its own store is dropped with the rest): the test's
// first use loads it from this one.
class OnlineFixtureBase {
protected:
    OnlineFixtureBase() {
        std::vector<std::string> problems;
        auto file = std::filesystem::path(CC_SOURCE_DIR) / "config/comboclimb.toml";
        platform::OnlineSettings::Install(platform::OnlineSettings::FromFile(file, &problems));
        GameContext::Reset();
    }
    ~OnlineFixtureBase() { GameContext::Reset(); }
    engine::ScopedPreferenceStore prefs_{std::make_shared<engine::PreferenceStore>()};
};

}  // namespace onlinetest
