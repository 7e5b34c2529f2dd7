#include <cmath>

#include "UiFixture.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"

using namespace engine;
using namespace ui;

namespace {

// Covered area of a mesh, each triangle weighted by its mean vertex alpha.
float Area(const std::vector<Vertex>& v, const std::vector<uint32_t>& idx) {
    double sum = 0;
    // Adding 2 to i, not subtracting it from the unsigned size, keeps an empty index list from
    // wrapping round; leftover indices that form no full triangle are skipped.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        double alpha = (v[idx[i]].color.a + v[idx[i + 1]].color.a + v[idx[i + 2]].color.a) / 3.0;
        // Half the cross product is the triangle's area. fabs makes the winding irrelevant, but
        // overlapping triangles are counted twice.
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5 * alpha;
    }
    return float(sum);
}

}  // namespace

using WidgetTest = UiTest;

TEST_F(WidgetTest, FillAmountsCoverTheirShare) {
    struct Case {
        FillDirection direction;
        SpriteShape shape;
        float amount, expected;  // share of the full area
    };
    const Case cases[] = {
        {FillDirection::Horizontal, SpriteShape::Rectangle, 0, 0},
        {FillDirection::Horizontal, SpriteShape::Rectangle, 0.5f, 0.5f},
        {FillDirection::Horizontal, SpriteShape::Rectangle, 1, 1},
        {FillDirection::Vertical, SpriteShape::RoundedRectangle, 0.5f, 0.5f},
        {FillDirection::Radial360, SpriteShape::Rectangle, 0, 0},
        {FillDirection::Radial360, SpriteShape::Rectangle, 0.25f, 0.25f},
        {FillDirection::Radial360, SpriteShape::Rectangle, 0.5f, 0.5f},
        {FillDirection::Radial360, SpriteShape::Circle, 0.75f, 0.75f},
        {FillDirection::Radial360, SpriteShape::Ring, 0.5f, 0.5f},
        {FillDirection::Radial360, SpriteShape::Ring, 1, 1},
    };
    for (const Case& k : cases) {
        UISprite* s = Sprite("Gauge", 0, 0, 120, 120);
        s->SetShape(k.shape);
        // The unfilled mesh is the yardstick: a circle, a ring or a soft rim covers less than 120
        // by 120, so only the ratio to the same shape's full area can be compared with the amount.
        s->SetFillDirection(FillDirection::None);
        s->BuildMesh(0);
        float full = Area(s->LocalMesh().vertices, s->LocalMesh().indices);
        s->SetFillDirection(k.direction);
        s->SetFillAmount(k.amount);
        s->BuildMesh(0);
        float part = Area(s->LocalMesh().vertices, s->LocalMesh().indices);
        EXPECT_NEAR(part / full, k.expected, 0.01f)
            << int(k.direction) << " " << int(k.shape) << " " << k.amount;
        // Ends the sprite's life before the next case; s must not be used after this.
        engine::DestroyImmediate(&s->gameObject());
    }
    // Radial fill runs clockwise from 12 o'clock: a quarter is the top-right corner.
    UISprite* s = Sprite("Timer", 0, 0, 100, 100);
    s->SetShape(SpriteShape::Rectangle);
    s->SetFillDirection(FillDirection::Radial360);
    s->SetFillAmount(0.25f);
    s->BuildMesh(0);
    // The mesh is centred on the origin with y up, so the top-right quarter has no negative
    // coordinates beyond rounding error.
    for (const Vertex& v : s->LocalMesh().vertices) {
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_GE(v.position.y, -1e-3f);
    }
    // An amount below the range is clamped to 0, not stored.
    s->SetFillAmount(-3);
    EXPECT_EQ(s->FillAmount(), 0);
}

