/*
 * Keeps shader properties by name in two vectors, one of texture slots and one of floats, and
 * finds them by linear search. A texture and its UV offset and scale share one slot, so they can
 * be set in any order. Setters add a missing entry; getters leave the material unchanged and fall
 * back to a default.
 */
#include "engine/render/Material.h"

namespace engine {

Material::TextureSlot* Material::FindSlot(std::string_view property) {
    for (auto& s : textures_) {
        if (s.name == property) return &s;
    }
    return nullptr;
}

const Material::TextureSlot* Material::FindSlot(std::string_view property) const {
    for (const auto& s : textures_) {
        if (s.name == property) return &s;
    }
    return nullptr;
}

// Adds an empty slot when the name is new. The reference points into textures_, so a later call
// that appends may invalidate it; the setters here use it at once.
Material::TextureSlot& Material::Slot(std::string_view property) {
    if (auto* s = FindSlot(property)) return *s;
    textures_.push_back({std::string(property), nullptr});
    return textures_.back();
}

void Material::SetTexture(std::string_view property, TexturePtr texture) {
    Slot(property).texture = std::move(texture);
}

TexturePtr Material::GetTexture(std::string_view property) const {
    const TextureSlot* s = FindSlot(property);
    return s ? s->texture : nullptr;
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [name, v] : floats_) {
        if (name == property) {
            v = value;
            return;
        }
    }
    floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float defaultValue) const {
    for (const auto& [name, v] : floats_) {
        if (name == property) return v;
    }
    return defaultValue;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    Slot(property).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* s = FindSlot(property);
    return s ? s->offset : Vector2{0, 0};
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    Slot(property).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* s = FindSlot(property);
    return s ? s->scale : Vector2{1, 1};
}

bool Material::HasProperty(std::string_view property) const {
    if (property == "_Color") return true;
    // A slot counts even without a texture: SetTextureOffset alone, or SetTexture with null, makes
    // this true.
    if (FindSlot(property)) return true;
    for (const auto& [name, v] : floats_) {
        if (name == property) return true;
    }
    return false;
}

}  // namespace engine
