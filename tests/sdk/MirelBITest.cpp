// Business-intelligence batches against the development server: when a batch goes, what it holds
// and how it is signed, what happens when it fails, and when the install flag is stored.
#include "sdk/VoskMirelBI.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "foundation/framework/FrameworkEvent.h"
#include "foundation/framework/Utility.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "support/DevServer.h"

namespace {

using TiravoFramework::FrameworkConfig;
using TiravoSDK::TQ;
using TiravoSDK::VoskMirelBI;
using Json = nlohmann::ordered_json;

// Drives the batch sender against the development server and reads back from the server's log,
// filtered by this path, what arrived. SetUp starts the SDK and then gives the sender its address
// and signing key. StartAndInstall gets the install event accepted and clears the log, so the
// batches counted afterwards are the test's own. Events queued with SendEvent leave at the
// thirtieth, after sixty seconds of scaled time, or on pause, hide and quit. Pump waits for a send
// that must come; Settle gives time to one that must not.
constexpr const char* kPath = "v1/track/";

TEST(MirelBITimeZone, TheOffsetKeepsItsSignInWholeHours) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Part hours are cut towards zero: 19800 s is 5.5 h and gives +05, -12600 s is -3.5 h and
    // gives -03, not -04. The sign comes from the offset rather than from the hours, so -1800 s
    // gives -00.
    const std::vector<Case> cases{{8 * 3600, "+08"}, {-5 * 3600, "-05"}, {0, "+00"},      {14 * 3600, "+14"},
                                  {-12 * 3600, "-12"}, {19800, "+05"},   {-12600, "-03"}, {-1800, "-00"}};
    for (const Case& c : cases) EXPECT_EQ(VoskMirelBI::TimeZoneText(c.seconds), c.text) << c.seconds;
}

class MirelBITest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        FrameworkConfig::BaseUrl = server.BaseUrl();
        TQ::Init();
        ASSERT_NE(TQ::SDK(), nullptr);
        StartFrameEvents();
        std::string base = server.BaseUrl();
        // Drops one trailing slash; back() on an empty string is undefined, so emptiness is tested
        // first.
        if (!base.empty() && base.back() == '/') base.pop_back();
        bi.APIURL = base;
        bi.APPKey = "k3y";
    }
    // Batches the server accepted (raw bodies, headers), oldest first.
    Json Batches() {
        Json accepted = Json::array();
        // The log also keeps requests that a fault was applied to; counting those would make a
        // dropped batch look accepted.
        for (const Json& request : server.Log(kPath))
            if (request["fault"] == "none") accepted.push_back(request);
        return accepted;
    }
    // Frames enough for a request to have reached the server, had one been made.
    void Settle() {
        // The frames let the client work, and the sleeps give the server at least 60 ms of real
        // time.
        for (int i = 0; i < 30; ++i) {
            app.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool Installed() { return engine::Prefs::Current().GetInt(VoskMirelBI::kInstallKey, 0) == 1; }
    // Init, with its install batch accepted.
    void StartAndInstall() {
        bi.Init();
        ASSERT_TRUE(Pump([&] { return Installed(); }));
        server.Post("log/clear");
    }

    test::DevServer server;
    VoskMirelBI& bi = VoskMirelBI::Instance();
};

TEST_F(MirelBITest, TheThirtiethEventSendsAllThirtyInOrderWithTheirMembersAndSignature) {
    StartAndInstall();
    // Stays one event short of a send. The first event has level 0 and the second -1, to tell a
    // real level of zero from a level left out.
    for (int i = 0; i < 29; ++i) bi.SendEvent("$login", std::nullopt, i == 0 ? 0 : (i == 1 ? -1 : i), -1);
    Settle();
    EXPECT_TRUE(Batches().empty());
    bi.SendEvent("$login", VoskMirelBI::Props{{"$os", "Linux"}}, 7, 3);
    // The queue is already empty before any reply, so events leave it when the batch is sent, not
    // when it is accepted.
    EXPECT_EQ(bi.QueueSize(), 0u);
    bi.SendEvent("$login", std::nullopt, -1, -1);  // starts the next queue
    ASSERT_TRUE(Pump([&] { return Batches().size() == 1; }));
    // Leaves time for a second, unwanted batch to show up before the log is read.
    Settle();

    const Json batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    const std::string raw = batches[0]["body"];
    // The signature is the MD5 of the body followed by the key. It is computed over the raw text,
    // because parsing and writing the JSON again could change its bytes.
    EXPECT_EQ(batches[0]["headers"]["sign"], TiravoFramework::Utility::Ecryption::MD5HashString(raw + "k3y"));
    EXPECT_EQ(batches[0]["headers"]["Content-Type"], "application/json");
    const Json body = Json::parse(raw);
    // ordered_json keeps the order of the text, so this compares the order of the members as well
    // as their names.
    std::vector<std::string> members;
    for (const auto& [key, value] : body.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"$uid", "$client", "$timezone", "$events"}));
    EXPECT_EQ(body["$uid"], TQ::SDK()->GetOpenId());
    const Json& events = body["$events"];
    ASSERT_EQ(events.size(), 30u);
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["$seq"], i + 2);  // 1 was the install
    std::vector<std::string> first;
    for (const auto& [key, value] : events[0].items()) first.push_back(key);
    // $props and episode are missing because this event was sent with nullopt and -1.
    EXPECT_EQ(first, (std::vector<std::string>{"$action", "$time", "$seq", "$network_type", "$app_version", "$conf_version", "level"}));
    EXPECT_EQ(events[0]["level"], 0);
    EXPECT_FALSE(events[1].contains("level"));
    EXPECT_EQ(events[29]["$props"], (Json{{"$os", "Linux"}}));
    EXPECT_EQ(events[29]["episode"], 3);
    EXPECT_EQ(bi.QueueSize(), 1u);
}

