/*
 * Builds and reshapes triangle meshes for UI shapes, with y pointing up. The Add functions append
 * vertices and absolute indices to the mesh they are given, so several shapes can be stacked in
 * one mesh. Soft edges come from a solid fan or strip joined to a second outline of zero alpha,
 * which needs both outlines to have the same number of points. ApplyFill, ApplyVerticalGradient
 * and RemoveDegenerate work on everything already in the mesh, so they belong after the shapes
 * they should affect. No state is kept between calls.
 */
#include "ui/UIGeometry.h"

#include <algorithm>
#include <cmath>

namespace ui::geometry {

using engine::Color;
using engine::Vector2;
using engine::Vertex;

namespace {

using Path = std::vector<Vector2>;

// Steps of 15 degrees or less: under a third of a pixel off the true arc at panel radii.
int CornerSegments(float radius) {
    // Radius 20 gives 6 segments of 15 degrees; from radius 40 up the count stays at 10, or 9
    // degrees each.
    return std::clamp(int(radius / 5.0f) + 2, 2, 10);
}

// Rounded rectangle outline, counter-clockwise from the bottom-right corner. The same
// segment count for every offset keeps inner and outer outlines index-aligned.
Path RoundedPath(const UIRect& base, float radius, float offset, int segments) {
    UIRect r = base.Expanded(offset);
    // Tests the base radius, not the offset one, so the inner and outer outlines of one shape both
    // take this four-point form or both take the arc form.
    if (radius <= 0) return {{r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}};
    // Growing the radius by the offset keeps the arcs concentric: radius 8 with offsets -0.5 and
    // 0.5 gives 7.5 and 8.5 around one centre. When the sum is clamped to 0, the corner's points
    // coincide but their number is unchanged, as AddStrip needs.
    float rad = std::max(radius + offset, 0.0f);
    const Vector2 centres[4] = {{r.x1 - rad, r.y0 + rad},
                                {r.x1 - rad, r.y1 - rad},
                                {r.x0 + rad, r.y1 - rad},
                                {r.x0 + rad, r.y0 + rad}};
    Path path;
    path.reserve(size_t(4 * (segments + 1)));
    for (int c = 0; c < 4; ++c) {
        float start = -90.0f + 90.0f * float(c);
        for (int i = 0; i <= segments; ++i) {
            float a = (start + 90.0f * float(i) / float(segments)) * engine::Mathf::Deg2Rad;
            path.push_back({centres[c].x + std::cos(a) * rad, centres[c].y + std::sin(a) * rad});
        }
    }
    return path;
}

Path EllipsePath(Vector2 centre, float rx, float ry, int segments) {
    Path path;
    path.reserve(size_t(segments));
    // A feather wider than the ellipse would make the inner radius negative and turn the outline
    // inside out. Clamping collapses it onto the centre and keeps the point count.
    rx = std::max(rx, 0.0f);
    ry = std::max(ry, 0.0f);
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * engine::Mathf::PI * float(i) / float(segments);
        path.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
    }
    return path;
}

int EllipseSegments(float rx, float ry) {
    // About 5 degrees a step at the sizes the UI uses, so circles read as round at 2x zoom.
    return std::clamp(int(std::max(rx, ry) * 1.5f), 32, 160);
}

uint32_t Push(UIMesh& mesh, Vector2 p, Color c) {
    mesh.vertices.push_back({p, c, {0, 0}});
    return uint32_t(mesh.vertices.size() - 1);
}

// Joins each outline edge to the centre, with the modulo closing the last edge back to the first
// point. This fills correctly only when the whole outline is visible from the centre, as it is for
// the convex shapes here.
void AddFan(UIMesh& mesh, Vector2 centre, const Path& path, Color color) {
    uint32_t c = Push(mesh, centre, color);
    uint32_t first = uint32_t(mesh.vertices.size());
    for (Vector2 p : path) Push(mesh, p, color);
    uint32_t n = uint32_t(path.size());
    for (uint32_t i = 0; i < n; ++i) {
        mesh.indices.insert(mesh.indices.end(), {c, first + i, first + (i + 1) % n});
    }
}

// Joins two closed outlines point by point, so both must have the same length: the indices into b
// run up to a's count. The winding depends on which outline is the outer one; AddRing passes the
// outer first and AddRoundedRect the inner first, so their triangles wind in opposite directions.
void AddStrip(UIMesh& mesh, const Path& a, Color ca, const Path& b, Color cb) {
    uint32_t n = uint32_t(a.size());
    uint32_t fa = uint32_t(mesh.vertices.size());
    for (Vector2 p : a) Push(mesh, p, ca);
    uint32_t fb = uint32_t(mesh.vertices.size());
    for (Vector2 p : b) Push(mesh, p, cb);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = (i + 1) % n;
        mesh.indices.insert(mesh.indices.end(), {fa + i, fb + i, fb + j, fa + i, fb + j, fa + j});
    }
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    return {a.position + (b.position - a.position) * t, Color::Lerp(a.color, b.color, t),
            a.uv + (b.uv - a.uv) * t};
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

void AddRoundedRect(UIMesh& mesh, const UIRect& r, float radius, Color color, float feather) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // No more than half the shorter side, or opposite corners would overlap: a 40 by 20 rectangle
    // asked for radius 15 gets 10 and becomes a pill.
    radius = std::clamp(radius, 0.0f, std::min(r.Width(), r.Height()) * 0.5f);
    // The feather straddles the edge, half inside and half outside, so the mesh reaches half a
    // feather beyond r.
    float half = std::max(feather, 0.0f) * 0.5f;
    int segments = radius > 0 ? CornerSegments(radius) : 1;
    Path inner = RoundedPath(r, radius, -half, segments);
    AddFan(mesh, r.Center(), inner, color);
    if (half > 0)
        AddStrip(mesh, inner, color, RoundedPath(r, radius, half, segments), color.WithAlpha(0));
}

