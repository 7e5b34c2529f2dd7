#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "data/Util.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "lobby/ListCharacter.h"
#include "lobby/UIManagerLobby.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

#include "../scenarios/SceneTest.h"

// The lobby scene "Loby" loaded headless on an in-memory preference store that a test fills
// first, with a wall clock that stands still until the test moves it, and presses of the
// lobby's controls by name.
class LobbyScene : public SceneTest {
protected:
    // 2026-03-07 09:05:01 UTC; local time is UTC + 9 h.
    static engine::SystemTime Noon() {
        using namespace std::chrono;
        return sys_days{year{2026} / 3 / 7} + hours{9} + minutes{5} + seconds{1};
    }

    void SetUp() override {
        SceneTest::SetUp();
        engine::Random::InitState(1234);
        ui::Localization::SetLanguage("English");
        previousClock = engine::Clock::Use(clock);
    }
    void TearDown() override {
        SceneTest::TearDown();
        engine::Clock::Use(previousClock);
        ui::Localization::SetLanguage("English");
    }

    void Load(std::string_view scene = "Loby") { LoadScene(scene); }

    UIManagerLobby* lobby() const { return UIManagerLobby::Instance(); }
    engine::GameObject* Find(std::string_view name) const {
        return lobby() ? lobby()->Find(name) : nullptr;
    }
    bool Shown(std::string_view name) const {
        auto* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    // The bonus box's timer, under its button (each present box has a "Label_Regen_Time" too).
    engine::GameObject* BonusTimer() const {
        return Util::FindChild(Find("AD_Btn_Ob"), "Label_Regen_Time");
    }
    std::string BonusTimerText() const {
        auto* o = BonusTimer();
        auto* l = o ? o->GetComponent<ui::UILabel>() : nullptr;
        return l ? l->Text() : "<no label>";
    }
    bool BonusTimerShown() const { return BonusTimer() && BonusTimer()->ActiveInHierarchy(); }
    std::string LabelText(std::string_view name) const {
        auto* o = Find(name);
        auto* l = o ? o->GetComponent<ui::UILabel>() : nullptr;
        return l ? l->Text() : "<no label>";
    }
    // The store the game uses now (a new one after KillAndRestart).
    engine::PreferenceStore& store() { return engine::PlayerPrefs::Store(); }
    ELobyCharacterType Centred() const {
        ListCharacter* e = lobby() ? lobby()->CenteredEntry() : nullptr;
        return e ? e->LobyCharacterType() : ELobyCharacterType::Max;
    }
    // Centres a character as a finished drag would.
    void CentreOn(ELobyCharacterType type) {
        lobby()->CenterOn(lobby()->EntryOf(type), true);
        Step(2);
    }

    std::shared_ptr<engine::ManualClock> clock =
        std::make_shared<engine::ManualClock>(Noon(), std::chrono::hours(9));
    std::shared_ptr<engine::IClock> previousClock;
    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
};