TEST_F(MirelBITest, TheTimerSendsAfterSixtySecondsOfScaledTimeAndPauseHideAndQuitSend) {
    StartAndInstall();
    bi.SendEvent("$login", std::nullopt, -1, -1);
    engine::Time::SetTimeScale(0.5f);
    app.Frames(110, 1.0f);  // 55 s of scaled time
    Settle();
    EXPECT_TRUE(Batches().empty());
    // Ten more frames at half speed add 5 s and bring the scaled time to 60 s.
    app.Frames(10, 1.0f);
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(Pump([&] { return Batches().size() == 1; }));

    // Each of these sends well before the next timed send could.
    auto sentSoon = [&](std::size_t batches) {
        // Looks at the log before each step and gives up after 600 frames. The count includes the
        // earlier batches, hence the expected 2, 3 and 4.
        for (int frame = 0; frame < 600; ++frame) {
            if (Batches().size() == batches) return true;
            app.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    bi.SendEvent("$login", std::nullopt, -1, -1);
    // False must not send: the total stays at the one timed batch.
    TiravoFramework::FrameworkEvent::MonoApplicationPause().Invoke(false);
    Settle();
    EXPECT_EQ(Batches().size(), 1u);
    TiravoFramework::FrameworkEvent::MonoApplicationPause().Invoke(true);
    ASSERT_TRUE(sentSoon(2)) << "pause";
    bi.SendEvent("$login", std::nullopt, -1, -1);
    TiravoSDK::SDKEvent::WeChatHide().Invoke();
    ASSERT_TRUE(sentSoon(3)) << "hide";
    bi.SendEvent("$login", std::nullopt, -1, -1);
    TiravoFramework::FrameworkEvent::MonoApplicationQuit().Invoke();
    ASSERT_TRUE(sentSoon(4)) << "quit";
}

TEST_F(MirelBITest, AFailedBatchGoesBackAndTheInstallFlagWaitsForAcceptance) {
    // Only the tracking path is dropped; other requests to the server are still answered.
    server.SetFault(Json{{"mode", "drop"}, {"path", kPath}});
    bi.Init();
    bi.SendEvent("$login", std::nullopt, -1, -1);  // queued while the install batch is under way
    // Two events mean that the dropped install batch is back in the queue beside the login event.
    ASSERT_TRUE(Pump([&] { return bi.QueueSize() == 2; }));
    EXPECT_FALSE(Installed());
    bi.Init();  // the install event is waiting: not made twice
    EXPECT_EQ(bi.QueueSize(), 2u);

    server.ClearFault();
    // Asks for a send with only two events waiting, far below the thirty that would start one.
    bi.Flash();
    ASSERT_TRUE(Pump([&] { return Installed(); }));
    const Json batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    const Json events = Json::parse(std::string(batches[0]["body"]))["$events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["$action"], "$login");  // put back after what was queued meanwhile
    EXPECT_EQ(events[1]["$action"], "$install");
    EXPECT_EQ(events[1]["$props"].size(), 10u);

    // With the flag stored, a further install call queues nothing.
    bi.TrackInstall(1, 1);
    EXPECT_EQ(bi.QueueSize(), 0u);
}

}  // namespace
