/*
 * Tests the mover, the velocity component and the pause switch by stepping frames of a known
 * length. A requested move first waits in a queue, becomes active in a later frame, then advances
 * by the frame time until it snaps to its target and calls its finish function. The frame counts
 * below follow from that: the first frame after a request usually only activates the move. Pausing
 * affects the same clock, so its tests compare how far two moves have come.
 */
#include <cmath>

#include "RuntimeTestSupport.h"
#include "engine/GameObject.h"
#include "runtime/scMover.h"
#include "runtime/scPause.h"
#include "runtime/scVelocity.h"

using namespace Vesk;
using engine::GameObject;
using engine::Vector3;

namespace {

class MoverTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // At 60 frames per second a scale of 15 gives 15 / 60 = 0.25, so a one second move takes
        // four counted frames and the positions come out as exact values.
        engine::Time::SetTimeScale(15);  // 0.25 s per frame
        mover = scMover::Instance();
        Frames(1);  // the manager's first frame: it steps from now on
        // The body starts at depth 5, which lets the tests see that global moves leave z alone.
        body = GameObject::Create("body");
        body->transform().SetPosition({0, 0, 5});
    }
    scMover* mover = nullptr;
    GameObject* body = nullptr;
};

TEST_F(MoverTest, ReachesTheTargetThenSnapsAndFinishes) {
    int finished = 0;
    auto m = mover->MoveToTargetGlobal(&body->transform(), {4, 8, 100}, 1.0f, 0, false);
    m->SetFinishFunction([&] { ++finished; });
    EXPECT_EQ(mover->Find(&body->transform()), nullptr) << "queued moves are not active yet";
    Frames(1);  // activated
    EXPECT_EQ(mover->Find(&body->transform()), m);
    // A quarter of the way from (0, 0) to (4, 8) is (1, 2); the target's z of 100 is ignored.
    Frames(1);
    EXPECT_EQ(body->transform().Position(), (Vector3{1, 2, 5})) << "depth stays at the start's";
    Frames(3);
    EXPECT_EQ(body->transform().Position(), (Vector3{4, 8, 5}));
    EXPECT_FALSE(m->MoveFinished);
    Frames(1);  // 1.0 is not greater than 1.0: counts on
    EXPECT_FALSE(m->MoveFinished);
    // The elapsed time is compared before the frame is added. The frame before this one went from
    // 1.0 to 1.25, and only now is 1.25 found greater than 1.0.
    Frames(1);
    EXPECT_TRUE(m->MoveFinished);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mover->Find(&body->transform()), nullptr);
    EXPECT_EQ(mover->targetObjectPool.size(), 1u) << "the marker went back to the free list";
    EXPECT_TRUE(mover->targetObjectUsing.empty());
    // The next world move reuses that marker.
    auto next = mover->MoveToTargetGlobal(&body->transform(), {0, 0, 0}, 1.0f);
    // A world move needs a marker object as its target. The pool held one, so it moves to the used
    // list instead of a new one being made.
    EXPECT_EQ(next->Target->GetGameObject(), mover->targetObjectUsing.front().Get());
    EXPECT_TRUE(mover->targetObjectPool.empty());
}

TEST_F(MoverTest, CurvesAtHalfTime) {
    struct Case {
        int curve;
        // The expected share of the path at half time. For curve 1 it is sin(pi / 4) = 0.707, so x
        // should be 7.07 of 10. Curve number 9 is expected to behave like the linear curve 0.
        float c;
    } cases[] = {{0, 0.5f},
                 {1, std::sin(3.14159265f / 4)},
                 {2, 1 - std::cos(3.14159265f / 4)},
                 {3, 0.5411961f},
                 {9, 0.5f}};
    for (const auto& c : cases) {
        body->transform().SetPosition({0, 0, 0});
        // Each case leaves its move half done, so the last argument must be true: it stops the old
        // move, and the new one does not wait behind it.
        mover->MoveToTargetGlobal(&body->transform(), {10, 0, 0}, 1.0f, c.curve, true);
        Frames(3);  // activate, 0.25, 0.5
        EXPECT_NEAR(body->transform().Position().x, 10 * c.c, 1e-4) << c.curve;
    }
}

