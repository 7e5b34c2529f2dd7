// Every name a scene's controller looks up is in the scene its builder makes: the names live in
// one header per scene, and this builds each scene and looks for every one of them.
#include <algorithm>
#include <string>
#include <vector>

#include "SceneTest.h"
#include "content/gameservices/GameServicesScreen.h"
#include "content/gameservices/GameServicesScreenNames.h"
#include "data/ELobyCharacterType.h"
#include "data/Util.h"
#include "engine/animation/Animator.h"
#include "lobby/AchievementUI.h"
#include "lobby/HousingNames.h"
#include "lobby/LobbyBoard.h"
#include "lobby/LobyNames.h"
#include "lobby/LoginHelper.h"
#include "lobby/LoginNames.h"
#include "lobby/LogoNames.h"
#include "lobby/UIManagerHousing.h"
#include "lobby/UIManagerLobby.h"
#include "lobby/UIManagerLogo.h"
#include "run/RunScreenNames.h"
#include "run/UIManager.h"

namespace {

// Each test loads one scene, takes the controller or screen object it finds there, and follows the
// names from that scene's header through the objects the builder made. Missing and Unhandled
// return the offending names instead of a flag, so comparing the result with an empty vector
// prints them on failure. ExpectScenes asks only whether a scene is registered and loads nothing.
// Unhandled really sends each event to the controller, so it belongs after the checks that need
// the scene as it was built.
class SceneNames : public SceneTest {
protected:
    // The names missing under the object.
    static std::vector<std::string> Missing(engine::GameObject* under,
                                            const std::vector<std::string>& names) {
        std::vector<std::string> missing;
        for (const std::string& name : names) {
            if (!Util::FindChild(under, name)) missing.push_back(name);
        }
        return missing;
    }
    // The events the controller does not handle.
    static std::vector<std::string> Unhandled(engine::Behaviour* controller,
                                              const std::vector<std::string>& events) {
        std::vector<std::string> unhandled;
        for (const std::string& event : events) {
            if (!controller->HandleEvent(event)) unhandled.push_back(event);
        }
        return unhandled;
    }
    // The scenes a controller moves to are registered under the names it loads.
    static void ExpectScenes(std::initializer_list<std::string_view> scenes) {
        for (std::string_view scene : scenes) EXPECT_TRUE(engine::World::HasScene(scene)) << scene;
    }
};

TEST_F(SceneNames, GameServicesScreensHaveEveryNameTheirLayoutLooksUp) {
    using content::gameservices::GameServicesScreen;
    // Both kinds of the screen run through the same checks, and the trace names the kind that
    // failed.
    for (bool achievements : {false, true}) {
        SCOPED_TRACE(achievements ? "achievements" : "leaderboard");
        LoadScene(achievements ? gameservices_names::kAchievementsPreviewScene
                               : gameservices_names::kLeaderboardPreviewScene);
        GameServicesScreen* screen = GameServicesScreen::Current();
        ASSERT_NE(screen, nullptr);
        // Comparing two booleans checks both directions: the achievements scene must give that
        // kind, and the leaderboard scene must not.
        EXPECT_EQ(screen->GetKind() == GameServicesScreen::Kind::Achievements, achievements);
        // These paths are exact, since each name is looked up on the transform found one step
        // before.
        for (const auto& path : gameservices_names::LookedUp(achievements)) {
            engine::GameObject* at = &screen->gameObject();
            std::string walked;
            for (std::string_view name : path) {
                walked += "/" + std::string(name);
                // After a missing step the object stays null and the walk goes on, so the message
                // still spells the whole path. With a path of A, B, C and no B, it reads "/A/B/C".
                engine::Transform* child = at ? at->transform().Find(name) : nullptr;
                at = child ? &child->gameObject() : nullptr;
            }
            EXPECT_NE(at, nullptr) << walked;
        }
    }
}

TEST_F(SceneNames, RunScreenHasEveryNameItsControllersLookUp) {
    namespace names = run_screen_names;
    LoadScene(names::kScene);
    UIManager* screen = UIManager::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Missing(&screen->gameObject(), names::LookedUpOnScreen()),
              std::vector<std::string>{});
    // The background is looked up in the world, not under the screen object, so it can't go
    // through Missing with the other names.
    EXPECT_NE(engine::World::Get().Find(names::kBackground), nullptr);

    // From here on the names are searched under the object held in the controller's own field, so
    // an unset field stops the test before its names are tried.
    engine::GameObject* combo = screen->ComboEffectUI.Get();
    ASSERT_NE(combo, nullptr);
    for (std::string_view layer : {names::kComboBack, names::kComboFace})
        EXPECT_NE(combo->transform().Find(layer), nullptr) << layer;

    engine::GameObject* offer = screen->ContinueUI.Get();
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(Util::FindChild(offer, names::kPanel), nullptr);
    EXPECT_EQ(Missing(offer, names::LookedUpInContinueOffer()), std::vector<std::string>{});

