// The game's settings file (TOML): parsed as the app parses it, then its [app] table and its
// [online] table read into settings and checked.
#include <toml++/toml.h>

#include "FuzzSupport.h"
#include "app/AppSettings.h"
#include "platform/OnlineSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    toml::table root;
    try {
        root = toml::parse(fuzz::Text(data, size), std::string_view("comboclimb.toml"));
    } catch (const toml::parse_error& e) {
        CC_FUZZ_CHECK(!e.description().empty());
        return 0;
    }
    std::vector<std::string> problems;
    app::AppSettings app;
    app.ReadToml(root, "/base", problems);
    CC_FUZZ_CHECK(app.dataDir.empty() || app.dataDir.is_absolute());
    if (const toml::table* online = root["online"].as_table()) {
        auto s = platform::OnlineSettings::FromToml(*online, "/base", &problems);
        (void)s.Validate();
        CC_FUZZ_CHECK(s.caFile.empty() || s.caFile.is_absolute());
    }
    for (const std::string& p : problems) CC_FUZZ_CHECK(!p.empty());
    return 0;
}
