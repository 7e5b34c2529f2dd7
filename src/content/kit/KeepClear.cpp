/*
 * Works on world-space boxes in LateUpdate, measuring the label where it stands that frame and
 * only ever pushing it down.
 */
#include "content/kit/KeepClear.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace content::kit {

namespace {
struct Box {
    float x0, y0, x1, y1;
};
// Min and max of two opposite corners keep x0 <= x1 and y0 <= y1 even if a negative scale flips
// the widget.
Box WorldBox(const ui::UIWidget& w) {
    auto c = w.WorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}
}  // namespace

void KeepClear::LateUpdate() {
    ui::UIWidget* them = other ? other() : nullptr;
    if (!them || !them->IsActiveAndEnabled() || them->FinalAlpha() <= 0.01f) return;
    // The whole of this label: every widget under this object.
    bool any = false;
    Box mine{};
    for (ui::UIWidget* w : gameObject().GetComponentsInChildren<ui::UIWidget>()) {
        Box b = WorldBox(*w);
        // The first box seeds the union; merging with the zeroed one would stretch it to the world
        // origin.
        mine = any ? Box{std::min(mine.x0, b.x0), std::min(mine.y0, b.y0), std::max(mine.x1, b.x1),
                         std::max(mine.y1, b.y1)}
                   : b;
        any = true;
    }
    if (!any) return;
    Box theirs = WorldBox(*them);
    float width = theirs.x1 - theirs.x0;
    float unit = them->Width() > 0 ? width / them->Width() : 1.0f;  // world units per pixel
    float g = gap * unit;
    bool overlap = mine.x0 < theirs.x1 + g && theirs.x0 - g < mine.x1 && mine.y0 < theirs.y1 + g &&
                   theirs.y0 - g < mine.y1;
    if (!overlap) return;
    engine::Vector3 p = transform().Position();
    // With theirs.y0 100, g 6 and mine.y1 110, it drops 16, leaving its top at 94.
    p.y -= mine.y1 - (theirs.y0 - g);
    transform().SetPosition(p);
}

}  // namespace content::kit
