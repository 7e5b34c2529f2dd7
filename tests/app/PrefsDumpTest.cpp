#include <gtest/gtest.h>

#include "app/PrefsDump.h"
#include "engine/PreferenceStore.h"

// The dump is one JSON object in key byte order whatever order the keys were stored in: whole
// numbers, shortest floats, texts with broken bytes replaced.
TEST(PrefsDump, OneObjectInKeyOrderWithEachKindOfValue) {
    struct Case {
        std::vector<std::pair<std::string, engine::PrefValue>> values;
        std::string json;
    } cases[] = {
        {{}, "{}"},
        {{{"Coin", 50}}, R"({"Coin":50})"},
        {{{"b", 2}, {"a", 1}, {"C", 3}, {"a_", 4}, {"A", 5}},
         R"({"A":5,"C":3,"a":1,"a_":4,"b":2})"},
        {{{"Volume", 0.1f}, {"Best", 87.25f}, {"Neg", -2.0f}},
         R"({"Best":87.25,"Neg":-2.0,"Volume":0.1})"},
        {{{"Name", std::string("a=b \"q\"")}, {"Broken", std::string("x\xFFy")}},
         R"({"Broken":"x)"
         "\xEF\xBF\xBD"
         R"(y","Name":"a=b \"q\""})"},
    };
    for (const auto& c : cases) {
        engine::PreferenceStore store;
        for (const auto& [key, value] : c.values) store.Set(key, value);
        EXPECT_EQ(app::PrefsDumpJson(store), c.json);
    }
}
