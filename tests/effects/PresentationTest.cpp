/*
 * Tests a handful of small display components that do not depend on each other, each in an emptied
 * world. Most tests build an object, step the world so that the component acts, and then read what
 * it changed. The gamma test draws a frame through the render system instead, onto a device that
 * keeps its target as a plain image.
 */
#include <gtest/gtest.h>

#include "content/ContentRegistry.h"
#include "effects/HandScaleToShader.h"
#include "effects/UIAttachBone.h"
#include "effects/UIGammaCorrection.h"
#include "effects/UISpriteAlpha.h"
#include "effects/VeskInitializer.h"
#include "effects/scUIRoot.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Just the world is reset around each test. Anything set elsewhere, such as the render system's
// device, must be undone by the test itself.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Get().Reset(); }
    void TearDown() override { engine::World::Get().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Step();
    }
};

TEST_F(PresentationTest, HandScaleFeedsTheWorldScaleCappedAtOne) {
    // The value is the length of the scale vector: (0.3, 0.4, 0) gives 0.5. For (2, 2, 2) the
    // length is about 3.46, which is held at 1.
    struct Case {
        Vector3 scale;
        float expected;
    } cases[] = {{{2, 2, 2}, 1.0f}, {{0.3f, 0.4f, 0}, 0.5f}};
    for (const auto& c : cases) {
        GameObject* o = GameObject::Create("hand");
        o->AddComponent<engine::MeshRenderer>();
        o->AddComponent<HandScaleToShader>();
        o->transform().SetLocalScale(c.scale);
        Frames(1);
        EXPECT_FLOAT_EQ(
            o->GetComponent<engine::MeshRenderer>()->GetMaterial().GetFloat("_ObjectScale"),
            c.expected);
    }
}

TEST_F(PresentationTest, SpriteFadesInAfterItsDelay) {
    GameObject* o = GameObject::Create("sprite");
    auto* sprite = o->AddComponent<ui::UISprite>();
    auto* fade = o->AddComponent<UISpriteAlpha>();
    fade->m_Delay = 1;
    fade->m_Duration = 0.5f;
    Frames(60);  // one second
    EXPECT_EQ(sprite->Alpha(), 0.0f);
    // Alpha rises in steps rather than every frame. Eight frames are about 0.13 s, enough for one
    // step of 0.1 but not for two.
    Frames(8);  // the first 0.1 s step has passed
    EXPECT_NEAR(sprite->Alpha(), 0.1f, 1e-5);
    // This brings the total to 113 frames, about 1.88 s, with the fade still short of full. The 30
    // frames after it reach about 2.38 s, by which time it must be complete.
    Frames(45);  // about 0.75 s more
    EXPECT_LT(sprite->Alpha(), 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);
}

TEST_F(PresentationTest, UIRootRecordsItsCornersOnce) {
    GameObject* root = GameObject::Create("root");
    root->transform().SetPosition({10, 0, 0});
    GameObject* lu = GameObject::Create("lu", root);
    GameObject* rb = GameObject::Create("rb", root);
    // With the root at x = 10 the corners stand at 7 and 13 in the world, which gives a width of
    // 6; the heights 5 and -5 give 10.
    lu->transform().SetLocalPosition({-3, 5, 0});
    rb->transform().SetLocalPosition({3, -5, 0});
    auto* r = root->AddComponent<scUIRoot>();
    r->leftUp = engine::Ref<engine::Transform>(&lu->transform());
    r->rightBottom = engine::Ref<engine::Transform>(&rb->transform());
    EXPECT_EQ(scUIRoot::Instance(), r);
    Frames(1);
    // Moved after the corners were recorded. Measuring again from here would give a width of 103
    // instead of 6.
    lu->transform().SetLocalPosition({-100, 0, 0});
    EXPECT_FLOAT_EQ(r->WidthInGolbal(), 6);
    EXPECT_FLOAT_EQ(r->HeightInGlobal(), 10);
    EXPECT_FLOAT_EQ(r->LeftUpGlobalPos.x, 7);
    EXPECT_FLOAT_EQ(r->WidthInLocal(), 6);
    engine::DestroyImmediate(root);
    EXPECT_FALSE(scUIRoot::IsExistInstance());
}

// Registered when the program starts, before any test runs. An empty builder is enough because the
// test looks just at the copy's position and active state.
const content::TemplateRegistration kBubble("Test/Bubble", [](GameObject&) {});

