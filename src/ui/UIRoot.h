#pragma once
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace ui {

class UICamera;

// The top of a UI: a portrait 720 x 1280 reference in pixels (the backend scales the screen
// target to the window and letterboxes it). Below the root, local units are reference pixels
// with the origin at the screen centre and y up; the root's scale maps them to a world
// height of 2 units, which the UI camera's orthographic size of 1 shows exactly.
class UIRoot : public engine::Behaviour {
public:
    static constexpr float kWidth = 720;
    static constexpr float kHeight = 1280;
    static constexpr float kPixelSize = 2.0f / kHeight;  // world units per reference pixel

    // A ready UI: the root object (with UIRoot and a UIPanel) and its child "Camera" (with an
    // orthographic engine Camera and a UICamera that sees only the UI layer).
    static UIRoot* Create(std::string_view name = "UI Root", engine::GameObject* parent = nullptr);
    // The first active root; null when there is none.
    static UIRoot* Find();

    void Awake() override;

    // Screen corners in the root's local units and in world units.
    engine::Vector3 LeftUpLocal() const { return {-kWidth * 0.5f, kHeight * 0.5f, 0}; }
    engine::Vector3 RightBottomLocal() const { return {kWidth * 0.5f, -kHeight * 0.5f, 0}; }
    engine::Vector3 LeftUpWorld() const;
    engine::Vector3 RightBottomWorld() const;
    float WidthInWorld() const { return RightBottomWorld().x - LeftUpWorld().x; }
    float HeightInWorld() const { return LeftUpWorld().y - RightBottomWorld().y; }

    // Screen space (reference pixels, origin top-left, y down) <-> root-local units.
    static engine::Vector2 ScreenToLocal(engine::Vector2 screen) {
        return {screen.x - kWidth * 0.5f, kHeight * 0.5f - screen.y};
    }
    static engine::Vector2 LocalToScreen(engine::Vector2 local) {
        return {local.x + kWidth * 0.5f, kHeight * 0.5f - local.y};
    }

    UICamera* Camera() const;
};

}  // namespace ui
