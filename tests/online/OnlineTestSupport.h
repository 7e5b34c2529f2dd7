#pragma once
#include <filesystem>

#include "engine/PreferenceStore.h"
#include "online/SaveData.h"
#include "platform/OnlineSettings.h"

namespace onlinetest {

// Installs the default settings file's online values (the protection password among them) and
// a fresh in-memory preference store for one test, and drops the process-wide save record (an
// earlier test's, loaded from its own store): the test's first use loads it from this one.
class OnlineFixtureBase {
protected:
    OnlineFixtureBase() {
        std::vector<std::string> problems;
        auto file = std::filesystem::path(CC_SOURCE_DIR) / "config/comboclimb.toml";
        platform::OnlineSettings::Install(platform::OnlineSettings::FromFile(file, &problems));
        SaveData::DiscardInstance();
    }
    ~OnlineFixtureBase() { SaveData::DiscardInstance(); }
    engine::ScopedPreferenceStore prefs_{std::make_shared<engine::PreferenceStore>()};
};

}  // namespace onlinetest
