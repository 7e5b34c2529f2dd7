#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"

namespace content::kit {

// The UI root that toasts and notices live in: its camera draws after every screen of the
// scene (the game-services screens included) and its panel outranks theirs for touches. Made
// in the current scene on first use; a scene load takes it away with the scene.
class Overlay : public engine::Behaviour {
public:
    static constexpr int kPanelDepth = 2000;
    static constexpr float kCameraDepth = 300;
    // The overlay's root object (made if the scene has none).
    static engine::GameObject* Root();
};

}  // namespace content::kit
