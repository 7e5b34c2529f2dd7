/*
 * Checks the lobby's character list: which entry is centred, what its lock says, which preview
 * scenes are switched on and what survives a trip to the run scene. Each test fills the preference
 * store first where it needs to, then loads the scene and steps frames so that the list can settle
 * before it is examined. The entries and their previews are separate objects, tied together by the
 * character type, so many tests look at both.
 */
#include "LobbySceneFixture.h"
#include "engine/animation/Animator.h"
#include "ui/UIScrollView.h"

namespace {

// Passes null through for a missing parent or child. Most callers use the result at once, so a
// renamed object crashes the test rather than failing a check.
engine::GameObject* Child(engine::GameObject* o, std::string_view name) {
    auto* t = o ? o->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// The preview's object is named after the type's text with "Scene" behind it, so a change to
// either name breaks this lookup.
engine::GameObject* PreviewScene(ELobyCharacterType type) {
    auto* scenes = engine::World::Get().Find("RenderedSceneLobby");
    return Util::FindChild(scenes, std::string(ToString(type)) + "Scene");
}

}  // namespace

TEST_F(LobbyScene, TheListHoldsAllCharactersAndCentresTheLastChosenOne) {
    // Set before Load(), so that the choice is already stored when the lobby starts.
    store().SetInt("InGameCharacterType", int(ELobyCharacterType::Snow));
    Load();
    Step();
    EXPECT_EQ(Centred(), ELobyCharacterType::Snow);
    // Casting the index relies on the character types running from 0 without gaps.
    for (int i = 0; i < kCharacterCount; ++i)
        EXPECT_NE(lobby()->EntryOf(ELobyCharacterType(i)), nullptr) << i;
    EXPECT_EQ(LabelText("Label_Center_Name"), "Snowman");
    EXPECT_TRUE(Child(lobby()->EntryOf(ELobyCharacterType::Snow), "Arrow_Img")->ActiveSelf());
}

TEST_F(LobbyScene, WithoutAChosenCharacterTheListCentresTheFirstCat) {
    Load();
    Step();
    // Centred() gives Max when no entry is centred, so this also shows that there is one.
    EXPECT_EQ(Centred(), ELobyCharacterType::Cat_01);
}

TEST_F(LobbyScene, LocksNameTheRouteOfTheTwoCharactersNotForSale) {
    Load();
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
    EXPECT_FALSE(Util::FindChild(lock(ELobyCharacterType::Pig_02), "CoinRoute_Get")->ActiveSelf());
}

TEST_F(LobbyScene, OnlyPreviewsOfEntriesInViewAreActiveAndScrollingAwaySwitchesThemOff) {
    Load();
    Step(2);
    EXPECT_TRUE(PreviewScene(ELobyCharacterType::Cat_01)->ActiveSelf());
    EXPECT_TRUE(PreviewScene(ELobyCharacterType::Cat)->ActiveSelf());
    EXPECT_FALSE(PreviewScene(ELobyCharacterType::Snow)->ActiveSelf());
    int active = 0;
    // Each active preview adds 1 to the sum. The limit is an upper bound, since how many entries
    // are in view depends on the layout.
    for (int i = 0; i < kCharacterCount; ++i) active += PreviewScene(ELobyCharacterType(i))->ActiveSelf();
    EXPECT_LE(active, 4);

    CentreOn(ELobyCharacterType::Snow);
    EXPECT_FALSE(PreviewScene(ELobyCharacterType::Cat_01)->ActiveSelf());
    EXPECT_TRUE(PreviewScene(ELobyCharacterType::Snow)->ActiveSelf());
}

TEST_F(LobbyScene, CentringPlaysTheSelectionAndTheAlreadyCentredEntryPlaysNothing) {
    Load();
    Step();
    engine::GameObject* dog = lobby()->EntryOf(ELobyCharacterType::Dog);
    // Called directly, without scrolling, so the animator states checked next come from this call
    // alone.
    lobby()->CenterChanged(dog);
    auto* animator = dog->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("Lobby_Select_ANI"));
    auto* model = PreviewScene(ELobyCharacterType::Dog)->Children().front()->GetComponent<engine::Animator>();
    EXPECT_TRUE(model->IsInState("Loby"));
    auto* first = lobby()->EntryOf(ELobyCharacterType::Cat_01)->GetComponent<engine::Animator>();
    // Cat_01 was centred after loading, so it must fall back when the dog takes its place.
    EXPECT_TRUE(first->IsInState("Lobby_NoneSelect_ANI"));

    Step(30);
    float t = animator->StateTime();
    // No frame passes between the two readings of the state time, so a restarted animation would
    // show as a jump back from t.
    lobby()->CenterChanged(dog);
    EXPECT_FLOAT_EQ(animator->StateTime(), t);
    EXPECT_TRUE(animator->IsInState("Lobby_Select_ANI"));
}

TEST_F(LobbyScene, GotCharacterPopupShowsThePreviewAndHoldsItWhileOpen) {
    Load();
    Step(2);
    lobby()->ShowGetCharacter(ELobyCharacterType::Cat_03);
    lobby()->UpdateUI();
    EXPECT_TRUE(Shown("GetCharacter_Popup"));
    EXPECT_EQ(store().GetInt("HasCat_03"), 1);
    Step(2);
    // The list is still centred on another character, so without the popup this preview would be
    // off, as the last check of the test shows.
    EXPECT_TRUE(PreviewScene(ELobyCharacterType::Cat_03)->ActiveSelf()) << "the list leaves it on";
    EXPECT_FALSE(Child(lobby()->EntryOf(ELobyCharacterType::Cat_03), "Lock")->ActiveSelf());
    Press("Btn_GotCharacter_OK");
    EXPECT_FALSE(Shown("GetCharacter_Popup"));
    // The list may switch previews again from here on, and a single step is enough for it to turn
    // this one off.
    EXPECT_FALSE(lobby()->BlockListCharacterUpdateRenderScene);
    Step();
    EXPECT_FALSE(PreviewScene(ELobyCharacterType::Cat_03)->ActiveSelf());
}

TEST_F(LobbyScene, RunReturnsToTheLobbyCentredOnTheChosenCharacter) {
    store().SetInt("ShowTutorial", 1);
    Load();
    // The attendance present and its reward are closed first, so that they are out of the way of
    // the list and the start button.
    Press("Btn_Attendance_Get");
    Press("Btn_Reward_OK");
    CentreOn(ELobyCharacterType::Chick);
    Press("Btn_Start");
    ASSERT_EQ(engine::World::Get().ActiveSceneName(), "SampleScene");
    // Goes straight back without playing the run; the choice has to come through the scene change
    // on its own.
    engine::World::Get().LoadScene("Loby");
    Step(3);
    ASSERT_EQ(engine::World::Get().ActiveSceneName(), "Loby");
    EXPECT_EQ(Centred(), ELobyCharacterType::Chick);
    // The test's clock stands still, so it is the same day and the present already taken must not
    // be offered again.
    EXPECT_FALSE(Shown("Lobby_Attendance"));
}
