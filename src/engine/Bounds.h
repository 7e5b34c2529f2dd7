/*
 * Stores a box as centre and size and works out its corners on demand for the overlap, containment
 * and growth tests. Encapsulate goes through SetMinMax, which turns corners back into centre and
 * size.
 */
#pragma once
#include <algorithm>

#include "engine/Math.h"

namespace engine {

// Axis-aligned box given by centre and size. Overlap counts touching faces as overlapping,
// which the block landing rules rely on.
struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}

    constexpr Vector3 Extents() const { return size * 0.5f; }
    constexpr Vector3 Min() const { return center - Extents(); }
    constexpr Vector3 Max() const { return center + Extents(); }
    // Expects min to be no greater than max on each axis, or the size turns negative. Corners 2
    // and 6 give centre 4 and size 4.
    void SetMinMax(Vector3 min, Vector3 max) {
        center = (min + max) * 0.5f;
        size = max - min;
    }

    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    constexpr bool Contains(Vector3 p) const {
        Vector3 a0 = Min(), a1 = Max();
        return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
    }
    void Encapsulate(Vector3 p) {
        Vector3 a0 = Min(), a1 = Max();
        SetMinMax({std::min(a0.x, p.x), std::min(a0.y, p.y), std::min(a0.z, p.z)},
                  {std::max(a1.x, p.x), std::max(a1.y, p.y), std::max(a1.z, p.z)});
    }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.Min());
        Encapsulate(b.Max());
    }
    // The amount is added to the whole size, so each face moves by half of it: 2 moves every face
    // out by 1.
    void Expand(float amount) { size += Vector3{amount, amount, amount}; }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