void AddRect(UIMesh& mesh, const UIRect& r, Color color, float feather) {
    AddRoundedRect(mesh, r, 0, color, feather);
}

void AddEllipse(UIMesh& mesh, const UIRect& r, Color color, float feather) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    float half = std::max(feather, 0.0f) * 0.5f;
    float rx = r.Width() * 0.5f, ry = r.Height() * 0.5f;
    int n = EllipseSegments(rx, ry);
    Path inner = EllipsePath(r.Center(), rx - half, ry - half, n);
    AddFan(mesh, r.Center(), inner, color);
    if (half > 0)
        AddStrip(mesh, inner, color, EllipsePath(r.Center(), rx + half, ry + half, n),
                 color.WithAlpha(0));
}

void AddRing(UIMesh& mesh, const UIRect& r, float thickness, Color color, float feather) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    float rx = r.Width() * 0.5f, ry = r.Height() * 0.5f;
    thickness = std::clamp(thickness, 0.0f, std::min(rx, ry));
    if (thickness <= 0) return;
    // Limited to half the thickness so the two solid edges can meet but not cross. With rx 20,
    // thickness 4 and feather 2, the four outlines lie at 21, 19, 17 and 15.
    float half = std::min(std::max(feather, 0.0f) * 0.5f, thickness * 0.5f);
    int n = EllipseSegments(rx, ry);
    Vector2 c = r.Center();
    Path outer0 = EllipsePath(c, rx + half, ry + half, n);
    Path outer1 = EllipsePath(c, rx - half, ry - half, n);
    Path inner1 = EllipsePath(c, rx - thickness + half, ry - thickness + half, n);
    Path inner0 = EllipsePath(c, rx - thickness - half, ry - thickness - half, n);
    Color clear = color.WithAlpha(0);
    if (half > 0) AddStrip(mesh, outer0, clear, outer1, color);
    AddStrip(mesh, outer1, color, inner1, color);
    if (half > 0) AddStrip(mesh, inner1, color, inner0, clear);
}

void AddQuad(UIMesh& mesh, const UIRect& r, Vector2 uvMin, Vector2 uvMax, Color color) {
    uint32_t f = uint32_t(mesh.vertices.size());
    // Texture v runs down while y runs up, so uvMin belongs to the top-left corner.
    mesh.vertices.push_back({{r.x0, r.y1}, color, {uvMin.x, uvMin.y}});
    mesh.vertices.push_back({{r.x1, r.y1}, color, {uvMax.x, uvMin.y}});
    mesh.vertices.push_back({{r.x1, r.y0}, color, {uvMax.x, uvMax.y}});
    mesh.vertices.push_back({{r.x0, r.y0}, color, {uvMin.x, uvMax.y}});
    mesh.indices.insert(mesh.indices.end(), {f, f + 1, f + 2, f, f + 2, f + 3});
}

