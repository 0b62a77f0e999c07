// The analytics reporter against the development server: the SDK starts with the server's online
// configuration, and the reports are read back from what the server kept.
#include "sdk/DataAnalytics.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/framework/FrameworkConfig.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using TiravoFramework::FrameworkConfig;
using TiravoSDK::DataAnalytics;
using TiravoSDK::StoragerManager;
using TiravoSDK::TQ;
using Json = nlohmann::ordered_json;
using EventType = DataAnalytics::ConsumeOutputEventType;


// Runs the analytics reporter against a local development server and checks what really arrived
// there. StartSdk brings the SDK up with the server's login data, a test then makes its reports,
// waits for their success lines in the log, and reads the records back by path. Level times follow
// the simulated clock while requests need real time, so tests step frames until a line appears, or
// call Settle where no request is expected. Member names are compared in order, which works
// because this JSON type keeps the order of insertion.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// A header the server kept; "" when absent (the server drops empty ones).
std::string Header(const Json& event, const std::string& name) { return event["headers"].value(name, ""); }

// A complete record that passes the checks as long as the kind is not None; the gate test spoils
// one part of it at a time. In the body, 15 comes back as "num" and 3 as "balance".
DataAnalytics::ConsumeOutput Flow(std::string pattern) {
    DataAnalytics::ConsumeOutput flow;
    flow.action = "key_get";
    flow.source = "energy_panel";
    flow.content = std::vector<DataAnalytics::ConsumeOutputContent>{{"prop_key", 15, 3}};
    flow.level = 12;
    flow.pattern = std::move(pattern);
    return flow;
}

class DataAnalyticsTest : public ::testing::Test {
protected:
    // The base address is static, so it is saved here and put back in TearDown for the tests that
    // follow.
    void SetUp() override {
        savedBase_ = FrameworkConfig::BaseUrl;
        FrameworkConfig::BaseUrl = server.BaseUrl();
    }
    void TearDown() override { FrameworkConfig::BaseUrl = savedBase_; }

    // The SDK starts with the server's login data, changed by `patch` first.
    void StartSdk(const Json& patch = Json::object()) {
        // The patch has to reach the server before Init, since the login data is there as soon as
        // Init returns.
        if (!patch.empty()) server.PatchLogin(patch);
        TQ::Init();
        ASSERT_NE(TQ::SDK(), nullptr);
        ASSERT_TRUE(TQ::SDK()->GetLoginData().has_value());
        // The start writes its own log lines; clearing them lets tests count only the lines of
        // their own reports.
        app.log().Clear();
    }

    // Frames until `count` lines hold `fragment`, or 15 s of real time; the network runs on real time.
    bool WaitForLines(std::string_view fragment, int count) {
        return app.StepUntil([&] { return app.log().Count(fragment) >= count; });
    }
    // Enough frames for a request to have reached the server, had one been made.
    static void Settle(testing_support::TestEngine& run) {
        // Forty rounds of 2 ms give the network at least 80 ms of real time. Frames alone could
        // pass too quickly for a wrongly sent request to show.
        for (int i = 0; i < 40; ++i) {
            run.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Settle() { Settle(app); }
    Json LevelRecords() { return server.Events(DataAnalytics::kLevelRecordPath); }

    // Members are destroyed in reverse order, so the server outlives the engine that talks to it.
    test::DevServer server;
    testing_support::TestEngine app;
    DataAnalytics& analytics = DataAnalytics::Instance();

private:
    std::string savedBase_;
};

// Two levels give four reports: type "0" for a start, "1" for a win and "2" for a fail. The time
// is cut to whole seconds, not rounded: 75.9 s is sent as "75" and 0.4 s as "0".
TEST_F(DataAnalyticsTest, LevelTrackSendsWholeSecondsSinceTheStart) {
    StartSdk();
    analytics.GameStart(3, "main");
    app.clock().Advance(75.9);
    analytics.GameWin(3, "main");
    analytics.GameStart(4, "hard");
    app.clock().Advance(0.4);
    analytics.GameFail(4, "hard");
    ASSERT_TRUE(WaitForLines("DataAnalytics.SetLevelTrack.suc = ", 4));

    const Json events = LevelRecords();
    ASSERT_EQ(events.size(), 4u);
    std::vector<std::vector<std::string>> sent;
    for (const Json& e : events) {
        const Json& body = e["body"];
        EXPECT_EQ(Keys(body), (std::vector<std::string>{"gameVersion", "level", "model", "time", "type"}));
        for (const auto& [key, value] : body.items()) EXPECT_TRUE(value.is_string()) << key;
        EXPECT_EQ(body["gameVersion"], std::to_string(TQ::SDK()->GetGameVersion()));
        sent.push_back({body["type"], body["level"], body["model"], body["time"]});
    }
    // The requests run side by side, so the server may see them in any order.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::vector<std::string>>{
                        {"0", "3", "main", "0"}, {"0", "4", "hard", "0"}, {"1", "3", "main", "75"}, {"2", "4", "hard", "0"}}));
    EXPECT_EQ(app.log().Count("DataAnalytis GameStart0"), 2);
    EXPECT_EQ(app.log().Count("DataAnalytis GameStart1"), 4);
    // A win or a fail clears the start time, and zero then means that no level is running.
    EXPECT_EQ(analytics.gameStartTime, 0);
}

