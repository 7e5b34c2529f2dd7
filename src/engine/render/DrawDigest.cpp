/*
 * Feeds textures and draw commands into the running digest value by value; each step mixes into
 * the last, so the order of the calls counts.
 */
#include "engine/render/DrawDigest.h"

namespace engine {

void DrawDigest::AddTexture(const std::shared_ptr<const Texture>& t) {
    Add(t.get());
    // The version tells apart new contents behind an unchanged pointer; a null texture adds only
    // its pointer.
    if (t) Add(t->Version());
}

void DrawDigest::AddCommand(const DrawCommand& c) {
    AddTexture(c.texture);
    AddTexture(c.blendTexture);
    Add(c.blendAmount);
    Add(c.additive);
    // Both counts go in before the raw bytes, which carry no mark of where vertices end and
    // indices begin.
    Add(c.vertices.size());
    Add(c.indices.size());
    Bytes(c.vertices.data(), c.vertices.size() * sizeof(Vertex));
    Bytes(c.indices.data(), c.indices.size() * sizeof(uint32_t));
    Add(c.clip.has_value());
    if (c.clip) {
        Add(c.clip->min);
        Add(c.clip->max);
    }
    if (const auto& t = c.text) {
        Add(t->text.size());
        // Hashes the characters themselves, since Add on the string would digest its internal
        // pointer.
        Bytes(t->text.data(), t->text.size());
        for (auto v : {t->fontSize, t->outlineWidth, t->scale, t->rotationDegrees}) Add(v);
        for (const Color& col : {t->color, t->outlineColor, t->shadowColor}) Add(col);
        for (const Vector2& p : {t->boxMin, t->boxSize, t->shadowOffset}) Add(p);
        Add(t->align);
        Add(t->wrap);
        Add(t->bold);
    }
}

}  // namespace engine