TEST_F(PresentationTest, AttachedUIFollowsTheBoneOnScreen) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<engine::Camera>();
    // An orthographic size of 5 shows heights from -5 to 5 around the camera, so a bone at y = 5
    // is at the very top, viewport point (0.5, 1).
    cam->SetOrthographicSize(5);
    ui::UIRoot::Create();
    GameObject* bone = GameObject::Create("bone");
    auto* attach = bone->AddComponent<UIAttachBone>();
    attach->AttachedUIObj = "Test/Bubble";
    Frames(1);
    GameObject* copy = attach->AttachedUIObjInstance.Get();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->ActiveSelf());
    bone->transform().SetPosition({0, 5, 0});  // the top centre of the screen
    // No frame is stepped after this call, so switching the copy on must also place it straight
    // away. Otherwise it would show for a moment at its old position.
    attach->ActiveAttachedUI(true);
    engine::Camera* ui = ui::UICamera::MainCamera();
    ASSERT_TRUE(ui);
    Vector3 expected = ui->ViewportToWorldPoint({0.5f, 1.0f, 0});
    EXPECT_NEAR(copy->transform().Position().x, expected.x, 1e-4);
    EXPECT_NEAR(copy->transform().Position().y, expected.y, 1e-4);
    attach->ActiveAttachedUI(false);
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(PresentationTest, VeskInitializerMakesTheScheduler) {
    EXPECT_EQ(Vesk::scCoroutine::ExistingInstance(), nullptr);
    // Adding the component is enough to create the scheduler, with no step needed.
    // ExistingInstance looks it up without making one, so the first check does not spoil the
    // second.
    GameObject::Create("init")->AddComponent<VeskInitializer>();
    EXPECT_NE(Vesk::scCoroutine::ExistingInstance(), nullptr);
}

// A device whose targets are plain images: what a post-process reads and writes is visible.
class ImageDevice : public engine::IGraphicsDevice {
public:
    engine::Image target;
    // Counts the images written back, which shows how many times a pass delivered a result.
    int writes = 0;
    void BeginTarget(const engine::RenderTexturePtr& t, engine::CameraClear,
                     engine::Color clearColor) override {
        // Each target starts as a new image filled with the clear colour, and a null texture
        // stands for the screen at reference size. As Draw does nothing, later changes come from
        // WriteTargetPixels alone.
        target = t ? engine::Image(t->Width(), t->Height(), clearColor)
                   : engine::Image(int(engine::Camera::kReferenceWidth),
                                   int(engine::Camera::kReferenceHeight), clearColor);
    }
    void Draw(const engine::DrawList&) override {}
    void EndTarget(bool) override {}
    bool ReadTargetPixels(const engine::PixelRect& r, engine::Image& out) override {
        out = engine::Image(r.Width(), r.Height());
        // Row y of the result comes from row y0 + y of the target. With a target 720 wide, x0 = 10
        // and y0 = 2, the first pixel is at index 2 * 720 + 10 = 1450. Nothing is clipped, so the
        // rectangle must lie inside the target.
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                out.Data()[y * r.Width() + x] =
                    target.Data()[(r.y0 + y) * target.Width() + r.x0 + x];
        return true;
    }
    void WriteTargetPixels(const engine::PixelRect& r, const engine::Image& pixels) override {
        ++writes;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                target.Data()[(r.y0 + y) * target.Width() + r.x0 + x] =
                    pixels.Data()[y * r.Width() + x];
    }
};

TEST_F(PresentationTest, GammaPassRunsOnTheCamerasFinishedImage) {
    auto device = std::make_shared<ImageDevice>();
    engine::RenderSystem::Get().SetDevice(device);
    GameObject* camObject = GameObject::Create("cam");
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->SetBackgroundColor(engine::Color{0.5f, 0, 1, 1});
    auto* gamma = camObject->AddComponent<UIGammaCorrection>();
    // The world is not stepped, so the pass has to create its material by the time this frame is
    // drawn.
    ASSERT_TRUE(engine::RenderSystem::Get().RenderFrame());
    EXPECT_EQ(device->writes, 1);
    EXPECT_EQ(engine::RenderSystem::Get().LastStats().postProcesses, 1);
    ASSERT_TRUE(gamma->gammaCorrectionMat);
    engine::Color c = device->target.GetPixel(360, 640);
    // Red goes from 0.5 to about 0.73. Zero and one are unchanged by any positive power, so green
    // and blue can be compared exactly.
    EXPECT_NEAR(c.r, std::pow(0.5f, 1 / 2.2f), 0.01f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_NEAR(c.a, 1.0f, 0.01f) << "alpha untouched";

    gamma->SetEnabled(false);
    ASSERT_TRUE(engine::RenderSystem::Get().RenderFrame());
    EXPECT_EQ(device->writes, 1) << "a switched-off pass is not run";
    EXPECT_NEAR(device->target.GetPixel(360, 640).r, 0.5f, 0.01f);
    // The render system outlives the test, and this fixture's TearDown does not take the device
    // away.
    engine::RenderSystem::Get().SetDevice(nullptr);
}

}  // namespace
