// The editor variant of the platform layer, switched on by SDKConfig::AddEditorComponent and
// started against the development server.
#include "sdk/platform/TQEditor.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/AlertOK.h"
#include "foundation/framework/UtilityRectUI.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQ.h"
#include "sdk/TQFileBase.h"
#include "support/DevServer.h"

namespace {

using TiravoSDK::SDKConfig;
using TiravoSDK::TQ;
using TiravoSDK::TQEditor;

// Runs the editor platform against the development server and checks that ads, the banner,
// invites, user info and saved pictures are answered on this machine. SetUp gives the framework
// the server's address and turns the editor switch on before TQ::Init, so the platform handed out
// by TQ::SDK can be cast to TQEditor. The ad tests open an alert through editor, read it with
// OpenAlert, close it with Press and then compare the callbacks and events they counted. The
// switch is static and outlives a test, so TearDown puts the earlier value back.
class EditorVariantTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
        SDKConfig::AddEditorComponent = true;
        // Subscribed before Init, so that a completion raised early in the start-up is counted
        // too.
        TiravoSDK::SDKEvent::InitComplete().Add([this] { ++initComplete; }, this);
        TQ::Init();
        // The cast gives null when another platform was started; the assertion then keeps the test
        // body, which uses editor unchecked, from running.
        editor = dynamic_cast<TQEditor*>(TQ::SDK());
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override { SDKConfig::AddEditorComponent = saved_; }

    // The one open OK alert (none when there is none or more than one).
    static TiravoFramework::AlertOK* OpenAlert() {
        auto alerts = engine::GameObject::FindObjectsOfType<TiravoFramework::AlertOK>();
        // Two stacked alerts give null as well, so a caller's non-null check also says that no
        // second dialog was opened.
        return alerts.size() == 1 ? alerts[0] : nullptr;
    }
    // Presses a button of the open alert once it has shown, and lets it close.
    void Press(const char* button) {
        app.Seconds(0.5);
        TiravoFramework::AlertOK* alert = OpenAlert();
        // A fatal assertion leaves only Press itself; the calling test carries on with its next
        // check.
        ASSERT_NE(alert, nullptr) << button;
        alert->GetCompoentWithPath<engine::Button>(button)->onClick.Invoke();
        app.Seconds(0.4);
        EXPECT_EQ(OpenAlert(), nullptr) << button;
    }

    test::DevServer server;
    TQEditor* editor = nullptr;
    int initComplete = 0;

private:
    // Initialised when the fixture is constructed, before SetUp changes the switch, so it holds
    // the value from before the test.
    bool saved_ = SDKConfig::AddEditorComponent;
};

TEST_F(EditorVariantTest, TheStartUpGoesOnAfterOnlineDataWithTheTestUser) {
    // Waits for any completion and then asks for exactly one, so a start-up that completes twice
    // during the wait fails.
    ASSERT_TRUE(Pump([&] { return initComplete > 0; }));
    EXPECT_EQ(initComplete, 1);
    EXPECT_TRUE(editor->GetLoginData().has_value());
    EXPECT_EQ(editor->GetOpenId(), TiravoSDK::TQEditorConfig::OpenId);
    EXPECT_FALSE(app.log().Contains("does not go on after the online data"));
}

TEST_F(EditorVariantTest, ARewardedVideoIsAnOkCancelAlertWithOneOutcomeEach) {
    struct Case { const char* press; int successes; int failures; };
    // Cancel must give one failure and a close with false, OK one success and a close with true.
    // The confirming button is OkBtn1 here, where the cancel button is visible, and OkBtn for the
    // interstitials, where it is hidden.
    const Case cases[] = {{"CancelBtn", 0, 1}, {"OkBtn1", 1, 0}};
    std::vector<bool> closes;
    TiravoSDK::SDKEvent::RewardClose().Add([&](bool granted) { closes.push_back(granted); }, this);
    for (const Case& c : cases) {
        // The listener stays subscribed across the cases, so the list is emptied to hold the
        // closes of one case.
        closes.clear();
        int successes = 0, failures = 0;
        editor->ShowReward("scene", [&] { ++successes; }, [&] { ++failures; });
        ASSERT_NE(OpenAlert(), nullptr);
        EXPECT_EQ(OpenAlert()->messageText->text, "show reward ad");
        EXPECT_TRUE(OpenAlert()->cancelBtn->gameObject().activeSelf());
        Press(c.press);
        EXPECT_EQ(successes, c.successes) << c.press;
        EXPECT_EQ(failures, c.failures) << c.press;
        // Comparing whole vectors checks the number of closes along with the flag: {false} after
        // CancelBtn, {true} after OkBtn1.
        EXPECT_EQ(closes, std::vector<bool>{c.successes == 1}) << c.press;
        EXPECT_FALSE(editor->IsRewardPending());
        // A late result from elsewhere grants nothing more.
        EXPECT_FALSE(editor->FinishReward(true));
        EXPECT_EQ(successes, c.successes) << c.press;
    }
}

