// A UI frame of 300 widgets (60 static labels, 240 procedural sprites: cards with shadows,
// buttons, circles, rings, radial and bar fills, a clipped scrolling list).
//
//   bench_ui --benchmark_filter=BuildFrame   the draw-list side: panels fill the DrawList
//   bench_ui --benchmark_filter=DrawFrame    plus the headless software screen drawing it
//
// Counters: commands and vertices per frame; measures (text measurements) and rasterised
// (text blocks rasterised by the backend) after the first frame, both expected to stay 0.
#include <benchmark/benchmark.h>

#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/render/RenderSystem.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRoot.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UIStyle.h"

namespace {

using namespace engine;
using namespace ui;

// Counts measurements, answering like the estimate.
class CountingMeasurer : public ITextMeasurer {
public:
    Vector2 Measure(const std::string& text, float fontSize, float wrapWidth, bool bold) override {
        ++count;
        float glyph = fontSize * (bold ? 0.62f : 0.56f);
        float w = float(text.size()) * glyph;
        if (wrapWidth > 0 && w > wrapWidth)
            return {wrapWidth, fontSize * 1.2f * std::ceil(w / wrapWidth)};
        return {w, fontSize * 1.2f};
    }
    uint64_t count = 0;
};

struct UiFixture {
    UiFixture() {
        measurer = std::make_shared<CountingMeasurer>();
        TextMetrics::Use(measurer);
        World::Get().Reset();
        UIRoot* root = UIRoot::Create();
        GameObject* r = &root->gameObject();
        int widgets = 0, labels = 0;
        auto sprite = [&](GameObject* parent, float x, float y, float w, float h, SpriteShape shape,
                          Color c) {
            GameObject* go = GameObject::Create("Sprite", parent);
            go->transform().SetLocalPosition({x, y, 0});
            auto* s = go->AddComponent<UISprite>();
            s->SetSize(w, h);
            s->SetShape(shape);
            s->SetColor(c);
            ++widgets;
            return s;
        };
        auto label = [&](GameObject* parent, float x, float y, const std::string& text) {
            GameObject* go = GameObject::Create("Label", parent);
            go->transform().SetLocalPosition({x, y, 0});
            auto* l = go->AddComponent<UILabel>();
            l->SetText(text);
            l->SetFontSize(labels % 3 == 0 ? 30 : 24);
            l->SetColor(style::kText);
            l->SetDepth(3);
            if (labels % 4 == 0) l->SetEffect(LabelEffect::Outline, style::kOutline, {2, 2});
            ++widgets;
            ++labels;
            return l;
        };
        // Twelve cards, each with a shadowed panel, a button, an icon, a ring timer, a bar and
        // three labels: 12 x (8 sprites + 3 labels) = 132 widgets.
        for (int i = 0; i < 12; ++i) {
            float x = (i % 2) ? 170.0f : -170.0f, y = 540.0f - 150.0f * float(i / 2);
            GameObject* card =
                &sprite(r, x, y, 330, 140, SpriteShape::RoundedRectangle, style::kPanel)
                     ->gameObject();
            card->GetComponent<UISprite>()->SetShadow({0, -6}, 16, style::kPanelShadow);
            sprite(card, 80, -30, 130, 56, SpriteShape::RoundedRectangle, style::kPrimary)
                ->SetDepth(1);
            sprite(card, -120, 20, 60, 60, SpriteShape::Circle, style::kSecondary)->SetDepth(1);
            UISprite* track = sprite(card, -40, 20, 60, 60, SpriteShape::Ring, style::kTrack);
            track->SetDepth(1);
            UISprite* timer = sprite(card, -40, 20, 60, 60, SpriteShape::Ring, style::kPrimary);
            timer->SetDepth(2);
            timer->SetFillDirection(FillDirection::Radial360);
            timer->SetFillAmount(0.1f + 0.07f * float(i));
            sprite(card, -80, -40, 140, 16, SpriteShape::RoundedRectangle, style::kTrack)
                ->SetDepth(1);
            UISprite* fill =
                sprite(card, -80, -40, 140, 16, SpriteShape::RoundedRectangle, style::kGood);
            fill->SetDepth(2);
            fill->SetFillDirection(FillDirection::Horizontal);
            fill->SetFillAmount(0.5f);
            sprite(card, 140, 50, 24, 24, SpriteShape::Circle, style::kGold)->SetDepth(2);
            label(card, 60, 40, "Card " + std::to_string(i));
            label(card, 80, -30, "Play");
            label(card, 30, 0, std::to_string(100 * i) + " coin");
        }
        // A clipped list of 42 entries, the first 24 named: 66 widgets.
        GameObject* scroll = GameObject::Create("ChracterScroll", r);
        scroll->transform().SetLocalPosition({0, -470, 0});
        auto* panel = scroll->AddComponent<UIPanel>();
        panel->SetDepth(1);
        panel->SetClipping(Clipping::Clip);
        panel->SetClipRegion({0, 0}, {680, 220});
        scroll->AddComponent<UIScrollView>();
        GameObject* grid = GameObject::Create("Grid", scroll);
        grid->AddComponent<UIGrid>()->SetCellSize(150, 200);
        grid->AddComponent<UICenterOnChild>();
        for (int i = 0; i < 42; ++i) {
            UISprite* entry =
                sprite(grid, 0, 0, 132, 190, SpriteShape::RoundedRectangle, Color::White());
            entry->SetOutline(3, Color::Hex(0xD5DCEA));
            if (i < 24) label(&entry->gameObject(), 0, -62, "Entry " + std::to_string(i));
        }
        // Filler to 300: small badges and dots on the root panel, plus the rest of the labels.
        while (labels < 60)
            label(r, -300.0f + 20.0f * float(labels % 30), -620, "x" + std::to_string(labels));
        int dot = 0;
        while (widgets < 300) {
            sprite(r, -340.0f + 23.0f * float(dot % 30), -600.0f + 12.0f * float(dot / 30), 18, 18,
                   dot % 2 ? SpriteShape::Circle : SpriteShape::RoundedRectangle, style::kGold);
            ++dot;
        }
        widgetCount = widgets;
        labelCount = labels;
        for (int i = 0; i < 2; ++i) {
            Input::BeginFrame();
            World::Get().Step();
        }
    }
    ~UiFixture() {
        World::Get().Reset();
        TextMetrics::Use(nullptr);
    }
    std::shared_ptr<CountingMeasurer> measurer;
    int widgetCount = 0;
    int labelCount = 0;
};

void BM_BuildFrame_Ui300(benchmark::State& state) {
    UiFixture f;
    RenderSystem::Get().BuildFrame();  // meshes are built once here
    uint64_t measures = f.measurer->count;
    size_t commands = 0, vertices = 0;
    // Each frame's lists replace the previous ones after they are built, as a renderer that keeps
    // its last frame does; freeing first lets the allocator hand the memory back to the system
    // and fault it in again every frame, which measures the kernel rather than the UI.
    std::vector<CameraPass> passes;
    for (auto _ : state) {
        passes = RenderSystem::Get().BuildFrame();
        commands = vertices = 0;
        for (auto& p : passes) {
            commands += p.list.Commands().size();
            for (auto& c : p.list.Commands()) vertices += c.vertices.size();
        }
        benchmark::DoNotOptimize(passes);
    }
    state.counters["widgets"] = f.widgetCount;
    state.counters["labels"] = f.labelCount;
    state.counters["commands"] = double(commands);
    state.counters["vertices"] = double(vertices);
    state.counters["measures"] = double(f.measurer->count - measures);
}
BENCHMARK(BM_BuildFrame_Ui300)->Unit(benchmark::kMicrosecond);

// One logic step (the UI camera, grids, scroll view) and the draw list, as a frame does.
void BM_StepAndBuildFrame_Ui300(benchmark::State& state) {
    UiFixture f;
    RenderSystem::Get().BuildFrame();
    for (auto _ : state) {
        Input::BeginFrame();
        World::Get().Step();
        auto passes = RenderSystem::Get().BuildFrame();
        benchmark::DoNotOptimize(passes);
    }
}
BENCHMARK(BM_StepAndBuildFrame_Ui300)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the headless software screen; text rasterised after the first frame
// must stay at zero (the backend's cache serves the unchanged labels).
void BM_DrawFrame_Ui300(benchmark::State& state) {
    TTF_Init();
    auto text = std::make_shared<sdl::TextRasterizer>(sdl::LocateFonts());
    std::string error;
    std::shared_ptr<sdl::SdlGraphicsDevice> device = sdl::CreateHeadlessScreen(text, &error);
    if (!device) {
        state.SkipWithError(("no headless screen: " + error).c_str());
        TTF_Quit();
        return;
    }
    {
        UiFixture f;
        RenderSystem::Get().SetDevice(device);
        RenderSystem::Get().RenderFrame();
        uint64_t rasterised = device->Stats().textRasterisations;
        uint64_t firstFrame = rasterised;
        for (auto _ : state) RenderSystem::Get().RenderFrame();
        state.counters["rasterised_first_frame"] = double(firstFrame);
        state.counters["rasterised"] = double(device->Stats().textRasterisations - rasterised);
        RenderSystem::Get().SetDevice(nullptr);
    }
    device.reset();
    text.reset();
    TTF_Quit();
}
BENCHMARK(BM_DrawFrame_Ui300)->Unit(benchmark::kMicrosecond);

}  // namespace
