#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "ui/UIEventReceiver.h"

namespace ui {

// Turns touches into presses, clicks, drags and releases on widgets. It sits beside the
// orthographic engine Camera that draws the UI. Each frame it reads the engine's touches (the
// mouse is finger 0) and sends them to the topmost touchable widget under the finger: highest
// panel depth, then widget depth, then the later one in drawing order. Touchable means
// active, enabled, not faded out, inside its panel's clip, and either a raycast target, on an
// object with an interactable receiver, or inside a scroll view. A press that moves further
// than the drag threshold becomes a drag and does not click.
class UICamera : public engine::Behaviour {
public:
    // While set, no press reaches any widget (network waits and the like).
    static inline bool LockClickEvent = false;

    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    engine::Camera* GetCamera() const;
    // The first active UI camera, and its engine camera.
    static UICamera* Main();
    static engine::Camera* MainCamera();

    engine::Vector3 ScreenToWorld(engine::Vector2 screen) const;
    engine::Vector2 WorldToScreen(engine::Vector3 world) const;

    // Topmost touchable object under the screen point; null when nothing is there.
    engine::GameObject* Raycast(engine::Vector2 screen) const;
    // Screen centre of the first active, visible UI object with that name (input scripts'
    // "press NAME").
    static std::optional<engine::Vector2> ScreenCenterOf(std::string_view name);
    // Screen centre of the visible widgets of an active object; none when nothing shows.
    static std::optional<engine::Vector2> ScreenCenterOfObject(const engine::GameObject& object);

    // The object a finger is pressing (null when none or when it became a drag elsewhere).
    engine::GameObject* PressedObject(int finger = 0) const;
    bool IsDragging(int finger = 0) const;

    void Update() override;
    void OnDisable() override;

    // One touch as the engine reports it; Update feeds every touch of the frame through here.
    void ProcessTouch(const engine::Touch& touch);

private:
    struct Press {
        int finger = 0;
        engine::Ref<engine::GameObject> target;
        engine::Ref<engine::GameObject> dragTarget;
        engine::Vector2 start, last;
        bool dragging = false;
        bool pressed = false;  // target has had OnPress(true) and not yet OnPress(false)
    };
    Press* FindPress(int finger);
    UIPointer MakePointer(const Press& press, engine::Vector2 position) const;
    void Began(int finger, engine::Vector2 position);
    void Moved(int finger, engine::Vector2 position);
    void Ended(int finger, engine::Vector2 position, bool canceled);

    float dragThreshold_ = 12;
    std::vector<Press> presses_;
};

// Receivers on the object that are interactable now.
std::vector<engine::Ref<UIEventReceiver>> InteractableReceivers(const engine::GameObject* object);
// The object itself or its nearest ancestor with interactable receivers.
engine::GameObject* FindPressTarget(engine::GameObject* hit);

}  // namespace ui
