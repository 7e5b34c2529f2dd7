/*
 * Takes a snapshot of the process-wide state after a reset, disturbs every value in it, resets
 * again and expects the same snapshot. Read() gathers the values into an Answers, whose comparison
 * covers all fields at once. The initial random seed stays out of the snapshot, because reading it
 * would change it, and is checked on its own after each Read(). A new piece of global state needs
 * a field, a value in Read(), a line that changes it and an entry in the list of changes.
 */
#include <gtest/gtest.h>

#include "effects/scOutCameraStage.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "run/GameContext.h"
#include "run/RunInput.h"
#include "run/RunSound.h"
#include "runtime/scPrefabs.h"
#include "runtime/scSound.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"

namespace {

// What a fresh process answers, read the same way before and after.
struct Answers {
    size_t roots;
    int64_t frameCount;
    bool keyHeld;
    uint64_t randomFingerprint;
    bool clicksLocked;
    std::string language;
    bool prefabsClosed;
    bool soundMade;
    size_t stages;
    bool nextRunSeed;
    size_t soundsPlayed;
    bool operator==(const Answers&) const = default;
};

// The values fill the fields by position, so their order must be that of the declarations in
// Answers.
Answers Read() {
    return {engine::World::Get().Roots().size(),
            engine::Time::FrameCount(),
            engine::Input::GetKey("space"),
            engine::Random::Fingerprint(),
            ui::UICamera::LockClickEvent,
            ui::Localization::Language(),
            Vesk::scPrefabs::gameIsFinished,
            Vesk::scSound::inited,
            scOutCameraStage::total_stages.size(),
            RunInput::NextRunSeed().has_value(),
            RunSound::History().size()};
}

// Every piece of the game's process-wide state changed, then one Reset: all of it reads as in
// a new process again (the seed taken last, since taking it clears it).
TEST(GameContext, OneResetBringsEveryPieceBackToANewProcess) {
    engine::ScopedPreferenceStore store{std::make_shared<engine::PreferenceStore>()};
    // Tests that ran earlier in this process may have left state behind, so the reference is read
    // only after a reset.
    GameContext::Reset();
    const Answers fresh = Read();
    EXPECT_FALSE(engine::Random::TakeInitialSeed().has_value());

    engine::GameObject::Create("Left over");
    scOutCameraStage::total_stages.emplace_back();  // a stage no object answers for any more
    engine::World::Get().Step();
    engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "space"});
    // A queued key does not count as held until a frame begins and takes it from the queue.
    engine::Input::BeginFrame();
    engine::Random::InitState(99);
    ui::UICamera::LockClickEvent = true;
    ui::Localization::SetLanguage("Korean");
    Vesk::scPrefabs::gameIsFinished = true;
    Vesk::scSound::inited = true;
    RunInput::SetNextRunSeed(5);
    RunSound::PlayNearAtOnce("EffectJump");
    Answers dirty = Read();
    // Proves that each value really moved away from the fresh one. A value left as it was would
    // pass the comparison after the reset even if Reset() did nothing for it.
    for (auto [changed, what] : {std::pair{dirty.roots != fresh.roots, "objects"},
                                 {dirty.frameCount != fresh.frameCount, "time"},
                                 {dirty.keyHeld != fresh.keyHeld, "input"},
                                 {dirty.randomFingerprint != fresh.randomFingerprint, "random"},
                                 {dirty.clicksLocked != fresh.clicksLocked, "click lock"},
                                 {dirty.language != fresh.language, "language"},
                                 {dirty.prefabsClosed != fresh.prefabsClosed, "prefab flag"},
                                 {dirty.soundMade != fresh.soundMade, "sound flag"},
                                 {dirty.stages != fresh.stages, "effect stages"},
                                 {dirty.nextRunSeed != fresh.nextRunSeed, "next run seed"},
                                 {dirty.soundsPlayed != fresh.soundsPlayed, "sound record"}})
        EXPECT_TRUE(changed) << what << " was not changed by the test";

    GameContext::Reset();
    EXPECT_EQ(Read(), fresh);
    EXPECT_FALSE(engine::Random::TakeInitialSeed().has_value()) << "no seed as a new process";
    GameContext::Reset();
}

}  // namespace