TEST_F(WidgetTest, DrawsInDepthOrderWithCumulativeAlphaAndClip) {
    GameObject* popup = GameObject::Create("Popup", RootObject());
    auto* container = popup->AddComponent<UIWidget>();
    UISprite* back = Sprite("Back", 0, 0, 200, 200, popup);
    // Back is created first but has the higher depth, so the order checked below can come only
    // from depth, not from creation.
    back->SetDepth(2);
    UISprite* front = Sprite("Front", 0, 0, 100, 100, popup);
    front->SetDepth(1);
    front->SetShape(SpriteShape::Rectangle);
    container->SetAlpha(0.5f);
    back->SetAlpha(0.5f);

    DrawList list = Draw();
    // Both sprites are solid meshes, so they share one command, lower depth first.
    ASSERT_EQ(list.Commands().size(), 1u);
    const DrawCommand& c = list.Commands()[0];
    EXPECT_EQ(c.texture, nullptr);
    // Alpha multiplies down the tree: front gets 0.5 * 1 = 0.5 and back 0.5 * 0.5 = 0.25, so the
    // largest value belongs to front.
    float maxAlpha = 0;
    for (const Vertex& v : c.vertices) maxAlpha = std::max(maxAlpha, v.color.a);
    EXPECT_NEAR(maxAlpha, 0.5f, 1e-4f);                   // front: container alpha only
    EXPECT_NEAR(c.vertices.back().color.a, 0.0f, 1e-4f);  // back's rim fades out
    // The first vertex is front's centre (drawn first), at the screen centre.
    EXPECT_NEAR(c.vertices[0].position.x, 360, 0.01f);
    EXPECT_NEAR(c.vertices[0].position.y, 640, 0.01f);

    // A container faded out hides its subtree.
    container->SetAlpha(0);
    EXPECT_TRUE(Draw().Empty());
    container->SetAlpha(1);

    // A clipping panel clips what it draws and what it lets be touched.
    GameObject* list2 = GameObject::Create("List", RootObject());
    auto* panel = list2->AddComponent<UIPanel>();
    panel->SetClipping(Clipping::Clip);
    // The region is a centre and a size: x spans 360 - 100 = 260 to 460 on screen, and y spans 640
    // - 50 = 590 to 690.
    panel->SetClipRegion({0, 0}, {200, 100});
    panel->SetDepth(3);
    // The item spans x 50 to 150 while the clip ends at 100, so a touch at 120 is on the item but
    // clipped away, and one at 70 is inside both.
    UISprite* item = Sprite("Item", 100, 0, 100, 100, list2);
    item->SetRaycastTarget(true);
    DrawList clipped = Draw();
    ASSERT_EQ(clipped.Commands().size(), 2u);
    ASSERT_TRUE(clipped.Commands()[1].clip);
    EXPECT_NEAR(clipped.Commands()[1].clip->min.x, 260, 0.01f);
    EXPECT_NEAR(clipped.Commands()[1].clip->max.y, 690, 0.01f);
    EXPECT_EQ(root->Camera()->Raycast(Screen(120, 0)), nullptr);  // drawn outside the clip
    EXPECT_EQ(root->Camera()->Raycast(Screen(70, 0)), &item->gameObject());
}

