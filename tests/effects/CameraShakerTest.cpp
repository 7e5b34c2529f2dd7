/*
 * Runs the camera shaker frame by frame on a rig with two pivots, one carrying a camera and one
 * without. The tests follow a single piece of state, the time left of the running shake, which
 * decides whether a new request replaces the old one. They also check that positions and camera
 * size return exactly to rest and that the shared instance follows the newest shaker.
 */
#include "EffectsFixture.h"
#include "engine/Camera.h"
#include "runtime/scCameraShaker.h"
#include "runtime/scCoroutine.h"

using engine::GameObject;
using Vesk::scCameraShaker;

namespace {

class CameraShakerTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        GameObject* rig = GameObject::Create("Rig");
        // The rig itself sits off the origin, while the tests read local positions, so the pivots
        // rest at zero.
        rig->transform().SetPosition({1, 2, -10});
        camera = GameObject::Create("Cam", rig);
        camera->AddComponent<engine::Camera>()->SetOrthographicSize(6.4f);
        plain = GameObject::Create("Plain", rig);
        shaker = rig->AddComponent<scCameraShaker>();
        shaker->target_pivot = {engine::Ref<engine::Transform>(&camera->transform()),
                                engine::Ref<engine::Transform>(&plain->transform())};
        shaker->Awake();  // added outside a scene build: take the sizes now the pivots are set
    }
    GameObject* camera = nullptr;
    GameObject* plain = nullptr;
    scCameraShaker* shaker = nullptr;
};

TEST_F(CameraShakerTest, RecordsSizesAndIsTheInstance) {
    EXPECT_EQ(scCameraShaker::Instance(), shaker);
    ASSERT_EQ(shaker->CameraOriginalOrthographicSize.size(), 2u);
    EXPECT_FLOAT_EQ(shaker->CameraOriginalOrthographicSize[0], 6.4f);
    // The pivot without a camera still gets an entry, 0, which keeps the sizes lined up with the
    // pivots by index.
    EXPECT_FLOAT_EQ(shaker->CameraOriginalOrthographicSize[1], 0.0f);
}

TEST_F(CameraShakerTest, ShorterRequestKeepsTheRunningShakeLongerOneReplacesIt) {
    auto first = shaker->ShakeVertical(0.1f, 0.8f, 0.1f);
    ASSERT_TRUE(first);
    bool finished = false;
    first->SetFinishFunction(Vesk::TaskFinishFunction([&finished] { finished = true; }));
    // At 60 frames a second 18 frames last 0.3 s, which leaves 0.8 - 0.3 = 0.5 s.
    Frames(18);  // 0.3 s flowed: 0.5 s left
    EXPECT_NEAR(shaker->lefttime, 0.5f, 0.02f);
    const engine::Vector3 moved = camera->transform().LocalPosition();
    // A request that is not longer than the time left hands back the running task, so the caller
    // never gets an empty result here.
    EXPECT_EQ(shaker->ShakeVertical(0.1f, 0.3f, 0.1f), first) << "0.3 s is not longer than 0.5 s";
    EXPECT_TRUE(first->IsRunning());
    EXPECT_FALSE(finished);
    EXPECT_EQ(camera->transform().LocalPosition().y, moved.y) << "nothing changed";

    Frames(18);  // 0.2 s left
    EXPECT_NEAR(shaker->lefttime, 0.2f, 0.02f);
    // The same 0.3 s request now wins, since only about 0.2 s is left.
    auto second = shaker->ShakeVertical(0.1f, 0.3f, 0.1f);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->IsRunning());
    // Being replaced counts as finishing, so a callback must not assume that the shake ran its
    // full time.
    EXPECT_TRUE(finished) << "the stopped shake's finish callbacks ran";
    EXPECT_TRUE(second->IsRunning());
}

TEST_F(CameraShakerTest, PivotsAndCamerasAreBackAtRestAfterwards) {
    struct Case {
        bool scale;
        float time;
    } cases[] = {{false, 0.3f}, {true, 0.25f}};
    for (const auto& c : cases) {
        auto task =
            c.scale ? shaker->Scale(0.2f, c.time, 0.1f) : shaker->Shake({1, 1}, 0.2f, c.time, 0.1f);
        // Three frames in, the effect must still be running; this shows that the later checks see
        // a return to rest and not a shake that never began.
        Frames(3);
        if (c.scale) {
            EXPECT_NE(camera->GetComponent<engine::Camera>()->OrthographicSize(), 6.4f);
        } else {
            EXPECT_NE(camera->transform().LocalPosition().x, 0.0f) << "it moved";
        }
        // Runs past the end with a few frames to spare: for 0.25 s that is 15 + 3 frames on top of
        // the 3 already run.
        Frames(int(c.time * 60) + 3);
        EXPECT_FALSE(task->IsRunning());
        for (GameObject* pivot : {camera, plain}) {
            const engine::Vector3 p = pivot->transform().LocalPosition();
            // Compared exactly, because any remainder left by one shake would add up over many.
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_EQ(p.z, 0.0f);
        }
        EXPECT_FLOAT_EQ(camera->GetComponent<engine::Camera>()->OrthographicSize(), 6.4f);
        EXPECT_EQ(shaker->lefttime, 0.0f);
    }
}

TEST_F(CameraShakerTest, InstanceIsClearedOnlyByItself) {
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<scCameraShaker>();
    // The newer shaker takes over as the instance as soon as it is added.
    EXPECT_EQ(scCameraShaker::Instance(), second);
    engine::World::Get().DestroyImmediate(&shaker->gameObject());
    // Destroying the older shaker must not clear a pointer that already refers to the newer one.
    EXPECT_EQ(scCameraShaker::Instance(), second);
    engine::World::Get().DestroyImmediate(other);
    EXPECT_EQ(scCameraShaker::Instance(), nullptr);
}

}  // namespace
