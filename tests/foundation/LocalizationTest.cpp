/*
 * Loads a small table of two languages from JSON and checks how texts are looked up, filled with
 * data and shown on labels. The fixture enables the table before each test body, so the static
 * calls and the labels read the same data. English has index 0 and is current at the start. Its
 * hello has a scale of 1.5, while the French one gives none and so counts as 1.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/Localization.h"
#include "foundation/vemo/LocalizedText.h"
#include "support/TestEngine.h"

using Vemo::Localization;
using Vemo::LocalizedText;

namespace {

struct LocalizationTest : ::testing::Test {
    testing_support::TestEngine t;
    LocalizationTest() {
        Localization::Enable(Localization::FromJson(nlohmann::json::parse(R"({"languages": [
            {"name": "English", "items": [{"id": "hello", "text": "Hello {{name}}!", "scale": 1.5},
                                          {"id": "plain", "text": "Plain"}, {"id": "plain", "text": "Plain again"}]},
            {"name": "French", "items": [{"id": "hello", "text": "Bonjour {{name}} !"}, {"id": "only_fr", "text": "{{x}}"}]}
        ]})")));
    }
    LocalizedText& Label(const std::string& id, int fontSize) {
        auto& go = engine::GameObject::Create(id);
        // The font size is set before LocalizedText is added, because the label scales from the
        // size it was given here.
        go.AddComponent<engine::Text>().fontSize = fontSize;
        auto& label = go.AddComponent<LocalizedText>();
        label.ID = id;
        return label;
    }
};

TEST_F(LocalizationTest, PlaceholdersAreFilledRemovedOrLeftAndMissingIdsShowThemselves) {
    const Localization::Data name{{"name", "Ada"}}, other{{"x", "1"}};
    EXPECT_EQ(Localization::GetText("hello", &name), "Hello Ada!");
    // Data that lacks the name empties the placeholder, while passing no data at all leaves it
    // standing.
    EXPECT_EQ(Localization::GetText("hello", &other), "Hello !");
    EXPECT_EQ(Localization::GetText("hello"), "Hello {{name}}!");
    EXPECT_EQ(Localization::GetText("plain"), "Plain again");  // a later item replaces an earlier one
    EXPECT_EQ(Localization::GetText("hello", 1, &name), "Bonjour Ada !");

    LocalizedText& missing = Label("nope", 20);
    t.Frames(1);
    EXPECT_EQ(missing.text->text, "nope");
    missing.Refresh();
    // Logged once when the label first shows its text and once more by Refresh.
    EXPECT_EQ(t.log().Count("String with ID nope does not exist."), 2);
}

TEST_F(LocalizationTest, TheFontSizeFollowsTheTextsScaleFromTheSizeSetOnTheLabel) {
    LocalizedText& hello = Label("hello", 20);
    hello.textCase = LocalizedText::TextCase::UpperCase;
    t.Frames(1);
    // The case change covers the whole text, unfilled placeholders included.
    EXPECT_EQ(hello.text->text, "HELLO {{NAME}}!");
    EXPECT_EQ(hello.text->fontSize, 30);
    Localization::ChangeLanguage(1);  // scale 1
    EXPECT_EQ(hello.text->text, "BONJOUR {{NAME}} !");
    // The size is worked out from the original 20 each time: 20 * 1.5 = 30, then 20 * 1 = 20.
    // Scaling the current size would have left it at 30.
    EXPECT_EQ(hello.text->fontSize, 20);
    Localization::ChangeLanguage("Klingon");  // no such name: the first language
    EXPECT_EQ(hello.text->fontSize, 30);
    EXPECT_EQ(Localization::GetCurrentLanguageName(), "English");
    Localization::NextLanguage();
    EXPECT_EQ(Localization::GetCurrentLanguageName(), "French");
}

TEST_F(LocalizationTest, IdQuestionsLookAtTheFirstLanguageOnly) {
    Localization::ChangeLanguage(1);
    EXPECT_TRUE(Localization::HasID("plain"));
    EXPECT_FALSE(Localization::HasID("only_fr"));
    EXPECT_TRUE(Localization::IsDataRequired("hello"));
    // The French text does hold a placeholder, but the id is unknown to the first language, so the
    // answer is false.
    EXPECT_FALSE(Localization::IsDataRequired("only_fr"));
    EXPECT_FALSE(Localization::IsDataRequired("plain"));
    // Without an index the scale comes from the current language, unlike the id questions above.
    EXPECT_EQ(Localization::GetScale("hello"), 1.0f);  // French's hello
    EXPECT_EQ(Localization::GetScale("hello", 0), 1.5f);
    EXPECT_EQ(Localization::GetScale("none"), 1.0f);
}

}  // namespace