TEST_F(WidgetTest, StaticLabelIsMeasuredOnceAndEmitsTheSameRun) {
    auto* go = GameObject::Create("Score", RootObject());
    auto* label = go->AddComponent<UILabel>();
    label->SetText("[FFC94A]12.5M[-]");
    label->SetFontSize(44);
    label->SetEffect(LabelEffect::Outline, Color::Black(), {3, 3});
    // Taken after the last setter; reading the size and drawing twice must leave the count here.
    uint64_t measures = label->MeasureCount();
    EXPECT_EQ(label->ProcessedText(), "12.5M");
    Vector2 printed = TextMetrics::Measure("12.5M", 44);
    // The size comes from the text without its colour tags, rounded up to whole units, and the
    // outline adds nothing to it.
    EXPECT_EQ(label->Size(), (Vector2{std::ceil(printed.x), std::ceil(printed.y)}));

    DrawList first = Draw();
    DrawList second = Draw();
    ASSERT_EQ(first.Commands().size(), 1u);
    ASSERT_TRUE(first.Commands()[0].text && second.Commands()[0].text);
    // These references point into the lists' commands, so each list is kept in a named local that
    // outlives them.
    const TextRun& a = *first.Commands()[0].text;
    const TextRun& b = *second.Commands()[0].text;
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.fontSize, 44);
    EXPECT_EQ(a.scale, 1);
    EXPECT_EQ(a.color, Color::Hex(0xFFC94A));
    EXPECT_EQ(a.outlineWidth, 3);
    EXPECT_EQ(a.boxMin, b.boxMin);
    EXPECT_EQ(label->MeasureCount(), measures);

    // Scaled up (a pop tween) the base size stays and the run carries the scale; scaled down it
    // is rasterised at its on-screen size. Fading changes only the run's alpha.
    go->transform().SetLocalScale({1.25f, 1.25f, 1});
    DrawList scaled = Draw();
    const TextRun& big = *scaled.Commands()[0].text;
    EXPECT_EQ(big.fontSize, 44);
    EXPECT_NEAR(big.scale, 1.25f, 1e-5f);
    go->transform().SetLocalScale({0.8f, 0.8f, 1});
    label->SetAlpha(0.5f);
    DrawList small = Draw();
    const TextRun& faded = *small.Commands()[0].text;
    // 44 * 0.8 = 35.2, which becomes the whole size 35; the run's scale of about 1.006 makes up
    // the rest.
    EXPECT_EQ(faded.fontSize, 35);
    EXPECT_NEAR(faded.fontSize * faded.scale, 44 * 0.8f, 1e-3f);
    EXPECT_NEAR(faded.color.a, 0.5f, 1e-6f);
    EXPECT_EQ(faded.outlineColor, Color::Black());
}

// A caption that must stay on one line (a button's word) shrinks rather than wrap; a box's
// text may wrap first. Either way it ends inside its rectangle.
TEST_F(WidgetTest, ShrinkToLineKeepsOneLineWhereShrinkContentWraps) {
    struct Case {
        Overflow overflow;
        bool oneLine;
    };
    for (Case c : {Case{Overflow::ShrinkContent, false}, Case{Overflow::ShrinkToLine, true}}) {
        auto* label = GameObject::Create("Caption", RootObject())->AddComponent<UILabel>();
        label->SetFontSize(34);
        label->SetOverflow(c.overflow);
        label->SetSize(200, 88);  // two lines of 34 px fit its height
        label->SetText("Load anyway now");
        Vector2 oneLine = TextMetrics::Measure("Load anyway now", label->FinalFontSize());
        EXPECT_LE(label->PrintedSize().x, 200.5f);
        EXPECT_LE(label->PrintedSize().y, 88.5f);
        EXPECT_EQ(label->PrintedSize().y <= oneLine.y + 0.5f, c.oneLine) << int(c.overflow);
        DrawList list = Draw();
        ASSERT_FALSE(list.Commands().empty());
        EXPECT_EQ(list.Commands().back().text->wrap, !c.oneLine);
        label->gameObject().SetActive(false);
    }
}

// The same outline is lighter on Korean, Japanese and Chinese text than on Latin text.
TEST_F(WidgetTest, OutlinesAreLighterOnCjkText) {
    auto* label = GameObject::Create("Caption", RootObject())->AddComponent<UILabel>();
    label->SetFontSize(24);
    label->SetEffect(LabelEffect::Outline, Color::Black(), {4, 4});
    struct Case {
        const char* text;
        float outline;
    };
    for (Case c : {Case{"House", 4}, Case{"하우스", 2}, Case{"おうち", 2}, Case{"房子", 2},
                   Case{"Lv 5 房子", 2}}) {
        label->SetText(c.text);
        DrawList list = Draw();
        ASSERT_EQ(list.Commands().size(), 1u);
        EXPECT_EQ(list.Commands()[0].text->outlineWidth, c.outline) << c.text;
    }
}

