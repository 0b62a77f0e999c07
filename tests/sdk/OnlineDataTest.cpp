// Online data end to end against the development server: the base platform's login request with
// the common header, and the desktop host answering the Android variant's login on this machine.
#include "SdkFixture.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQSDKBase.h"
#include "sdk/platform/TQAndroid.h"
#include "support/DevServer.h"

namespace sdk_test {
namespace {

using namespace TiravoSDK;
using Json = nlohmann::ordered_json;

class OnlineDataTest : public SdkTest {
protected:
    OnlineDataTest() {
        TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
        TQEditorConfig::UMID = "tiravo2f8c4e6a0b9d1e7f3a5c8b2d";
        AndroidConfig::UMID = "5d1e8c0b7f2a9e4d3c6b1a0f";
    }

    struct Result {
        int successes = 0;
        std::vector<std::string> failures;
        bool Done() const { return successes + static_cast<int>(failures.size()) > 0; }
    };
    // Online data, once it has been answered (the base's own success callback only logs).
    Result Fetch(TQSDKBase& platform) {
        Result result;
        const int answered = app.log().Count("HttpManager.Get.done = ");
        platform.GetOnLineData([&] { ++result.successes; }, [&](const std::string& m) { result.failures.push_back(m); });
        EXPECT_TRUE(Pump([&] { return result.Done() || app.log().Count("HttpManager.Get.done = ") > answered; }));
        return result;
    }

    test::DevServer server;
};

TEST_F(OnlineDataTest, TheBaseLogsInWithTheCommonHeader) {
    auto& base = MakePlatform<TQSDKBase>();
    base.Init();
    int events = 0;
    SDKEvent::GetOnlineDataSuc().Add([&](const DataStruct::LoginData&) { ++events; });
    const Result result = Fetch(base);
    // The base hands success to its own GetOnLineDataSuc, which only logs.
    EXPECT_EQ(result.successes, 0);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(events, 1);
    ASSERT_NE(base.GetGameConfig(), nullptr);
    EXPECT_EQ(base.GetGameConfig()->trackNum, "100");
    EXPECT_TRUE(app.log().Contains("TQSDK.SDK.GetOnLineDataSuc"));

    const Json request = server.Log("mini/login/login").at(0);
    EXPECT_EQ(request.value("target", "<missing>"), "/mini/login/login?dataVersion=0&gameVersion=1&newArchiveVersion=1");
    const Json headers = request["headers"];
    SCOPED_TRACE(headers.dump());
    EXPECT_EQ(headers.value("Content-Type", "<missing>"), "application/json");
    EXPECT_EQ(headers.value("channel", "<missing>"), "wx");
    EXPECT_EQ(headers.value("platform", "<missing>"), "1");
    EXPECT_EQ(headers.value("umid", "<missing>"), "tiravo2f8c4e6a0b9d1e7f3a5c8b2d");
    EXPECT_EQ(headers.value("uuid", "<missing>"), base.GetUUID());
    // The empty "device" header goes out too, but the server's parser drops empty values.
    EXPECT_EQ(headers.value("openid", "<missing>"), base.GetUUID());
}

TEST_F(OnlineDataTest, TheBaseWithoutConfigurationAndOnFailure) {
    auto& base = MakePlatform<TQSDKBase>();
    server.SetLogin(Json{{"archivesVersion", 3}});
    Fetch(base);
    ASSERT_TRUE(base.GetLoginData());
    EXPECT_EQ(base.GetLoginData()->archivesVersion, 3);
    EXPECT_EQ(base.GetGameConfig(), nullptr);
    EXPECT_EQ(base.GetAge(), 16);
    EXPECT_FALSE(base.IsPrivacy());
    EXPECT_FALSE(base.LevelTrack());

    server.SetFault(Json{{"mode", "code"}, {"code", 500}, {"msg", "maintenance"}});
    Result refused = Fetch(base);
    ASSERT_EQ(refused.failures.size(), 1u);
    EXPECT_EQ(Json::parse(refused.failures[0]), (Json{{"code", 500}, {"msg", "maintenance"}, {"data", nullptr}}));

    server.SetFault(Json{{"mode", "unreadable"}});
    Result unreadable = Fetch(base);
    ASSERT_EQ(unreadable.failures.size(), 1u);
    EXPECT_TRUE(app.log().Contains("TQSDK.GetOnLineData" + unreadable.failures[0]));

    server.Refuse();
    Result offline = Fetch(base);
    EXPECT_EQ(offline.failures, std::vector<std::string>{""});
    server.Serve();
}

TEST_F(OnlineDataTest, TheDesktopHostLogsInForTheAndroidVariant) {
    auto& android = MakePlatform<TQAndroid>();
    android.Init();
    const Result result = Fetch(android);
    EXPECT_EQ(result.successes, 1);
    ASSERT_NE(android.GetGameConfig(), nullptr);
    // The default login answers "no age rating".
    EXPECT_EQ(android.GetAge(), 0);

    // The identity is this machine's device id, sent as the host's header.
    const std::string id = engine::Prefs::Current().GetString("tiravo_sdk_openid_uuid");
    EXPECT_EQ(android.GetOpenId(), id);
    EXPECT_EQ(android.GetUUID(), id);
    EXPECT_EQ(android.GetPlatformString(), "desktop");
    const Json headers = server.Log("mini/login/login").at(0)["headers"];
    EXPECT_EQ(headers.value("openid", "<missing>"), id);
    EXPECT_EQ(headers.value("platform", "<missing>"), "2");
    EXPECT_EQ(headers.value("umid", "<missing>"), "5d1e8c0b7f2a9e4d3c6b1a0f");

    // Without a server the host has no login text, and the game goes on without online data.
    server.Refuse();
    const Result offline = Fetch(android);
    EXPECT_EQ(offline.failures, std::vector<std::string>{"AndroidUtil.GetLoginData == null"});
    server.Serve();
}

}  // namespace
}  // namespace sdk_test
