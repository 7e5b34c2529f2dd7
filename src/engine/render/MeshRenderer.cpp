#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/QuadGeometry.h"

namespace engine {

namespace {

// A UV span split at whole numbers, so a repeating texture can be drawn without a wrap mode.
struct Span {
    float t0, t1;  // fraction along the quad
    float a, b;    // texture coordinate within 0..1
};

std::vector<Span> SplitRepeat(float from, float to) {
    std::vector<Span> out;
    if (from == to) return out;
    bool reversed = to < from;
    float lo = std::min(from, to), hi = std::max(from, to);
    // A huge scale would make thousands of pieces; past a few repeats the look is the same.
    constexpr int kMaxPieces = 16;
    if (hi - lo > kMaxPieces - 1) hi = lo + kMaxPieces - 1;
    float cell = std::floor(lo);
    while (lo < hi && int(out.size()) < kMaxPieces) {
        float end = std::min(hi, cell + 1);
        float t0 = (lo - std::min(from, to)) / (std::max(from, to) - std::min(from, to));
        float t1 = (end - std::min(from, to)) / (std::max(from, to) - std::min(from, to));
        out.push_back({t0, t1, lo - cell, end - cell});
        lo = end;
        cell += 1;
    }
    if (reversed) {
        for (auto& s : out) {
            s = {1 - s.t1, 1 - s.t0, s.b, s.a};
        }
    }
    return out;
}

Vector2 Bilerp(const Vector2 (&c)[4], float s, float t) {
    // c: top-left, top-right, bottom-right, bottom-left; s across, t down.
    Vector2 top = c[0] + (c[1] - c[0]) * s;
    Vector2 bottom = c[3] + (c[2] - c[3]) * s;
    return top + (bottom - top) * t;
}

}  // namespace

Material& MeshRenderer::GetMaterial() {
    if (!ownsInstance_) {
        shared_ = std::make_shared<Material>(*shared_);
        ownsInstance_ = true;
    }
    return *shared_;
}

Bounds MeshRenderer::GetBounds() const {
    float x0 = -pivot_.x * size_.x, y0 = -pivot_.y * size_.y;
    float x1 = x0 + size_.x, y1 = y0 + size_.y;
    const Transform& t = transform();
    const Vector3 w[4] = {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x1, y0, 0}),
                          t.TransformPoint({x1, y1, 0}), t.TransformPoint({x0, y1, 0})};
    return render_detail::BoundsOf(w);
}

void MeshRenderer::Render(RenderContext& context) {
    const Material& m = *shared_;
    TexturePtr main = m.MainTexture();
    TexturePtr blend = m.GetTexture("_BlendTex");
    Color color = m.GetColor();
    float blendAmount = 0;
    if (blend) {
        blendAmount = 1 - std::clamp(m.GetFloat("_Alpha", 1), 0.0f, 1.0f);
    } else if (m.HasProperty("_Alpha")) {
        color.a *= std::clamp(m.GetFloat("_Alpha", 1), 0.0f, 1.0f);
    }
    if (m.HasProperty("_ObjectScale"))
        color.a *= std::clamp(m.GetFloat("_ObjectScale", 1), 0.0f, 1.0f);
    if (color.a <= 0 && blendAmount <= 0) return;

    float x0 = -pivot_.x * size_.x, y0 = -pivot_.y * size_.y;
    float x1 = x0 + size_.x, y1 = y0 + size_.y;
    if (x0 == x1 || y0 == y1) return;
    auto q = render_detail::ProjectLocalRect(transform(), context, x0, y0, x1, y1);

    // Material UVs have v up (v = 0 at the bottom of the picture); images have row 0 on top.
    Vector2 off = m.GetTextureOffset("_MainTex"), scale = m.GetTextureScale("_MainTex");
    auto us = SplitRepeat(off.x, off.x + scale.x);
    auto vs = SplitRepeat(off.y, off.y + scale.y);  // bottom to top of the quad
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(us.size() * vs.size() * 4);
    indices.reserve(us.size() * vs.size() * 6);
    for (const Span& v : vs) {
        // Quad fraction t runs top to bottom; v runs bottom to top.
        float tTop = 1 - v.t1, tBottom = 1 - v.t0;
        float imgTop = 1 - v.b, imgBottom = 1 - v.a;
        for (const Span& u : us) {
            auto base = uint32_t(vertices.size());
            vertices.push_back({Bilerp(q.corners, u.t0, tTop), color, {u.a, imgTop}});
            vertices.push_back({Bilerp(q.corners, u.t1, tTop), color, {u.b, imgTop}});
            vertices.push_back({Bilerp(q.corners, u.t1, tBottom), color, {u.b, imgBottom}});
            vertices.push_back({Bilerp(q.corners, u.t0, tBottom), color, {u.a, imgBottom}});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    DrawCommand& c = context.list.AddTriangles(main, std::move(vertices), std::move(indices));
    c.blendTexture = blend;
    c.blendAmount = blendAmount;
    c.additive = m.Blend() == MaterialBlend::Additive;
}

}  // namespace engine
