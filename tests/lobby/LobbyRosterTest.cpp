/*
 * Checks the lobby's character list: which entry is centred, which are locked, which previews are
 * switched on, and what a run or a popup leaves behind. The tests fill the preference store first
 * and then load the scene, because the lobby takes its starting state from the store. After that
 * they centre entries or press buttons, step some frames so the scene can react, and read the
 * result from the objects and the store. Several tests record today's attendance beforehand so
 * that the daily popup stays out of the way.
 */
#include <limits>

#include "LobbySceneFixture.h"
#include "engine/animation/Animator.h"
#include "ui/UIScrollView.h"

namespace {

// Passes null through for a null parent or a missing child, so a lookup can be nested in another
// without a check between them.
engine::GameObject* Child(engine::GameObject* o, std::string_view name) {
    auto* t = o ? o->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// Whole days since 1970 in UTC, the form in which the lobby stores AttendanceCheck. Noon() lies
// 32701 seconds into day 20519, and the division drops those seconds.
int DayNumber(engine::SystemTime utc) {
    return int(std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count() /
               86400);
}

// The preview is found by name, the character's ToString text followed by "Scene", so renaming
// either side breaks the lookup.
engine::GameObject* PreviewScene(ELobyCharacterType type) {
    auto* scenes = engine::World::Get().Find("RenderedSceneLobby");
    return Util::FindChild(scenes, std::string(ToString(type)) + "Scene");
}

}  // namespace

TEST_F(LobbyScene, TheListHoldsAllCharactersAndCentresTheLastChosenOne) {
    // The store must be filled before Load, since the choice is expected to be centred after a
    // single frame.
    store().SetInt("InGameCharacterType", int(ELobyCharacterType::Snow));
    Load();
    Step();
    EXPECT_EQ(Centred(), ELobyCharacterType::Snow);
    for (int i = 0; i < kCharacterCount; ++i)
        EXPECT_NE(lobby()->EntryOf(ELobyCharacterType(i)), nullptr) << i;
    EXPECT_EQ(LabelText("Label_Center_Name"), "Snowman");
    EXPECT_TRUE(Child(lobby()->EntryOf(ELobyCharacterType::Snow), "Arrow_Img")->ActiveSelf());
}

TEST_F(LobbyScene, WithoutAChosenCharacterTheListCentresTheFirstCat) {
    Load();
    Step();
    EXPECT_EQ(Centred(), ELobyCharacterType::Cat_01);
}

// A damaged store (or an old save) may hold any number as the chosen character: the lobby
// chooses the first one instead, stores that, and its name plate and start button work.
TEST_F(LobbyScene, AStoredCharacterOutsideTheRosterBecomesTheFirstOne) {
    // Covers a negative number, numbers just past and far past the roster, and both ends of int,
    // where arithmetic on the index could overflow.
    for (int stored :
         {-1, 26, 27, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SetUp();
        // The store belongs to the fixture and outlives a round of the loop, so the values the
        // last round wrote are cleared first.
        store().DeleteAll();
        store().SetInt("InGameCharacterType", stored);
        // Today's gift counts as taken, so no attendance popup opens over the start button pressed
        // below.
        store().SetInt("AttendanceCheck", DayNumber(Noon()));
        Load();
        Step();
        EXPECT_EQ(Centred(), ELobyCharacterType::Cat_01) << stored;
        EXPECT_EQ(store().GetInt("InGameCharacterType"), 0) << stored;
        EXPECT_EQ(LabelText("Label_Center_Name"), "Grey Cat") << stored;
        Press("Btn_Start");
        Step();
        EXPECT_EQ(engine::World::Get().ActiveSceneName(), "SampleScene") << stored;
        TearDown();
    }
}

// The greyed start button of a character the player does not own stays greyed after a tap
// (the button's colour tween used to bring it back to full brightness).
TEST_F(LobbyScene, TheStartButtonOfACharacterNotOwnedStaysDimmedAfterATap) {
    store().SetInt("AttendanceCheck", DayNumber(Noon()));
    Load();
    // Reads the colour anew at each call, so the same lambda serves before and after the taps.
    auto alpha = [&] { return Find("Btn_Start")->GetComponent<ui::UIWidget>()->GetColor().a; };
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    CentreOn(ELobyCharacterType::Pig_02);
    EXPECT_NEAR(alpha(), 0.55f, 0.01f);
    for (int tap = 0; tap < 3; ++tap) {
        Press("Btn_Start");
        // Thirty frames give the button's colour tween time to run, so the alpha read next is the
        // settled one and not a value on the way.
        Step(30);
        EXPECT_TRUE(Shown("Not_Unpurchased character"));
        EXPECT_NEAR(alpha(), 0.55f, 0.01f) << "after tap " << tap;
    }
    // Back on an owned character the button must return to full alpha, which shows that the
    // dimming follows the centred entry and does not stick.
    CentreOn(ELobyCharacterType::Frog);
    Step(30);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST_F(LobbyScene, LocksNameTheRouteOfTheTwoCharactersNotForSale) {
    Load();
    // The lock object exists for owned characters too and is merely inactive, so the test reads
    // its active flag and not whether it is there.
    auto lock = [&](ELobyCharacterType t) { return Child(lobby()->EntryOf(t), "Lock"); };
    EXPECT_TRUE(lock(ELobyCharacterType::Pig_02)->ActiveSelf());
    EXPECT_TRUE(lock(ELobyCharacterType::Cat_03)->ActiveSelf());
    EXPECT_FALSE(lock(ELobyCharacterType::Dog)->ActiveSelf());
    auto route = [&](ELobyCharacterType t) {
        auto* label = Util::FindChild(lock(t), "OtherRoute_Label");
        return label->GetComponent<ui::UILabel>()->Text();
    };
    EXPECT_EQ(route(ELobyCharacterType::Pig_02), "Achievement");
    EXPECT_EQ(route(ELobyCharacterType::Cat_03), "Gacha");
    // A character that is not for sale must not show the coin route next to its own.
    EXPECT_FALSE(Util::FindChild(lock(ELobyCharacterType::Pig_02), "CoinRoute_Get")->ActiveSelf());
}

TEST_F(LobbyScene, OnlyPreviewsOfEntriesInViewAreActiveAndScrollingAwaySwitchesThemOff) {
    Load();
    Step(2);
    EXPECT_TRUE(PreviewScene(ELobyCharacterType::Cat_01)->ActiveSelf());
    EXPECT_TRUE(PreviewScene(ELobyCharacterType::Cat)->ActiveSelf());
    EXPECT_FALSE(PreviewScene(ELobyCharacterType::Snow)->ActiveSelf());
    int active = 0;
    // A bool adds 0 or 1, so the sum is the number of active previews. The limit of four fails if
    // the list leaves the whole roster on.
    for (int i = 0; i < kCharacterCount; ++i)
        active += PreviewScene(ELobyCharacterType(i))->ActiveSelf();
    EXPECT_LE(active, 4);

    CentreOn(ELobyCharacterType::Snow);
    EXPECT_FALSE(PreviewScene(ELobyCharacterType::Cat_01)->ActiveSelf());
    EXPECT_TRUE(PreviewScene(ELobyCharacterType::Snow)->ActiveSelf());
}

TEST_F(LobbyScene, CentringPlaysTheSelectionAndTheAlreadyCentredEntryPlaysNothing) {
    Load();
    Step();
    engine::GameObject* dog = lobby()->EntryOf(ELobyCharacterType::Dog);
    // Calls the handler directly, without scrolling, so the animator states can be checked before
    // a frame passes.
    lobby()->CenterChanged(dog);
    auto* animator = dog->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("Lobby_Select_ANI"));
    auto* model =
        PreviewScene(ELobyCharacterType::Dog)->Children().front()->GetComponent<engine::Animator>();
    EXPECT_TRUE(model->IsInState("Loby"));
    auto* first = lobby()->EntryOf(ELobyCharacterType::Cat_01)->GetComponent<engine::Animator>();
    EXPECT_TRUE(first->IsInState("Lobby_NoneSelect_ANI"));

    // Thirty frames move the state time away from its start. Playing the selection again would set
    // it back, and no frame runs between the two readings, so they must be equal.
    Step(30);
    float t = animator->StateTime();
    lobby()->CenterChanged(dog);
    EXPECT_FLOAT_EQ(animator->StateTime(), t);
    EXPECT_TRUE(animator->IsInState("Lobby_Select_ANI"));
}

TEST_F(LobbyScene, GotCharacterPopupShowsThePreviewAndHoldsItWhileOpen) {
    Load();
    Step(2);
    // The character is granted at this call: the store holds HasCat_03 while the popup is still
    // open, before OK is pressed.
    lobby()->ShowGetCharacter(ELobyCharacterType::Cat_03);
    lobby()->UpdateUI();
    EXPECT_TRUE(Shown("GetCharacter_Popup"));
    EXPECT_EQ(store().GetInt("HasCat_03"), 1);
    Step(2);
    EXPECT_TRUE(PreviewScene(ELobyCharacterType::Cat_03)->ActiveSelf()) << "the list leaves it on";
    EXPECT_FALSE(Child(lobby()->EntryOf(ELobyCharacterType::Cat_03), "Lock")->ActiveSelf());
    Press("Btn_GotCharacter_OK");
    EXPECT_FALSE(Shown("GetCharacter_Popup"));
    // Once this flag is down the list controls the previews again. The next frame then switches
    // Cat_03 off, as its entry is out of view.
    EXPECT_FALSE(lobby()->BlockListCharacterUpdateRenderScene);
    Step();
    EXPECT_FALSE(PreviewScene(ELobyCharacterType::Cat_03)->ActiveSelf());
}

TEST_F(LobbyScene, RunReturnsToTheLobbyCentredOnTheChosenCharacter) {
    store().SetInt("ShowTutorial", 1);
    Load();
    // The store holds no attendance day here, so the gift popup and then the reward popup must be
    // closed before the list and the start button are used.
    Press("Btn_Attendance_Get");
    Press("Btn_Reward_OK");
    CentreOn(ELobyCharacterType::Chick);
    Press("Btn_Start");
    ASSERT_EQ(engine::World::Get().ActiveSceneName(), "SampleScene");
    engine::World::Get().LoadScene("Loby");
    Step(3);
    ASSERT_EQ(engine::World::Get().ActiveSceneName(), "Loby");
    EXPECT_EQ(Centred(), ELobyCharacterType::Chick);
    // The gift was taken before the run, so the second visit on the same day must not offer it
    // again.
    EXPECT_FALSE(Shown("Lobby_Attendance"));
}