    engine::GameObject* retry = screen->RetryObj.Get();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(Missing(retry, names::LookedUpInRetry()), std::vector<std::string>{});
    engine::GameObject* panel = Util::FindChild(retry, names::kPanel);
    EXPECT_EQ(Missing(panel, names::LookedUpInRetryPanel()), std::vector<std::string>{});
    // Box numbers start at 1. Each box is searched on its own, so a name present in one box can't
    // stand in for the same name absent from another.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Missing(Util::FindChild(retry, names::Box(n)), names::LookedUpInBox()),
                  std::vector<std::string>{})
            << n;

    // The clips the controller restarts by name.
    const std::pair<engine::GameObject*, std::string_view> clips[] = {
        {combo, names::kComboState},
        {screen->BestScoreAnimator.Get(), names::kBestScoreState},
        {Util::FindChild(offer, names::kNotEnoughMoney), names::kNotEnoughMoneyState},
        {panel, names::kRetryState}};
    // A null object or an object without an Animator ends up as a null animator, so the check
    // fails with the state's name instead of dereferencing null.
    for (auto [object, state] : clips) {
        auto* animator = object ? object->GetComponent<engine::Animator>() : nullptr;
        EXPECT_TRUE(animator && animator->HasState(state)) << state;
    }

    // The events come after the lookups because their handlers run for real and may change what
    // the screen shows.
    EXPECT_EQ(Unhandled(screen, names::Events()), std::vector<std::string>{});
    // The run screen's header and the lobby's header each hold the lobby's scene name, and the two
    // must stay equal or the run screen would ask for another scene.
    EXPECT_EQ(names::kLobbyScene, loby_names::kScene);
    ExpectScenes({names::kLobbyScene});
}

TEST_F(SceneNames, LobbyHasEveryNameItsControllerLooksUp) {
    namespace names = loby_names;
    LoadScene(names::kScene);
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    ASSERT_NE(lobby, nullptr);
    engine::GameObject* own = &lobby->gameObject();
    // A chain narrows the search step by step: each name is looked for under the object the
    // previous name gave. A repeated name is therefore tested in the branch where the controller
    // wants it.
    for (const auto& chain : names::LookedUp()) {
        engine::GameObject* at = own;
        std::string followed;
        for (std::string_view name : chain) {
            followed += " / " + std::string(name);
            at = Util::FindChild(at, name);
        }
        EXPECT_NE(at, nullptr) << followed;
    }
    const std::pair<engine::GameObject*, std::string_view> held[] = {
        {lobby->AttendenceCheck.Get(), names::kAttendanceAmount},
        {lobby->RewardCoin.Get(), names::kRewardCoins},
        {lobby->GetCharacterPopUp.Get(), names::kGotCharacterView},
        {lobby->GetCharacterPopUp.Get(), names::kGotCharacterName}};
    // The search starts at the object each lobby field holds, so the check covers both the field
    // and the name under it.
    for (auto [object, name] : held) EXPECT_NE(Util::FindChild(object, name), nullptr) << name;
    engine::GameObject* scroll = lobby->ChracterScroll.Get();
    ASSERT_NE(scroll, nullptr);
    engine::Transform* grid = scroll->transform().Find(names::kGrid);
    ASSERT_NE(grid, nullptr);
    // Every list entry's own children, and every character's preview scene.
    const auto& entries = grid->gameObject().Children();
    // The list must hold exactly one entry per character; a missing or an extra entry fails here.
    EXPECT_EQ(entries.size(), size_t(kCharacterCount));
    for (const auto& entry : entries) {
        for (std::string_view name : {names::kEntryName, names::kEntryArrow, names::kEntryLock})
            EXPECT_NE(entry->transform().Find(name), nullptr) << entry->Name() << " / " << name;
        // An entry's lock offers two routes, and both must exist for every character whatever its
        // current state. A missing lock turns into null results, which fail with the entry's name.
        engine::Transform* lock = entry->transform().Find(names::kEntryLock);
        engine::GameObject* other =
            lock ? Util::FindChild(&lock->gameObject(), names::kLockOtherRoute) : nullptr;
        EXPECT_NE(other, nullptr) << entry->Name();
        EXPECT_NE(Util::FindChild(other, names::kLockOtherRouteLabel), nullptr) << entry->Name();
        EXPECT_NE(lock ? Util::FindChild(&lock->gameObject(), names::kLockCoinRoute) : nullptr,
                  nullptr)
            << entry->Name();
    }
    auto* achievements =
        engine::World::Get().FindObjectOfType<AchievementUI>(/*includeInactive=*/true);
    ASSERT_NE(achievements, nullptr);
    // The list fills itself the first time the popup shows, as the player opens it.
    achievements->gameObject().SetActive(true);
    // The field is read only after the popup was activated, since the entries checked below are
    // made on that first showing.
    engine::GameObject* list = achievements->Grid_Achievement_Obj.Get();
    // The field and the name must lead to the same object, otherwise the entries checked below
    // would belong to another list.
    EXPECT_EQ(list, Util::FindChild(&achievements->gameObject(), names::kAchievementList));
    ASSERT_NE(list, nullptr);
    // With an empty list the loop below would pass without checking a single entry.
    EXPECT_FALSE(list->Children().empty());
    for (const auto& entry : list->Children()) {
        for (const auto& chain : names::AchievementEntryLookedUp()) {
            engine::GameObject* at = entry.get();
            std::string followed = entry->Name();
            for (std::string_view name : chain) {
                followed += " / " + std::string(name);
                at = Util::FindChild(at, name);
            }
            EXPECT_NE(at, nullptr) << followed;
        }
    }
    ASSERT_FALSE(lobby->PresentBoxArray.empty());
    for (const auto& box : lobby->PresentBoxArray) {
        ASSERT_NE(box.Get(), nullptr);
        for (std::string_view name : names::BoxLookedUp())
            EXPECT_NE(Util::FindChild(box.Get(), name), nullptr) << box->Name() << " / " << name;
    }
    auto* board = engine::World::Get().FindObjectOfType<LobbyBoard>(/*includeInactive=*/true);
    ASSERT_NE(board, nullptr);
    // The selected mark is searched under each tab separately, so one tab's mark can't cover for
    // another's.
    for (const auto& tab : board->tabs)
        EXPECT_NE(Util::FindChild(tab.Get(), names::kBoardTabSelected), nullptr);
    engine::GameObject* previews = engine::World::Get().Find(names::kPreviewScenes);
    ASSERT_NE(previews, nullptr);
    // The preview's name is built from the enumerator's text, so every value from 0 to
    // kCharacterCount - 1 needs an object with the matching name.
    for (int i = 0; i < kCharacterCount; ++i) {
        std::string scene = names::PreviewScene(ToString(ELobyCharacterType(i)));
        EXPECT_NE(Util::FindChild(previews, scene), nullptr) << scene;
    }
    // This notice is looked up on the lobby's own transform, unlike the chains above, which go
    // through FindChild.
    EXPECT_NE(own->transform().Find(names::kNotPurchasedNotice), nullptr);
    ExpectScenes({run_screen_names::kScene, housing_names::kScene});
}

