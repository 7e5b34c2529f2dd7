/*
 * Collects draw commands in call order and estimates text size when no other measurer is
 * installed. The Add functions build a command and hand it to Push, which stamps the current clip
 * on it and stores it. Text measuring is separate: it goes through one shared, replaceable
 * measurer.
 */
#include "engine/DrawList.h"

#include <algorithm>

namespace engine {

DrawCommand& DrawList::Push(DrawCommand command) {
    // The clip is copied into the command, so a later PopClip does not alter it. The returned
    // reference points into the vector and can dangle after the next Add.
    if (!clips_.empty()) command.clip = clips_.back();
    commands_.push_back(std::move(command));
    return commands_.back();
}

DrawCommand& DrawList::AddQuad(std::shared_ptr<const Texture> texture, const Vector2 (&corners)[4],
                               Color color, const Vector2 (&uv)[4]) {
    DrawCommand c;
    c.texture = std::move(texture);
    c.vertices.reserve(4);
    for (int i = 0; i < 4; ++i) c.vertices.push_back({corners[i], color, uv[i]});
    // Two triangles share the diagonal from corner 0 to corner 2.
    c.indices = {0, 1, 2, 0, 2, 3};
    return Push(std::move(c));
}

DrawCommand& DrawList::AddRect(std::shared_ptr<const Texture> texture, Vector2 min, Vector2 max, Color color) {
    // Min (10, 20) and max (30, 50) give (10, 20), (30, 20), (30, 50), (10, 50), the corner order
    // that the default UVs match.
    const Vector2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    return AddQuad(std::move(texture), corners, color);
}

DrawCommand& DrawList::AddTriangles(std::shared_ptr<const Texture> texture, std::vector<Vertex> vertices,
                                    std::vector<uint32_t> indices) {
    DrawCommand c;
    c.texture = std::move(texture);
    c.vertices = std::move(vertices);
    c.indices = std::move(indices);
    return Push(std::move(c));
}

DrawCommand& DrawList::AddText(TextRun run) {
    DrawCommand c;
    c.text = std::move(run);
    return Push(std::move(c));
}

void DrawList::PushClip(ClipRect clip) {
    if (!clips_.empty()) {
        // Nested clips intersect.
        const ClipRect& outer = clips_.back();
        // An outer x range of 0..100 and a new one of 50..150 leave 50..100. Ranges that do not
        // overlap end with min above max.
        clip.min = {std::max(clip.min.x, outer.min.x), std::max(clip.min.y, outer.min.y)};
        clip.max = {std::min(clip.max.x, outer.max.x), std::min(clip.max.y, outer.max.y)};
    }
    clips_.push_back(clip);
}

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

namespace {

// Without a font system: average glyph widths of a rounded sans face.
class EstimatingMeasurer : public ITextMeasurer {
public:
    Vector2 Measure(const std::string& text, float fontSize, float wrapWidth, bool bold) override {
        float glyph = fontSize * (bold ? 0.62f : 0.56f);
        float lineWidth = 0, maxWidth = 0;
        int lines = 1;
        for (size_t i = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                maxWidth = std::max(maxWidth, lineWidth);
                lineWidth = 0;
                ++lines;
                ++i;
                continue;
            }
            // East Asian text is about square; count one glyph per UTF-8 sequence.
            size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // At size 30 a regular one- or two-byte character counts 16.8 wide and a bold one
            // 18.6, while longer sequences count the full 30.
            float w = len >= 3 ? fontSize : glyph;
            // A line breaks before the glyph that would overflow, not at word ends. Requiring
            // lineWidth > 0 keeps at least one glyph on a line, so a box narrower than a glyph
            // adds no empty lines.
            if (wrapWidth > 0 && lineWidth + w > wrapWidth && lineWidth > 0) {
                maxWidth = std::max(maxWidth, lineWidth);
                lineWidth = 0;
                ++lines;
            }
            lineWidth += w;
            i += len;
        }
        maxWidth = std::max(maxWidth, lineWidth);
        // Empty text still counts as one line: at size 30 the result is 0 wide and 36 high.
        return {maxWidth, lines * fontSize * 1.2f};
    }
};

std::shared_ptr<ITextMeasurer>& Measurer() {
    static std::shared_ptr<ITextMeasurer> measurer = std::make_shared<EstimatingMeasurer>();
    return measurer;
}

}  // namespace

Vector2 TextMetrics::Measure(const std::string& text, float fontSize, float wrapWidth, bool bold) {
    return Measurer()->Measure(text, fontSize, wrapWidth, bold);
}

void TextMetrics::Use(std::shared_ptr<ITextMeasurer> measurer) {
    // Null brings the estimate back, so Measure has an object to call.
    Measurer() = measurer ? std::move(measurer) : std::make_shared<EstimatingMeasurer>();
}

}  // namespace engine