void AddSliced(UIMesh& mesh, const UIRect& r, const float (&border)[4], const float (&uvBorder)[4],
               Color color) {
    // Border order is left, bottom, right, top, for both the sizes and the texture fractions.
    float l = border[0], b = border[1], rr = border[2], t = border[3];
    // Borders wider than the widget shrink together so the corners never overlap.
    float sx = (l + rr) > r.Width() && (l + rr) > 0 ? r.Width() / (l + rr) : 1.0f;
    float sy = (b + t) > r.Height() && (b + t) > 0 ? r.Height() / (b + t) : 1.0f;
    // Only the geometry shrinks, not the texture split: borders of 30 and 30 in a width of 40
    // scale by 2/3 to 20 each, and the corners show their full art squeezed. The middle column
    // then has no width and is skipped below.
    const float xs[4] = {r.x0, r.x0 + l * sx, r.x1 - rr * sx, r.x1};
    const float ys[4] = {r.y0, r.y0 + b * sy, r.y1 - t * sy, r.y1};
    const float us[4] = {0, uvBorder[0], 1 - uvBorder[2], 1};
    const float vs[4] = {1, 1 - uvBorder[1], uvBorder[3], 0};
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
            AddQuad(mesh, {xs[ix], ys[iy], xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy + 1]},
                    {us[ix + 1], vs[iy]}, color);
        }
    }
}

// Compacts the index list in place; this works because w never passes i, so no triangle is
// overwritten before it is read. The vertices stay, even those no longer referenced, so other
// indices remain valid.
void RemoveDegenerate(UIMesh& mesh) {
    size_t w = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position,
                b = mesh.vertices[mesh.indices[i + 1]].position;
        Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
        if (std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) <= 1e-6f) continue;
        mesh.indices[w++] = mesh.indices[i];
        mesh.indices[w++] = mesh.indices[i + 1];
        mesh.indices[w++] = mesh.indices[i + 2];
    }
    mesh.indices.resize(w);
}

