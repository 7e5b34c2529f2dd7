/*
 * Reads text files from below a configurable root and keeps textures and clips in two name-keyed
 * maps. All of it lives in one process-wide store, created on first use. A changed root affects
 * only later text loads, not assets already registered.
 */
#include "engine/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/Log.h"

#ifndef CC_DEFAULT_RESOURCE_ROOT
#define CC_DEFAULT_RESOURCE_ROOT "assets"
#endif

namespace engine {
namespace {

struct Store {
    std::filesystem::path root = CC_DEFAULT_RESOURCE_ROOT;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, TexturePtr, std::less<>> textures;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};

Store& S() {
    static Store store;
    return store;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as stored. An empty file gives an empty string, and only a
    // failed open gives no value.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { S().root = std::move(root); }
const std::filesystem::path& Resources::Root() { return S().root; }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::filesystem::path base = S().root / std::filesystem::path(path);
    if (auto text = ReadFile(base)) return text;
    for (const char* ext : {".csv", ".txt"}) {
        auto withExt = base;
        // Appends rather than replaces, so "a.b" is tried as "a.b", "a.b.csv", then "a.b.txt".
        withExt += ext;
        if (auto text = ReadFile(withExt)) return text;
    }
    LogError("Text resource '" + std::string(path) + "' could not be read under " + S().root.string());
    return std::nullopt;
}

// Adding a name again replaces its entry; holders of the earlier texture pointer keep that texture
// alive.
void Resources::AddTexture(const std::string& name, TexturePtr texture) { S().textures[name] = std::move(texture); }

TexturePtr Resources::GetTexture(std::string_view name) {
    auto it = S().textures.find(name);
    return it == S().textures.end() ? nullptr : it->second;
}

void Resources::AddClip(const std::string& name, AudioClipPtr clip) { S().clips[name] = std::move(clip); }

AudioClipPtr Resources::GetClip(std::string_view name) {
    auto it = S().clips.find(name);
    return it == S().clips.end() ? nullptr : it->second;
}

}  // namespace engine
