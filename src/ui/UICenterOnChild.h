#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ui {

class UIScrollView;

// Sits on the content (a grid) of a scroll view. When a drag ends it picks the child that
// will be nearest the centre of the view once the fling's momentum has run out and springs the
// view so that child lands in the centre. The on-centre callback runs once each time the
// centred child changes.
class UICenterOnChild : public engine::Behaviour {
public:
    using OnCenterCallback = std::function<void(engine::GameObject* centered)>;

    // The callback runs while owner exists (a null owner: always).
    void SetOnCenter(const engine::Object* owner, OnCenterCallback callback);
    engine::GameObject* CenteredObject() const { return centered_.Get(); }
    float SpringStrength() const { return strength_; }
    void SetSpringStrength(float s) { strength_ = s; }

    // Centres on the child nearest the centre, allowing for the scroll view's momentum.
    void Recenter();
    // Centres on this child (springing, or at once with instant).
    void CenterOn(engine::Transform* target, bool instant = false);

    UIScrollView* ScrollView() const;

private:
    void LayOutFirst();

    engine::Ref<engine::GameObject> centered_;
    engine::Ref<engine::Object> owner_;
    bool hasOwner_ = false;
    OnCenterCallback callback_;
    float strength_ = 8;
};

}  // namespace ui