// Only the start and the first fail are sent. That fail clears the start time, so the second fail
// and the win find none, log an error and send nothing.
TEST_F(DataAnalyticsTest, AWinOrFailWithoutAStartSendsNothing) {
    StartSdk();
    analytics.GameStart(5, "main");
    app.clock().Advance(12);
    analytics.GameFail(5, "main");
    analytics.GameFail(5, "main");
    analytics.GameWin(5, "main");
    ASSERT_TRUE(WaitForLines("DataAnalytics.SetLevelTrack.suc = ", 2));
    // Two successes have been seen already; the extra wait gives a wrong third report time to
    // arrive before the records are counted.
    Settle();

    EXPECT_EQ(app.log().Count("game time error"), 2);
    const Json events = LevelRecords();
    ASSERT_EQ(events.size(), 2u);
    for (const Json& e : events)
        if (e["body"]["type"] == "2") EXPECT_EQ(e["body"]["time"], "12");
}

TEST_F(DataAnalyticsTest, NothingIsSentWhileTheConfigurationSwitchesReportsOff) {
    struct Case {
        const char* name;
        Json patch;
    };
    // The first case switches both kinds of report off by value, the second takes the whole
    // configuration away.
    const std::vector<Case> cases = {
        {"level tracking 99, report flag 0", Json{{"gameConfig", {{"trackNum", "99"}, {"tiravo_reportFlag", 0}}}}},
        {"no game configuration", Json{{"gameConfig", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestEngine run;  // a fresh SDK for each configuration
        // The server is shared by the cases, so it is reset before the next patch goes in.
        server.Reset();
        StartSdk(c.patch);
        // StartSdk clears the log of the fixture's engine, so the log of this case's engine is
        // cleared here.
        run.log().Clear();
        // The reporter is fetched again because the fixture's reference was taken before this
        // engine existed.
        DataAnalytics& reporter = DataAnalytics::Instance();
        reporter.GameStart(7, "hard");
        run.clock().Advance(30);
        reporter.GameWin(7, "hard");
        reporter.ConsumeOutputEvent(Flow("hard"), EventType::cost);
        EXPECT_FALSE(reporter.CanConsumeOutputEvent());
        Settle(run);

        // The level is still the SDK's current one; only the reports are dropped.
        EXPECT_EQ(TiravoSDK::TQSDKManager::Instance().GetCurLevel(), 7);
        EXPECT_EQ(TiravoSDK::TQSDKManager::Instance().GetLevelModel(), "hard");
        // One line for the start and one for the win: the switch is looked at for each report.
        EXPECT_EQ(run.log().Count("DataAnalytics.SetLevelTrack.fail LevelTrack = false"), 2);
        EXPECT_EQ(run.log().Count("DataAnalytics.ConsumeOutputEvent.Can = false"), 1);
        EXPECT_EQ(reporter.gameStartTime, 0);
        EXPECT_TRUE(server.Events("").empty());
    }
}

TEST_F(DataAnalyticsTest, CurrencyFlowBodyIsAllTextWithTheContentAsJsonText) {
    StartSdk();
    StoragerManager::Instance().SetInt(StoragerManager::tq_login_days, 4, true);
    // The number of logins depends on what the start has counted, so it is read here instead of
    // being written as a fixed value.
    const std::int32_t logins = StoragerManager::Instance().GetInt(StoragerManager::tq_login_times, 0, true);
    analytics.ConsumeOutputEvent(Flow("hard"), EventType::cost);
    // Waiting for the first report before sending the second fixes their order, so events[0] is
    // the one with a pattern and events[1] the one without.
    ASSERT_TRUE(WaitForLines("DataAnalytics.ConsumeOutputEvent.suc", 1));
    analytics.ConsumeOutputEvent(Flow(""), EventType::output);
    ASSERT_TRUE(WaitForLines("DataAnalytics.ConsumeOutputEvent.suc", 2));

    const Json events = server.Events(DataAnalytics::kConsumeOutputPath);
    ASSERT_EQ(events.size(), 2u);
    const Json& body = events[0]["body"];
    EXPECT_EQ(Keys(body), (std::vector<std::string>{"gameVersion", "startDayNumber", "startNumber", "action", "content",
                                                    "eventCode", "eventType", "level", "rank", "source", "status",
                                                    "timeConsume"}));
    for (const auto& [key, value] : body.items()) EXPECT_TRUE(value.is_string()) << key;
    EXPECT_EQ(body["startDayNumber"], "4");
    EXPECT_EQ(body["startNumber"], std::to_string(logins));
    EXPECT_EQ(body["action"], "key_get");
    EXPECT_EQ(body["source"], "energy_panel");
    EXPECT_EQ(body["eventType"], "cost");
    EXPECT_EQ(body["level"], "12");
    EXPECT_EQ(body["eventCode"], "");
    EXPECT_EQ(body["rank"], "0");
    EXPECT_EQ(body["timeConsume"], "0");
    // The list travels as text inside a text member, but the numbers within it stay numbers.
    EXPECT_EQ(body["content"], R"([{"goods":"prop_key","num":15,"balance":3}])");
    // The pattern travels in the "device" header as JSON, not as a member of the body.
    EXPECT_EQ(Json::parse(Header(events[0], "device")), (Json{{"pattern", "hard"}}));

    // The argument decides the kind; without a pattern the common header's empty "device" stays.
    EXPECT_EQ(events[1]["body"]["eventType"], "output");
    EXPECT_EQ(Header(events[1], "device"), "");
}

// The checks run in a fixed order: content first, then action and source, then the kind. The cases
// with two faults prove it, since the line logged is that of the earlier check.
TEST_F(DataAnalyticsTest, CurrencyFlowGatesDropIncompleteRecordsInOrder) {
    StartSdk();
    struct Case {
        const char* name;
        std::function<void(DataAnalytics::ConsumeOutput&, EventType&)> change;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"no content", [](auto& f, auto&) { f.content.reset(); }, "DataAnalytics.ConsumeOutputEvent.content = null"},
        {"no content and no action", [](auto& f, auto&) { f.content.reset(); f.action.clear(); },
         "DataAnalytics.ConsumeOutputEvent.content = null"},
        {"no action", [](auto& f, auto&) { f.action.clear(); }, "DataAnalytics.ConsumeOutputEvent.action = null or source = null"},
        {"no source", [](auto& f, auto&) { f.source.clear(); }, "DataAnalytics.ConsumeOutputEvent.action = null or source = null"},
        {"no source, kind None", [](auto& f, auto& t) { f.source.clear(); t = EventType::None; },
         "DataAnalytics.ConsumeOutputEvent.action = null or source = null"},
        {"kind None", [](auto&, auto& t) { t = EventType::None; }, "DataAnalytics.ConsumeOutputEvent.eventType = None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.log().Clear();
        DataAnalytics::ConsumeOutput flow = Flow("main");
        EventType type = EventType::cost;
        c.change(flow, type);
        analytics.ConsumeOutputEvent(flow, type);
        // All the refusal lines share this prefix, so a count of 1 shows that the first failed
        // check ends the call.
        EXPECT_EQ(app.log().Count("DataAnalytics.ConsumeOutputEvent."), 1);
        EXPECT_TRUE(app.log().Contains(c.line));
    }
    Settle();
    EXPECT_TRUE(server.Events("").empty());
}

TEST_F(DataAnalyticsTest, ReportsNothingInTheGameCallsKeepTheirForms) {
    StartSdk();
    analytics.CustomEvent("code1", "opened", "", "tap", "hard");
    analytics.CustomEvent(DataAnalytics::CustomData{"act", 9, "bundle", 3, "code2", "name2", "kind", ""});
    ASSERT_TRUE(WaitForLines("DataAnalytics.SendCustomEvent.suc", 2));
    analytics.ShareEvent("menu", "picture", DataAnalytics::ShareAction::click, "");
    analytics.SaveInviteeData({{"inviter", "friend-7"}});
    // A rewarded clip that played 2.5 s.
    TiravoSDK::TQSDKManager::Instance().StartShowRewardAdTime = TiravoSDK::TimeText::LocalNow();
    // The cost time is counted from the start time set above, in milliseconds, so 2.5 s is
    // reported as "2500".
    app.clock().Advance(2.5);
    analytics.SendAdEvent(DataAnalytics::AdEventAction::playEnd, DataAnalytics::AdEventType::reward, "ad-3");
    analytics.SendEvent("opened", Json{{"page", "shop"}});
    ASSERT_TRUE(WaitForLines("DataAnalytics.ShareEvent.suc", 1));
    ASSERT_TRUE(WaitForLines("DataAnalytics.SaveInviteeData.suc", 1));
    ASSERT_TRUE(WaitForLines("DataAnalytics.SendAdEvent.suc = ", 1));
    ASSERT_TRUE(WaitForLines("DataAnalytics.UpLoading.suc", 1));

    Json custom = server.Events(DataAnalytics::kCustomEventPath);
    ASSERT_EQ(custom.size(), 2u);
    // The two custom events were sent without waiting in between and may arrive in either order,
    // so the one with "code1" is moved to the front.
    if (custom[0]["body"]["eventCode"] != "code1") std::swap(custom[0], custom[1]);
    // The two forms of the call order their members differently, and the first, with its empty
    // third argument, has no "type" at all.
    EXPECT_EQ(Keys(custom[0]["body"]), (std::vector<std::string>{"eventCode", "eventName", "action", "gameVersion"}));
    EXPECT_EQ(Json::parse(Header(custom[0], "device")), (Json{{"pattern", "hard"}}));
    EXPECT_EQ(Keys(custom[1]["body"]), (std::vector<std::string>{"action", "eventCode", "eventName", "type", "gameVersion"}));

    const Json share = server.Events(DataAnalytics::kSharePath).at(0);
    EXPECT_EQ(Header(share, "location"), "menu");
    EXPECT_EQ(Header(share, "action"), "click");
    EXPECT_EQ(Header(share, "type"), "picture");
    EXPECT_EQ(Header(share, "combineShareId"), "");

    // The caller's dictionary is the whole header.
    const Json invitee = server.Events(DataAnalytics::kInviteePath).at(0);
    EXPECT_EQ(Header(invitee, "inviter"), "friend-7");
    EXPECT_EQ(Header(invitee, "umid"), "");

    const Json ad = server.Events(DataAnalytics::kAdRecordPath).at(0)["body"];
    EXPECT_EQ(Keys(ad), (std::vector<std::string>{"action", "clickLocation", "location", "advertId", "type", "clientTime",
                                                  "eventCostTime"}));
    EXPECT_EQ(ad["action"], "playEnd");
    EXPECT_EQ(ad["type"], "reward");
    EXPECT_EQ(ad["eventCostTime"], "2500");

    const Json batch = server.Events(DataAnalytics::kBatchPath).at(0);
    EXPECT_EQ(Header(batch, "miniPlatform"), TQ::SDK()->GetPlatform());
    // The body of a batch is an array, here with the single queued event. The caller's "page" sits
    // beside the members the queue adds.
    ASSERT_EQ(batch["body"].size(), 1u);
    const Json& event = batch["body"][0];
    EXPECT_EQ(event["page"], "shop");
    EXPECT_EQ(event["eventName"], "opened");
    // The version is a number here, unlike in the level records, where it is sent as text.
    EXPECT_TRUE(event["gameversion"].is_number());
    // The time itself changes from run to run, so only its length of 19 characters is checked.
    EXPECT_EQ(event["DataTime"].get<std::string>().size(), std::string("yyyy-MM-dd HH:mm:ss").size());
    EXPECT_EQ(event["num"], "1");

    // An event that already holds a member the queue adds is refused.
    analytics.SendEvent("twice", Json{{"num", "9"}});
    Settle();
    EXPECT_EQ(server.Events(DataAnalytics::kBatchPath).size(), 1u);
}

}  // namespace
