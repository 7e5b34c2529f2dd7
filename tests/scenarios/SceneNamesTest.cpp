// Every name a scene's controller looks up is in the scene its builder makes: the names live in
// one header per scene, and this builds each scene and looks for every one of them.
#include <string>
#include <vector>

#include "SceneTest.h"
#include "data/Util.h"
#include "engine/animation/Animator.h"
#include "lobby/HousingNames.h"
#include "lobby/UIManagerHousing.h"

namespace {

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
};

TEST_F(SceneNames, HousingHasEveryNameItsControllerLooksUp) {
    LoadScene("housing");
    auto* housing = engine::World::Get().FindObjectOfType<UIManagerHousing>();
    ASSERT_NE(housing, nullptr);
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
    EXPECT_TRUE(housing->HandleEvent(housing_names::kBackToLobby));
}

}  // namespace
