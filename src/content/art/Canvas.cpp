/*
 * Software painter for generated art: shapes are signed-distance functions with a bounding box,
 * negative inside and positive outside, and paints are functions from a point to a colour. The
 * shape builders combine distances, and Canvas turns a distance into pixel coverage and blends the
 * paint into an Image. Raster carries the shape drawing calls: it maps a shape's box through the
 * current transform, then maps pixel centres back into local space, where shape and paint are
 * evaluated. The image operations work on whole images, and blurring and resizing use
 * premultiplied colour so that transparent pixels do not tint their neighbours.
 */
#include "content/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::art {

namespace {
// Multiplying by this turns degrees into radians; Arc divides by it to go back.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The box starts inverted so that the first point sets each side. An empty list leaves it
// inverted, with x0 above x1.
Rect BoundsOf(const std::vector<Vec2>& pts) {
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 p : pts) {
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
    return r;
}

// Distance to a segment whose radius runs from ra at a to rb at b. For a segment from (0, 0) to
// (10, 0) with radii 1 and 3, the point (5, 4) projects to h = 0.5 and gives 4 - 2 = 2.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    // Clamping h rounds off the ends, and a segment of zero length is treated as a circle of
    // radius ra around a.
    float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h) - (ra + (rb - ra) * h);
}
}  // namespace

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
// Image rows count downwards, so a positive angle turns clockwise on screen.
Vec2 Rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// t is not clamped; values outside 0 to 1 continue along the line.
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

Rect Rect::Union(const Rect& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}
// Boxes that do not overlap give an inverted result. The box limits which pixels are tested, while
// the distance function still decides what is painted.
Rect Rect::Intersect(const Rect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// ---------------------------------------------------------------- shapes

namespace shapes {

Shape Circle(Vec2 c, float r) {
    return {[c, r](Vec2 p) { return Length(p - c) - r; }, Rect{c.x - r, c.y - r, c.x + r, c.y + r}};
}

// The distance is an approximation that is 0 on the outline and exact for a circle. With radii 10
// and 5, a point 12 to the right gives k0 = 1.2 and k1 = 0.12, so 1.2 × 0.2 / 0.12 = 2.
Shape Ellipse(Vec2 c, Vec2 radii, float rotation) {
    float rx = std::max(radii.x, 0.01f), ry = std::max(radii.y, 0.01f);
    // The larger radius on both axes makes the box fit at any rotation.
    float ext = std::max(rx, ry);
    return {[c, rx, ry, rotation](Vec2 p) {
                Vec2 q = Rotate(p - c, -rotation);
                float k0 = Length({q.x / rx, q.y / ry});
                float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
                // At the centre both lengths vanish and the quotient is undefined, so the distance
                // to the nearest side is returned instead.
                if (k1 < 1e-6f) return -std::min(rx, ry);
                return k0 * (k0 - 1.0f) / k1;
            },
            Rect{c.x - ext, c.y - ext, c.x + ext, c.y + ext}};
}

// h holds half extents, not the full size. The radius is limited to the smaller of them, so half
// extents of 20 × 5 with radius 8 use 5 and give a pill.
Shape RoundRect(Vec2 c, Vec2 h, float radius, float rotation) {
    float r = std::min({radius, h.x, h.y});
    // A rotated rectangle stays within a circle of its half diagonal, so that length bounds it at
    // each angle.
    float ext = rotation == 0 ? 0 : Length(h);
    Rect b = rotation == 0 ? Rect{c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y}
                           : Rect{c.x - ext, c.y - ext, c.x + ext, c.y + ext};
    return {[c, h, r, rotation](Vec2 p) {
                Vec2 q = rotation == 0 ? p - c : Rotate(p - c, -rotation);
                // The point is folded into one quadrant and measured against the rectangle shrunk
                // by r. With half extents 20 × 10 and r 4, a point 23 to the right gives qx = 7
                // and qy = -6, so the distance is 7 - 4 = 3.
                float qx = std::abs(q.x) - h.x + r, qy = std::abs(q.y) - h.y + r;
                float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
                return outside + std::min(std::max(qx, qy), 0.0f) - r;
            },
            b};
}

Shape Capsule(Vec2 a, Vec2 b, float ra, float rb) {
    // A negative rb means the same radius at both ends; 0 is a real value and gives a pointed end.
    if (rb < 0) rb = ra;
    float m = std::max(ra, rb);
    return {[a, b, ra, rb](Vec2 p) { return SegmentDistance(p, a, b, ra, rb); },
            Rect{std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m,
                 std::max(a.y, b.y) + m}};
}

// A tapered stroke through the points, built as the nearest of its segments. Fewer than two points
// fall back to a circle, placed at the origin when the list is empty. The returned function holds
// its own copies of the points and lengths, so the caller's list may go away.
Shape Polyline(const std::vector<Vec2>& pts, float r0, float r1) {
    if (r1 < 0) r1 = r0;
    if (pts.size() < 2) return Circle(pts.empty() ? Vec2{} : pts[0], r0);
    // Arc-length parameter for the taper.
    std::vector<float> at(pts.size(), 0.0f);
    // Measuring along the path keeps the taper even when points are unevenly spaced: points at 0,
    // 30 and 40 with radii from 4 to 0 have radius 1 at the second point.
    for (size_t i = 1; i < pts.size(); ++i) at[i] = at[i - 1] + Length(pts[i] - pts[i - 1]);
    // The floor avoids a division by zero when the points coincide.
    float total = std::max(at.back(), 1e-4f);
    Rect b = BoundsOf(pts).Grow(std::max(r0, r1));
    return {[pts, at, total, r0, r1](Vec2 p) {
                float d = 1e9f;
                for (size_t i = 1; i < pts.size(); ++i) {
                    float ra = r0 + (r1 - r0) * at[i - 1] / total;
                    float rb = r0 + (r1 - r0) * at[i] / total;
                    d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i], ra, rb));
                }
                return d;
            },
            b};
}

