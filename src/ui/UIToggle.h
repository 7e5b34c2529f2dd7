#pragma once
#include <vector>

#include "engine/Ref.h"
#include "ui/EventDelegate.h"
#include "ui/UIEventReceiver.h"
#include "ui/UIWidget.h"

namespace ui {

// An on/off control. A click flips it; toggles sharing a group number other than 0 form a
// radio group (turning one on turns the others off, and a click does not turn the only one
// off unless OptionCanBeNone). The active widget (a check mark) is shown while on. Change
// bindings run on every change of the value, with Current() set to this toggle.
class UIToggle : public UIEventReceiver {
public:
    std::vector<EventDelegate> onChange;

    bool Value() const { return value_; }
    void SetValue(bool on) { Set(on, true); }
    void Set(bool on, bool notify);

    int Group() const { return group_; }
    void SetGroup(int group) { group_ = group; }
    bool OptionCanBeNone() const { return canBeNone_; }
    void SetOptionCanBeNone(bool b) { canBeNone_ = b; }
    UIWidget* ActiveWidget() const { return active_.Get(); }
    void SetActiveWidget(UIWidget* w);

    // The toggle whose change bindings are running (null outside them).
    static UIToggle* Current() { return current_.Get(); }
    // The toggle of the group that is on, if any.
    static UIToggle* GetActiveToggle(int group);

    void Start() override;
    void OnClick(const UIPointer& pointer) override;

private:
    void ShowState();

    bool value_ = false;
    int group_ = 0;
    bool canBeNone_ = false;
    engine::Ref<UIWidget> active_;
    static inline engine::Ref<UIToggle> current_;
};

}  // namespace ui
