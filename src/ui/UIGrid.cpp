/*
 * Places the grid's listed children at cell positions computed from their index, keeping each
 * child's local z. Reposition lays out and records the child count in lastCount_; LateUpdate
 * compares against that count and also honours repositionNow_, so setters can request a layout
 * without doing it at once. Swapping or reordering children leaves the count unchanged and needs
 * an explicit request.
 */
#include "ui/UIGrid.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace ui {

std::vector<engine::Transform*> UIGrid::GetChildList() const {
    std::vector<engine::Transform*> out;
    const engine::Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        engine::Transform* c = t.GetChild(i);
        if (c->gameObject().IsDestroyPending()) continue;
        if (hideInactive_ && !c->gameObject().ActiveSelf()) continue;
        out.push_back(c);
    }
    return out;
}

void UIGrid::Reposition() {
    repositionNow_ = false;
    auto children = GetChildList();
    lastCount_ = int(children.size());
    int n = int(children.size());
    if (n == 0) return;
    int perLine = maxPerLine_ > 0 ? maxPerLine_ : n;
    // Rounds up so a partial line counts: 7 children at 3 per line give (7 + 2) / 3 = 3 lines.
    int lines = (n + perLine - 1) / perLine;
    int along = std::min(n, perLine);
    bool horizontal = arrangement_ == Arrangement::Horizontal;
    int cols = horizontal ? along : lines;
    int rows = horizontal ? lines : along;
    engine::Vector2 f = PivotFraction(pivot_);
    float ox = -f.x * float(cols - 1) * cellWidth_;
    float oy = (1 - f.y) * float(rows - 1) * cellHeight_;
    for (int i = 0; i < n; ++i) {
        int a = i % perLine, b = i / perLine;
        int col = horizontal ? a : b;
        int row = horizontal ? b : a;
        engine::Vector3 p = children[size_t(i)]->LocalPosition();
        children[size_t(i)]->SetLocalPosition(
            {ox + float(col) * cellWidth_, oy - float(row) * cellHeight_, p.z});
    }
    EventDelegate::Execute(onReposition);
}

void UIGrid::LateUpdate() {
    if (repositionNow_ || int(GetChildList().size()) != lastCount_) Reposition();
}

}  // namespace ui
