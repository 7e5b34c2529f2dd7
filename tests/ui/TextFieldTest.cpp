// The text field: focus by a tap (the platform's text input with it), typing at the caret,
// editing keys, the limit in code points, broken or control input kept out.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"

using namespace engine;
using namespace ui;

namespace {

class TextFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UISprite* box = Sprite("Field", 0, 0, 400, 80);
        field = box->gameObject().AddComponent<UIInput>();
        auto* labelObject = GameObject::Create("Label", &box->gameObject());
        labelObject->transform().SetLocalPosition({-180, 0, 0});
        label = labelObject->AddComponent<UILabel>();
        label->SetPivot(Pivot::Left);
        field->SetLabel(label);
        field->SetPlaceholder("Your name", Color::Hex(0x888888));
        field->SetCharacterLimit(5);
        Sprite("Elsewhere", 0, -400, 200, 100);
    }
    static TextEntry Text(const char* t) { return {false, t}; }
    static TextEntry Key(const char* k) { return {true, k}; }

    UIInput* field = nullptr;
    UILabel* label = nullptr;
};

TEST_F(TextFieldTest, ATapFocusesTheFieldAndTheScriptedTypingGoesIn) {
    EXPECT_EQ(label->Text(), "Your name");
    EXPECT_FALSE(Input::TextInputActive());
    Tap(Screen(0, 0));
    EXPECT_TRUE(field->IsSelected());
    EXPECT_TRUE(Input::TextInputActive());
    // The platform is told where the field is (a phone's keyboard keeps clear of it).
    TextInputArea area = Input::TextInputAreaNow();
    EXPECT_NEAR(area.size.x, 400, 1);
    EXPECT_NEAR(area.position.y, Screen(0, 40).y, 1);

    int changes = 0, submits = 0;
    field->onChange.push_back(EventDelegate::Bind(nullptr, [&] { ++changes; }));
    field->onSubmit.push_back(EventDelegate::Bind(nullptr, [&] { ++submits; }));
    auto script = InputScript::Parse("0 text Bo\n0 key left\n0 text l\n1 key return\n");
    ASSERT_TRUE(script);
    for (int frame = 0; frame < 3; ++frame) {
        script->Feed(frame);
        Frame();
    }
    EXPECT_EQ(field->Value(), "Blo");
    EXPECT_EQ(label->Text(), "Blo");
    EXPECT_EQ(changes, 1);  // one frame of typing
    EXPECT_EQ(submits, 1);

    // A tap elsewhere ends it, and typing no longer lands.
    Tap(Screen(0, -400));
    EXPECT_FALSE(field->IsSelected());
    EXPECT_FALSE(Input::TextInputActive());
    Input::Queue({InputEvent::Type::Text, 0, {}, "x"});
    Frame();
    EXPECT_EQ(field->Value(), "Blo");
}

TEST_F(TextFieldTest, EditingIsByCodePointAndTheLimitHolds) {
    struct Case {
        const char* what;
        std::vector<TextEntry> typing;
        const char* value;
        size_t caret;
    };
    const Case cases[] = {
        {"limit in code points", {Text("日本語のなまえ")}, "日本語のな", 5},
        {"backspace takes a whole code point",
         {Text("añb"), Key("left"), Key("backspace")},
         "ab",
         1},
        {"delete at the caret",
         {Text("héllo"), Key("home"), Key("right"), Key("delete")},
         "hllo",
         1},
        {"typing in the middle stops at the limit",
         {Text("abcd"), Key("home"), Text("xyz")},
         "xabcd",
         1},
        {"broken bytes and controls are dropped",
         {Text("a\xC3\x28\tb\x7F\xC2\x85"
               "c\xED\xA0\x80")},
         "a(bc",
         4},
        {"overlong and beyond-range sequences too",
         {Text("\xC0\xAF"
               "d\xF4\x90\x80\x80")},
         "d",
         1},
        {"keys at the edges do nothing",
         {Key("backspace"), Key("left"), Key("delete"), Text("z"), Key("right")},
         "z",
         1},
        {"end", {Text("abc"), Key("home"), Key("end"), Text("d")}, "abcd", 4},
    };
    for (const Case& c : cases) {
        field->SetValue("");
        field->Apply(c.typing);
        EXPECT_EQ(field->Value(), c.value) << c.what;
        EXPECT_EQ(field->Caret(), c.caret) << c.what;
        EXPECT_LE(UIInput::CodePoints(field->Value()), 5u) << c.what;
    }
    // Set from outside: cleaned and cut the same way, the caret at the end.
    field->SetValue("Player 1234");
    EXPECT_EQ(field->Value(), "Playe");
    EXPECT_EQ(field->Caret(), 5u);
}

// A Korean name typed through an input method: each syllable shows at the caret while it is
// composed, and only what is committed becomes the field's text.
TEST_F(TextFieldTest, WhatAnInputMethodComposesShowsAtTheCaretUntilItIsCommitted) {
    field->SetCharacterLimit(8);
    Tap(Screen(0, 0));
    auto script = InputScript::Parse(
        "0 text A\n1 compose ㅎ\n2 compose 하\n3 compose 한\n4 text 한\n5 compose ㄱ\n6 compose\n");
    ASSERT_TRUE(script);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 7; ++frame) {
        script->Feed(frame);
        Frame();
        shown.push_back(label->Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "Aㅎ", "A하", "A한", "A한", "A한ㄱ", "A한"}));
    EXPECT_EQ(field->Value(), "A한");
    EXPECT_EQ(field->Caret(), 2u);
    // Focus lost while composing: the half-made syllable goes with it.
    Input::Queue({InputEvent::Type::Composing, 0, {}, "ㅁ"});
    Frame();
    EXPECT_EQ(label->Text(), "A한ㅁ");
    field->Deselect();
    EXPECT_EQ(label->Text(), "A한");
    EXPECT_EQ(Input::Composition(), "");
}

TEST_F(TextFieldTest, DisablingTheFieldEndsTheTextInput) {
    field->Select();
    EXPECT_TRUE(Input::TextInputActive());
    field->gameObject().SetActive(false);
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(UIInput::Selected(), nullptr);
}

}  // namespace
