#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/Image.h"

// A small anti-aliased 2D painter for the game's procedural art. Every shape is a signed distance
// field (negative inside) in the canvas' local units; the canvas maps local units to pixels with
// an affine transform and turns the distance at each pixel centre into coverage, so edges are
// smooth at any size and outlines are exact offsets of the shape.
namespace content::art {

using engine::Color;
using engine::Image;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
};
float Dot(Vec2 a, Vec2 b);
float Length(Vec2 v);
Vec2 Rotate(Vec2 v, float degrees);
Vec2 Lerp(Vec2 a, Vec2 b, float t);

// Axis-aligned box in local units.
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rect Grow(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    Rect Union(const Rect& o) const;
    Rect Intersect(const Rect& o) const;
};

// A shape: its signed distance (local units, negative inside) and a box that holds it.
struct Shape {
    std::function<float(Vec2)> sdf;
    Rect bounds;
    float operator()(Vec2 p) const { return sdf(p); }
};

// Shape constructors and combinators. Angles are in degrees, clockwise on screen (y points down).
namespace shapes {
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, Vec2 radii, float rotation = 0);
Shape RoundRect(Vec2 centre, Vec2 halfSize, float radius, float rotation = 0);
// A thick line with round caps; the radius may taper from a to b.
Shape Capsule(Vec2 a, Vec2 b, float radiusA, float radiusB = -1);
// Thick poly-line through the points (round joins), radius tapering from first to last.
Shape Polyline(const std::vector<Vec2>& points, float radiusStart, float radiusEnd = -1);
// Cubic Bezier curve drawn as a thick poly-line.
Shape Bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float radiusStart, float radiusEnd = -1,
             int segments = 16);
// Any simple polygon, convex or concave; rounding grows it outward with round corners.
Shape Polygon(std::vector<Vec2> points, float rounding = 0);
Shape Triangle(Vec2 a, Vec2 b, Vec2 c, float rounding = 0);
Shape Star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotation = 0,
           float rounding = 0);
// A four-pointed twinkle with pinched sides.
Shape Sparkle(Vec2 centre, float radius, float rotation = 0);
// A ring sector along a circle, round caps; angles clockwise from the +x axis.
Shape Arc(Vec2 centre, float radius, float startDeg, float endDeg, float thickness);
Shape Ring(Vec2 centre, float radius, float thickness);
Shape Heart(Vec2 centre, float size);

Shape Union(Shape a, Shape b);
Shape Union(const std::vector<Shape>& parts);
Shape SmoothUnion(Shape a, Shape b, float k);
Shape Subtract(Shape a, Shape cut);
Shape Intersect(Shape a, Shape b);
Shape Offset(Shape s, float grow);
Shape Translate(Shape s, Vec2 by);
}  // namespace shapes

// Colour as a function of the local position.
using Paint = std::function<Color(Vec2)>;
namespace paint {
Paint Solid(Color c);
Paint Linear(Vec2 from, Color a, Vec2 to, Color b);
// Three stops: a at from, b at the middle, c at to.
Paint Linear3(Vec2 from, Color a, Color b, Vec2 to, Color c);
Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
}  // namespace paint

// Colour helpers.
Color Mix(Color a, Color b, float t);
Color Lighten(Color c, float t);  // towards white
Color Darken(Color c, float t);   // towards black
Color Desaturate(Color c, float t);

// Local → pixel mapping: px = a*x + b*y + tx, py = c*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine Identity() { return {}; }
    static Affine Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotation(float degrees);
    // This transform applied after o (first o, then this).
    Affine operator*(const Affine& o) const;
    Vec2 Apply(Vec2 p) const;
    Affine Inverse() const;
    // Length scale used to turn local distances into pixels.
    float Scale() const;
    // Scale by (sx, sy) and rotate about pivot, in local units.
    static Affine About(Vec2 pivot, float sx, float sy, float rotation = 0);
};

class Canvas {
public:
    explicit Canvas(Image& target);

    Image& Target() { return image_; }
    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }

    const Affine& Transform() const { return transform_; }
    void SetTransform(const Affine& t) { transform_ = t; }
    // Applies t in local space before the current transform.
    void Concat(const Affine& t) { transform_ = transform_ * t; }
    void Push() { stack_.push_back(transform_); }
    void Pop();

    // Colour filters applied to every painted colour (for bright or faded poses).
    void SetColorFilter(std::function<Color(Color)> filter) { filter_ = std::move(filter); }

    void Fill(const Shape& s, const Paint& p, float opacity = 1);
    void Fill(const Shape& s, Color c) { Fill(s, paint::Solid(c)); }
    // Line of the given width centred on the shape's edge.
    void Stroke(const Shape& s, float width, Color c);
    // Outline of the given width outside the edge plus the fill inside, in one pass so the two
    // meet without a seam.
    void FillOutlined(const Shape& s, const Paint& p, Color outline, float width);
    void FillOutlined(const Shape& s, Color fill, Color outline, float width) {
        FillOutlined(s, paint::Solid(fill), outline, width);
    }
    // Soft shadow or glow: the shape blurred by `blur` local units, moved by offset.
    void Shadow(const Shape& s, Vec2 offset, float blur, Color c);
    // Paints the whole target (ignores the transform for the extent, not for the paint).
    void FillAll(const Paint& p);

private:
    template <typename F>
    void Raster(const Rect& localBounds, F&& perPixel);
    Color Filtered(Color c) const { return filter_ ? filter_(c) : c; }

    Image& image_;
    Affine transform_;
    std::vector<Affine> stack_;
    std::function<Color(Color)> filter_;
};

// Image operations.
// Blurs every channel (premultiplied) with three box passes of the given pixel radius.
Image Blur(const Image& src, int radius);
// A copy whose colour is `tint` and whose alpha is the source alpha blurred and scaled.
Image GlowOf(const Image& src, int radius, Color tint, float strength = 1.5f);
// The picture's shape in one colour (alpha kept): locked characters, shadows of sprites.
Image Silhouette(const Image& src, Color color);
// Source-over composite of src onto dst with its top-left at (x, y).
void Composite(Image& dst, const Image& src, int x, int y, float opacity = 1);
// Gives fully transparent pixels the colour of their covered neighbours (alpha stays 0), so a
// renderer that filters straight-alpha textures does not pull dark fringes into the edges.
void BleedEdges(Image& img, int passes = 2);
// The image, edge-bled: what the art functions return.
Image Bled(Image img);
// Scales (bilinear) into a new image of the given size.
Image Resize(const Image& src, int width, int height);

// A small deterministic random source for art that needs scatter (stars, sprinkles).
class ArtRandom {
public:
    explicit ArtRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    float Value();                    // 0..1
    float Range(float lo, float hi);  // lo..hi
    int RangeInt(int lo, int hiExcl);

private:
    uint32_t state_;
};

}  // namespace content::art
