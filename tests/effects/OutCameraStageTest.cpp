/*
 * Tests the path by which a particle effect appears over the UI: a pooled copy is placed in front
 * of a stage's own camera, and that camera's picture is shown on a UI layer. The fixture loads a
 * small UI scene and takes the additive linker and its stage from the front panel. Some tests hand
 * copies to the stage directly, others go through the effect component or the controller. Frames
 * must be stepped between cause and check, since tracking, clean-up and stopping the camera happen
 * in the per-frame updates.
 */
#include <cmath>

#include "EffectsFixture.h"
#include "content/effects/EffectLayers.h"
#include "data/LoginCache.h"
#include "effects/scEffectPanelFront.h"
#include "effects/scFxFromGlintOutCam.h"
#include "effects/scOutCameraController.h"
#include "effects/scOutCameraStage.h"
#include "effects/scUIRoot.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/scObjectPool.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

using engine::GameObject;
using engine::Vector3;
using Vesk::scObjectPool;

namespace {

// A UI with the effect panels, and a stage effect template.
class OutCameraStageTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        engine::World::RegisterTemplate(
            "Test/Glint", [](GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
        // The outer effect object holds no particles of its own; it names Test/Glint as the
        // template whose copy it will show.
        engine::World::RegisterTemplate("Test/UIGlint", [](GameObject& root) {
            root.AddComponent<scOutCameraController>();
            root.AddComponent<scFxFromGlintOutCam_Additive>()->InitOnlyFirstTime("Test/Glint");
        });
        // The panels are hung on a layer below the UI root, so the root and that layer have to
        // exist before the two Add calls.
        engine::World::RegisterScene("EffectsTestUI", [] {
            ui::UIRoot* root = ui::UIRoot::Create("UI Root");
            GameObject* layer = GameObject::Create("Effects", &root->gameObject());
            layer->AddComponent<ui::UIPanel>();
            content::effects::AddUIRoot(*root);
            content::effects::AddEffectPanels(*root, *layer);
        });
        ASSERT_TRUE(engine::World::Get().LoadSceneImmediate("EffectsTestUI"));
        // The linker and stage are fetched only after the scene has run for two frames.
        Frames(2);
        ui = engine::World::Get().Find("UI Root");
        linker = scEffectPanelFront::Instance()->OutCamAdditive.Get();
        stage = linker->Stage.Get();
    }
    // A UI object at reference-screen pixel (x, y).
    GameObject* Target(float x, float y, float scale = 1) {
        GameObject* o = GameObject::Create("Target", ui);
        // Screen pixels are turned into the root's local units; this fits because the target is a
        // direct child of the root.
        const engine::Vector2 local = ui::UIRoot::ScreenToLocal({x, y});
        o->transform().SetLocalPosition({local.x, local.y, 0});
        o->transform().SetLocalScale({scale, scale, 1});
        return o;
    }
    // Comes from the pool, so a copy that is let go is parked and IsAlive turns false.
    GameObject* Copy() { return scObjectPool::Instance()->CreatedPooled("Test/Glint"); }

    GameObject* ui = nullptr;
    scOutCameraLinker* linker = nullptr;
    scOutCameraStage* stage = nullptr;
};

TEST_F(OutCameraStageTest, CopyIsSeenWhereTheUIObjectIsWithinAPixel) {
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->rt->Width(), 720);
    EXPECT_EQ(stage->rt->Height(), 1280);
    EXPECT_FLOAT_EQ(stage->cam->FieldOfView(), 60);
    struct Case {
        float x, y, scale;
    } cases[] = {{360, 640, 1},    {0, 0, 1},      {720, 1280, 1}, {100, 1100, 2.5f},
                 {650, 200, 0.4f}, {720, 640, 10}, {30, 900, 0}};
    // Scale changes the depth at which a copy is placed, yet must not move it on screen. The cases
    // therefore include scale 10 and scale 0, where the depth is held at its limits.
    for (const auto& c : cases) {
        GameObject* copy = Copy();
        stage->MakeOutcamObject(&Target(c.x, c.y, c.scale)->transform(), copy, 1);
        engine::Vector2 seen = stage->cam->WorldToScreenPoint(copy->transform().Position());
        EXPECT_NEAR(seen.x, c.x, 1.0f) << c.x << "," << c.y << " scale " << c.scale;
        EXPECT_NEAR(seen.y, c.y, 1.0f) << c.x << "," << c.y << " scale " << c.scale;
    }
}