// Samples the cubic curve at segments + 1 points and hands them to Polyline, so the taper follows
// the length of the curve and not t. More segments look smoother but make each distance test
// slower.
Shape Bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float r0, float r1, int segments) {
    std::vector<Vec2> pts;
    segments = std::max(segments, 2);
    for (int i = 0; i <= segments; ++i) {
        float t = float(i) / segments, u = 1 - t;
        pts.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                      p3 * (t * t * t));
    }
    return Polyline(pts, r0, r1);
}

// The box is taken before v is moved into the function, and that order must stay. Rounding pushes
// the outline outwards by that amount, which rounds the corners and makes the shape larger than
// its points.
Shape Polygon(std::vector<Vec2> v, float rounding) {
    Rect b = BoundsOf(v).Grow(rounding);
    return {[v = std::move(v), rounding](Vec2 p) {
                const size_t n = v.size();
                // With fewer than three points there is no area, and the huge distance means
                // nothing is painted.
                if (n < 3) return 1e9f;
                // d holds the squared distance to the nearest edge, so a single square root at the
                // end is enough.
                float d = Dot(p - v[0], p - v[0]);
                float s = 1.0f;
                for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    Vec2 e = v[j] - v[i];
                    Vec2 w = p - v[i];
                    float ee = Dot(e, e);
                    Vec2 bb = w - e * (ee > 0 ? Clamp01(Dot(w, e) / ee) : 0.0f);
                    d = std::min(d, Dot(bb, bb));
                    // An edge that a ray from p crosses flips the sign. An odd number of crossings
                    // means inside, so the points may be listed in either direction.
                    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d) - rounding;
            },
            b};
}

Shape Triangle(Vec2 a, Vec2 b, Vec2 c, float rounding) {
    return Polygon({a, b, c}, rounding);
}

// Outer and inner points alternate, which gives 2n corners; n = 5 places them 36 degrees apart.
// The -90 degrees puts the first outer point at the top when rotation is 0.
Shape Star(Vec2 c, float ro, float ri, int n, float rotation, float rounding) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n * 2; ++i) {
        float ang = rotation - 90.0f + 180.0f * i / n;
        float r = (i % 2 == 0) ? ro : ri;
        pts.push_back(c + Rotate({r, 0}, ang));
    }
    return Polygon(std::move(pts), rounding);
}

