/*
 * Checks how a string table is parsed, how labels follow the language, and what shows when a term,
 * cell, language or table is missing. The table and language are shared static state, which the
 * fixture resets around each test. Tests read it directly through Get or through labels that carry
 * a key.
 */
#include "UiFixture.h"
#include "engine/Log.h"
#include "ui/UILabel.h"
#include "ui/UILocalize.h"

using namespace engine;
using namespace ui;

class LocalizationTest : public UiTest {
protected:
    // No frame is stepped between setting a key or language and reading the text, so active labels
    // have to update at once.
    UILabel* Localised(const char* key) {
        auto* go = GameObject::Create("Label", RootObject());
        auto* label = go->AddComponent<UILabel>();
        go->AddComponent<UILocalize>()->SetKey(key);
        return label;
    }
};

TEST_F(LocalizationTest, LanguageSwitchUpdatesLabelsAndUnknownTermsShowTheirKey) {
    // One small table covers a byte order mark, CRLF line ends, doubled quotes, a line break
    // inside quotes and empty cells. The last hex escape ends only because K is not a hex digit; a
    // header starting with A to F would be swallowed by it.
    ASSERT_TRUE(
        Localization::Load("\xEF\xBB\xBFKey,English,Korean,Japan,China\r\n"
                           "Play,Play,시작,プレイ,开始\r\n"
                           "Greeting,\"Hello, \"\"friend\"\"\",안녕,,\r\n"
                           "Multi,\"two\nlines\",,,\r\n"));
    UILabel* play = Localised("Play");
    UILabel* greeting = Localised("Greeting");
    UILabel* unknown = Localised("Lobby_Missing");
    EXPECT_EQ(play->Text(), "Play");
    EXPECT_EQ(greeting->Text(), "Hello, \"friend\"");
    EXPECT_EQ(unknown->Text(), "Lobby_Missing");
    EXPECT_EQ(Localization::Get("Multi"), "two\nlines");

    Localization::SetLanguage("Korean");
    EXPECT_EQ(play->Text(), "시작");
    EXPECT_EQ(greeting->Text(), "안녕");
    EXPECT_EQ(unknown->Text(), "Lobby_Missing");

    // An inactive label catches up when it is shown; a missing cell falls back to English.
    play->gameObject().SetActive(false);
    Localization::SetLanguage("Japan");
    play->gameObject().SetActive(true);
    EXPECT_EQ(play->Text(), "プレイ");
    // The Japan cell is empty, so the English text replaces the Korean one shown before.
    EXPECT_EQ(greeting->Text(), "Hello, \"friend\"");

    // A language outside the table shows English.
    Localization::SetLanguage("French");
    // The requested name is kept although no column matches it; only the lookup falls back.
    EXPECT_EQ(Localization::Language(), "French");
    EXPECT_EQ(play->Text(), "Play");
}

TEST_F(LocalizationTest, BadTableKeepsTheOldOneAndTheShippedTableHasFourLanguages) {
    ASSERT_TRUE(Localization::Load("Key,English\nA,a\n"));
    std::string error;
    EXPECT_FALSE(Localization::Load("Key,English\nB,\"never closed\n", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(Localization::Load("", &error));
    EXPECT_EQ(Localization::Get("A"), "a");

    Localization::Reset();
    ASSERT_TRUE(Localization::LoadFromResources());
    EXPECT_EQ(Localization::KnownLanguages(),
              (std::vector<std::string>{"English", "Korean", "Japan", "China"}));
    for (const char* language : {"English", "Korean", "Japan", "China"}) {
        // An unknown term comes back as its own key, so any other result means the term was found.
        EXPECT_NE(Localization::Get("Gallery_Title", language), "Gallery_Title") << language;
    }

    // A missing table is logged, not fatal: keys show.
    Localization::Reset();
    LogCapture log;
    EXPECT_FALSE(Localization::LoadFromResources("i18n/none.csv"));
    EXPECT_EQ(Localization::Get("Play"), "Play");
}
