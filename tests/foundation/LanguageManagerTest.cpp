/*
 * Exercises the language manager against the shipped text and picture files, and against a small
 * content folder written for one test. The manager chooses its language on first use, so a test
 * starts an engine, sets the device's system language and only then asks for the manager. Texts
 * from the SDK's file and the game's file land in one table, which is why shared and repeated keys
 * get tests of their own. The last test follows the components that show a key, from their first
 * frame through a language switch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/LanguageManager.h"
#include "support/TestEngine.h"

using namespace TiravoFramework;
using engine::SystemLanguage;

namespace {

TEST(LanguageManagerTest, TheSystemLanguagePicksChineseOrEnglishOnceForBothFiles) {
    struct Case {
        SystemLanguage system;
        SystemLanguage chosen;
        const char* sdkText;   // from "SDKLanguage/<lang>"
        const char* gameText;  // from "Language/<lang>"
    };
    // The three Chinese settings all lead to simplified Chinese, and an unknown language falls
    // back to English like English itself.
    const Case cases[] = {
        {SystemLanguage::Chinese, SystemLanguage::ChineseSimplified, "实名认证成功", "体力已满"},
        {SystemLanguage::ChineseSimplified, SystemLanguage::ChineseSimplified, "实名认证成功", "体力已满"},
        {SystemLanguage::ChineseTraditional, SystemLanguage::ChineseSimplified, "实名认证成功", "体力已满"},
        {SystemLanguage::English, SystemLanguage::English, "Identity verified", "Full"},
        {SystemLanguage::Unknown, SystemLanguage::English, "Identity verified", "Full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.system));
        // The choice lasts for a whole run, so each case needs an engine of its own to have it
        // made again.
        testing_support::TestEngine t;
        engine::Device::SetSystemLanguage(c.system);
        LanguageManager& languages = GI::Language();
        EXPECT_EQ(languages.CurLanguage(), c.chosen);
        EXPECT_EQ(languages.GetText("sdk_auth_suc"), c.sdkText);
        EXPECT_EQ(languages.GetText("EnergyMaxLabel"), c.gameText);
        // Chosen once: a later change of the system language changes nothing.
        engine::Device::SetSystemLanguage(c.chosen == SystemLanguage::English ? SystemLanguage::Chinese : SystemLanguage::English);
        // The first access went through GI and this one goes through Instance(); both must give
        // the language already chosen.
        EXPECT_EQ(LanguageManager::Instance().CurLanguage(), c.chosen);
        EXPECT_EQ(LanguageManager::Instance().GetText("sdk_auth_suc"), c.sdkText);
        EXPECT_FALSE(t.log().Contains("LoadLanguageText.error"));
    }
}

TEST(LanguageManagerTest, AMissingKeyReadsAsItselfAndIsLoggedEachTime) {
    testing_support::TestEngine t;
    engine::Device::SetSystemLanguage(SystemLanguage::English);
    EXPECT_EQ(LanguageManager::Instance().GetText("no_such_key"), "no_such_key");
    EXPECT_EQ(LanguageManager::Instance().GetText("no_such_key"), "no_such_key");
    // Two reads give two log lines: the fallback is not stored in the table as if it were a text.
    EXPECT_EQ(t.log().Count("TQSDK.LanguageManager.GetText.error not exit key no_such_key"), 2);
}

// The shipped files: both languages hold the same keys, and no key is in both the SDK's and the
// game's file (they share one table).
TEST(LanguageManagerTest, BothLanguagesHoldTheSameKeysAndTheFilesShareNone) {
    testing_support::TestEngine t;
    auto keys = [](const std::string& path) {
        std::set<std::string> out;
        auto text = engine::Resources::LoadText(path);
        EXPECT_TRUE(text) << path;
        // A file that cannot be read has already failed the check above; the empty object lets the
        // rest run without a parse error.
        auto json = nlohmann::json::parse(text.value_or("{}"));
        for (const auto& [key, value] : json.items()) {
            // Each entry must be a non-empty string, as the loader rejects other values and their
            // keys would then read as themselves.
            EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << path << " " << key;
            out.insert(key);
        }
        return out;
    };
    for (const char* file : {"SDKLanguage/", "Language/"})
        EXPECT_EQ(keys(std::string(file) + "ChineseSimplified"), keys(std::string(file) + "English")) << file;
    std::set<std::string> shared;
    for (const std::string& key : keys("SDKLanguage/English"))
        if (keys("Language/English").contains(key)) shared.insert(key);
    EXPECT_TRUE(shared.empty());
    // Without this, empty files would pass the comparisons above.
    EXPECT_FALSE(keys("SDKLanguage/English").empty());
}

TEST(LanguageManagerTest, ARepeatedKeyKeepsItsFirstTextAndTheLoadGoesOn) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() + "/resources/SDKLanguage");
    std::filesystem::create_directories(content.path() + "/resources/Language");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the engine starts on this folder.
    std::ofstream(content.path() + "/resources/SDKLanguage/English.json") << R"({"shared": "from the SDK", "sdk_only": "s"})";
    // Holds one problem of each kind: a key repeated within the file, a key already taken by the
    // SDK's file, and a number in place of a text. "after" stands behind the repeats to show that
    // loading carries on past them.
    std::ofstream(content.path() + "/resources/Language/English.json")
        << R"({"twice": "first", "shared": "from the game", "twice": "second", "after": "still loaded", "count": 3})";

    testing_support::TestEngine run(content.path());
    engine::LogCapture& log = run.log();
    engine::Device::SetSystemLanguage(SystemLanguage::English);

    LanguageManager& languages = LanguageManager::Instance();
    // The SDK's file is loaded first, so its text stays and the game's repeat is only logged.
    EXPECT_EQ(languages.GetText("shared"), "from the SDK");
    EXPECT_EQ(languages.GetText("twice"), "first");
    EXPECT_EQ(languages.GetText("after"), "still loaded");
    EXPECT_EQ(languages.GetText("sdk_only"), "s");
    EXPECT_TRUE(log.Contains("TQSDK.LanguageManager.LoadLanguageText.error repeated key shared in Language/English"));
    EXPECT_TRUE(log.Contains("TQSDK.LanguageManager.LoadLanguageText.error repeated key twice in Language/English"));
    EXPECT_TRUE(log.Contains("not a text: count"));
    // The rejected number left no entry, so the key reads as itself like any missing one.
    EXPECT_EQ(languages.GetText("count"), "count");
}

TEST(LanguageManagerTest, PicturesByKeyComeFromTheLanguagesFolderAsNewCopies) {
    testing_support::TestEngine t;
    engine::Device::SetSystemLanguage(SystemLanguage::English);
    LanguageManager& languages = LanguageManager::Instance();

    engine::SpritePtr tip = languages.GetSprite("5tips", false);
    ASSERT_NE(tip, nullptr);
    // The first picture is still held in tip, so a different pointer really means a second object.
    EXPECT_NE(languages.GetSprite("5tips", false), tip);  // the caller's own copy
    auto english = engine::Texture::LoadFile(engine::Resources::FilePath("Textures/Language/English/5tips.png"));
    auto chinese = engine::Texture::LoadFile(engine::Resources::FilePath("Textures/Language/ChineseSimplified/5tips.png"));
    ASSERT_TRUE(english && chinese);
    // The picture is recognised by its size. That works only because the two languages' files
    // differ in width, which is checked below.
    EXPECT_EQ(tip->PixelSize(), (engine::Vector2{float(english->Width()), float(english->Height())}));
    EXPECT_NE(english->Width(), chinese->Width());  // a picture of its own per language

    // The flag decides where the picture is looked for: age12 is found with true, while with false
    // it is sought in the language's folder, where there is none.
    EXPECT_NE(languages.GetSprite("age12", true), nullptr);
    EXPECT_EQ(languages.GetSprite("age12", false), nullptr);
    EXPECT_TRUE(t.log().Contains("TQSDK.LanguageManager.GetSprite.error path = Textures/Language/English/age12"));
    // The path would lead back to the English picture loaded above, so null shows that a key
    // cannot step out of its folder.
    EXPECT_EQ(languages.GetSprite("../English/5tips", false), nullptr);
}

TEST(LanguageManagerTest, TheComponentsShowTheirKeyOnTheirFirstFrameAndLeaveWhenDestroyed) {
    testing_support::TestEngine t;
    engine::Device::SetSystemLanguage(SystemLanguage::ChineseSimplified);
    RegisterLanguageTypes();

    auto& label = engine::GameObject::Create("Label");
    label.AddComponent<engine::Text>();
    // The key is set after the component is added and still shows, because the components read it
    // on their first frame.
    label.AddComponent<LanguageRichTextUI>()._key = "Claimed";
    auto& native = engine::GameObject::Create("Native");
    native.AddComponent<engine::Image>();
    native.AddComponent<LanguageImage>()._key = "lose";
    auto& fixed = engine::GameObject::Create("Fixed");
    fixed.AddComponent<engine::Image>();
    auto& keep = fixed.AddComponent<LanguageImage>();
    keep._key = "lose";
    // With this off the picture is set but the rectangle keeps its 100 by 100, while the other
    // image takes the size of its picture.
    keep._nativeSize = false;
    auto& bare = engine::GameObject::Create("NoLabel");
    // There is no Text beside this component, so it can only log the problem, and the frame must
    // go on for the others.
    bare.AddComponent<LanguageText>()._key = "Claimed";
    t.Frames(1);

    EXPECT_EQ(label.GetComponent<engine::Text>()->text, "已领取");
    const engine::SpritePtr& shown = native.GetComponent<engine::Image>()->sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(engine::RectTransform::Ensure(native).sizeDelta(), shown->PixelSize());
    EXPECT_NE(fixed.GetComponent<engine::Image>()->sprite, nullptr);
    EXPECT_EQ(engine::RectTransform::Ensure(fixed).sizeDelta(), (engine::Vector2{100, 100}));
    EXPECT_TRUE(t.log().Contains("TQSDK.LanguageText.SetData.error Text = null"));

    // A switch refreshes the living components only.
    engine::Destroy(label);
    // Destroy takes effect with the frame, so one has to pass before the switch for the label to
    // be gone.
    t.Frames(1);
    LanguageManager::Instance().SetLanguage(SystemLanguage::English);
    // Sizes are compared because GetSprite makes a new copy on each call, so the pointers would
    // never match.
    EXPECT_EQ(native.GetComponent<engine::Image>()->sprite->PixelSize(),
              LanguageManager::Instance().GetSprite("lose", false)->PixelSize());
    // One line from the first frame and one from the switch, both from the object without a label.
    EXPECT_EQ(t.log().Count("Text = null"), 2);
}

}  // namespace