Shape Sparkle(Vec2 c, float r, float rotation) {
    // Astroid outline (cos^3, sin^3): four sharp points joined by inward curves.
    std::vector<Vec2> pts;
    // A multiple of 4 makes the samples land on the four tips; with 40 steps they are at i = 0,
    // 10, 20 and 30.
    const int steps = 40;
    for (int i = 0; i < steps; ++i) {
        float t = 2 * std::numbers::pi_v<float> * i / steps;
        float ca = std::cos(t), sa = std::sin(t);
        pts.push_back(c + Rotate(Vec2{ca * ca * ca, sa * sa * sa} * r, rotation));
    }
    return Polygon(std::move(pts), r * 0.03f);
}

Shape Arc(Vec2 c, float radius, float startDeg, float endDeg, float thickness) {
    float sweep = endDeg - startDeg;
    // An end before the start wraps through 0: from 300 to 30 degrees the sweep is -270 + 360 =
    // 90.
    if (sweep < 0) sweep += 360.0f;
    Vec2 pa = c + Rotate({radius, 0}, startDeg);
    Vec2 pb = c + Rotate({radius, 0}, startDeg + sweep);
    float ht = thickness * 0.5f;
    float ext = radius + ht;
    return {[=](Vec2 p) {
                Vec2 q = p - c;
                float ang = std::atan2(q.y, q.x) / kDeg;
                // fmod keeps the sign of its input, so 720 is added to make the angle positive
                // first. For a start of 300, a point at 10 degrees gives 430, which wraps to 70
                // and lies within a sweep of 90.
                float rel = std::fmod(ang - startDeg + 720.0f, 360.0f);
                if (rel <= sweep) return std::abs(Length(q) - radius) - ht;
                // Beyond the sweep the nearer end point counts, which gives the arc round caps.
                return std::min(Length(p - pa), Length(p - pb)) - ht;
            },
            Rect{c.x - ext, c.y - ext, c.x + ext, c.y + ext}};
}

// Taking the absolute distance to the circle line makes the band grow equally inwards and
// outwards, so radius is the middle of the band.
Shape Ring(Vec2 c, float radius, float thickness) {
    float ext = radius + thickness * 0.5f;
    return {[=](Vec2 p) { return std::abs(Length(p - c) - radius) - thickness * 0.5f; },
            Rect{c.x - ext, c.y - ext, c.x + ext, c.y + ext}};
}

Shape Heart(Vec2 c, float size) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 48; ++i) {
        float t = 2 * std::numbers::pi_v<float> * i / 48;
        // The curve spans -16 to 16 across, so the factor size / 32 makes the heart size wide.
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        pts.push_back(c + Vec2{x, y + 2} * (size / 32.0f));
    }
    return Polygon(std::move(pts));
}

// The nearer shape wins, so min joins the two. The joined box is computed first, and the functions
// are then moved out of the arguments.
Shape Union(Shape a, Shape b) {
    Rect r = a.bounds.Union(b.bounds);
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::min(a(p), b(p)); },
            r};
}

// Meant for many parts: the box test avoids calling functions that cannot win. It relies on each
// part's bounds enclosing the part, since a box that is too small would make pieces disappear.
Shape Union(const std::vector<Shape>& parts) {
    if (parts.empty()) return Circle({}, 0);
    Rect r = parts[0].bounds;
    for (const auto& s : parts) r = r.Union(s.bounds);
    return {[parts](Vec2 p) {
                float d = 1e9f;
                for (const auto& s : parts) {
                    // A part can be no nearer than its box: skip it when the box is farther.
                    const Rect& b = s.bounds;
                    float bx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
                    float by = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
                    // With d = 3, a part whose box is 4 away is skipped since 16 >= 9. Once p is
                    // inside a part d is no longer positive, and the test stops applying because a
                    // squared negative distance says nothing about depth.
                    if (bx * bx + by * by >= d * d && d > 0) continue;
                    d = std::min(d, s.sdf(p));
                }
                return d;
            },
            r};
}