TEST_F(MoverTest, QueuedMovesRunInOrderFromTheirRequestPositions) {
    auto first = mover->MoveToTargetGlobal(&body->transform(), {4, 0, 0}, 0.5f);
    // Requested before the body has moved, so the start stored for this move is (0, 0) and not the
    // first move's end.
    auto second = mover->MoveToTargetGlobal(&body->transform(), {0, 8, 0}, 0.5f);
    Frames(1);
    EXPECT_EQ(mover->Find(&body->transform()), first);
    EXPECT_EQ(mover->ReservedMoveSet.size(), 1u);
    Frames(4);  // 0.25, 0.5, 0.75 -> stops and snaps; second becomes active in that step
    EXPECT_TRUE(first->MoveFinished);
    EXPECT_EQ(mover->Find(&body->transform()), second);
    // 0.25 s is half of this move, so y = 8 * 0.5 = 4. Starting from the first move's end at (4,
    // 0) would have given x = 2.
    Frames(1);
    // The second started from where the body was when it was requested: (0, 0).
    EXPECT_EQ(body->transform().Position(), (Vector3{0, 4, 5}));
}

TEST_F(MoverTest, SurpressCancelsQueuedAndReplacesTheActiveMove) {
    int firstDone = 0;
    auto first = mover->MoveToTargetGlobal(&body->transform(), {4, 0, 0}, 1.0f);
    first->SetFinishFunction([&] { ++firstDone; });
    Frames(2);
    auto queued = mover->MoveToTargetGlobal(&body->transform(), {9, 9, 0}, 1.0f);
    // The surpress flag acts during the call and not in the next frame: the active move ends with
    // its callback, the queued one is dropped, and only this move remains in the queue.
    auto replace = mover->MoveToTargetGlobal(&body->transform(), {0, 4, 0}, 1.0f, 0, true);
    EXPECT_EQ(firstDone, 1) << "surpress stops the active move at once";
    EXPECT_EQ(mover->ReservedMoveSet.size(), 1u);
    EXPECT_EQ(mover->ReservedMoveSet.front(), replace);
    Frames(1);
    EXPECT_EQ(mover->Find(&body->transform()), replace);
    EXPECT_FALSE(queued->MoveFinished) << "cancelled, never run";
}

TEST_F(MoverTest, PauseSwitchHoldsMovesUnlessTheyIgnoreIt) {
    auto* pause = GameObject::Create("pause")->AddComponent<scPause>();
    GameObject* other = GameObject::Create("other");
    other->transform().SetPosition({0, 0, 0});
    auto held = mover->MoveToTargetGlobal(&body->transform(), {4, 0, 0}, 1.0f);
    auto going = mover->MoveToTargetGlobal(&other->transform(), {4, 0, 0}, 1.0f);
    // Only this move opts out of the pause, so the two bodies show both behaviours over the same
    // frames.
    going->SetDontStopIfPaused(true);
    Frames(1);
    pause->SetPAUSED(true);
    // Two frames are 0.5 s, so the free move is at 4 * 0.5 = 2 while the held one has not counted
    // any time.
    Frames(2);
    EXPECT_EQ(body->transform().Position().x, 0);
    EXPECT_EQ(held->waiter.Flowed(), 0.0f);
    EXPECT_EQ(other->transform().Position().x, 2);
    pause->SetPAUSED(false);
    // The held move goes on from where it stopped: one frame brings it to 4 * 0.25 = 1, with no
    // catching up for the paused time.
    Frames(1);
    EXPECT_EQ(body->transform().Position().x, 1);
}

