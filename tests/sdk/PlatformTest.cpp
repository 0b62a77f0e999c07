// The platform layer's answers with and without online data, on the base and the Android variant;
// the Android variant speaks to a scripted host.
#include <chrono>

#include "SdkFixture.h"
#include "engine/Clock.h"
#include "sdk/SDKEvent.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQSDKBase.h"
#include "sdk/platform/TQAndroid.h"

namespace sdk_test {
namespace {

using namespace TiravoSDK;

// Checks what the platform answers from login data, stored flags and a scripted host, with no
// server involved. WithConfig makes login data with a default configuration that a lambda alters;
// the tests hand it to SetLoginData and ask for the answer derived from it. PlatformTest does this
// on the base, while AndroidTest also scripts the host's replies and reads back the calls the host
// received. The platform keeps counts and times between calls, so the order of calls within a test
// matters.
DataStruct::LoginData WithConfig(const std::function<void(DataStruct::GameConfig&)>& set) {
    DataStruct::LoginData data;
    // The configuration must exist before set gets a reference to it; fields that set leaves alone
    // keep their defaults.
    data.gameConfig = DataStruct::GameConfig{};
    set(*data.gameConfig);
    return data;
}

// The values can be told apart in the answers: archive version 2 shows up in the event, trackNum
// 100 turns level tracking on and isAgeApp 1 gives age 8.
const char* kLoginReply = R"({"code":200,"msg":"success","data":{"archivesVersion":2,"gameConfig":{"trackNum":"100","isAgeApp":1}}})";

class PlatformTest : public SdkTest {
protected:
    // gtest builds a new fixture for each test, so each one gets a platform made for it.
    TQSDKBase& base = MakePlatform<TQSDKBase>();
};

class AndroidTest : public SdkTest {
protected:
    // Member initialisers run before this body, so the platform is made before the host has its
    // answers. They are in place for what the tests call later, such as Init.
    AndroidTest() {
        Host().Answer("getChannel", std::string("huawei"));
        Host().Answer("getHeader", std::string(R"({"uuid":"host-uuid-0123456789","channel":"huawei","umid":"u","device":"","platform":"2"})"));
        Host().Answer("getValue2", std::string("host-openid-0123456789"));
        AndroidConfig::UMID = "5d1e8c0b7f2a9e4d3c6b1a0f";
    }
    TQAndroid& android = MakePlatform<TQAndroid>();
};

TEST_F(PlatformTest, AgeRatings) {
    EXPECT_EQ(base.GetAge(), 16);  // no online data
    // Indexes 0 to 3 give 0, 8, 12 and 16; an index outside the table, here -1, falls back to 16,
    // the same as without online data.
    for (auto [index, age] : std::vector<std::pair<int, int>>{{0, 0}, {1, 8}, {2, 12}, {3, 16}, {-1, 16}}) {
        base.SetLoginData(WithConfig([&](auto& c) { c.AgeAppropriate = index; }));
        EXPECT_EQ(base.GetAge(), age) << index;
    }
}

TEST_F(AndroidTest, AgeRatings) {
    EXPECT_EQ(android.GetAge(), 16);
    // Android reads isAgeApp, whose codes differ from the base's index: 0 gives 16 and only 100
    // gives 0. Unknown codes such as 7 fall back to 16.
    for (auto [code, age] : std::vector<std::pair<int, int>>{{0, 16}, {1, 8}, {2, 12}, {3, 16}, {100, 0}, {7, 16}, {-1, 16}}) {
        android.SetLoginData(WithConfig([&](auto& c) { c.isAgeApp = code; }));
        EXPECT_EQ(android.GetAge(), age) << code;
    }
}

TEST_F(PlatformTest, ConsentSwitchesFollowTheStoredFlagsThenTheConfiguration) {
    EXPECT_FALSE(base.IsPrivacy());
    EXPECT_FALSE(base.IsRealName());
    base.SetLoginData(WithConfig([](auto& c) {
        // The field is inverted: 0 asks for consent, 1 does not.
        c.isprotocol = 0;
        c.isVerified = true;
    }));
    EXPECT_TRUE(base.IsPrivacy());
    EXPECT_TRUE(base.IsRealName());
    // WithConfig starts from a new configuration, so isVerified is back at its default and
    // real-name verification goes off without being mentioned here.
    base.SetLoginData(WithConfig([](auto& c) { c.isprotocol = 1; }));
    EXPECT_FALSE(base.IsPrivacy());
    EXPECT_FALSE(base.IsRealName());
    // Consent and verification once stored win over the configuration.
    base.SetLoginData(WithConfig([](auto& c) {
        c.isprotocol = 0;
        c.isVerified = true;
    }));
    // A stored 1 means already done, so both questions turn false although the configuration set
    // just above asks for them.
    StoragerManager::Instance().SetInt(StoragerManager::tq_isPrivacy, 1, true);
    StoragerManager::Instance().SetInt(StoragerManager::tq_isVerified, 1, true);
    EXPECT_FALSE(base.IsPrivacy());
    EXPECT_FALSE(base.IsRealName());
}

TEST_F(AndroidTest, ConsentNeedsTheBuildSwitchAsWell) {
    android.SetLoginData(WithConfig([](auto& c) {
        c.isprotocol = 0;
        c.isVerified = true;
    }));
    // The same configuration turns both on for the base; here they stay off until the two build
    // switches are set.
    EXPECT_FALSE(android.IsPrivacy());
    EXPECT_FALSE(android.IsRealName());
    AndroidConfig::IsPrivacy = true;
    AndroidConfig::IsRealName = true;
    EXPECT_TRUE(android.IsPrivacy());
    EXPECT_TRUE(android.IsRealName());
}

TEST_F(PlatformTest, InterstitialFrequencyRule) {
    // Builds a configuration holding only an interstitial rule: the interval in seconds and the
    // rate entries.
    auto spot = [](int interval, std::vector<DataStruct::SpotOnlineDetail> rates) {
        return WithConfig([&](auto& c) {
            c.ad_interval = DataStruct::SpotOnlineData{};
            c.ad_interval->interval = interval;
            c.ad_interval->rates = rates;
        });
    };
    struct Case {
        const char* name;
        int interval;
        std::vector<DataStruct::SpotOnlineDetail> rates;
        const char* type;
        int level;
        std::vector<bool> answers;
    };
    // An entry holds the rate, the type and the first level. With {3, "pause", 1} the first
    // request passes, two are refused and the fourth passes; with rate 2 every second one is
    // refused. The interval of 10 stays below 12 s, so the counting rule decides and no time has
    // to pass between requests.
    const std::vector<Case> cases = {
        {"one in three from level 1", 10, {{3, "pause", 1}}, "pause", 5, {true, false, false, true, false}},
        {"refused below the first level", 10, {{3, "pause", 1}}, "pause", 0, {false, false, false, false}},
        {"level -1 skips the level rule", 10, {{3, "pause", 9}}, "pause", -1, {true, false, false, true}},
        {"finish uses the second entry", 10, {{3, "pause", 1}, {2, "finish", 1}}, "finish", 1, {true, false, true, false}},
        {"rate -1 passes every request", 10, {{-1, "pause", 1}}, "pause", 1, {true, true, true}},
        {"rate 0 passes only the first", 10, {{0, "pause", 1}}, "pause", 1, {true, false, false}},
        {"a missing entry allows", 10, {{3, "pause", 1}}, "finish", 1, {true, true}},
        {"other types pass", 10, {{3, "pause", 1}}, "menu", 1, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform for each case, so that its first answer belongs to a first request;
        // counts left by an earlier case would shift the pattern.
        auto& fresh = engine::GameObject::Create(c.name).AddComponent<TQSDKBase>();
        fresh.SetLoginData(spot(c.interval, c.rates));
        std::vector<bool> answers;
        for (size_t i = 0; i < c.answers.size(); ++i) answers.push_back(fresh.CheckCanShowSpot(c.type, c.level));
        EXPECT_EQ(answers, c.answers);
    }
    // The log spans all the cases, so these lines may come from any of them; the 3 at the end of
    // the first is the rate.
    EXPECT_TRUE(app.log().Contains("TQSDK.插屏限制：没到暂停间隔次数3"));
    EXPECT_TRUE(app.log().Contains("TQSDK.插屏check：err"));

    // From 12 s up only the time between interstitials counts, whatever the type.
    base.SetLoginData(spot(30, {{3, "pause", 1}}));
    // The first request passes and starts the interval.
    EXPECT_TRUE(base.CheckCanShowSpot("pause", 1));
    // The clock is moved by hand instead of waiting. At 29 s even menu is refused, a type that the
    // counting rule lets pass.
    app.clock().SetUtc(app.clock().UtcNow() + std::chrono::seconds(29));
    EXPECT_FALSE(base.CheckCanShowSpot("menu", 1));
    EXPECT_TRUE(app.log().Contains("TQSDK.插屏限制：没到最小间隔时间30"));
    // Now exactly 30 s after the accepted request, so the bound is inclusive, and the refusal at
    // 29 s did not start the interval again. By the counting rule a second pause request would
    // have been refused.
    app.clock().SetUtc(app.clock().UtcNow() + std::chrono::seconds(1));
    EXPECT_TRUE(base.CheckCanShowSpot("pause", 1));

    // Without online data there is no rule to refuse by.
    auto& offline = engine::GameObject::Create("offline").AddComponent<TQSDKBase>();
    EXPECT_TRUE(offline.CheckCanShowSpot("pause", 3));
}

TEST_F(PlatformTest, InterstitialKindsTakeTheSpotsInTurn) {
    // Without a configuration the kind is 0, yet the turn moves on.
    EXPECT_EQ(base.GetIntersType(), 0);
    base.SetLoginData(WithConfig([](auto& c) { c.spots = "wxv_a,wxicon_b,banner"; }));
    std::vector<int> kinds;
    // The turn picks the entry by the count modulo three. After the call above the count is 1,
    // which picks wxicon_b and gives 2; then banner gives 0, wxv_a gives 1, and the round starts
    // over.
    for (int i = 0; i < 5; ++i) kinds.push_back(base.GetIntersType());
    // The call without a configuration counted too.
    EXPECT_EQ(kinds, (std::vector<int>{2, 0, 1, 2, 0}));
}

TEST_F(PlatformTest, LevelTrackingNeedsTrackNum100) {
    EXPECT_FALSE(base.LevelTrack());
    EXPECT_TRUE(app.log().Contains("TQSDKBase.LevelTrack"));
    // The whole text has to match: 10 is a prefix of 100 but does not switch tracking on.
    base.SetLoginData(WithConfig([](auto& c) { c.trackNum = "10"; }));
    EXPECT_FALSE(base.LevelTrack());
    base.SetLoginData(WithConfig([](auto& c) { c.trackNum = "100"; }));
    EXPECT_TRUE(base.LevelTrack());
    // The key is spelt as the configuration is written to the log, so the text here has to match
    // it letter for letter.
    EXPECT_TRUE(app.log().Contains("TQSDKBase.LevelTrack -gameConfig:{\"serverVersoin\":\"\""));
}

TEST_F(PlatformTest, TheCommonHeaderIsMadeAnewInItsOrder) {
    TQEditorConfig::UMID = "tiravo2f8c4e6a0b9d1e7f3a5c8b2d";
    base.Init();
    auto header = base.GetHttpHeader();
    const std::string id = base.GetUUID();
    // Dictionary keeps its pairs in sequence, so the comparison fixes the order too. On the base,
    // uuid and openid carry the same id.
    EXPECT_EQ(header, (TiravoFramework::HttpManager::Dictionary{{"Content-Type", "application/json"},
                                                                 {"channel", "wx"},
                                                                 {"platform", "1"},
                                                                 {"umid", "tiravo2f8c4e6a0b9d1e7f3a5c8b2d"},
                                                                 {"uuid", id},
                                                                 {"device", ""},
                                                                 {"openid", id}}));
    // Index 5 is the device entry. Changing the returned header must not show in the next one, so
    // a caller may add its own text to it.
    header[5].second = "{\"pattern\":\"hard\"}";
    EXPECT_EQ(base.GetHttpHeader()[5].second, "");
}

TEST_F(AndroidTest, TheHeaderComesFromTheHost) {
    android.Init();
    const auto header = android.GetHttpHeader();
    // The umid is the one from AndroidConfig, not the "u" in the host's header text. The openid
    // comes from the host's getValue2 answer, so unlike on the base it differs from the uuid.
    EXPECT_EQ(header, (TiravoFramework::HttpManager::Dictionary{{"Content-Type", "application/json"},
                                                                 {"channel", "huawei"},
                                                                 {"platform", "2"},
                                                                 {"umid", "5d1e8c0b7f2a9e4d3c6b1a0f"},
                                                                 {"uuid", "host-uuid-0123456789"},
                                                                 {"device", ""},
                                                                 {"openid", "host-openid-0123456789"}}));
    // The device id is still made and stored, but not sent.
    EXPECT_EQ(engine::Prefs::Current().GetString("tiravo_sdk_openid_uuid").size(), 32u);
    // The identifiers do not reach the log in full.
    EXPECT_FALSE(app.log().Contains("host-uuid-0123456789"));
}

TEST_F(AndroidTest, OnlineDataSuccessRunsTheChainBeforeTheEvent) {
    Host().Answer("getLoginData", std::string(kLoginReply));
    std::vector<std::string> order;
    SDKEvent::GetOnlineDataSuc().Add([&](const DataStruct::LoginData& data) {
        order.push_back("event " + std::to_string(data.archivesVersion));
    });
    // The host answers within the call, so the order can be checked without pumping frames.
    android.GetOnLineData([&] { order.push_back("success"); }, [&](const std::string& m) { order.push_back("failure " + m); });
    // The success callback comes first and the event second, so work done in the callback is
    // complete when the listeners run.
    EXPECT_EQ(order, (std::vector<std::string>{"success", "event 2"}));
    ASSERT_NE(android.GetGameConfig(), nullptr);
    EXPECT_TRUE(android.LevelTrack());
    EXPECT_EQ(android.GetAge(), 8);
    EXPECT_TRUE(app.log().Contains("TQSDK.TQAndroid.GetOnLineData.loginStr{\"code\":200"));
}

TEST_F(AndroidTest, OnlineDataFailures) {
    struct Case {
        const char* name;
        std::string reply;
        std::string message;  // what the failure gets; "*" for the parse error's message
    };
    // For an error code and for null the failure gets the host's whole reply, not just its msg; an
    // empty reply gets a fixed text instead.
    const std::vector<Case> cases = {
        {"no text from the host", "", "AndroidUtil.GetLoginData == null"},
        {"an error code", R"({"code":500,"msg":"busy"})", R"({"code":500,"msg":"busy"})"},
        {"a null reply", "null", "null"},
        {"an unreadable reply", "<html>", "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the answer of the case before, since all cases share one host and one platform.
        Host().Answer("getLoginData", c.reply);
        int successes = 0;
        std::vector<std::string> failures;
        android.GetOnLineData([&] { ++successes; }, [&](const std::string& m) { failures.push_back(m); });
        EXPECT_EQ(successes, 0);
        ASSERT_EQ(failures.size(), 1u);
        // The parser words this message itself, so it is only compared with what the log holds.
        if (c.message == "*") {
            EXPECT_TRUE(app.log().Contains("TQSDK.GetOnLineData" + failures[0]));
        } else {
            EXPECT_EQ(failures[0], c.message);
        }
        // The platform is shared by the cases, so a configuration kept from a refused reply would
        // show here.
        EXPECT_EQ(android.GetGameConfig(), nullptr);
    }
    // A host without the login method is no online data either.
    Host().Fail("getLoginData");
    std::string failure;
    android.GetOnLineData([] {}, [&](const std::string& m) { failure = m; });
    // A failing host call ends in the same message as an empty reply; only the log line below
    // tells them apart.
    EXPECT_EQ(failure, "AndroidUtil.GetLoginData == null");
    EXPECT_TRUE(app.log().Contains("TQFM.AndroidUtil.GetLoginData.method = getLoginData error = "));
}

TEST_F(AndroidTest, VibrationAlwaysReachesTheHost) {
    // The stored flag is inverted: 1 means vibration is off.
    StoragerManager::Instance().SetInt(StoragerManager::switchVibrateKey, 1, true);
    android.Init();
    EXPECT_FALSE(android.IsOpenVibrate());
    // Neither call looks at the switch; both reach the host although vibration was just reported
    // as off.
    android.VibrateShort();
    android.VibrateLong();
    EXPECT_TRUE(app.log().Contains("TQSDK.isOpenVibrate = False"));
    const auto vibrations = Host().CallsOf("Vibrate");
    ASSERT_EQ(vibrations.size(), 2u);
    // The argument must be held as a 32-bit integer, because std::get throws for any other
    // alternative. The short vibration passes 50, the long one 80.
    EXPECT_EQ(std::get<std::int32_t>(vibrations[0].args.at(0)), 50);
    EXPECT_EQ(std::get<std::int32_t>(vibrations[1].args.at(0)), 80);
    // The switch's setter stores the inverted flag.
    android.SetIsOpenVibrate(true);
    // The default of -1 tells a missing key from the stored 0.
    EXPECT_EQ(engine::Prefs::Current().GetInt("Glimmerfold_tq_SwitchVibrateKey", -1), 0);
}

TEST_F(PlatformTest, ServicesThePlatformLacksOnlyLog) {
    // One counter serves all the callbacks: none may run, neither for success nor for failure, so
    // a caller waiting for an answer from the base gets none.
    int called = 0;
    base.Share("menu", [&](bool) { ++called; });
    base.Invite([&](bool) { ++called; });
    base.QueryInviteData([&](const auto&) { ++called; });
    base.GetUserInfo([&](const auto&) { ++called; }, [&](const std::string&) { ++called; });
    base.ShowIntersByPause(3, [&](bool) { ++called; }, "pause");
    EXPECT_EQ(called, 0);
    // The log joins label and argument without a separator: scenepause is scene followed by the
    // pause passed above.
    for (const char* line : {"TQSDK.TQSDKBase.Share.location: menu", "TQSDK.TQSDKBase.Invite ", "TQSDK.TQSDKBase.QueryInviteData",
                             "TQSDK.SDK.GetUserInfo", "TQSDK.ShowIntersByPause.scenepause"})
        EXPECT_TRUE(app.log().Contains(line)) << line;
}

}  // namespace
}  // namespace sdk_test