// Blends the joint where the two distances differ by less than k, which must be above 0 because it
// is a divisor. Elsewhere this is a plain union.
Shape SmoothUnion(Shape a, Shape b, float k) {
    // The blend lowers the distance by at most k / 4, reached where both are equal, so the box
    // grows by that much. With k = 8 and both distances 1, the result is 1 - 2 = -1.
    Rect r = a.bounds.Union(b.bounds).Grow(k * 0.25f);
    return {[a = std::move(a.sdf), b = std::move(b.sdf), k](Vec2 p) {
                float da = a(p), db = b(p);
                float h = std::max(k - std::abs(da - db), 0.0f) / k;
                return std::min(da, db) - h * h * k * 0.25f;
            },
            r};
}

// Negating the cut turns its outside into inside, and max keeps what lies in both. Cutting can
// only shrink a, so its box still fits.
Shape Subtract(Shape a, Shape cut) {
    Rect r = a.bounds;
    return {
        [a = std::move(a.sdf), c = std::move(cut.sdf)](Vec2 p) { return std::max(a(p), -c(p)); },
        r};
}

Shape Intersect(Shape a, Shape b) {
    Rect r = a.bounds.Intersect(b.bounds);
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), b(p)); },
            r};
}

// A negative grow shrinks the shape; the box then stays as it was, which is larger than needed but
// still encloses it.
Shape Offset(Shape s, float grow) {
    Rect r = s.bounds.Grow(std::max(grow, 0.0f));
    return {[f = std::move(s.sdf), grow](Vec2 p) { return f(p) - grow; }, r};
}

// The shape moves by sampling it at the opposite offset, and the box moves along with it.
Shape Translate(Shape s, Vec2 by) {
    Rect r{s.bounds.x0 + by.x, s.bounds.y0 + by.y, s.bounds.x1 + by.x, s.bounds.y1 + by.y};
    return {[f = std::move(s.sdf), by](Vec2 p) { return f(p - by); }, r};
}

}  // namespace shapes

// ---------------------------------------------------------------- paint and colour

namespace paint {
Paint Solid(Color c) {
    return [c](Vec2) { return c; };
}
// The point is projected onto the line between the ends, so colour is constant across it and stays
// at a or b beyond them. If both ends coincide, the floor on len2 avoids a division by zero and a
// is used throughout.
Paint Linear(Vec2 from, Color a, Vec2 to, Color b) {
    Vec2 d = to - from;
    float len2 = std::max(Dot(d, d), 1e-6f);
    return [=](Vec2 p) { return Mix(a, b, Clamp01(Dot(p - from, d) / len2)); };
}
Paint Linear3(Vec2 from, Color a, Color b, Vec2 to, Color c) {
    Vec2 d = to - from;
    float len2 = std::max(Dot(d, d), 1e-6f);
    return [=](Vec2 p) {
        float t = Clamp01(Dot(p - from, d) / len2);
        // b sits at the midpoint and each half is stretched to 0 to 1: t = 0.75 is halfway from b
        // to c.
        return t < 0.5f ? Mix(a, b, t * 2) : Mix(b, c, t * 2 - 1);
    };
}
Paint Radial(Vec2 c, float radius, Color inner, Color outer) {
    return [=](Vec2 p) { return Mix(inner, outer, Clamp01(Length(p - c) / radius)); };
}
}  // namespace paint

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
// White takes the alpha of c, so this changes the brightness and leaves the transparency alone.
// Darken does the same with black.
Color Lighten(Color c, float t) {
    return Mix(c, Color::White().WithAlpha(c.a), t);
}
Color Darken(Color c, float t) {
    return Mix(c, Color{0, 0, 0, c.a}, t);
}
// The weights add up to 1, so a grey stays as it is while colours move towards a grey of similar
// brightness.
Color Desaturate(Color c, float t) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Mix(c, Color{l, l, l, c.a}, t);
}

// ---------------------------------------------------------------- affine

Affine Affine::Rotation(float degrees) {
    float c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    return {c, -s, s, c, 0, 0};
}

// The product applies o first and this transform second, so a chain of factors reads from right to
// left.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

Vec2 Affine::Apply(Vec2 p) const {
    return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty};
}

// A matrix that flattens the plane has no inverse; a default Affine is returned instead of
// dividing by a determinant near 0.
Affine Affine::Inverse() const {
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
}

