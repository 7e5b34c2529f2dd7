#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Transform.h"
#include "ui/EventDelegate.h"
#include "ui/UIWidget.h"

namespace ui {

// Lays its direct children out in cells: in rows (Horizontal: left to right, a new row every
// MaxPerLine) or columns (Vertical: top to bottom). The first cell sits at the grid's origin
// unless the pivot says otherwise (Center centres the block of cells on the origin). It lays
// out at start, when asked, and by itself when its number of children changes.
class UIGrid : public engine::Behaviour {
public:
    enum class Arrangement { Horizontal, Vertical };

    std::vector<EventDelegate> onReposition;

    Arrangement GetArrangement() const { return arrangement_; }
    void SetArrangement(Arrangement a) {
        arrangement_ = a;
        repositionNow_ = true;
    }
    float CellWidth() const { return cellWidth_; }
    float CellHeight() const { return cellHeight_; }
    void SetCellSize(float width, float height) {
        cellWidth_ = width;
        cellHeight_ = height;
        repositionNow_ = true;
    }
    int MaxPerLine() const { return maxPerLine_; }
    void SetMaxPerLine(int n) {
        maxPerLine_ = n;
        repositionNow_ = true;
    }
    bool HideInactive() const { return hideInactive_; }
    void SetHideInactive(bool b) {
        hideInactive_ = b;
        repositionNow_ = true;
    }
    Pivot GetPivot() const { return pivot_; }
    void SetPivot(Pivot p) {
        pivot_ = p;
        repositionNow_ = true;
    }

    // The children that take cells, in order.
    std::vector<engine::Transform*> GetChildList() const;
    void Reposition();
    // True until the first layout, or when a layout is due.
    bool NeedsReposition() const { return repositionNow_ || lastCount_ < 0; }
    // Lays out at the end of this frame.
    void SetRepositionNow() { repositionNow_ = true; }

    void Start() override { Reposition(); }
    void LateUpdate() override;

private:
    Arrangement arrangement_ = Arrangement::Horizontal;
    float cellWidth_ = 200;
    float cellHeight_ = 200;
    int maxPerLine_ = 0;
    bool hideInactive_ = true;
    Pivot pivot_ = Pivot::TopLeft;
    bool repositionNow_ = false;
    int lastCount_ = -1;
};

}  // namespace ui