TEST_F(WidgetTest, GridLaysOutCellsAndTextureShowsItsTexture) {
    auto* go = GameObject::Create("Grid", RootObject());
    auto* grid = go->AddComponent<UIGrid>();
    grid->SetCellSize(100, 50);
    grid->SetMaxPerLine(2);
    for (int i = 0; i < 5; ++i) GameObject::Create("Cell", go);
    go->transform().GetChild(1)->gameObject().SetActive(false);  // hidden cells take no cell
    grid->Reposition();
    // Entry 1 is a placeholder for the hidden child. The other four fill two columns, so child 2
    // takes the second cell and child 3 starts the next row, 50 lower.
    const Vector3 expected[] = {{0, 0}, {0, 0}, {100, 0}, {0, -50}, {100, -50}};
    for (int i = 0; i < 5; ++i) {
        if (i == 1) continue;
        EXPECT_EQ(go->transform().GetChild(i)->LocalPosition(), expected[i]) << i;
    }
    grid->SetPivot(Pivot::Center);
    grid->Reposition();
    // The four visible cells' origins span 100 by 50, so centring shifts them by half of that,
    // left 50 and up 25.
    EXPECT_EQ(go->transform().GetChild(0)->LocalPosition(), (Vector3{-50, 25, 0}));

    auto* tex = GameObject::Create("Preview", RootObject())->AddComponent<UITexture>();
    auto rt = std::make_shared<RenderTexture>("Preview", 64, 64);
    tex->SetMainTexture(rt);
    // Takes the widget's size from the texture, so the texture has to be set first.
    tex->MakePixelPerfect();
    EXPECT_EQ(tex->Size(), (Vector2{64, 64}));
    DrawList list = Draw();
    // The grid's cells are bare objects with nothing to draw, which leaves the texture as the sole
    // command.
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].texture, rt);
}

TEST_F(WidgetTest, RootCornersInLocalAndWorldUnits) {
    EXPECT_EQ(root->LeftUpLocal(), (Vector3{-360, 640, 0}));
    EXPECT_EQ(root->RightBottomLocal(), (Vector3{360, -640, 0}));
    EXPECT_NEAR(root->HeightInWorld(), 2.0f, 1e-5f);
    // The world height is fixed at 2 and the width follows the aspect ratio: 2 * 720 / 1280 =
    // 1.125.
    EXPECT_NEAR(root->WidthInWorld(), 2.0f * 720 / 1280, 1e-5f);
    // The UI camera shows exactly the reference: the top-left corner is screen (0, 0).
    Vector2 s = root->Camera()->WorldToScreen(root->LeftUpWorld());
    EXPECT_NEAR(s.x, 0, 1e-3f);
    EXPECT_NEAR(s.y, 0, 1e-3f);
    EXPECT_EQ(UICamera::MainCamera(), root->Camera()->GetCamera());
}

TEST_F(WidgetTest, EachRootIsDrawnByItsOwnCamera) {
    Sprite("Mine", 0, 0, 50, 50);
    UIRoot* other = UIRoot::Create("Popup Root");
    Sprite("Theirs", 0, 0, 50, 50, &other->gameObject());
    // Drawn through the first root's camera: only the first root's sprite.
    DrawList list = Draw();
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_NEAR(list.Commands()[0].vertices[0].position.x, 360, 0.01f);
    // Two plain sprites could share one command, so the command count alone would not reveal a
    // stray one. If the other root's sprite were in this mesh, destroying that root would lower
    // the vertex count.
    size_t vertices = list.Commands()[0].vertices.size();
    engine::DestroyImmediate(&other->gameObject());
    EXPECT_EQ(Draw().Commands()[0].vertices.size(), vertices);
}