// The square root of the area factor serves as one scale for both directions: scaling by 2 and 8
// gives 4. Canvas uses it to turn local distances into pixels, so edge softness is approximate
// under uneven scaling.
float Affine::Scale() const {
    return std::sqrt(std::abs(a * d - b * c));
}

// Read from the right: the pivot goes to the origin, then scale, rotate and move back. With pivot
// (10, 0) and sx = 2, the point (13, 0) becomes (16, 0).
Affine Affine::About(Vec2 pivot, float sx, float sy, float rotation) {
    return Translation(pivot) * Rotation(rotation) * Scaling(sx, sy) * Translation(-pivot);
}

// ---------------------------------------------------------------- canvas

namespace {
// Source-over blend straight onto a packed pixel (0xAABBGGRR), the same rule as
// Image::BlendPixel without its bounds check and library rounding: painting is dominated by it.
inline uint32_t ToByte(float v) {
    return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
// Colours are stored without premultiplication, so the sum is divided by the new alpha. Painting
// at alpha 0.5 onto an empty pixel gives keep = 0, and the full colour c remains with alpha 0.5.
inline void BlendInto(uint32_t& p, Color c, float coverage) {
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    float dr = (p & 0xFF) / 255.0f, dg = (p >> 8 & 0xFF) / 255.0f, db = (p >> 16 & 0xFF) / 255.0f,
          da = (p >> 24 & 0xFF) / 255.0f;
    float keep = da * (1 - sa);
    float oa = sa + keep;
    if (oa <= 0) {
        p = 0;
        return;
    }
    float inv = 1.0f / oa;
    p = ToByte((c.r * sa + dr * keep) * inv) | ToByte((c.g * sa + dg * keep) * inv) << 8 |
        ToByte((c.b * sa + db * keep) * inv) << 16 | ToByte(oa) << 24;
}
// There is no bounds check here, so callers must keep x and y inside the image.
inline void BlendAt(Image& img, int x, int y, Color c, float coverage) {
    BlendInto(img.Data()[size_t(y) * img.Width() + x], c, coverage);
}
}  // namespace

// The canvas paints straight into the target and does not own it, so the image has to outlive the
// canvas.
Canvas::Canvas(Image& target) : image_(target) {}

// Restores the most recently saved transform; a call with nothing saved leaves the current one in
// place.
void Canvas::Pop() {
    if (stack_.empty()) return;
    transform_ = stack_.back();
    stack_.pop_back();
}

// Calls perPixel with the pixel position and the matching local point. All four corners of the box
// are transformed because, under rotation, any of them can become the outermost.
template <typename F>
void Canvas::Raster(const Rect& lb, F&& perPixel) {
    Vec2 corners[4] = {{lb.x0, lb.y0}, {lb.x1, lb.y0}, {lb.x0, lb.y1}, {lb.x1, lb.y1}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 c : corners) {
        Vec2 p = transform_.Apply(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // One pixel of margin leaves room for soft edges, and clamping to the image is what makes the
    // unchecked BlendAt valid.
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(image_.Width() - 1, int(std::ceil(x1)) + 1);
    int iy1 = std::min(image_.Height() - 1, int(std::ceil(y1)) + 1);
    // Pixels are sampled at their centres, hence the 0.5, and mapped back so that shapes can be
    // evaluated in their own coordinates.
    Affine inv = transform_.Inverse();
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) perPixel(x, y, inv.Apply({x + 0.5f, y + 0.5f}));
}

void Canvas::Fill(const Shape& s, const Paint& p, float opacity) {
    const float scale = transform_.Scale();
    // The box grows by one pixel expressed in local units, with a floor that avoids dividing by a
    // scale of 0.
    Raster(s.bounds.Grow(1.0f / std::max(scale, 1e-3f)), [&](int x, int y, Vec2 l) {
        // Coverage falls from 1 half a pixel inside the edge to 0 half a pixel outside it, and is
        // 0.5 on the edge itself.
        float cov = Clamp01(0.5f - s.sdf(l) * scale);
        if (cov > 0) BlendAt(image_, x, y, Filtered(p(l)), cov * opacity);
    });
}

void Canvas::Stroke(const Shape& s, float width, Color c) {
    const float scale = transform_.Scale();
    Color fc = Filtered(c);
    Raster(s.bounds.Grow(width + 1.0f / std::max(scale, 1e-3f)), [&](int x, int y, Vec2 l) {
        // The line is centred on the shape's edge, with half its width on either side.
        float d = std::abs(s.sdf(l)) - width * 0.5f;
        float cov = Clamp01(0.5f - d * scale);
        if (cov > 0) BlendAt(image_, x, y, fc, cov);
    });
}

// Here the outline lies wholly outside the shape, unlike in Stroke, so a caller must leave room of
// width around it. One distance per pixel serves both parts.
void Canvas::FillOutlined(const Shape& s, const Paint& p, Color outline, float width) {
    const float scale = transform_.Scale();
    Color oc = Filtered(outline);
    Raster(s.bounds.Grow(width + 1.0f / std::max(scale, 1e-3f)), [&](int x, int y, Vec2 l) {
        float d = s.sdf(l) * scale;
        float w = width * scale;
        float covOut = Clamp01(0.5f - (d - w));
        if (covOut <= 0) return;
        float covIn = Clamp01(0.5f - d);
        // Fully inside, the outline is skipped, so a translucent fill does not show the outline
        // colour through it.
        if (covIn >= 1) {
            BlendAt(image_, x, y, Filtered(p(l)), 1);
            return;
        }
        // On the edge the outline goes first and the fill covers part of it; the two then meet
        // without the background showing between them.
        BlendAt(image_, x, y, oc, covOut);
        if (covIn > 0) BlendAt(image_, x, y, Filtered(p(l)), covIn);
    });
}

void Canvas::Shadow(const Shape& s, Vec2 offset, float blur, Color c) {
    const float scale = transform_.Scale();
    blur = std::max(blur, 0.01f);
    Color fc = Filtered(c);
    Rect b = s.bounds.Grow(blur);
    b = {b.x0 + offset.x, b.y0 + offset.y, b.x1 + offset.x, b.y1 + offset.y};
    Raster(b, [&](int x, int y, Vec2 l) {
        // The shape is sampled back at its own place while the box above was moved by the offset;
        // both shifts must match.
        float d = s.sdf(l - offset);
        // Smoothstep across [-blur, blur] approximates a blurred edge.
        float t = Clamp01((blur - d) / (2 * blur));
        float cov = t * t * (3 - 2 * t);
        (void)scale;
        if (cov > 0) BlendAt(image_, x, y, fc, cov);
    });
}

// Blends over each pixel without a shape test. The paint still sees local coordinates, so a
// gradient follows the current transform.
void Canvas::FillAll(const Paint& p) {
    Affine inv = transform_.Inverse();
    for (int y = 0; y < image_.Height(); ++y)
        for (int x = 0; x < image_.Width(); ++x)
            BlendAt(image_, x, y, Filtered(p(inv.Apply({x + 0.5f, y + 0.5f}))), 1);
}

// ---------------------------------------------------------------- image operations

namespace {
// Working copy with four floats per pixel, row by row. Premultiplying weights a colour by its
// alpha when pixels are averaged.
struct FloatImage {
    int w = 0, h = 0;
    std::vector<float> v;  // premultiplied rgba
};

FloatImage ToFloat(const Image& src) {
    FloatImage f{src.Width(), src.Height(),
                 std::vector<float>(size_t(src.Width()) * src.Height() * 4)};
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            Color c = src.GetPixel(x, y);
            float* o = &f.v[(size_t(y) * f.w + x) * 4];
            o[0] = c.r * c.a;
            o[1] = c.g * c.a;
            o[2] = c.b * c.a;
            o[3] = c.a;
        }
    return f;
}

Image FromFloat(const FloatImage& f) {
    Image img(f.w, f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const float* o = &f.v[(size_t(y) * f.w + x) * 4];
            float a = o[3];
            // Nearly empty pixels are left as the new image made them, which also avoids dividing
            // by a tiny alpha.
            if (a <= 1e-5f) continue;
            img.SetPixel(x, y, {o[0] / a, o[1] / a, o[2] / a, a});
        }
    return img;
}

void BoxPass(FloatImage& f, int r, bool horizontal) {
    const int n = horizontal ? f.w : f.h, lines = horizontal ? f.h : f.w;
    std::vector<float> line(size_t(n) * 4), out(size_t(n) * 4);
    const float norm = 1.0f / (2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) {
            return horizontal ? (size_t(l) * f.w + i) * 4 : (size_t(i) * f.w + l) * 4;
        };
        // The line is copied first because the window still needs values that are about to be
        // overwritten.
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) line[size_t(i) * 4 + k] = f.v[idx(i) + k];
        float acc[4] = {0, 0, 0, 0};
        for (int i = -r; i <= r; ++i)
            if (i >= 0 && i < n)
                for (int k = 0; k < 4; ++k) acc[k] += line[size_t(i) * 4 + k];
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k) out[size_t(i) * 4 + k] = acc[k] * norm;
            int add = i + r + 1, sub = i - r;
            for (int k = 0; k < 4; ++k) {
                if (add < n) acc[k] += line[size_t(add) * 4 + k];
                if (sub >= 0) acc[k] -= line[size_t(sub) * 4 + k];
            }
        }
        // Repeated adding and subtracting can leave tiny negative remainders, which are cut to 0.
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) f.v[idx(i) + k] = std::max(0.0f, out[size_t(i) * 4 + k]);
    }
}
// The same running average for the alpha channel alone, leaving the other three channels
// untouched.
void BoxPassAlpha(FloatImage& f, int r, bool horizontal) {
    const int n = horizontal ? f.w : f.h, lines = horizontal ? f.h : f.w;
    std::vector<float> line(static_cast<size_t>(n)), out(static_cast<size_t>(n));
    const float norm = 1.0f / (2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) {
            return (horizontal ? size_t(l) * f.w + i : size_t(i) * f.w + l) * 4 + 3;
        };
        for (int i = 0; i < n; ++i) line[size_t(i)] = f.v[idx(i)];
        float acc = 0;
        for (int i = 0; i <= r && i < n; ++i) acc += line[size_t(i)];
        for (int i = 0; i < n; ++i) {
            out[size_t(i)] = acc * norm;
            int add = i + r + 1, sub = i - r;
            if (add < n) acc += line[size_t(add)];
            if (sub >= 0) acc -= line[size_t(sub)];
        }
        for (int i = 0; i < n; ++i) f.v[idx(i)] = std::max(0.0f, out[size_t(i)]);
    }
}
}  // namespace

