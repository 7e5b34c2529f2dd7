#pragma once
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/Math.h"

namespace ui {

// An axis-aligned rectangle in a widget's local space (y up).
struct UIRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    engine::Vector2 Center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    UIRect Expanded(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    UIRect Offset(engine::Vector2 o) const { return {x0 + o.x, y0 + o.y, x1 + o.x, y1 + o.y}; }
    bool Contains(engine::Vector2 p) const {
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
};

// Triangles in widget-local space; UV in image space (0,0 top-left).
struct UIMesh {
    std::vector<engine::Vertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
};

enum class FillDirection { None, Horizontal, Vertical, Radial360 };

// Procedural shapes as triangle meshes. Edges get a thin rim that fades to transparent
// (feather, in local units; about one target pixel keeps them crisp without stair steps).
namespace geometry {

void AddRect(UIMesh& mesh, const UIRect& r, engine::Color color, float feather);
// Radius is clamped to half the shorter side.
void AddRoundedRect(UIMesh& mesh, const UIRect& r, float radius, engine::Color color,
                    float feather);
// An ellipse filling the rectangle (a circle when it is square).
void AddEllipse(UIMesh& mesh, const UIRect& r, engine::Color color, float feather);
// A ring of the given thickness inside the rectangle's ellipse.
void AddRing(UIMesh& mesh, const UIRect& r, float thickness, engine::Color color, float feather);
// A textured quad; uv given as image-space min (top-left) and max (bottom-right).
void AddQuad(UIMesh& mesh, const UIRect& r, engine::Vector2 uvMin, engine::Vector2 uvMax,
             engine::Color color);
// Nine-slice: borders in local units (left, bottom, right, top) and the matching UV borders.
void AddSliced(UIMesh& mesh, const UIRect& r, const float (&border)[4], const float (&uvBorder)[4],
               engine::Color color);

// Drops zero-area triangles (software rasterisers can misdraw them).
void RemoveDegenerate(UIMesh& mesh);

// Appends src to dst.
void Append(UIMesh& dst, const UIMesh& src);

// Keeps the part of the mesh where dot(p - point, normal) >= 0.
void ClipHalfPlane(UIMesh& mesh, engine::Vector2 point, engine::Vector2 normal);
// Keeps the filled part: horizontal fills from the left, vertical from the bottom, radial
// clockwise from 12 o'clock; invert fills from the other side. Amount is clamped to 0..1.
void ApplyFill(UIMesh& mesh, const UIRect& r, FillDirection direction, float amount, bool invert);
// Multiplies vertex colours by a vertical gradient (top colour at r.y1, bottom at r.y0).
void ApplyVerticalGradient(UIMesh& mesh, const UIRect& r, engine::Color top, engine::Color bottom);

}  // namespace geometry
}  // namespace ui
