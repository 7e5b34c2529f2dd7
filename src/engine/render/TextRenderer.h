#pragma once
#include <string>

#include "engine/DrawList.h"
#include "engine/Renderer.h"
#include "engine/animation/IColorTarget.h"

namespace engine {

// Text anchored at the object's world position, laid out in target pixels (it does not shrink
// with distance): floating labels and demo text. The object's scale multiplies the size.
class TextRenderer : public Renderer, public IColorTarget {
public:
    // The run's look: text, size, colour, outline, shadow, bold, alignment, box and wrapping.
    // boxMin is ignored (the box is centred on the object); boxSize 0 means no box.
    TextRun& Run() { return run_; }
    const TextRun& Run() const { return run_; }
    void SetText(std::string text) { run_.text = std::move(text); }
    const std::string& Text() const { return run_.text; }

    Color GetAnimatedColor() const override { return run_.color; }
    void SetAnimatedColor(Color c) override { run_.color = c; }

    void Render(RenderContext& context) override;

private:
    TextRun run_;
};

}  // namespace engine