// Three box blurs in each direction approximate a Gaussian. The image keeps its size, so a blur
// that needs room must have transparent margin in src.
Image Blur(const Image& src, int radius) {
    if (radius <= 0 || src.Empty()) return src;
    FloatImage f = ToFloat(src);
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(f, r, true);
        BoxPass(f, r, false);
    }
    return FromFloat(f);
}

// Strength is applied before the clamp and the tint's alpha after it: a blurred alpha of 0.3 with
// strength 2 and tint alpha 0.5 gives 0.3. Even a radius of 0 blurs by one pixel here.
Image GlowOf(const Image& src, int radius, Color tint, float strength) {
    // Only the alpha matters for a glow: blur that one channel.
    const int w = src.Width(), h = src.Height();
    Image out(w, h);
    if (src.Empty()) return out;
    FloatImage f{w, h, std::vector<float>(size_t(w) * h * 4, 0.0f)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.v[(size_t(y) * w + x) * 4 + 3] = src.GetPixel(x, y).a;
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        BoxPassAlpha(f, r, true);
        BoxPassAlpha(f, r, false);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = Clamp01(f.v[(size_t(y) * w + x) * 4 + 3] * strength) * tint.a;
            if (a > 0) out.SetPixel(x, y, tint.WithAlpha(a));
        }
    return out;
}

