#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

// Target space: pixels of the render target, origin top-left, y down. For the screen the
// target is the 720 x 1280 portrait reference; the backend scales and letterboxes it.
struct Vertex {
    Vector2 position;
    Color color = Color::White();
    Vector2 uv;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A run of UTF-8 text laid out by the backend's font system inside a box.
struct TextRun {
    std::string text;
    float fontSize = 30;
    Color color = Color::White();
    Vector2 boxMin;           // top-left of the layout box, target pixels
    Vector2 boxSize;          // width 0: no wrapping, no horizontal box
    TextAlign align = TextAlign::Center;
    bool wrap = false;        // wrap at boxSize.x
    bool bold = false;
    float outlineWidth = 0;   // pixels; 0 = none
    Color outlineColor = Color::Black();
    Vector2 shadowOffset;     // zero = none
    Color shadowColor = Color(0, 0, 0, 0.35f);
    float scale = 1;          // extra scale about the box centre (tweens)
    float rotationDegrees = 0;
};

struct ClipRect {
    Vector2 min, max;
};

// One draw: textured (or solid, when texture is null) triangles, optionally blended with a
// second texture, or a text run.
struct DrawCommand {
    std::shared_ptr<const Texture> texture;
    std::shared_ptr<const Texture> blendTexture;  // mixed over texture by blendAmount
    float blendAmount = 0;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::optional<TextRun> text;
    std::optional<ClipRect> clip;
    bool additive = false;
};

class DrawList {
public:
    // A quad from four corners in target space (top-left, top-right, bottom-right,
    // bottom-left) with the texture's full UV range unless uv is given the same way.
    DrawCommand& AddQuad(std::shared_ptr<const Texture> texture, const Vector2 (&corners)[4], Color color,
                         const Vector2 (&uv)[4] = kFullUv);
    DrawCommand& AddRect(std::shared_ptr<const Texture> texture, Vector2 min, Vector2 max, Color color);
    DrawCommand& AddTriangles(std::shared_ptr<const Texture> texture, std::vector<Vertex> vertices,
                              std::vector<uint32_t> indices);
    DrawCommand& AddText(TextRun run);

    // Applies to commands added from now on, until popped.
    void PushClip(ClipRect clip);
    void PopClip();

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    std::vector<DrawCommand>& Commands() { return commands_; }
    void Clear() {
        commands_.clear();
        clips_.clear();
    }
    bool Empty() const { return commands_.empty(); }

    static constexpr Vector2 kFullUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

private:
    DrawCommand& Push(DrawCommand command);
    std::vector<DrawCommand> commands_;
    std::vector<ClipRect> clips_;
};

// Measures text the way the backend will draw it. The SDL backend installs a font-based one;
// without it an estimate is used, so layout code always gets an answer.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Size of the laid-out text in pixels (wrapWidth 0: a single line per newline).
    virtual Vector2 Measure(const std::string& text, float fontSize, float wrapWidth, bool bold) = 0;
};

class TextMetrics {
public:
    static Vector2 Measure(const std::string& text, float fontSize, float wrapWidth = 0, bool bold = false);
    static void Use(std::shared_ptr<ITextMeasurer> measurer);
};

}  // namespace engine
