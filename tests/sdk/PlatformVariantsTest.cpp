// The iOS and mini-game variants against the development server, the other analytics service's
// hook, and the mini-game hooks that have no effect on this platform.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/render/Texture.h"
#include "sdk/GravityEngine.h"
#include "sdk/JsonRecord.h"
#include "sdk/SDKEvent.h"
#include "sdk/SDKSettings.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/platform/SubscribeManager.h"
#include "sdk/platform/TQOPPOMG.h"
#include "sdk/platform/TQiOS.h"
#include "sdk/platform/TQiOSConfig.h"
#include "sdk/platform/TouTiaoConfig.h"
#include "sdk/platform/WeChatConfig.h"
#include "sdk/platform/WeChatSaveToAlbum.h"
#include "sdk/platform/WeChatTouch.h"
#include "support/DevServer.h"

namespace sdk_test {
namespace {

using namespace TiravoSDK;
using Json = nlohmann::ordered_json;

// The text carries no platform name, so one count serves both variants. It is counted before and
// after a call, because a plain search would also match the line left by the previous case.
constexpr const char* kStopLine = "does not go on after the online data; the start-up stops here";

class PlatformVariantsTest : public SdkTest {
protected:
    // The two keys differ so that the umid header shows which configuration a platform read: the
    // iOS case expects the iOS key, the mini-game case the editor's.
    PlatformVariantsTest() {
        TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
        TQEditorConfig::UMID = "tiravo2f8c4e6a0b9d1e7f3a5c8b2d";
        TQiOSConfig::UMID = "e9b1d5f3a7c2048e1b6d9f0a";
    }
    // As a member it is built before the constructor body runs, which lets the body read its
    // BaseUrl.
    test::DevServer server;
};

TEST_F(PlatformVariantsTest, IosAndTheMiniGameVariantLogInButStopTheStartUpWithALine) {
    // The platform comes from a function so that it is built inside the loop, after the reset, and
    // not while the table is filled.
    struct Case {
        const char* name;
        std::function<TQSDKBase&()> make;
        const char* channel;
        const char* platform;
        const char* umid;
        const char* stop;
    };
    const Case cases[] = {
        {"iOS", [this]() -> TQSDKBase& { return MakePlatform<TQiOS>(); }, "appstore", "3", "e9b1d5f3a7c2048e1b6d9f0a",
         "SDK.GetOnLineDataSuc: platform appstore does not go on"},
        {"mini-game", [this]() -> TQSDKBase& { return MakePlatform<TQOPPOMG>(); }, "wx", "1",
         "tiravo2f8c4e6a0b9d1e7f3a5c8b2d", "SDK.GetOnLineDataSuc: platform wx does not go on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request check below reads the first log entry, so each case has to start with an
        // empty request log.
        server.Reset();
        TQSDKBase& platform = c.make();
        platform.Init();
        EXPECT_TRUE(platform.IsUseOnlineData());
        int successes = 0, failures = 0, events = 0;
        // The platform's address serves as the owner key, by which RemoveAll finds this handler
        // again below.
        SDKEvent::GetOnlineDataSuc().Add([&](const DataStruct::LoginData&) { ++events; }, &platform);
        const int lines = app.log().Count(kStopLine);
        platform.GetOnLineData([&] { ++successes; }, [&](const std::string&) { ++failures; });
        // The success callback is expected to stay silent, so the event marks the end of the
        // request. A failure also ends the wait and is then reported by its own check.
        ASSERT_TRUE(Pump([&] { return events > 0 || failures > 0; }));
        EXPECT_EQ(successes, 0) << "the chain does not go on";
        EXPECT_EQ(failures, 0);
        EXPECT_NE(platform.GetGameConfig(), nullptr) << "the online data is kept";
        EXPECT_EQ(app.log().Count(kStopLine), lines + 1);
        EXPECT_TRUE(app.log().Contains(c.stop));

        const Json request = server.Log("mini/login/login").at(0);
        // The default turns an absent header into an ordinary mismatch that prints "<missing>",
        // where a plain lookup would not say which header was lacking.
        EXPECT_EQ(request["headers"].value("channel", "<missing>"), c.channel);
        EXPECT_EQ(request["headers"].value("platform", "<missing>"), c.platform);
        EXPECT_EQ(request["headers"].value("umid", "<missing>"), c.umid);
        // The whole target is compared as text, so the order of the query parameters counts as
        // well as their values.
        EXPECT_EQ(request.value("target", ""), "/mini/login/login?dataVersion=0&gameVersion=1&newArchiveVersion=1");
        // The handler refers to counters that live only for this pass of the loop, so it has to go
        // before the pass ends. It goes before the platform too, whose address is its key.
        SDKEvent::GetOnlineDataSuc().RemoveAll(&platform);
        engine::DestroyImmediate(platform.gameObject());
    }

    // Without a success to call (no start-up waiting on it), nothing stops and nothing is said.
    auto& ios = MakePlatform<TQiOS>();
    int events = 0;
    SDKEvent::GetOnlineDataSuc().Add([&](const DataStruct::LoginData&) { ++events; }, this);
    const int lines = app.log().Count(kStopLine);
    // With both callbacks null the event still fires, and it is the only sign that the reply has
    // arrived.
    ios.GetOnLineData(nullptr, nullptr);
    ASSERT_TRUE(Pump([&] { return events > 0; }));
    EXPECT_EQ(app.log().Count(kStopLine), lines);
}

TEST_F(PlatformVariantsTest, TheGravityHookIsOpenUntilTheConfigurationSwitchesItOff) {
    GravityEngine& gravity = TQ::Gravity();
    EXPECT_TRUE(gravity.IsOpen()) << "before the start-up: its own switch";
    // The switch goes back on before the table runs, so a closed hook there comes from the
    // configuration alone.
    gravity.IsOpenGravityEngine = false;
    EXPECT_FALSE(gravity.IsOpen());
    gravity.IsOpenGravityEngine = true;

    TQ::Init();
    // The loop puts its own login data in place, so the server's reply has to be in first.
    ASSERT_TRUE(Pump([&] { return TQ::SDK()->GetLoginData().has_value(); }));
    struct Case {
        const char* name;
        Json gameConfig;
        bool open;
    };
    // Only an explicit 0 closes the hook. A missing section, or no game configuration at all,
    // leaves it open.
    const Case cases[] = {
        {"isOpenGravity 0 (the server's)", Json{{"ascribeto", Json{{"isOpenGravity", 0}}}}, false},
        {"isOpenGravity 1", Json{{"ascribeto", Json{{"isOpenGravity", 1}}}}, true},
        {"no ascribeto", Json::object(), true},
        {"no game configuration", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry yields {} with no gameConfig member, while the empty object yields
        // {"gameConfig":{}}. The two cases therefore test different gaps.
        const Json login = c.gameConfig.is_null() ? Json::object() : Json{{"gameConfig", c.gameConfig}};
        TQ::SDK()->SetLoginData(ParseRecord<DataStruct::LoginData>(login.dump()));
        EXPECT_EQ(gravity.IsOpen(), c.open);
        const int lines = app.log().Count("GravityEngine.Init.fail IsOpen = false");
        gravity.Init();
        gravity.SendEvent("level_start", Json{{"level", 3}});
        gravity.SendAdShowEventWithMiniGame("reward", "unit", Json::object());
        gravity.SendAdShowEventWithNativeGame("union", "placement", "source", "reward", "adn", 1.5);
        // Init and the three send calls each write the line once when the hook is closed, which
        // makes 4. An open hook adds none.
        EXPECT_EQ(app.log().Count("GravityEngine.Init.fail IsOpen = false"), lines + (c.open ? 0 : 4));
    }
    // The last case left the hook open, so the missing value is not the work of the switch.
    EXPECT_FALSE(gravity.GetSuperProperties().has_value());
}

TEST_F(PlatformVariantsTest, TheMiniGameHooksCallNothingAndSaveNothing) {
    // One counter serves the success and failure callbacks alike, since neither may run.
    int calls = 0;
    SubscribeManager::Instance().RequestVersionUpdate([&] { ++calls; }, [&](const std::string&) { ++calls; });
    SubscribeManager::Instance().HasVersionUpdate([&] { ++calls; }, [&](const std::string&) { ++calls; });
    WeChatSaveToAlbum::GetInstance().SaveImageToAlbum(engine::Texture::Create(2, 2, {1, 2, 3, 255}), [&] { ++calls; },
                                                      [&](const std::string&) { ++calls; });
    engine::GameObject::Create("Touch").AddComponent<WeChatTouch>();
    // A few frames give the touch component its updates and any deferred callback the chance to
    // run before the count is checked.
    app.Frames(3);
    EXPECT_EQ(calls, 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app.dir().path()))
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
}

TEST_F(PlatformVariantsTest, TheMiniGamePlatformsShareTheEditorsAnalyticsKeyFromTheSettings) {
    // Both keys are static and outlive the test, so copies are taken before the settings overwrite
    // them.
    const std::string umid = TouTiaoConfig::UMID, wechat = WeChatConfig::UMID;
    // Only the editor section is given, yet both mini-game keys must change with it.
    ASSERT_TRUE(SDKSettings::Apply(R"({"editor": {"umid": "tiravo00112233445566778899aabbcc"}})", "test"));
    EXPECT_EQ(TouTiaoConfig::UMID, "tiravo00112233445566778899aabbcc");
    EXPECT_EQ(WeChatConfig::UMID, "tiravo00112233445566778899aabbcc");
    TouTiaoConfig::UMID = umid;
    WeChatConfig::UMID = wechat;
}

}  // namespace
}  // namespace sdk_test
