// "GameServicesPreview" and "GameServicesPreviewAchievements": a stand-in game screen with the
// platform's leaderboard or achievement screen open over it, with sample entries, for looking
// at and screenshots. Nothing is read from or written to the platform's records. The texts
// show in the language given by the preference "GameServicesPreviewLanguage" when it is set
// (--pref-text GameServicesPreviewLanguage=Korean); "GameServicesPreviewEmpty" = 1 shows the
// screens of a player who is not signed in and has no entries.
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/effects/EffectLayers.h"
#include "content/gameservices/GameServicesScreen.h"
#include "content/gameservices/GameServicesScreenNames.h"
#include "content/kit/Kit.h"
#include "engine/Camera.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "online/GPGSIds.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIStyle.h"

namespace {

using content::gameservices::GameServicesScreen;
using platform::gameservices::AchievementEntry;
using platform::gameservices::LeaderboardEntry;

class GameServicesPreview : public engine::Behaviour {
public:
    bool achievements = false;
    void Start() override {
        if (engine::PlayerPrefs::HasKey("GameServicesPreviewLanguage"))
            ui::Localization::SetLanguage(
                engine::PlayerPrefs::GetString("GameServicesPreviewLanguage"));
        if (engine::PlayerPrefs::GetInt("GameServicesPreviewEmpty", 0) == 1) {
            if (achievements) {
                GameServicesScreen::ShowAchievements({});
            } else {
                GameServicesScreen::ShowLeaderboard({}, "");
            }
            return;
        }
        if (achievements) {
            GameServicesScreen::ShowAchievements({
                {GPGSIds::achievement_100_meter(), 100.0, true},
                {GPGSIds::achievement_200_meter(), 100.0, true},
                {GPGSIds::achievement_300_meter(), 40.0, false},
            });
        } else {
            GameServicesScreen::ShowLeaderboard({{GPGSIds::leaderboard_best_jump_height(), 187250}},
                                                "Player 3f9a");
        }
    }
};

// Something game-like below the overlay: a sky and the run screen's kind of buttons.
void BuildBackdrop(bool achievements) {
    namespace kit = content::kit;
    ui::UIRoot* uiRoot = ui::UIRoot::Create("UI Root");
    content::effects::AddUIRoot(*uiRoot);
    engine::Camera* cam = uiRoot->Camera()->GetCamera();
    cam->SetClearFlags(engine::CameraClear::SolidColor);
    cam->SetBackgroundColor(engine::Color::Hex(0xE8F6FF));
    engine::GameObject* root = &uiRoot->gameObject();
    ui::UISprite* sky = kit::Rounded("Sky", root, 0, 0, ui::UIRoot::kWidth, ui::UIRoot::kHeight,
                                     engine::Color::White(), 0);
    sky->SetShape(ui::SpriteShape::Rectangle);
    sky->SetGradient(engine::Color::Hex(0x9ED8FF), engine::Color::Hex(0xE8F6FF));
    sky->SetDepth(-10);
    kit::Hero("Score", root, 0, 520, "187.25M", 96);
    kit::Button("Btn_Ranking", root, 0, -420, 300, 96, kit::ButtonStyle::Primary,
                {.term = "Run_Ranking"}, nullptr);
    kit::Button("Btn_Goals", root, 0, -540, 300, 96, kit::ButtonStyle::Secondary,
                {.term = "Run_Goals"}, nullptr);
    root->AddComponent<GameServicesPreview>()->achievements = achievements;
    root->SetLayerRecursively(ui::kUILayer);
}

const content::SceneRegistration kLeaderboardPreview(
    std::string(gameservices_names::kLeaderboardPreviewScene), [] { BuildBackdrop(false); });
const content::SceneRegistration kAchievementsPreview(
    std::string(gameservices_names::kAchievementsPreviewScene), [] { BuildBackdrop(true); });

}  // namespace
