#include <cmath>

#include "UiFixture.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UIScrollView.h"

using namespace engine;
using namespace ui;

class ScrollTest : public UiTest {
protected:
    // A horizontal list of 26 entries, 150 apart, in a 600 x 200 clipped view.
    void MakeList(bool centring) {
        GameObject* scroll = GameObject::Create("ChracterScroll", RootObject());
        auto* panel = scroll->AddComponent<UIPanel>();
        panel->SetClipping(Clipping::Clip);
        panel->SetClipRegion({0, 0}, {600, 200});
        sv = scroll->AddComponent<UIScrollView>();
        grid = GameObject::Create("Grid", scroll);
        grid->AddComponent<UIGrid>()->SetCellSize(150, 150);
        if (centring) {
            centre = grid->AddComponent<UICenterOnChild>();
            centre->SetOnCenter(nullptr, [this](GameObject* g) {
                centred.push_back(g->transform().GetSiblingIndex());
            });
        }
        for (int i = 0; i < 26; ++i) Sprite("Entry", 0, 0, 130, 130, grid);
        Frame();  // the grid lays out at start
    }
    float EntryScreenX(int i) {
        return root->Camera()->WorldToScreen(grid->transform().GetChild(i)->Position()).x;
    }
    // Finger down at the centre, moved by dx per frame for the given frames, released.
    void Fling(float dx, int frames) {
        Vector2 p = Screen(0, 0);
        Down(p);
        Frame();
        for (int i = 0; i < frames; ++i) {
            p.x += dx;
            Move(p);
            Frame();
        }
        Up(p);
        Frame();
    }

    UIScrollView* sv = nullptr;
    GameObject* grid = nullptr;
    UICenterOnChild* centre = nullptr;
    std::vector<int> centred;
};

TEST_F(ScrollTest, CentreOnChildPicksTheNearestEntryAfterAFlingAndCallsBackOnce) {
    MakeList(true);
    centre->CenterOn(grid->transform().GetChild(0), true);
    EXPECT_EQ(centred, std::vector<int>{0});
    EXPECT_NEAR(EntryScreenX(0), 360, 0.01f);

    // Flung left by 180 pixels in three quick frames: the momentum carries it further.
    Fling(-60, 3);
    float travel = sv->ProjectedTravel(sv->Velocity()).x;
    int expected = int(std::lround((180 - travel) / 150));
    EXPECT_GT(expected, 1);
    Frame(120);
    ASSERT_EQ(centred.size(), 2u);  // once per change, not once per frame
    EXPECT_EQ(centred[1], expected);
    EXPECT_EQ(centre->CenteredObject(), &grid->transform().GetChild(expected)->gameObject());
    EXPECT_NEAR(EntryScreenX(expected), 360, 0.6f);
    EXPECT_FALSE(sv->IsSpringing());

    // A drag of 40 pixels that rests before letting go springs back to the same entry and
    // calls nothing.
    Vector2 p = Screen(0, 0);
    Down(p);
    Frame();
    for (int i = 0; i < 10; ++i) {
        p.x += 4;
        Move(p);
        Frame();
    }
    Frame(15);  // the finger rests: no fling is left to carry the list on
    Up(p);
    Frame();
    EXPECT_LT(sv->Velocity().Magnitude(), 1.0f);
    Frame(120);
    EXPECT_EQ(centred.size(), 2u);
    EXPECT_NEAR(EntryScreenX(expected), 360, 0.6f);
}

TEST_F(ScrollTest, ListWithoutCentringSpringsBackInsideItsBounds) {
    MakeList(false);
    Frame(120);
    // Longer than the view: it settles with its first entry at the view's left edge.
    float first = EntryScreenX(0);
    EXPECT_NEAR(first, 360 - 300 + 65, 0.6f);
    // Dragged right past the start of the list: it returns to its start.
    Fling(40, 5);
    Frame(180);
    EXPECT_NEAR(EntryScreenX(0), first, 0.6f);
    // Flung left it glides on after the finger is gone, and stops.
    Fling(-50, 3);
    float released = EntryScreenX(0);
    Frame(10);
    EXPECT_LT(EntryScreenX(0), released - 20);
    Frame(300);
    float rest = EntryScreenX(0);
    Frame(10);
    EXPECT_NEAR(EntryScreenX(0), rest, 0.01f);
}

// A vertical list pulled down past its top tells how far (a "pull to refresh" reads it), and a
// list whose rows are all hidden while it is filled again stays where its top is, so the new
// rows appear in place rather than carried off by a spring toward nothing.
TEST_F(ScrollTest, AVerticalListTellsHowFarItIsPulledAndAnEmptiedListStaysPut) {
    GameObject* scroll = GameObject::Create("List", RootObject());
    auto* panel = scroll->AddComponent<UIPanel>();
    panel->SetClipping(Clipping::Clip);
    panel->SetClipRegion({0, 0}, {400, 600});
    sv = scroll->AddComponent<UIScrollView>();
    sv->SetMovement(UIScrollView::Movement::Vertical);
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(&Sprite("Row", 0, 270 - 70.0f * i, 380, 60, scroll)->gameObject());
    Frame();
    float top = scroll->transform().LocalPosition().y;
    EXPECT_EQ(sv->PullDistance(), 0);

    Vector2 p = Screen(0, 200);
    Down(p);
    Frame();
    for (int i = 0; i < 4; ++i) {
        p.y += 30;  // the finger goes down the screen
        Move(p);
        Frame();
    }
    EXPECT_TRUE(sv->IsDragging());
    EXPECT_NEAR(sv->PullDistance(), 120, 1);
    Up(p);
    Frame(120);
    EXPECT_NEAR(scroll->transform().LocalPosition().y, top, 0.5f);
    EXPECT_EQ(sv->PullDistance(), 0);

    for (GameObject* row : rows) row->SetActive(false);
    Frame(60);
    EXPECT_NEAR(scroll->transform().LocalPosition().y, top, 0.5f);
    for (GameObject* row : rows) row->SetActive(true);
    Frame(60);
    EXPECT_NEAR(scroll->transform().LocalPosition().y, top, 0.5f);
}