void Append(UIMesh& dst, const UIMesh& src) {
    // Taken before the insert, as the offset for src's indices. The two meshes must be different
    // objects, since dst grows while src is being read.
    uint32_t base = uint32_t(dst.vertices.size());
    dst.vertices.insert(dst.vertices.end(), src.vertices.begin(), src.vertices.end());
    dst.indices.reserve(dst.indices.size() + src.indices.size());
    for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

// Keeps the side the normal points to, including points on the line. The normal's length does not
// matter: only the signs of the distances and their ratio are used.
void ClipHalfPlane(UIMesh& mesh, Vector2 point, Vector2 normal) {
    UIMesh out;
    out.vertices.reserve(mesh.vertices.size());
    out.indices.reserve(mesh.indices.size());
    // Old index to new index, -1 while not copied. Shared corners are thus copied once, and
    // vertices used only by discarded triangles are dropped.
    std::vector<int64_t> remap(mesh.vertices.size(), -1);
    auto keep = [&](uint32_t i) {
        if (remap[i] < 0) {
            out.vertices.push_back(mesh.vertices[i]);
            remap[i] = int64_t(out.vertices.size() - 1);
        }
        return uint32_t(remap[i]);
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t idx[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        float d[3];
        int inside = 0;
        for (int k = 0; k < 3; ++k) {
            d[k] = Dot(mesh.vertices[idx[k]].position - point, normal);
            if (d[k] >= 0) ++inside;
        }
        if (inside == 0) continue;
        if (inside == 3) {
            out.indices.insert(out.indices.end(), {keep(idx[0]), keep(idx[1]), keep(idx[2])});
            continue;
        }
        // Sutherland-Hodgman against one plane: at most four corners, fanned.
        uint32_t poly[4];
        int count = 0;
        for (int k = 0; k < 3; ++k) {
            int n = (k + 1) % 3;
            if (d[k] >= 0) poly[count++] = keep(idx[k]);
            // Strictly on opposite sides: a corner on the line is kept as it is, so no
            // duplicate corner makes a zero-area triangle (software rasterisers that pair up
            // triangles into rectangles misdraw those).
            if ((d[k] > 0 && d[n] < 0) || (d[k] < 0 && d[n] > 0)) {
                // Fraction of the way from k to n where the distance reaches zero: distances 3 and
                // -1 give 0.75. Lerp applies it to colour and uv as well, so a cut crops the
                // picture rather than squeezing it.
                float tt = d[k] / (d[k] - d[n]);
                out.vertices.push_back(Lerp(mesh.vertices[idx[k]], mesh.vertices[idx[n]], tt));
                poly[count++] = uint32_t(out.vertices.size() - 1);
            }
        }
        // One corner inside gives a triangle and two give a quad, made of two triangles. A
        // triangle that only touches the line with a corner or an edge yields fewer than three
        // points and emits nothing.
        for (int k = 1; k + 1 < count; ++k) {
            Vector2 a = out.vertices[poly[0]].position, b = out.vertices[poly[k]].position;
            Vector2 c = out.vertices[poly[k + 1]].position;
            float area2 = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            // The absolute value matters because meshes here come in both windings.
            if (std::fabs(area2) > 1e-6f)
                out.indices.insert(out.indices.end(), {poly[0], poly[k], poly[k + 1]});
        }
    }
    mesh = std::move(out);
}

void ApplyFill(UIMesh& mesh, const UIRect& r, FillDirection direction, float amount, bool invert) {
    if (direction == FillDirection::None) return;
    amount = engine::Mathf::Clamp01(amount);
    // A full fill leaves the mesh untouched, so the radial case below only sees spans under 360
    // degrees.
    if (amount >= 1.0f) return;
    if (amount <= 0.0f) {
        mesh.Clear();
        return;
    }
    switch (direction) {
        case FillDirection::Horizontal:
            if (invert) {
                // For a rectangle from x 0 to 200 and amount 0.25, the inverted fill keeps x from
                // 150 up and the normal one keeps x up to 50.
                ClipHalfPlane(mesh, {r.x1 - amount * r.Width(), 0}, {1, 0});
            } else {
                ClipHalfPlane(mesh, {r.x0 + amount * r.Width(), 0}, {-1, 0});
            }
            break;
        case FillDirection::Vertical:
            if (invert) {
                ClipHalfPlane(mesh, {0, r.y1 - amount * r.Height()}, {0, 1});
            } else {
                ClipHalfPlane(mesh, {0, r.y0 + amount * r.Height()}, {0, -1});
            }
            break;
        case FillDirection::Radial360: {
            // Sector [lo, hi] in counter-clockwise degrees; 12 o'clock is 90.
            float span = 360.0f * amount;
            // An amount of 0.25 gives 0 to 90 degrees, clockwise from 12 to 3 o'clock; inverted it
            // gives 90 to 180, from 12 to 9 o'clock.
            float lo = invert ? 90.0f : 90.0f - span;
            float hi = invert ? 90.0f + span : 90.0f;
            Vector2 c = r.Center();
            float r0 = lo * engine::Mathf::Deg2Rad, r1 = hi * engine::Mathf::Deg2Rad;
            Vector2 fromLo{-std::sin(r0), std::cos(r0)};  // counter-clockwise of the lo ray
            Vector2 toHi{std::sin(r1), -std::cos(r1)};    // clockwise of the hi ray
            // Two successive cuts keep the overlap of two half-planes, which can span at most 180
            // degrees. A wider sector has to be joined from two pieces: at 0.75 the first is the
            // lower half and the second the upper-right quarter.
            if (span <= 180.0f) {
                ClipHalfPlane(mesh, c, fromLo);
                ClipHalfPlane(mesh, c, toHi);
            } else {
                // The half beyond lo, plus the rest up to hi. Both halves are cut by the same
                // line (exactly negated normals), so their seam vertices coincide and no
                // hairline shows between them.
                UIMesh rest = mesh;
                ClipHalfPlane(mesh, c, fromLo);
                ClipHalfPlane(rest, c, Vector2{-fromLo.x, -fromLo.y});
                ClipHalfPlane(rest, c, toHi);
                Append(mesh, rest);
            }
            break;
        }
        case FillDirection::None:
            break;
    }
}

void ApplyVerticalGradient(UIMesh& mesh, const UIRect& r, Color top, Color bottom) {
    float h = r.Height();
    for (Vertex& v : mesh.vertices) {
        // 0 at the bottom edge and 1 at the top. A rectangle without height takes the bottom
        // colour instead of dividing by zero.
        float t = h > 0 ? (v.position.y - r.y0) / h : 0;
        // Multiplies rather than replaces, so the shape's own colour and its feathered alpha still
        // count.
        v.color = v.color * Color::Lerp(bottom, top, t);
    }
}

}  // namespace ui::geometry
