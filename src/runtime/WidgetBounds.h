#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "runtime/Util.h"

namespace Vesk {

// The bounding rectangle of the UI widgets under an object, held by four marker objects.
class WidgetBounds {
public:
    engine::Ref<engine::GameObject> left_top, left_bottom, right_top, right_bottom;

    WidgetBounds();
    virtual ~WidgetBounds() = default;
    WidgetBounds(const WidgetBounds&) = delete;
    WidgetBounds& operator=(const WidgetBounds&) = delete;

    // Detaches the markers and makes the rectangle empty.
    void Clear();
    void Calculate(engine::Component* component) {
        if (component) Calculate(component->GetGameObject(), true);
    }
    void Calculate(engine::GameObject* object, bool EnabledOnly);
    void SetParent(engine::Component* component);
    float widthLocal() const;
    float heightLocal() const;
    // Destroys the markers.
    void Dispose();
};

// The nested copy with the extra measures.
class Util::WidgetBounds : public Vesk::WidgetBounds {
public:
    float digonatic_width(Space space) const;
    engine::Vector3 CenterPosGlobal() const;
    bool IsAABBCross(const Util::WidgetBounds& other) const;
    // "l:{0}, t:{1}, r:{2}, b:{3}" with two decimals.
    std::string ToString() const;
};

}  // namespace Vesk
