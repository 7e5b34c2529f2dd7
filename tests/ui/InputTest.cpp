#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/EventDelegate.h"
#include "ui/UIButton.h"
#include "ui/UISlider.h"
#include "ui/UIToggle.h"

using namespace engine;
using namespace ui;

namespace {

// A handler in the game's style: named handlers, one of them taking a bound argument.
class Handler : public Behaviour, public IParameterHandler {
public:
    std::vector<std::string> calls;
    void OpenBox(int index) { calls.push_back("OpenBox " + std::to_string(index)); }
    bool HandleEvent(std::string_view name) override {
        calls.emplace_back(name);
        return true;
    }
    bool HandleEventWith(std::string_view name,
                         const std::vector<EventParameter>& parameters) override {
        const std::string* s = parameters.empty() ? nullptr : parameters[0].Get<std::string>();
        calls.push_back(std::string(name) + " " + (s ? *s : "?") + " as " +
                        parameters[0].expectedType);
        return true;
    }
};

}  // namespace

class InputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        handler = GameObject::Create("Handler")->AddComponent<Handler>();
    }
    UIButton* Button(const char* name, float x, float y, float w, float h,
                     GameObject* parent = nullptr) {
        UISprite* s = Sprite(name, x, y, w, h, parent);
        auto* b = s->gameObject().AddComponent<UIButton>();
        b->onClick.push_back(EventDelegate(handler, name));
        return b;
    }
    Handler* handler = nullptr;
};

TEST_F(InputTest, TopmostByPanelDepthThenWidgetDepthThenOrder) {
    // Three buttons overlap at the centre; the winner changes as depths change.
    UIButton* a = Button("A", 0, 0, 200, 200);
    UIButton* b = Button("B", 20, 0, 200, 200);
    GameObject* popup = GameObject::Create("Popup", RootObject());
    popup->AddComponent<UIPanel>();
    UIButton* c = Button("C", -20, 0, 200, 200, popup);

    struct Case {
        int panelDepth, depthA, depthB, depthC;
        const char* expected;
    };
    const Case cases[] = {
        {1, 0, 0, 0, "C"},   // a higher panel wins whatever the widget depths
        {0, 0, 0, 0, "C"},   // equal everything: the later in drawing order
        {-1, 0, 0, 0, "B"},  // a lower panel loses; B is later than A
        {-1, 5, 0, 9, "A"},  // then the widget depth decides
    };
    for (const Case& k : cases) {
        popup->GetComponent<UIPanel>()->SetDepth(k.panelDepth);
        a->GetComponent<UIWidget>()->SetDepth(k.depthA);
        b->GetComponent<UIWidget>()->SetDepth(k.depthB);
        c->GetComponent<UIWidget>()->SetDepth(k.depthC);
        handler->calls.clear();
        Tap(Screen(0, 0));
        EXPECT_EQ(handler->calls, std::vector<std::string>{k.expected})
            << "panel depth " << k.panelDepth;
    }

    // Hidden, inactive and faded-out widgets are not there for touches.
    popup->GetComponent<UIPanel>()->SetDepth(0);
    c->gameObject().SetActive(false);
    b->GetComponent<UIWidget>()->SetAlpha(0);
    handler->calls.clear();
    Tap(Screen(0, 0));
    EXPECT_EQ(handler->calls, std::vector<std::string>{"A"});
    // Outside every widget nothing is hit.
    EXPECT_EQ(root->Camera()->Raycast(Screen(300, 500)), nullptr);
}

TEST_F(InputTest, ClickCarriesItsBoundArgument) {
    UISprite* s = Sprite("Box", 0, 0, 100, 100);
    auto* b = s->gameObject().AddComponent<UIButton>();
    b->onClick.push_back(EventDelegate::Bind(handler, &Handler::OpenBox, 3));
    b->onClick.push_back(
        EventDelegate(handler, "Choose", {MakeParameter(std::string("Dog"), "string")}));
    EXPECT_EQ(b->onClick[0].Parameters().size(), 1u);
    Tap(Screen(10, -10));
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"OpenBox 3", "Choose Dog as string"}));

    // A binding whose handler is gone does nothing, even when a new object follows.
    engine::DestroyImmediate(&handler->gameObject());
    handler = GameObject::Create("Handler")->AddComponent<Handler>();
    EXPECT_FALSE(b->onClick[0].IsValid());
    Tap(Screen(10, -10));
    EXPECT_TRUE(handler->calls.empty());
}

TEST_F(InputTest, LockClickEventSwallowsEveryPress) {
    UIButton* b = Button("Start", 0, 0, 200, 100);
    auto* t = Sprite("Sound", 0, 200, 100, 100)->gameObject().AddComponent<UIToggle>();
    UICamera::LockClickEvent = true;
    Tap(Screen(0, 0));
    Tap(Screen(0, 200));
    Down(Screen(0, 0));
    Frame();
    EXPECT_EQ(b->State(), ButtonState::Normal);
    EXPECT_EQ(root->Camera()->PressedObject(), nullptr);
    Up(Screen(0, 0));
    Frame();
    EXPECT_TRUE(handler->calls.empty());
    EXPECT_FALSE(t->Value());

    // A lock taken while a finger is down stops the click of that press too.
    UICamera::LockClickEvent = false;
    Down(Screen(0, 0));
    Frame();
    EXPECT_EQ(b->State(), ButtonState::Pressed);
    UICamera::LockClickEvent = true;
    Up(Screen(0, 0));
    Frame();
    EXPECT_TRUE(handler->calls.empty());
    EXPECT_EQ(b->State(), ButtonState::Normal);

    UICamera::LockClickEvent = false;
    Tap(Screen(0, 0));
    EXPECT_EQ(handler->calls, std::vector<std::string>{"Start"});
}