TEST_F(OutCameraStageTest, DepthFollowsTheScaleWithinTheLimits) {
    const float back = stage->BlackBackpanel->transform().LocalPosition().z;
    struct Case {
        float scale, depth;
    } cases[] = {{1, 10}, {10, 2}, {2, 5}, {0, back - 2}};
    // Depth is 10 divided by the scale: 1 gives 10 and 2 gives 5. Scale 10 would give 1 but is
    // held at 2, and scale 0, which has no quotient, is held 2 in front of the back panel.
    for (const auto& c : cases) {
        EXPECT_NEAR(stage->Placement({0, 0, 0}, {c.scale, c.scale, 1}, 1).z, c.depth, 1e-4)
            << "scale " << c.scale;
    }
    // The right edge of the UI: x = width / 2.
    const float width = scUIRoot::Instance()->WidthInGolbal();
    const float height = scUIRoot::Instance()->HeightInGlobal();
    // 1.7320508 is the square root of 3, or 1 / tan 30°, for half of the 60 degree field of view.
    // At depth 10 half the visible height is about 5.77, and multiplying by width / height gives
    // half the visible width.
    EXPECT_NEAR(stage->Placement({width / 2, 0, 0}, {1, 1, 1}, 1).x,
                10 / 1.7320508f * width / height, 1e-4);
}

TEST_F(OutCameraStageTest, CameraRunsWhileTrackingAndStopsOnTheFourthEmptyFrame) {
    EXPECT_FALSE(stage->cam->Enabled());
    EXPECT_TRUE(stage->rt->DrawnRect().Empty()) << "nothing drawn: the layer shows nothing";
    GameObject* target = Target(360, 300);
    GameObject* copy = Copy();
    stage->MakeOutcamObject(&target->transform(), copy, 1);
    Frames(1);
    EXPECT_TRUE(stage->cam->Enabled());

    engine::World::Get().Destroy(target);
    Frames(1);  // the target goes at the end of this frame
    EXPECT_TRUE(scObjectPool::IsAlive(copy));
    Frames(1);  // the stage's next step: the copy goes back to the pool
    EXPECT_FALSE(scObjectPool::IsAlive(copy)) << "parked in the pool";
    EXPECT_TRUE(stage->lsObjsInOutCameras.empty());
    // zero_time counts the steps with nothing tracked: 1 here, 3 after the next two frames with
    // the camera still on, and the fourth turns it off.
    EXPECT_EQ(stage->zero_time, 1);
    Frames(2);
    EXPECT_TRUE(stage->cam->Enabled()) << "three empty frames";
    Frames(1);
    EXPECT_FALSE(stage->cam->Enabled()) << "stopped on the fourth";
}

TEST_F(OutCameraStageTest, EffectComponentShowsItsTemplateAndLeavesWithIt) {
    GameObject* fx = scObjectPool::Instance()->CreatedPooled(ui, "Test/UIGlint");
    Frames(1);
    auto* effect = fx->GetComponent<scFxFromGlintOutCam_Additive>();
    GameObject* copy = effect->CurrentPlayingObject.Get();
    ASSERT_TRUE(copy);
    // The copy is moved under the stage's Content and onto the stage layer.
    EXPECT_EQ(copy->transform().Parent(), &stage->Content->transform());
    EXPECT_EQ(copy->Layer(), scOutCameraStage::kLayer);
    EXPECT_TRUE(stage->BlackBackpanel->gameObject().ActiveSelf()) << "additive: back panel on";
    Frames(1);
    EXPECT_TRUE(stage->cam->Enabled());

    // The copy finishes: the effect object goes back to the pool.
    scObjectPool::Instance()->DestroyPooled(copy);
    // The effect object learns that its copy has gone in its own update, so it needs a frame
    // before it leaves too.
    Frames(1);
    EXPECT_FALSE(scObjectPool::IsAlive(fx));

    // Reused, it shows a copy again and the linker is still there.
    GameObject* again = scObjectPool::Instance()->CreatedPooled(ui, "Test/UIGlint");
    // The pool hands back the same object, so the component has to start afresh although it has
    // already run and finished once.
    EXPECT_EQ(again, fx);
    Frames(2);
    EXPECT_TRUE(again->GetComponent<scFxFromGlintOutCam_Additive>()->CurrentPlayingObject);
    EXPECT_TRUE(scEffectPanelFront::Instance()->OutCamAdditive);
}

