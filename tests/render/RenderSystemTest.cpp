/*
 * Checks how the cameras and renderers of the world become camera passes: which cameras draw and
 * in what order, which renderers survive culling, how they are sorted, and where their corners
 * land in pixels. The tests build objects in the one global world through the fixture's helpers,
 * ask RenderSystem for a pass or a frame, and read the draw commands back, so most need no
 * graphics device. World and RenderSystem are shared by the tests: the teardown resets the world,
 * and the test that installs a device takes it away again itself.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    // Objects from GameObject::Create live in the global world; left there, the cameras of one
    // test would show up as extra passes in the next test's BuildFrame.
    void TearDown() override { World::Get().Reset(); }

    // Half a height of 6.4 units makes 12.8 units over 1280 reference pixels, so an orthographic
    // camera from here draws 100 pixels per unit. The pixel values expected below rest on that.
    static Camera* MakeCamera(const std::string& name, float depth, uint32_t mask = 0xFFFFFFFFu) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition({0, 0, -10});
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographicSize(6.4f);
        c->SetDepth(depth);
        c->SetCullingMask(mask);
        return c;
    }
    // A 1 x 1 sprite whose colour's red channel identifies it in the draw list.
    static SpriteRenderer* MakeSprite(float id, Vector3 at, int order = 0, int layer = 0) {
        GameObject* o = GameObject::Create("Sprite");
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSize({1, 1});
        s->SetColor({id, 0, 0, 1});
        s->SetSortingOrder(order);
        return s;
    }
    // Gives one id per command in draw order, read from the first vertex; at(0) throws if a
    // command has no vertices.
    static std::vector<float> Ids(const CameraPass& pass) {
        std::vector<float> ids;
        for (const auto& c : pass.list.Commands()) ids.push_back(c.vertices.at(0).color.r);
        return ids;
    }
};

// RT has the highest depth, 10, yet comes first because it draws into a texture. The screen
// cameras follow by rising depth, -1, 2, 5, and the disabled one gets no pass.
TEST_F(RenderSystemTest, CamerasDrawOffscreenFirstThenByDepth) {
    Camera* a = MakeCamera("A", 5);
    Camera* b = MakeCamera("B", -1);
    Camera* c = MakeCamera("C", 2);
    Camera* rt = MakeCamera("RT", 10);
    rt->SetTargetTexture(std::make_shared<RenderTexture>("rt", 16, 16));
    Camera* off = MakeCamera("Off", 0);
    off->SetEnabled(false);
    auto passes = RenderSystem::Get().BuildFrame();
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(passes[0].camera.Get(), rt);
    EXPECT_EQ(passes[0].targetSize.x, 16);
    EXPECT_EQ(passes[1].camera.Get(), b);
    EXPECT_EQ(passes[2].camera.Get(), c);
    EXPECT_EQ(passes[3].camera.Get(), a);
}

TEST_F(RenderSystemTest, CullingMaskInactiveAndDisabledRenderersAreSkipped) {
    Camera* cam = MakeCamera("Cam", 0, 1u << 3);
    MakeSprite(0.1f, {0, 0, 0}, 0, 3);
    MakeSprite(0.2f, {0, 0, 0}, 0, 4);                                 // layer not in the mask
    MakeSprite(0.3f, {0, 0, 0}, 0, 3)->SetEnabled(false);              // disabled
    MakeSprite(0.4f, {0, 0, 0}, 0, 3)->gameObject().SetActive(false);  // inactive
    auto pass = RenderSystem::Get().BuildPass(*cam);
    EXPECT_EQ(Ids(pass), std::vector<float>{0.1f});
    // With the mask wide open only the layer 4 sprite comes back, which shows that the disabled
    // and the inactive one were not left out by their layer.
    cam->SetCullingMask(0xFFFFFFFFu);
    EXPECT_EQ(Ids(RenderSystem::Get().BuildPass(*cam)), (std::vector<float>{0.1f, 0.2f}));
}

// Distance is counted from the camera at z -10: within order 0 the sprites lie 15, 10, 10, 5 and
// -10 units away and are drawn in that sequence, the tie going to the one made first.
TEST_F(RenderSystemTest, SortingOrderThenFarToNearThenHierarchy) {
    Camera* cam = MakeCamera("Cam", 0);
    MakeSprite(0.1f, {0, 0, 0}, 1);   // front order: last
    MakeSprite(0.2f, {0, 0, 5}, 0);   // far
    MakeSprite(0.3f, {0, 0, -5}, 0);  // near
    MakeSprite(0.4f, {0, 0, 0}, 0);   // middle, made before 0.5
    MakeSprite(0.5f, {0, 0, 0}, 0);
    MakeSprite(0.6f, {0, 0, 50}, -1);  // lowest order beats distance
    MakeSprite(0.7f, {0, 0, -20}, 0);  // behind an orthographic camera: still drawn
    EXPECT_EQ(Ids(RenderSystem::Get().BuildPass(*cam)),
              (std::vector<float>{0.6f, 0.2f, 0.4f, 0.5f, 0.3f, 0.7f, 0.1f}));
}

// Seen from z -10 the sprites are 10, about 0.1 and 210 units away. The far plane is set to 100;
// the near plane keeps the camera's default.
TEST_F(RenderSystemTest, PerspectiveCameraDrawsOnlyBetweenItsClipPlanes) {
    Camera* cam = MakeCamera("Cam", 0);
    cam->SetOrthographic(false);
    cam->SetFarClipPlane(100);
    MakeSprite(0.1f, {0, 0, 0});
    MakeSprite(0.2f, {0, 0, -9.9f});  // closer than the near plane
    MakeSprite(0.3f, {0, 0, 200});    // beyond the far plane
    EXPECT_EQ(Ids(RenderSystem::Get().BuildPass(*cam)), std::vector<float>{0.1f});
}

struct MappingCase {
    bool orthographic;
    Vector3 world;
    Vector2 screen;
};

// Orthographic points map to x = 360 + 100 * x and y = 640 - 100 * y whatever their z, so (1, -1)
// gives (460, 740). In perspective, twice the height at twice the distance meets the same top
// edge.
TEST_F(RenderSystemTest, WorldToScreenMapping) {
    Camera* cam = MakeCamera("Cam", 0);
    const float top = 10 * std::tan(30 * Mathf::Deg2Rad);  // 60 degree field of view at distance 10
    const MappingCase cases[] = {
        {true, {0, 0, 0}, {360, 640}},        {true, {3.6f, 6.4f, 0}, {720, 0}},
        {true, {-3.6f, -6.4f, 3}, {0, 1280}}, {true, {1, -1, 0}, {460, 740}},
        {false, {0, 0, 0}, {360, 640}},       {false, {0, top, 0}, {360, 0}},
        {false, {0, top * 2, 10}, {360, 0}},
    };
    for (const auto& c : cases) {
        cam->SetOrthographic(c.orthographic);
        Vector2 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.world.x << "," << c.world.y;
    }
}

// Pivot (0, 0) puts the bottom left corner at the position, and the scale makes the width 2, so x
// runs from 1 to 3 units, or 460 to 660 pixels. The flip swaps only the u coordinates; corners and
// bounds stay.
TEST_F(RenderSystemTest, SpriteCornersFollowTransformPivotAndFlip) {
    Camera* cam = MakeCamera("Cam", 0);
    SpriteRenderer* s = MakeSprite(1, {1, 0, 0});
    s->SetPivot({0, 0});
    s->transform().SetLocalScale({2, 1, 1});
    s->SetFlipX(true);
    auto pass = RenderSystem::Get().BuildPass(*cam);
    ASSERT_EQ(pass.list.Commands().size(), 1u);
    const auto& v = pass.list.Commands()[0].vertices;
    // Top-left, top-right, bottom-right, bottom-left of a 2 x 1 unit rectangle from (1, 0).
    EXPECT_EQ(v[0].position, (Vector2{460, 540}));
    EXPECT_EQ(v[1].position, (Vector2{660, 540}));
    EXPECT_EQ(v[2].position, (Vector2{660, 640}));
    EXPECT_EQ(v[3].position, (Vector2{460, 640}));
    EXPECT_EQ(v[0].uv.x, 1);  // flipped
    EXPECT_EQ(v[1].uv.x, 0);
    EXPECT_EQ(s->GetBounds().Min(), (Vector3{1, 0, 0}));
    EXPECT_EQ(s->GetBounds().Max(), (Vector3{3, 1, 0}));
}

TEST_F(RenderSystemTest, MaterialCrossFadeAndRepeatingOffset) {
    Camera* cam = MakeCamera("Cam", 0);
    GameObject* o = GameObject::Create("test_background_00");
    auto* quad = o->AddComponent<QuadRenderer>();
    auto a = std::make_shared<Texture>("a", Image(4, 4, Color::White()));
    auto b = std::make_shared<Texture>("b", Image(4, 4, Color::Black()));
    Material& m = quad->GetMaterial();
    m.SetTexture("_MainTex", a);
    m.SetTexture("_BlendTex", b);
    // The blend amount is what is left of _Alpha: 1 - 0.25 = 0.75 of _BlendTex.
    m.SetFloat("_Alpha", 0.25f);
    m.SetTextureOffset("_MainTex", {0, 0.25f});
    auto pass = RenderSystem::Get().BuildPass(*cam);
    ASSERT_EQ(pass.list.Commands().size(), 1u);
    const DrawCommand& c = pass.list.Commands()[0];
    EXPECT_EQ(c.texture, a);
    EXPECT_EQ(c.blendTexture, b);
    EXPECT_FLOAT_EQ(c.blendAmount, 0.75f);
    // v 0.25 .. 1.25 wraps once: two pieces; the lower three quarters show v 0.25 .. 1.
    ASSERT_EQ(c.vertices.size(), 8u);
    // The unit quad covers y 590 to 690, so the seam is at 615. The uv counts from the top of the
    // picture, opposite to the material's v: v 1 at the seam is 0, v 0.25 at the bottom is 0.75.
    EXPECT_FLOAT_EQ(c.vertices[0].position.y, 640 - 50 + 25);  // seam a quarter from the top
    EXPECT_FLOAT_EQ(c.vertices[0].uv.y, 0.0f);
    EXPECT_FLOAT_EQ(c.vertices[3].uv.y, 0.75f);
}

TEST_F(RenderSystemTest, GetMaterialCopiesASharedMaterialOnce) {
    auto shared = std::make_shared<Material>("Shared");
    auto* r1 = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* r2 = GameObject::Create("B")->AddComponent<MeshRenderer>();
    r1->SetSharedMaterial(shared);
    r2->SetSharedMaterial(shared);
    r1->GetMaterial().SetFloat("_ObjectScale", 0.5f);
    // The first GetMaterial put a private copy in place of the shared material, so later calls and
    // SharedMaterial both give that copy, while r2 still holds the original.
    EXPECT_EQ(&r1->GetMaterial(), r1->SharedMaterial().get());
    EXPECT_FALSE(shared->HasProperty("_ObjectScale"));
    EXPECT_EQ(r2->SharedMaterial(), shared);
}

TEST_F(RenderSystemTest, WithoutDeviceRenderingIsANoOp) {
    MakeCamera("Cam", 0);
    EXPECT_EQ(RenderSystem::Get().Device(), nullptr);
    EXPECT_FALSE(RenderSystem::Get().RenderFrame());
}

}  // namespace

namespace {

// Counts the passes drawn into each target.
class CountingDevice : public IGraphicsDevice {
public:
    // A null target is the screen and gets a count of its own under the null key.
    void BeginTarget(const RenderTexturePtr& target, CameraClear, Color) override {
        ++passes[target.get()];
    }
    void Draw(const DrawList&) override {}
    void EndTarget(bool) override {}
    std::map<const RenderTexture*, int> passes;
};

// Six logic frames with two draws each give the screen 12 passes. The texture gets 3, not 6,
// because the interval counts logic frames and the second draw of a frame does not repeat it.
TEST_F(RenderSystemTest, ATextureCameraDrawingEveryOtherFrameKeepsItsPictureBetween) {
    auto preview = std::make_shared<RenderTexture>("preview", 32, 32);
    Camera* slow = MakeCamera("Slow", 0);
    slow->SetTargetTexture(preview);
    slow->SetDrawEvery(2);
    MakeCamera("Screen", 1);
    MakeSprite(0.5f, {0, 0, 0});
    auto device = std::make_shared<CountingDevice>();
    RenderSystem& rs = RenderSystem::Get();
    rs.SetDevice(device);
    for (int frame = 0; frame < 6; ++frame) {
        World::Get().Step();
        rs.RenderFrame();
        rs.RenderFrame();  // a window may draw twice in one logic frame
    }
    // The render system outlives the test, so the device is removed before the checks; the local
    // pointer keeps its counts readable.
    rs.SetDevice(nullptr);
    EXPECT_EQ(device->passes[preview.get()], 3) << "every other logic frame";
    EXPECT_EQ(device->passes[nullptr], 12) << "the screen every time";
}

}  // namespace
