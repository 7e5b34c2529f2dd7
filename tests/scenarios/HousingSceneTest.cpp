/*
 * Plays the housing scene as a player would: buying levels, dragging and zooming the camera, and
 * leaving for the lobby. A test puts coins and a level into the in-memory store, loads the scene,
 * sends presses or finger events, and then compares the store with what is on screen. Values that
 * shape the first view must be stored before Load, while coins may change later because a purchase
 * reads them when the control is pressed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Util.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "lobby/UIManagerHousing.h"
#include "lobby/scHousingCamera.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

#include "SceneTest.h"

namespace {

using engine::InputEvent;

// The housing scene loaded headless on a fresh in-memory store, driven by presses and drags.
class HousingScene : public SceneTest {
protected:
    void Load() { LoadScene("housing"); }
    void Finger(InputEvent::Type type, float x, float y) {
        // One event per frame: the camera works from the distance between successive moves, so
        // each has to be handled before the next arrives.
        engine::Input::Queue({type, 0, {x, y}, {}});
        Step();
    }
    // Looked up on every call rather than kept, because some tests load the scene several times
    // and an old pointer would outlive its object.
    UIManagerHousing* housing() const {
        return engine::World::Get().FindObjectOfType<UIManagerHousing>();
    }
    scHousingCamera* camera() const {
        return engine::World::Get().FindObjectOfType<scHousingCamera>();
    }
    engine::Vector3 CameraAt() const { return camera()->transform().Position(); }
    bool Shown(std::string_view name) const {
        auto* o = Util::FindChild(&housing()->gameObject(), name);
        // A name that is not found counts as not shown, the same as an inactive object.
        return o && o->ActiveInHierarchy();
    }
    int ShownStages() const {
        int n = 0;
        for (const auto& stage : housing()->LV) n += stage && stage->ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    std::string CoinText() const {
        auto* o = Util::FindChild(&housing()->gameObject(), "Coin_Num");
        // The placeholder makes a missing label fail the text comparison instead of crashing on a
        // null pointer.
        return o ? o->GetComponent<ui::UILabel>()->Text() : "<none>";
    }

    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
};

TEST_F(HousingScene, FirstVisitWritesLevelOneAndShowsOnlyTheHutAndItsControl) {
    Load();
    EXPECT_EQ(prefs.Store().GetInt("Housing_LV"), 1);
    EXPECT_EQ(ShownStages(), 1);
    EXPECT_TRUE(housing()->LV[0]->ActiveInHierarchy());
    EXPECT_TRUE(Shown("Button_LV_1"));
    for (int n = 2; n <= 4; ++n) EXPECT_FALSE(Shown("Button_LV_" + std::to_string(n))) << n;
    EXPECT_EQ(CoinText(), "0");
}

TEST_F(HousingScene, ALevelNeedsStrictlyMoreCoinsThanItsPrice) {
    prefs.Store().SetInt("Coin", 500);
    Load();
    // The price is 500 and the player owns exactly 500, so the purchase is refused and nothing
    // changes.
    Press("Button_LV_1");
    EXPECT_EQ(prefs.Store().GetInt("Coin"), 500);
    EXPECT_EQ(prefs.Store().GetInt("Housing_LV"), 1);
    EXPECT_EQ(ShownStages(), 1);

    // One coin more is enough, and 501 - 500 leaves 1. The scene is not reloaded, so the purchase
    // has to use the stored value of this moment.
    prefs.Store().SetInt("Coin", 501);
    Press("Button_LV_1");
    EXPECT_EQ(prefs.Store().GetInt("Coin"), 1);
    EXPECT_EQ(prefs.Store().GetInt("Housing_LV"), 2);
    EXPECT_EQ(CoinText(), "1");
    EXPECT_EQ(ShownStages(), 2);
    EXPECT_TRUE(Shown("Button_LV_2"));
    EXPECT_FALSE(Shown("Button_LV_1"));
    // LV counts from zero: index 1 is the stage of level 2, the one just bought.
    auto* animator = housing()->LV[1]->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("housing_lV2"));
    EXPECT_TRUE(housing()->LV_F[1]->ActiveInHierarchy()) << "the level-up burst shows";
    Step(90);
    EXPECT_FALSE(housing()->LV_F[1]->ActiveInHierarchy()) << "and hides itself when done";
}

TEST_F(HousingScene, TheLastLevelShowsTheWholeHouseAndHidesTheBuyArea) {
    prefs.Store().SetInt("Housing_LV", 4);
    prefs.Store().SetInt("Coin", 3500);
    Load();
    EXPECT_TRUE(Shown("UpGrade_Lv"));
    Press("Button_LV_4");
    EXPECT_EQ(prefs.Store().GetInt("Housing_LV"), 5);
    // The last step costs 3000, so 3500 leaves 500.
    EXPECT_EQ(prefs.Store().GetInt("Coin"), 500);
    EXPECT_FALSE(Shown("UpGrade_Lv"));
    EXPECT_EQ(ShownStages(), 5);
    EXPECT_TRUE(Shown("Housing_Complete"));
}

TEST_F(HousingScene, StoredLevelsOutsideTheRangeShowTheNearestEnd) {
    // Each row holds the stored level, the number of stages expected and whether the buy area
    // shows. Levels 0 and -3 look like level 1, and 9 looks like the finished house of five
    // stages.
    for (auto [stored, stages, area] : {std::tuple{0, 1, true}, {-3, 1, true}, {9, 5, false}}) {
        SetUp();
        // The store is a member and lives through all the rounds, so both keys are written again
        // for each row.
        prefs.Store().SetInt("Housing_LV", stored);
        prefs.Store().SetInt("Coin", 100000);
        Load();
        EXPECT_EQ(ShownStages(), stages) << stored;
        EXPECT_EQ(Shown("UpGrade_Lv"), area) << stored;
        // A control that is not the current level's buys nothing.
        housing()->ProcessLevelUp(3);
        // The limit applies to the view only: an odd stored level is neither corrected by loading
        // nor changed by the refused purchase, even with 100000 coins at hand.
        EXPECT_EQ(prefs.Store().GetInt("Housing_LV"), stored);
    }
}

TEST_F(HousingScene, OnlyMostlySidewaysDragsPanTheCamera) {
    Load();
    engine::Vector3 rest = CameraAt();
    Finger(InputEvent::Type::Down, 300, 600);
    Finger(InputEvent::Type::Move, 302, 600);  // the first move only records
    EXPECT_EQ(CameraAt(), rest);
    Finger(InputEvent::Type::Move, 312, 630);  // 10 right, 30 down
    EXPECT_EQ(CameraAt(), rest);
    Finger(InputEvent::Type::Move, 342, 640);  // 30 right, 10 down
    // The distance counts from the previous move, also when that one was refused: 342 - 312 = 30
    // pixels, at 60 pixels to a unit half a unit. The camera goes left as the finger goes right.
    EXPECT_NEAR(CameraAt().x, rest.x - 30.0f / 60.0f, 1e-4f) << "the view follows the finger";
    EXPECT_EQ(CameraAt().y, rest.y);
    Finger(InputEvent::Type::Up, 342, 640);
    // Lifting the finger clears the remembered point, so the next drag does not start with a jump
    // from the old one.
    EXPECT_EQ(camera()->prevPos, engine::Vector2(0, 0));
}

TEST_F(HousingScene, PanStopsAtTheZoomLevelsExtentAndZoomingReturnsToRest) {
    Load();
    engine::Vector3 rest = CameraAt();
    float extent = camera()->CamBounds[0].Extents().x;
    Finger(InputEvent::Type::Down, 100, 600);
    // The first of the ten moves only records, so 9 * 60 = 540 pixels ask for 9 units, and the
    // camera must stop at the extent before that.
    for (int i = 1; i <= 10; ++i) Finger(InputEvent::Type::Move, 100.0f + i * 60, 600);
    EXPECT_NEAR(CameraAt().x, rest.x - extent, 1e-4f);
    // Twenty moves back ask for 1200 pixels, or 20 units, enough to cross from one limit to the
    // other. The finger's x runs below zero on the way, which does no harm here.
    for (int i = 1; i <= 20; ++i) Finger(InputEvent::Type::Move, 700.0f - i * 60, 600);
    EXPECT_NEAR(CameraAt().x, rest.x + extent, 1e-4f);
    Finger(InputEvent::Type::Up, 0, 600);

    // The level is an index that stops at MaxZoomLv - 1. The camera was still panned to its limit,
    // so arriving exactly at the last rest position shows that zooming drops the pan.
    for (int i = 0; i < 4; ++i) Press("Btn_ZoomIn");
    EXPECT_EQ(camera()->CurrentZoomLv, camera()->MaxZoomLv - 1);
    engine::Vector3 last = camera()->InitCamPositionList.back();
    EXPECT_EQ(CameraAt(), last);
    // Panned at the last level, a further ZoomIn keeps the level and goes back to its rest.
    Finger(InputEvent::Type::Down, 300, 600);
    Finger(InputEvent::Type::Move, 310, 600);
    Finger(InputEvent::Type::Move, 350, 600);
    Finger(InputEvent::Type::Up, 350, 600);
    EXPECT_NE(CameraAt(), last);
    Press("Btn_ZoomIn");
    EXPECT_EQ(camera()->CurrentZoomLv, camera()->MaxZoomLv - 1);
    EXPECT_EQ(CameraAt(), last);
    Press("Btn_ZoomOut");
    EXPECT_EQ(camera()->CurrentZoomLv, camera()->MaxZoomLv - 2);
    EXPECT_GT(last.z, CameraAt().z) << "zooming out moves the camera back";
}

TEST_F(HousingScene, TheBackControlReturnsToTheLobby) {
    Load();
    Press("Btn_Back");
    Step();
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "Loby");
}

// Two levels bought well inside a stage's 0.6 s pop: once everything settled, every stage on
// screen is its full size and opaque (not frozen in the middle of its pop).
TEST_F(HousingScene, LevelsBoughtInQuickSuccessionSettleEveryStage) {
    // The gaps are in frames. At 60 frames a second the pop lasts 36, so even a gap of 24 puts the
    // second purchase inside the first stage's pop.
    for (int gap : {1, 5, 12, 24}) {
        engine::World::Get().Reset();
        prefs.Store().SetInt("Coin", 100000);
        prefs.Store().SetInt("Housing_LV", 1);
        Load();
        Press("Button_LV_1");
        Step(gap);
        Press("Button_LV_2");
        Step(90);
        // Both purchases must have gone through, otherwise the check of three settled stages would
        // prove nothing.
        ASSERT_EQ(prefs.Store().GetInt("Housing_LV"), 3) << gap;
        for (int k = 0; k < 3; ++k) {
            engine::GameObject* stage = housing()->LV[k].Get();
            ASSERT_TRUE(stage && stage->ActiveInHierarchy()) << gap << " " << k;
            engine::Vector3 scale = stage->transform().LocalScale();
            EXPECT_NEAR(scale.x, 1, 1e-3) << "gap " << gap << " stage " << k;
            EXPECT_NEAR(scale.y, 1, 1e-3) << "gap " << gap << " stage " << k;
            EXPECT_NEAR(stage->GetComponent<engine::SpriteRenderer>()->GetColor().a, 1, 1e-3)
                << "gap " << gap << " stage " << k;
        }
    }
}

TEST_F(HousingScene, TheBackKeyReturnsToTheLobby) {
    // The keyboard's, Android's and the gamepad's way of saying back must all lead to the same
    // place.
    for (const char* key : {"escape", "ac back", "gamepad back"}) {
        SetUp();
        Load();
        engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, key});
        Step();
        engine::Input::Queue({engine::InputEvent::Type::KeyUp, 0, {}, key});
        Step(2);
        EXPECT_EQ(engine::World::Get().ActiveSceneName(), "Loby") << key;
        TearDown();
    }
}

}  // namespace
