#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Util.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "run/Block.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/UFOObject.h"
#include "run/UIManager.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

#include "SceneTest.h"

// The run scene "SampleScene" loaded headless on a fresh in-memory preference store, stepped
// frame by frame with scripted taps and presses of the screen's controls by name.
class RunScene : public SceneTest {
protected:
    static constexpr int kCountdownFrames = 190;  // 3 s of countdown and a little more
    // The continue offer takes taps from then on.
    static constexpr int kContinueGuardFrames = int(UIManager::kContinueTapGuard * 60) + 1;

    void SetUp() override {
        SceneTest::SetUp();
        engine::Random::InitState(1234);
    }
    void Load(std::string_view scene = "SampleScene") { LoadScene(scene); }

    // A tap in the play field, where no control lies.
    void QueueTap() { engine::Input::Queue({engine::InputEvent::Type::Down, 0, {360, 820}, {}}); }
    void Tap() {
        QueueTap();
        Step();
        engine::Input::Queue({engine::InputEvent::Type::Up, 0, {360, 820}, {}});
        Step();
    }

    // Past the countdown (tutorial already seen) and off the start button: riding the saucer.
    void StartRiding() {
        prefs.Store().SetInt("ShowTutorial", 1);
        Load();
        Step(kCountdownFrames);
        Press("StartButton");
        ASSERT_EQ(player()->GetState(), Player::State::STATE_ENTER);
    }

    // The character is drawn, stands on its saucer, and both lie inside the walls.
    bool RiderInView() const {
        Player* p = player();
        if (!p || p->gameObject().GetComponentsInChildren<engine::Renderer>().empty()) return false;
        auto* ufo = p->UFOObject ? p->UFOObject->GetComponent<UFOObject>() : nullptr;
        if (!ufo) return false;
        engine::Bounds saucer = ufo->GetBox();
        engine::Vector3 at = p->transform().Position();
        float half = p->stPlayerLocalBounds.Extents().x;
        float wall = MGameManager::fBlockRightPosX;
        return at.x - half >= -wall && at.x + half <= wall && saucer.Min().x >= -wall &&
               saucer.Max().x <= wall && std::abs(at.x - saucer.center.x) < 0.01f &&
               at.y >= saucer.Max().y - 0.01f;
    }

    UIManager* ui() const { return UIManager::Instance(); }
    Player* player() const { return Player::InstanceIfExists(); }
    MGameManager* manager() const { return MGameManager::InstanceIfExists(); }
    engine::GameObject* Find(std::string_view name) const {
        return ui() ? Util::FindChild(&ui()->gameObject(), name) : nullptr;
    }
    bool Shown(std::string_view name) const {
        auto* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) {
        return o && o->ActiveInHierarchy();
    }
    std::string LabelText(engine::GameObject* o) const {
        auto* l = o ? o->GetComponentInChildren<ui::UILabel>(true) : nullptr;
        return l ? l->Text() : "<no label>";
    }

    // A visible block of the column at least minWidth wide.
    engine::GameObject* SomeBlock(float minWidth = 1.5f) const {
        for (const auto& chunk : manager()->arrBlockChunk) {
            for (const auto& child : chunk->Children()) {
                engine::Bounds b;
                auto* block = child->GetComponent<Block>();
                if (!block || !MGameManager::TryGetFootHoldBounds(child.get(), b)) continue;
                // A spinning coin or macaron on it would add an edge of its own.
                if (block->Coin || block->Macaron) continue;
                if (b.size.x >= minWidth && b.Max().y > -2.5f && b.Max().y < 1.5f)
                    return child.get();
            }
        }
        return nullptr;
    }
    // Puts the character on a block, at fraction of its width from the left, walking.
    void StandOn(engine::GameObject* block, float fraction) {
        engine::Bounds b;
        ASSERT_TRUE(MGameManager::TryGetFootHoldBounds(block, b));
        Player* p = player();
        p->transform().SetPosition({b.Min().x + fraction * b.size.x, b.Max().y + 0.05f, -2});
        p->ePlayerState = Player::State::STATE_GROUND;
        p->fJumpVelocity = 0;
        p->fFallVelocity = 0;
        p->bPlayerStart = true;
    }
    // Stands on a block at fraction and taps once; the jump starts in that frame.
    void JumpFrom(engine::GameObject* block, float fraction) {
        StandOn(block, fraction);
        Tap();
    }

    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
};