Image Silhouette(const Image& src, Color color) {
    Image out(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            float a = src.GetPixel(x, y).a * color.a;
            if (a > 0) out.SetPixel(x, y, color.WithAlpha(a));
        }
    return out;
}

void Composite(Image& dst, const Image& src, int ox, int oy, float opacity) {
    // Crops src to the part that lands on dst: ox = -5 starts at column 5, and a 20 wide src at ox
    // = 90 on a 100 wide dst stops at column 10.
    const int x0 = std::max(0, -ox), y0 = std::max(0, -oy);
    const int x1 = std::min(src.Width(), dst.Width() - ox),
              y1 = std::min(src.Height(), dst.Height() - oy);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = src.Data()[size_t(y) * src.Width() + x];
            // Pixels with alpha 0 are skipped even if they hold a bled colour.
            if (p >> 24 == 0) continue;
            BlendAt(dst, ox + x, oy + y, Image::Unpack(p), opacity);
        }
}

// Spreads colour into empty pixels while their alpha stays 0, so the picture looks the same but
// filtering finds a fitting colour at its edges. Each pass reaches one pixel further.
void BleedEdges(Image& img, int passes) {
    const int w = img.Width(), h = img.Height();
    for (int pass = 0; pass < passes; ++pass) {
        // Reading from a snapshot keeps a pixel filled in this pass from feeding its neighbours in
        // the same pass, which would make the spread depend on scan order.
        std::vector<uint32_t> src(img.Data(), img.Data() + size_t(w) * h);
        bool changed = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = img.Data()[size_t(y) * w + x];
                // A pixel counts as unset when colour and alpha are both 0, so opaque black is
                // kept and also counts as a source below.
                if (p >> 24 != 0 || (p & 0xFFFFFF) != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    uint32_t q = src[size_t(ny) * w + nx];
                    if ((q & 0xFFFFFF) == 0 && q >> 24 == 0) continue;
                    r += int(q & 0xFF);
                    g += int(q >> 8 & 0xFF);
                    b += int(q >> 16 & 0xFF);
                    ++n;
                }
                if (n == 0) continue;
                uint32_t c = uint32_t(r / n) | uint32_t(g / n) << 8 | uint32_t(b / n) << 16;
                p = c ? c : 0x010101u;  // never pure black, so it is not taken for "unset"
                changed = true;
            }
        if (!changed) break;
    }
}