TEST_F(SceneNames, LogoMovesOnToTheLoginScene) {
    LoadScene(logo_names::kScene);
    auto* logo = engine::World::Get().FindObjectOfType<UIManagerLogo>();
    ASSERT_NE(logo, nullptr);
    // Checked before the wait, so an unregistered login scene is reported by name and not just as
    // a scene change that didn't happen.
    ExpectScenes({login_names::kScene});
    // Runs 60 frames for each unit of WaitTime, cut to a whole number, plus two to spare: a
    // WaitTime of 1.5 gives 92 frames.
    Step(int(logo->WaitTime * 60) + 2);
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), login_names::kScene);
}

TEST_F(SceneNames, LoginHandlesEveryEventItsControlsSend) {
    LoadScene(login_names::kScene);
    auto* login = engine::World::Get().FindObjectOfType<LoginHelper>();
    ASSERT_NE(login, nullptr);
    // This also sends the start event, whose scene change shows after the next frame; the login
    // pointer must not be used past that Step.
    EXPECT_EQ(Unhandled(login, login_names::Events()), std::vector<std::string>{});
    ExpectScenes({loby_names::kScene});
    Step();  // the start control's event loads the lobby
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), loby_names::kScene);
}

TEST_F(SceneNames, HousingHasEveryNameItsControllerLooksUp) {
    LoadScene(housing_names::kScene);
    auto* housing = engine::World::Get().FindObjectOfType<UIManagerHousing>();
    ASSERT_NE(housing, nullptr);
    // The list of names depends on the highest level, so raising kMaxLevel makes this test ask for
    // the new stage's names too.
    EXPECT_EQ(Missing(&housing->gameObject(), housing_names::LookedUp(UIManagerHousing::kMaxLevel)),
              std::vector<std::string>{});
    // The level-up pop of each stage the controller plays.
    for (int level = 2; level <= UIManagerHousing::kMaxLevel; ++level) {
        engine::GameObject* stage = housing->LV[level - 1].Get();
        ASSERT_NE(stage, nullptr) << level;
        auto* animator = stage->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << level;
        EXPECT_TRUE(animator->HasState(housing_names::LevelUpState(level))) << level;
    }
    // Leaving is tried last, and no frame follows it, so only the handling of the event and the
    // target's registration are checked.
    EXPECT_TRUE(housing->HandleEvent(housing_names::kBackToLobby));
    ExpectScenes({loby_names::kScene});
}

}  // namespace
