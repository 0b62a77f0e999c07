// The SDK's clock against the development server: anchored by the server's answer, advanced by
// scaled frame time, asked again every 300 s of it, and back on the device clock when a request
// fails. The simulated clock runs the game's time; the network runs on real time.
#include <chrono>

#include "SdkFixture.h"
#include "engine/Time.h"
#include "sdk/ServerTime.h"
#include "sdk/TimeText.h"
#include "support/DevServer.h"

namespace sdk_test {
namespace {

using TiravoSDK::ServerTime;
using TiravoSDK::TimeText;
using Json = nlohmann::ordered_json;

// 2030-06-15 12:00:00 UTC.
constexpr std::int64_t kServerMs = 1907841600000;

class ServerTimeTest : public SdkTest {
protected:
    ServerTimeTest() {
        TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
        server.SetClock(kServerMs);
        StartFrameEvents();
    }

    std::size_t Requests() { return server.Log("tool/time").size(); }
    // The requests the server has had, once `expected` of them have arrived (a request goes out
    // with the frame after the one that started it), or after a short while.
    std::size_t RequestsSoon(std::size_t expected) {
        Pump([&] { return Requests() >= expected; }, 2);
        return Requests();
    }
    // The clock, once `answers` of its requests have been answered.
    ServerTime& Answered(int answers = 1) {
        ServerTime& clock = ServerTime::Instance();
        EXPECT_TRUE(Pump([&] { return app.log().Count("HttpManager.Get.done = " + server.BaseUrl() + "tool/time") >= answers; }));
        return clock;
    }
    static ServerTime::Local ServerLocal(std::int64_t ms) { return TiravoFramework::Utility::DateTime::TimeStampToTime(ms); }

    test::DevServer server;
};

TEST_F(ServerTimeTest, TheAnswerIsAdvancedByWholeSecondsOfFrameTime) {
    ServerTime& clock = Answered();
    EXPECT_EQ(clock.Now(), ServerLocal(kServerMs));
    EXPECT_TRUE(app.log().Contains("TQFM.DataAnalytics.RequestTime.suc:{\"code\":200"));
    EXPECT_TRUE(app.log().Contains(" Now:" + TimeText::DateTime(ServerLocal(kServerMs))));

    // Frame time since the answer, with fractions dropped.
    const double start = engine::Time::time();
    app.Seconds(0.9, 0.05f);
    ASSERT_LT(engine::Time::time() - start, 1.0);
    EXPECT_EQ(clock.Now(), ServerLocal(kServerMs));
    app.Seconds(0.6, 0.05f);
    EXPECT_EQ(clock.Now(), ServerLocal(kServerMs) + std::chrono::seconds(1));
}

TEST_F(ServerTimeTest, AsksEvery300SecondsOfScaledFrameTimeAndAdvancesInBetween) {
    const double created = engine::Time::time();
    ServerTime& clock = Answered();
    const double answeredAt = engine::Time::time();
    // Steps of a quarter second until `since` seconds of scaled time have passed since `from`.
    auto runTo = [&](double from, double since) {
        while (engine::Time::time() - from < since) app.Frames(1, 0.25f);
    };
    EXPECT_EQ(RequestsSoon(1), 1u);
    // The server's clock stands still, so only frame time moves the clock until the next answer.
    runTo(answeredAt, 299.5);
    EXPECT_EQ(clock.Now(), ServerLocal(kServerMs) + std::chrono::seconds(299));
    runTo(created, 299.5);
    EXPECT_EQ(Requests(), 1u);
    runTo(created, 300.5);
    EXPECT_EQ(RequestsSoon(2), 2u);
    Answered(2);
    EXPECT_LT(clock.Now(), ServerLocal(kServerMs) + std::chrono::seconds(2));
    runTo(created, 901);
    EXPECT_EQ(RequestsSoon(4), 4u);

    // While the time scale is 0, frame time does not pass: the clock stands and nobody asks.
    Answered(4);
    const ServerTime::Local before = clock.Now();
    engine::Time::SetTimeScale(0);
    app.Seconds(900, 0.25f);
    EXPECT_EQ(clock.Now(), before);
    EXPECT_EQ(Requests(), 4u);
    engine::Time::SetTimeScale(1);
}

TEST_F(ServerTimeTest, RequestsStartOnTimeEvenWhenTheLastOneIsUnanswered) {
    Answered();
    server.SetFault(Json{{"mode", "slow"}, {"delay", 20}, {"path", "tool/time"}});
    TiravoFramework::FrameworkConfig::HttpTimeout = 30;
    app.Seconds(300, 0.25f);
    app.Seconds(300, 0.25f);
    // The slow ones are still outstanding; two more were started all the same.
    EXPECT_EQ(RequestsSoon(3), 3u);
    server.ClearFault();
}

TEST_F(ServerTimeTest, FailuresFallBackToTheDeviceClock) {
    struct Case {
        const char* name;
        Json fault;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"an error code", Json{{"mode", "code"}, {"code", 500}}, nullptr},
        {"an unreadable reply", Json{{"mode", "unreadable"}}, "TQSDK.RequestTime.error "},
        {"an error status", Json{{"mode", "status"}, {"status", 502}}, nullptr},
        // A success without a time would set the clock to 1970.
        {"a success without a time", Json{{"mode", "code"}, {"code", 200}}, "TQSDK.RequestTime.error the reply has no time"},
    };
    ServerTime& clock = Answered();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetFault(c.fault);
        app.log().Clear();
        clock.RequestTime();
        ASSERT_TRUE(Pump([&] { return app.log().Contains("HttpManager.Get.done"); }));
        EXPECT_EQ(clock.Now(), TimeText::LocalNow());
        if (c.logged) EXPECT_TRUE(app.log().Contains(c.logged));
        // From there it runs on frame time.
        app.Seconds(2.5, 0.05f);
        EXPECT_GE(clock.Now(), TimeText::LocalNow() - std::chrono::milliseconds(600));
        EXPECT_LE(clock.Now(), TimeText::LocalNow());
    }
}

TEST_F(ServerTimeTest, AnAnswerOfZeroIsTheEpochInLocalTimeAndTheSwitchReadsTheDevice) {
    server.SetClock(0);
    ServerTime& clock = Answered();
    EXPECT_EQ(clock.Now(), ServerLocal(0));
    TiravoSDK::SDKConfig::UseServerTime = false;
    EXPECT_EQ(clock.Now(), TimeText::LocalNow());
    // The requests still run.
    app.Seconds(301, 0.25f);
    EXPECT_EQ(RequestsSoon(2), 2u);
}

TEST_F(ServerTimeTest, BeforeTheFirstAnswerItIsTheDeviceTimeOfItsMaking) {
    server.SetFault(Json{{"mode", "slow"}, {"delay", 10}, {"path", "tool/time"}});
    const ServerTime::Local made = TimeText::LocalNow();
    ServerTime& clock = ServerTime::Instance();
    app.Seconds(2.2, 0.05f);
    EXPECT_EQ(clock.Now(), made + std::chrono::seconds(2));
}

}  // namespace
}  // namespace sdk_test