// Takes the image by value, so a caller can move it in and return the result in one expression.
Image Bled(Image img) {
    BleedEdges(img);
    return img;
}

Image Resize(const Image& src, int width, int height) {
    Image out(width, height);
    if (src.Empty() || width <= 0 || height <= 0) return out;
    FloatImage f = ToFloat(src);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixel centres are matched, not corners. Going from 4 to 8 wide, column 0 maps to
            // -0.25, and the clamps below make it the first source column.
            float sx = (x + 0.5f) * src.Width() / width - 0.5f;
            float sy = (y + 0.5f) * src.Height() / height - 0.5f;
            int x0 = std::clamp(int(std::floor(sx)), 0, src.Width() - 1);
            int y0 = std::clamp(int(std::floor(sy)), 0, src.Height() - 1);
            int x1 = std::min(x0 + 1, src.Width() - 1), y1 = std::min(y0 + 1, src.Height() - 1);
            float tx = Clamp01(sx - x0), ty = Clamp01(sy - y0);
            float acc[4];
            for (int k = 0; k < 4; ++k) {
                auto at = [&](int xx, int yy) { return f.v[(size_t(yy) * f.w + xx) * 4 + k]; };
                float top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
                float bot = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
                acc[k] = top * (1 - ty) + bot * ty;
            }
            if (acc[3] > 1e-5f)
                out.SetPixel(x, y, {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]});
        }
    return out;
}

// ---------------------------------------------------------------- random

uint32_t ArtRandom::Next() {
    // xorshift32: small, fast and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The steps are reversible, so a state other than 0 does not turn into 0, while a state of 0
    // would repeat 0; the state must start non-zero.
    return state_;
}
float ArtRandom::Value() {
    // The upper 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return (Next() >> 8) / float(1 << 24);
}
float ArtRandom::Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}
int ArtRandom::RangeInt(int lo, int hiExcl) {
    // An empty range returns lo without drawing a number, so the sequence does not advance.
    // Otherwise lo = 2 and hiExcl = 5 give 2, 3 or 4.
    if (hiExcl <= lo) return lo;
    return lo + int(Next() % uint32_t(hiExcl - lo));
}

}  // namespace content::art
