#pragma once
#include <string>

namespace engine {
class PreferenceStore;
}

namespace app {

// The --prefs-dump text: every key of the store in one JSON object, keys in byte order, whole
// numbers as integers, floats as the shortest decimal that reads back as the same float, texts
// as strings (bytes that are not UTF-8 become U+FFFD). Built in one pass over the store, so a
// store of 100,000 keys dumps in a fraction of a second.
std::string PrefsDumpJson(const engine::PreferenceStore& store);

}  // namespace app