TEST_F(MoverTest, VanishedBodyEndsItsMoveWithTheCallback) {
    int done = 0;
    mover->MoveToTargetGlobal(&body->transform(), {4, 0, 0}, 1.0f)->SetFinishFunction([&] {
        ++done;
    });
    Frames(2);
    // Switching the object off is enough to count as vanished. The move is removed on the next
    // frame and its callback still runs, so code waiting for the end is not left hanging.
    body->SetActive(false);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(mover->TotalMoveset.empty());
}

TEST_F(MoverTest, LocalMovesUseTheParentsSpace) {
    GameObject* parent = GameObject::Create("parent");
    // The offset parent tells the two spaces apart: half of the local move gives (2, 0, 0),
    // whereas a world target would lead towards (4, 0) and away from the parent.
    parent->transform().SetPosition({100, 100, 0});
    GameObject* child = GameObject::Create("child", parent);
    mover->MoveToTargetLocal(&child->transform(), {4, 0, 0}, 1.0f);
    Frames(3);
    EXPECT_EQ(child->transform().LocalPosition(), (Vector3{2, 0, 0}));
}

TEST_F(MoverTest, VelocityUsesLastFramesVelocityAndResetsWhenParked) {
    // Back to normal frame length, since this test compares against the real frame time and not
    // quarter seconds.
    engine::Time::SetTimeScale(1);
    GameObject* o = engine::World::Get().Build("drift", [](GameObject& g) {
        auto* v = g.AddComponent<scVelocity>();
        v->velocity = {1, 0, 0};
        v->accel = {0, -2, 0};
        // Zero means no limit; the velocity of 1 set above is not cut down.
        v->SpeedLimit = 0;
    });
    auto* v = o->GetComponent<scVelocity>();
    Frames(1);  // Start, then its first Update
    const float dt = engine::Time::DeltaTime();
    EXPECT_NEAR(o->transform().LocalPosition().x, dt, 1e-6);
    // The position is moved with the old velocity before the acceleration is added. After one
    // frame y is still 0, although the velocity already has -2 * dt in it.
    EXPECT_NEAR(o->transform().LocalPosition().y, 0, 1e-6);
    EXPECT_NEAR(v->velocity.y, -2 * dt, 1e-6);
    v->SpeedLimit = 0.5f;
    // The speed is 5 here, so the limit of 0.5 has to scale the vector down to a tenth.
    v->velocity = {3, 4, 0};
    Frames(1);
    EXPECT_NEAR(v->velocity.Magnitude(), 0.5f, 1e-5);
    v->IgnorePause = true;
    // Called directly to check the reset: a reused object must not keep the speed, limit or pause
    // setting of its last use.
    v->OnDestroy();  // what parking it in the pool runs
    EXPECT_EQ(v->velocity, Vector3{});
    EXPECT_EQ(v->SpeedLimit, 0.0f);
    EXPECT_FALSE(v->IgnorePause);
}

TEST_F(MoverTest, NestedPauseRequests) {
    GameObject* shown = GameObject::Create("content");
    shown->SetActive(false);
    auto* pause = GameObject::Create("pause")->AddComponent<scPause>();
    pause->content = engine::Ref<GameObject>(shown);
    int paused = 0, resumed = 0;
    pause->WhenPause = [&] { ++paused; };
    pause->WhenResume = [&] { ++resumed; };
    EXPECT_TRUE(scPause::IsPlaying());
    // Requests are counted, so two calls with true need two with false before play resumes. The
    // content stays visible after the first release and is hidden by the second.
    pause->SetPAUSED(true);
    pause->SetPAUSED(true);
    EXPECT_TRUE(scPause::isPause());
    pause->SetPAUSED(false);
    EXPECT_TRUE(shown->ActiveSelf());
    pause->SetPAUSED(false);
    EXPECT_FALSE(shown->ActiveSelf());
    // The pause callback runs for each request, the resume callback only when the last request is
    // released.
    EXPECT_EQ(paused, 2);
    EXPECT_EQ(resumed, 1);
}

}  // namespace