TEST_F(InputTest, NotInteractableButtonIgnoresPresses) {
    UIButton* under = Button("Under", 0, 0, 300, 300);
    UIButton* b = Button("Locked", 0, 0, 200, 100);
    b->GetComponent<UIWidget>()->SetDepth(5);
    Color normal = b->GetComponent<UIWidget>()->GetColor();
    b->SetIsEnabled(false);
    EXPECT_EQ(b->State(), ButtonState::Disabled);
    EXPECT_EQ(b->GetComponent<UIWidget>()->GetColor(), Color::Hex(0xB9BEC7));  // dimmed look
    Tap(Screen(0, 0));
    // The press passes by the locked button to the one below it.
    EXPECT_EQ(handler->calls, std::vector<std::string>{"Under"});

    b->SetIsEnabled(true);
    EXPECT_EQ(b->GetComponent<UIWidget>()->GetColor(), normal);
    handler->calls.clear();
    Tap(Screen(0, 0));
    EXPECT_EQ(handler->calls, std::vector<std::string>{"Locked"});
    (void)under;
}

TEST_F(InputTest, PressTintsAndADragDoesNotClick) {
    UIButton* b = Button("Play", 0, 0, 300, 120);
    Down(Screen(0, 0));
    Frame();
    EXPECT_EQ(b->State(), ButtonState::Pressed);
    EXPECT_EQ(root->Camera()->PressedObject(), &b->gameObject());
    // Small jitter is still a tap.
    Move(Screen(4, 3));
    Frame();
    EXPECT_FALSE(root->Camera()->IsDragging());
    // Past the threshold it is a drag: the button lets go and no click follows.
    Move(Screen(60, 0));
    Frame();
    EXPECT_TRUE(root->Camera()->IsDragging());
    EXPECT_EQ(b->State(), ButtonState::Normal);
    Move(Screen(0, 0));
    Up(Screen(0, 0));
    Frame(2);
    EXPECT_TRUE(handler->calls.empty());

    // A release away from the button does not click either.
    Down(Screen(0, 0));
    Frame();
    Up(Screen(0, 300));
    Frame();
    EXPECT_TRUE(handler->calls.empty());
}

TEST_F(InputTest, ToggleGroupAndSliderValue) {
    std::vector<std::string> changes;
    UIToggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = Sprite("Lang", -200.0f + 200.0f * float(i), 300, 150, 80)
                   ->gameObject()
                   .AddComponent<UIToggle>();
        t[i]->SetGroup(1);
        t[i]->onChange.push_back(EventDelegate::Bind(t[i], [&changes, i] {
            changes.push_back(std::to_string(i) + (UIToggle::Current()->Value() ? " on" : " off"));
        }));
    }
    Tap(Screen(-200, 300));
    Tap(Screen(200, 300));
    Tap(Screen(200, 300));  // the only one on stays on
    EXPECT_EQ(changes, (std::vector<std::string>{"0 on", "0 off", "2 on"}));
    EXPECT_EQ(UIToggle::GetActiveToggle(1), t[2]);

    UISprite* track = Sprite("Volume", 0, -200, 400, 40);
    auto* slider = track->gameObject().AddComponent<UISlider>();
    slider->SetBackground(track);
    Down(Screen(100, -200));
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    Move(Screen(-400, -200));  // beyond the end: clamped
    Frame();
    EXPECT_EQ(slider->Value(), 0.0f);
    Up(Screen(-400, -200));
    Frame();
    slider->SetValue(7);
    EXPECT_EQ(slider->Value(), 1.0f);
}

TEST_F(InputTest, ScriptPressFindsTheVisibleObjectByName) {
    UIButton* hidden = Button("StartButton", -200, 0, 100, 100);
    hidden->gameObject().SetActive(false);
    Button("StartButton", 150, -100, 100, 100);
    auto at = UICamera::ScreenCenterOf("StartButton");
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 360 + 150, 0.01f);
    EXPECT_NEAR(at->y, 640 + 100, 0.01f);
    EXPECT_FALSE(UICamera::ScreenCenterOf("NoSuchButton"));

    auto script = InputScript::Parse("0 press StartButton\n");
    ASSERT_TRUE(script);
    script->Feed(0);
    Frame(2);
    EXPECT_TRUE(handler->calls.empty()) << "nothing answers where a UI object is yet";

    engine::Input::SetPressResolver(&UICamera::ScreenCenterOf);
    script->Feed(0);
    Frame(2);
    engine::Input::SetPressResolver(nullptr);
    EXPECT_EQ(handler->calls, std::vector<std::string>{"StartButton"});
}