TEST_F(EditorVariantTest, InterstitialsAreOkAlertsThatCompleteAndRaiseTheirClose) {
    int closes = 0;
    TiravoSDK::SDKEvent::IntersClose().Add([&] { ++closes; }, this);
    // A null callback is accepted, and the close event is still raised after OK.
    editor->ShowInters(nullptr, "x");
    ASSERT_NE(OpenAlert(), nullptr);
    EXPECT_EQ(OpenAlert()->messageText->text, "show inters ad");
    EXPECT_FALSE(OpenAlert()->cancelBtn->gameObject().activeSelf());
    Press("OkBtn");
    EXPECT_EQ(closes, 1);

    // Wraps the three calls in one shape, since two of them take a leading number and ShowInters
    // does not.
    struct Case { std::function<void(TQEditor::BoolCallback)> show; const char* text; };
    const Case cases[] = {
        {[&](TQEditor::BoolCallback done) { editor->ShowInters(std::move(done), "x"); }, "show inters ad"},
        {[&](TQEditor::BoolCallback done) { editor->ShowIntersByPause(3, std::move(done), "x"); }, "Show Inters By Pause"},
        {[&](TQEditor::BoolCallback done) { editor->ShowIntersByFinish(3, std::move(done), "x"); }, "Show Inters By Finish"},
    };
    for (const Case& c : cases) {
        std::vector<bool> completions;
        // The listener added at the top of the test still counts here, so the count starts again
        // for each case.
        closes = 0;
        c.show([&](bool shown) { completions.push_back(shown); });
        ASSERT_NE(OpenAlert(), nullptr) << c.text;
        EXPECT_EQ(OpenAlert()->messageText->text, c.text);
        EXPECT_TRUE(completions.empty()) << "not before OK";
        Press("OkBtn");
        EXPECT_EQ(completions, std::vector<bool>{true}) << c.text;
        EXPECT_EQ(closes, 1) << c.text;
    }
}

TEST_F(EditorVariantTest, TheBannerIsOneStripInFrontOnTheAlertCanvas) {
    engine::Screen::SetSize(1080, 1920);
    // No banner exists before the first ShowBanner.
    EXPECT_EQ(editor->Banner(), nullptr);
    editor->ShowBanner({});
    engine::GameObject* banner = editor->Banner();
    ASSERT_NE(banner, nullptr);
    engine::Canvas* canvas = TiravoFramework::AlertManager::Instance().AlertCanvas();
    EXPECT_EQ(banner->transform().parent(), &canvas->transform());
    EXPECT_FLOAT_EQ(TiravoFramework::Utility::RectUI::GetHeight(*banner), 300);
    EXPECT_FLOAT_EQ(TiravoSDK::TQEditorConfig::BannerStyle().width, 1080);
    EXPECT_TRUE(banner->activeSelf());
    editor->HideBanner();
    // Hiding only deactivates the object; the pointer stays usable and the next show activates the
    // same one.
    EXPECT_FALSE(banner->activeSelf());

    // A toast opened meanwhile lies above it until the next show brings the banner to the front.
    TiravoFramework::AlertManager::Instance().Show("toast", 5);
    editor->ShowBanner({});
    EXPECT_EQ(editor->Banner(), banner) << "made once";
    EXPECT_TRUE(banner->activeSelf());
    // The last child has index childCount() - 1, so equality means that no sibling, the toast
    // included, comes after the banner.
    EXPECT_EQ(banner->transform().GetSiblingIndex(), canvas->transform().childCount() - 1);
}

TEST_F(EditorVariantTest, InvitesUserInfoAndTheGalleryAnswerLocally) {
    std::vector<std::string> names;
    // The answer is checked without pumping a frame, so the callback has to run inside the call.
    editor->QueryInviteData([&](const std::vector<TiravoSDK::DataStruct::InviteDataList>& list) {
        for (const auto& entry : list) names.push_back(std::to_string(entry.id) + ":" + entry.nickName);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"0:test0", "1:test1", "2:test2", "3:test3", "4:test4"}));

    std::string nick;
    editor->GetUserInfo([&](const TiravoSDK::DataStruct::UserInfo& info) { nick = info.nickName; }, {});
    EXPECT_EQ(nick, "Test NickName");

    int saved = 0;
    editor->SaveImageToAlbum(engine::Texture::Create(4, 3, {10, 20, 30, 255}), [&] { ++saved; }, {});
    EXPECT_EQ(saved, 1);
    std::vector<std::filesystem::path> pictures;
    // The full file name is not known here, so the root directory is searched by prefix; the size
    // assertion below also guards pictures[0].
    for (const auto& entry : std::filesystem::directory_iterator(TQ::File()->GetRootDirectory()))
        if (entry.path().filename().string().starts_with("test_")) pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].extension(), ".png");
    // Loading the file shows that it holds a readable picture of the original width, which the
    // extension alone would not.
    const auto back = engine::Texture::LoadFile(pictures[0].string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 4);
}

}  // namespace