TEST_F(OutCameraStageTest, EffectObjectLeavesHoweverItsCopyGoes) {
    struct Case {
        const char* how;
        // Each way leaves a different trace: a pooled copy still exists but is parked, Destroy
        // removes it at the end of the frame, and DestroyImmediate removes it before the next
        // step.
        void (*end)(GameObject* copy);
    } cases[] = {
        {"back to the pool", [](GameObject* c) { scObjectPool::Instance()->DestroyPooled(c); }},
        {"destroyed", [](GameObject* c) { engine::World::Get().Destroy(c); }},
        {"destroyed at once", [](GameObject* c) { engine::World::Get().DestroyImmediate(c); }},
    };
    for (const Case& c : cases) {
        GameObject* fx = scObjectPool::Instance()->CreatedPooled(ui, "Test/UIGlint");
        Frames(1);
        GameObject* copy =
            fx->GetComponent<scFxFromGlintOutCam_Additive>()->CurrentPlayingObject.Get();
        ASSERT_TRUE(copy) << c.how;
        c.end(copy);
        // Two frames, because a copy passed to Destroy is there until the end of the first and can
        // be missed only in the second.
        Frames(2);
        EXPECT_FALSE(scObjectPool::IsAlive(fx)) << c.how;
    }
}

TEST_F(OutCameraStageTest, EffectsOffShowsNothing) {
    LoginCache::Instance().SetEffectOff(true);
    GameObject* fx = scObjectPool::Instance()->CreatedPooled(ui, "Test/UIGlint");
    // With effects on, one frame is enough for the camera to start, so six would show any late
    // start.
    Frames(6);
    EXPECT_FALSE(fx->GetComponent<scFxFromGlintOutCam_Additive>()->CurrentPlayingObject);
    EXPECT_TRUE(stage->lsObjsInOutCameras.empty());
    EXPECT_FALSE(stage->cam->Enabled());
    LoginCache::Instance().SetEffectOff(false);
}

TEST_F(OutCameraStageTest, StagesAreTenThousandApartInCreationOrder) {
    std::vector<scOutCameraStage*> stages;
    // The scene has already created stages, so the expected order begins with those and the three
    // new ones follow.
    for (const auto& s : scOutCameraStage::total_stages) stages.push_back(s.Get());
    for (int i = 0; i < 3; ++i) stages.push_back(scOutCameraStage::Create());
    ASSERT_EQ(stages.size(), scOutCameraStage::total_stages.size());
    for (size_t k = 0; k < stages.size(); ++k) {
        EXPECT_EQ(scOutCameraStage::total_stages[k].Get(), stages[k]);
        // Index 0 stands at 10000 and index 3 at 40000, which keeps the stages' contents far
        // apart.
        EXPECT_FLOAT_EQ(stages[k]->transform().Position().z, 10000.0f * float(k + 1));
    }
    // A destroyed stage leaves the list; the next creation closes the gap.
    engine::World::Get().DestroyImmediate(&stages[0]->gameObject());
    scOutCameraStage* last = scOutCameraStage::Create();
    EXPECT_FLOAT_EQ(stages[1]->transform().Position().z, 10000.0f);
    // One stage went and one came, so the count again equals stages.size() and the new stage takes
    // the last place. stages[0] now dangles and is only counted, not used.
    EXPECT_FLOAT_EQ(last->transform().Position().z, 10000.0f * float(stages.size()));
}

TEST_F(OutCameraStageTest, ControllerFoundInChildrenAndClearKeepsTheLinker) {
    GameObject* holder = GameObject::Create("Holder", ui);
    GameObject* child = GameObject::Create("Child", holder);
    auto* controller = child->AddComponent<scOutCameraController>();
    auto* named = child->AddComponent<scFxFromGlintOutCam_Normal>();
    EXPECT_EQ(named->InitOnlyFirstTime("Effects/Sparkle"), named);
    // The object is named after the last part of the template path, while MyOnlyPrefab keeps the
    // full path.
    EXPECT_EQ(child->Name(), "Fx : Sparkle");
    EXPECT_EQ(named->MyOnlyPrefab, "Effects/Sparkle");
    EXPECT_EQ(scOutCameraController_ExtensionMethods::FindOutCameraControllerInChildren(holder),
              controller);
    GameObject* copy = Copy();
    controller->LinkWith(copy, linker);
    EXPECT_TRUE(controller->IsLinked());
    controller->LinkWith(Copy(), linker);  // linking again clears the first link
    EXPECT_FALSE(scObjectPool::IsAlive(copy));
    // The linker belongs to the panel and serves other effects too, so clearing one link may
    // release the copy but must leave the linker active.
    EXPECT_TRUE(linker->gameObject().ActiveSelf());
    Frames(1);
    EXPECT_TRUE(scEffectPanelFront::Instance()->OutCamAdditive) << "the shared linker stays";
    EXPECT_TRUE(controller->IsLinked());
}

}  // namespace
