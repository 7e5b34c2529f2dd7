// The UI-subtree helpers of Vesk::Util (over the UI toolkit's widgets and panels).
#include <climits>

#include "engine/Time.h"
#include "runtime/Util.h"
#include "ui/UIPanel.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

namespace Vesk {

namespace {
// Compares the exact type that typeid reports, so listing a base class does not exclude widgets of
// its subclasses.
bool Excluded(const ui::UIWidget* w, const Util::TypeList& except) {
    return std::find(except.begin(), except.end(), std::type_index(typeid(*w))) != except.end();
}
// Gathers the widgets first, so the depth helpers below share one filter and change depths after
// the walk has ended.
std::vector<ui::UIWidget*> Widgets(engine::GameObject* o, const Util::TypeList& except) {
    std::vector<ui::UIWidget*> out;
    detail::WalkComponents<ui::UIWidget>(o, [&](ui::UIWidget* w) {
        if (!Excluded(w, except)) out.push_back(w);
    });
    return out;
}
}  // namespace

int Util::GetMaxDepthRecursively(engine::GameObject* o, const TypeList& except_type) {
    // A null object gives 0, while an object with no counted widgets gives the starting value
    // INT_MIN. GetMinDepthRecursively mirrors this with INT_MAX.
    if (!o) return 0;
    int best = INT_MIN;
    for (auto* w : Widgets(o, except_type)) best = std::max(best, w->Depth());
    return best;
}

int Util::GetMinDepthRecursively(engine::GameObject* o, const TypeList& except_type) {
    if (!o) return 0;
    int best = INT_MAX;
    for (auto* w : Widgets(o, except_type)) best = std::min(best, w->Depth());
    return best;
}

// Counts the depth levels spanned, both ends included: a lowest depth of 3 and a highest of 7 give
// 7 - 3 + 1 = 5. A null object gives 1.
int Util::GetDepthRange(engine::GameObject* o, const TypeList& except_type) {
    return GetMaxDepthRecursively(o, except_type) - GetMinDepthRecursively(o, except_type) + 1;
}

void Util::AddDepthRecursively(engine::GameObject* o, int amount, const TypeList& except_type) {
    for (auto* w : Widgets(o, except_type)) w->SetDepth(w->Depth() + amount);
}

// Shifts the whole set by one amount, which keeps the spacing between widgets. Depths 3, 5 and 9
// with d = 10 move by 7 to 10, 12 and 16. The same exclusion list must serve both the measuring
// and the shifting, or the lowest shifted widget would miss d.
void Util::SetMindepthRecursively(engine::GameObject* o, int d, const TypeList& except_type) {
    if (!o) return;
    AddDepthRecursively(o, d - GetMinDepthRecursively(o, except_type), except_type);
}

void Util::SetMaxdepthRecursively(engine::GameObject* o, int d, const TypeList& except_type) {
    if (!o) return;
    AddDepthRecursively(o, d - GetMaxDepthRecursively(o, except_type), except_type);
}

Util::Struct<int, int> Util::GetMinMaxDepthRecursively_OnlyPanel(engine::GameObject* o) {
    // The range starts inverted, so the first panel sets both ends. If no panel is found, v1 stays
    // above v2, which is how a caller can tell that case.
    Struct<int, int> r{INT_MAX, INT_MIN};
    detail::WalkComponents<ui::UIPanel>(o, [&](ui::UIPanel* p) {
        r.v1 = std::min(r.v1, p->Depth());
        r.v2 = std::max(r.v2, p->Depth());
    });
    return r;
}

void Util::AddDepthRecusively_OnlyPanel(engine::GameObject* o, int amount) {
    detail::WalkComponents<ui::UIPanel>(o,
                                        [&](ui::UIPanel* p) { p->SetDepth(p->Depth() + amount); });
}

void Util::ChangeColorRecursive(engine::GameObject* o, engine::Color colour) {
    // A lambda cannot name itself, so it receives itself as self in order to recurse. It takes one
    // widget from each object, the one GetComponent returns, and goes on to the children even
    // where an object has no widget.
    auto walk = [&](auto& self, engine::GameObject* g) -> void {
        if (!g) return;
        if (auto* w = g->GetComponent<ui::UIWidget>()) w->SetColor(colour);
        for (const auto& child : g->Children()) self(self, child.get());
    };
    walk(walk, o);
}

void Util::ChangeAlphaRecursive(engine::GameObject* o, float alpha) {
    detail::WalkComponents<ui::UIWidget>(o, [&](ui::UIWidget* w) { w->SetAlpha(alpha); });
}
void Util::ChangeAlphaRecursive(engine::Component* c, float alpha) {
    ChangeAlphaRecursive(detail::ObjectOf(c), alpha);
}
void Util::ChangeAlphaRecursive(const std::vector<ui::UIWidget*>& widgets, float alpha) {
    for (auto* w : widgets) {
        if (w) w->SetAlpha(alpha);
    }
}
void Util::AddAlphaRecursive(engine::GameObject* o, float value) {
    // The sum is handed to SetAlpha as it is; no limit to the 0 to 1 range is applied here.
    detail::WalkComponents<ui::UIWidget>(o,
                                         [&](ui::UIWidget* w) { w->SetAlpha(w->Alpha() + value); });
}
void Util::AddAlphaRecursive(const std::vector<ui::UIWidget*>& widgets, float value) {
    for (auto* w : widgets) {
        if (w) w->SetAlpha(w->Alpha() + value);
    }
}

// Averages a coarse grid of pixels. Colour channels are weighted by alpha but divided by the
// sample count, so one opaque red and one fully transparent sample give red 0.5 and alpha 0.5.
engine::Color Util::GetSpriteAverageColor(const ui::UISprite* sprite) {
    if (!sprite || !sprite->GetTexture()) return engine::Color::Clear();
    const engine::Image& image = sprite->GetTexture()->GetImage();
    const int w = image.Width(), h = image.Height();
    // The step keeps the cost low on large images: a width of 256 gives a step of 25 and 11
    // columns, x = 0 to 250. Below 10 pixels the division gives 0, and the max with 1 keeps the
    // loops advancing.
    const int stepX = std::max(1, w / 10), stepY = std::max(1, h / 10);
    float r = 0, g = 0, b = 0, a = 0;
    int n = 0;
    for (int y = 0; y < h; y += stepY) {
        for (int x = 0; x < w; x += stepX) {
            engine::Color c = image.GetPixel(x, y);
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
            ++n;
        }
    }
    // An image with no width or height yields no samples, and this avoids dividing by zero.
    if (n == 0) return engine::Color::Clear();
    return {r / n, g / n, b / n, a / n};
}

namespace {

// Steps the ratio r from 0 to 1 over `time` seconds of frame time, one tick at a time, calling
// apply(object, r) from r = 0 and finishing with r = 1; stops when the object goes away.
template <class Apply>
Routine TweenRecursively(engine::Ref<engine::GameObject> ref, float time, Apply apply) {
    if (!ref) co_return;
    apply(ref.Get(), 0.0f);
    float e = 0;
    for (;;) {
        co_yield nullptr;
        // The object may have been destroyed while the coroutine was suspended, so the reference
        // is tested again after each yield and before it is used.
        if (!ref) co_return;
        e += engine::Time::DeltaTime();
        // A time of 0 or less ends the loop here, before e / time is computed. The negated form
        // also ends it when time is NaN.
        if (!(e < time)) break;
        apply(ref.Get(), e / time);
    }
    apply(ref.Get(), 1.0f);
}

}  // namespace

Routine Util::AlphaTweenCoroutineRecursively(engine::GameObject* o, float begin, float end,
                                             float time, int form) {
    // The lambda captures by value because it is kept in the coroutine and runs long after this
    // call has returned.
    return TweenRecursively(
        engine::Ref<engine::GameObject>(o), time, [=](engine::GameObject* g, float r) {
            // Form 1 starts slowly, form 2 starts fast and other values are linear: at r = 0.25
            // they give 0.0625, 0.5 and 0.25.
            float f = form == 1 ? r * r : form == 2 ? std::sqrt(r) : r;
            // The last step uses end itself, so rounding in the interpolation cannot leave the
            // alpha slightly off.
            ChangeAlphaRecursive(g, r >= 1.0f ? end : begin + (end - begin) * f);
        });
}

Routine Util::ColorTweenCoroutineRecursively(engine::GameObject* o, engine::Color begin,
                                             engine::Color end, float time) {
    return TweenRecursively(
        engine::Ref<engine::GameObject>(o), time, [=](engine::GameObject* g, float r) {
            ChangeColorRecursive(g, r >= 1.0f ? end
                                              : engine::Color{begin.r + (end.r - begin.r) * r,
                                                              begin.g + (end.g - begin.g) * r,
                                                              begin.b + (end.b - begin.b) * r,
                                                              begin.a + (end.a - begin.a) * r});
        });
}

}  // namespace Vesk
