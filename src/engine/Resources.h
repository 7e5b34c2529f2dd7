#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/AudioClip.h"
#include "engine/Texture.h"

namespace engine {

// Resources by name: text files under the resource root (a setting; "assets/" of the source
// tree by default) and the textures and clips that content makes in code at start-up.
class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The text of "<root>/<path>" (a name without an extension also finds ".csv" and ".txt").
    // No value, with a logged error, when it cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);

    // Registries of generated assets; Get gives null for an unknown name.
    static void AddTexture(const std::string& name, TexturePtr texture);
    static TexturePtr GetTexture(std::string_view name);
    static void AddClip(const std::string& name, AudioClipPtr clip);
    static AudioClipPtr GetClip(std::string_view name);
};

}  // namespace engine
