#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "replay/Ghosts.h"

namespace engine {
class Camera;
}  // namespace engine
namespace ui {
class UILabel;
class UITexture;
}  // namespace ui

namespace replay {

// The ghost in the run scene: the raced run's character, translucent, where it was on its
// column at the same run frame, drawn on the player's column (as far up it as it had got).
// Off the screen it is a marker at the top or bottom edge with the height it had climbed. It
// reads the run (the frame, the column's shift, the camera) after every frame's last step and
// writes only its own objects: the run plays the same with or without it.
class GhostView : public engine::Behaviour {
public:
    enum class Pose { Run1, Run2, Jump, Face };
    // The character's picture in a pose, ready to draw (set by the scene's builder).
    std::function<engine::TexturePtr(int character, Pose pose)> picture;
    // The ghost's picture: an object with a sprite renderer, pivot at the feet.
    engine::Ref<engine::GameObject> body;
    // On the run screen's UI: "Face" (a ui::UITexture), "Arrow_Up", "Arrow_Down",
    // "Label_Height" and "Label_Name".
    engine::Ref<engine::GameObject> marker;
    // On the run screen's UI: a raced player's name over the ghost's head ("Label_Name").
    engine::Ref<engine::GameObject> nameTag;
    float alpha = 0.55f;

    // The run being raced (none: nothing is shown).
    const std::optional<Ghosts::Ghost>& Current() const { return ghost_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void AfterFrame();
    void NewRun();
    void Hide();
    void ShowMarker(float viewportX, bool above, float height);
    void ShowNameTag(engine::Camera& camera, const engine::Vector3& feet);

    // Found once (a scene's cameras and the marker's parts stay as they are).
    engine::Ref<engine::Camera> camera_, uiCamera_;
    struct MarkerParts {
        engine::Ref<engine::GameObject> up, down;
        engine::Ref<ui::UILabel> height, name;
        engine::Ref<ui::UITexture> face;
    } parts_;
    engine::Ref<ui::UILabel> nameLabel_;
    engine::World::HookId hook_ = 0;
    bool hooked_ = false;
    // Taken from Ghosts::TakeRace when a run begins: every later run of the scene races it.
    std::optional<Ghosts::Ghost> race_;
    std::optional<Ghosts::Ghost> ghost_;
    bool runSeen_ = false;
    int64_t lastFrame_ = -1;
    std::string markerText_;
    int markerFace_ = -1;  // the character the marker's face shows
};

}  // namespace replay
