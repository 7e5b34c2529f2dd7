#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

enum class MaterialBlend { Alpha, Additive };

// Named shader properties of a renderer: textures ("_MainTex", "_BlendTex"), floats ("_Alpha",
// "_ObjectScale"), a colour and per-texture offset/scale. The one built-in shader draws
// "_MainTex" tinted by the colour; with "_BlendTex" set it cross-fades the two, "_Alpha" being
// the weight of "_MainTex" (1 = only "_MainTex"). Without "_BlendTex", "_Alpha" and
// "_ObjectScale" (when set) scale the opacity.
class Material {
public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetTexture(std::string_view property, TexturePtr texture);
    TexturePtr GetTexture(std::string_view property) const;
    TexturePtr MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr texture) { SetTexture("_MainTex", std::move(texture)); }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float defaultValue = 0) const;

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // UV offset and scale of a texture property (the run's background scrolls "_MainTex").
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;

    bool HasProperty(std::string_view property) const;

    MaterialBlend Blend() const { return blend_; }
    void SetBlend(MaterialBlend b) { blend_ = b; }

private:
    struct TextureSlot {
        std::string name;
        TexturePtr texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    TextureSlot* FindSlot(std::string_view property);
    const TextureSlot* FindSlot(std::string_view property) const;
    TextureSlot& Slot(std::string_view property);

    std::string name_;
    std::vector<TextureSlot> textures_;
    std::vector<std::pair<std::string, float>> floats_;
    Color color_ = Color::White();
    MaterialBlend blend_ = MaterialBlend::Alpha;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
