// The SDK's start-up chain on the Android variant, whose host on this machine fetches the login
// data from the development server: the order of its steps and lines, and what init-end stores.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/GameLoader.h"
#include "sdk/SDKConfig.h"
#include "sdk/SDKEvent.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"
#include "sdk/TimeText.h"
#include "sdk/platform/TQEditorConfig.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using TiravoSDK::SDKConfig;
using TiravoSDK::SDKEvent;
using TiravoSDK::TQ;
using TiravoSDK::TQSDKManager;

// Set as the game name, so a key such as tq_login_times is stored as Glimmerfold_tq_login_times.
// Stored() puts the same prefix in front by hand, which makes the tests check the real stored key.
const std::string kPrefix = "Glimmerfold_";
// A loopback port where nothing listens: every request is refused at once.
const std::string kNoServer = "http://127.0.0.1:9/";

// The configuration switches are static and outlive a test, so SetUp and TearDown set and restore
// them around each one, while the engine, the event list and the flags are members and start
// fresh. Reading -1 for a counter that no start wrote relies on that fresh engine.
class StartupChain : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the next line overwrites it. With the refusing address as the default, a
        // test that wants online data has to set its own server address before calling Init.
        baseUrl_ = TiravoFramework::FrameworkConfig::BaseUrl;
        TiravoFramework::FrameworkConfig::BaseUrl = kNoServer;
        SDKConfig::GameName = kPrefix;
        SDKConfig::IsLog = true;
    }
    void TearDown() override {
        TiravoFramework::FrameworkConfig::BaseUrl = baseUrl_;
        SDKConfig::GameName = "";
        TiravoSDK::TQEditorConfig::NeedOnlineData = true;
        TiravoSDK::TQEditorConfig::IsEnterGameNoData = false;
        // The log switch is static too, so it goes back on for later tests, whatever the start-up
        // made of it.
        engine::Log::SetEnabled(true);
    }

    // Records the SDK's start-up events, and whether each came while TQ::Init was running.
    void Record() {
        // The flag is read when the event arrives, not when the handler is added. That is how a
        // synchronous init-complete is told apart from one raised on a later frame.
        SDKEvent::InitComplete().Add([this] {
            events.push_back(insideInit ? "InitComplete inside Init" : "InitComplete later");
            // Sampled inside the handler, because the stored flag is already loaded once Init
            // returns. The member starts as true, so a false afterwards also proves that this
            // handler ran.
            removedAdAtInitComplete = TQSDKManager::Instance().IsRemoveAd();
        });
        SDKEvent::GetOnlineDataSuc().Add([this](const auto&) { events.push_back("GetOnlineDataSuc"); });
        SDKEvent::GetOnlineDataFail().Add([this](const std::string& message) { events.push_back("GetOnlineDataFail " + message); });
    }
    void Init() {
        insideInit = true;
        TQ::Init();
        insideInit = false;
    }
    // The lines of the manager and the Android variant, in order.
    std::vector<std::string> ChainLines() {
        // The login line carries changing text after its label, so it is cut right behind
        // ".loginStr", which is 9 characters long. Lines without that label are kept whole.
        std::vector<std::string> out;
        for (const std::string& line : run.log().Texts())
            if (line.starts_with("TQSDK.TQSDKManager") || line.starts_with("TQSDK.TQAndroid.GetOnLineData") ||
                line.starts_with("TQSDK.InitOnlineData"))
                out.push_back(line.substr(0, line.find(".loginStr") == std::string::npos ? line.size() : line.find(".loginStr") + 9));
        return out;
    }
    // The default of -1 tells a counter that was never written from one that holds 0.
    int Stored(const std::string& key) { return engine::Prefs::Current().GetInt(kPrefix + key, -1); }

    testing_support::TestEngine run;
    std::vector<std::string> events;
    bool insideInit = false;
    bool removedAdAtInitComplete = true;

private:
    std::string baseUrl_;
};

TEST_F(StartupChain, WithOnlineDataTheWholeChainRunsInsideInit) {
    // The server picks a free port, so its address is known only after construction and must be
    // set before Init sends the login request.
    test::DevServer server;
    TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
    // Stored before the start, so the test can see when the flag is loaded: still false at
    // init-complete, true after Init.
    engine::Prefs::Current().SetInt(kPrefix + "tq_removedad", 1);
    Record();
    Init();

    // Init-complete comes first, then the success of the online data; both have arrived by the
    // time Init returns.
    EXPECT_EQ(events, (std::vector<std::string>{"InitComplete inside Init", "GetOnlineDataSuc"}));
    EXPECT_EQ(ChainLines(), (std::vector<std::string>{"TQSDK.TQSDKManager.Init version = 1.0.4 GameName:Glimmerfold_",
                                                       "TQSDK.TQAndroid.GetOnLineData.loginStr",
                                                       "TQSDK.TQSDKManager.InitEnd.times 0"}));
    ASSERT_NE(TQ::SDK(), nullptr);
    ASSERT_TRUE(TQ::SDK()->GetLoginData());
    EXPECT_NE(TQ::SDK()->GetGameConfig(), nullptr);
    EXPECT_EQ(server.Log("mini/login/login").size(), 1u);

    // Init-end counts the start after raising init-complete, and only then loads the ads flag.
    EXPECT_FALSE(removedAdAtInitComplete);
    EXPECT_TRUE(TQSDKManager::Instance().IsRemoveAd());
    // Both counters were absent and become 1, while the InitEnd line above shows times 0: it
    // prints the count from before this start.
    EXPECT_EQ(Stored("tq_login_times"), 1);
    EXPECT_EQ(Stored("tq_login_days"), 1);
    // Compared with the manager's own time, as the stored day comes from that and not necessarily
    // from this machine's calendar.
    EXPECT_EQ(engine::Prefs::Current().GetString(kPrefix + "tq_cur_login_date"),
              TiravoSDK::TimeText::Date(TQSDKManager::Instance().Now()));
    for (const char* name : {"GameLoader", "TiravoSDK", "androidReceiverObj"}) EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;
}

// A refused login does not hold up the start: init-complete is raised and the start is counted,
// yet neither online-data event appears. Login data and game config stay empty, so callers have to
// check for them.
TEST_F(StartupChain, WithoutTheServerTheChainGoesOn) {
    Record();
    Init();
    EXPECT_EQ(events, std::vector<std::string>{"InitComplete inside Init"});
    ASSERT_NE(TQ::SDK(), nullptr);
    EXPECT_FALSE(TQ::SDK()->GetLoginData());
    EXPECT_EQ(TQ::SDK()->GetGameConfig(), nullptr);
    EXPECT_EQ(Stored("tq_login_times"), 1);
    EXPECT_FALSE(run.log().Contains("InitOnlineData.fail"));
}

// One more step from INT32_MAX would overflow a signed int, so both counters must stop at
// 2147483647. No login date is stored here, so this start counts as a new day and the day counter
// is put to the test as well.
TEST_F(StartupChain, LoginCountersAtTheTopOfTheirRangeStayThere) {
    for (const char* key : {"tq_login_times", "tq_login_days"}) engine::Prefs::Current().SetInt(kPrefix + key, INT32_MAX);
    Init();
    EXPECT_EQ(Stored("tq_login_times"), INT32_MAX);
    EXPECT_EQ(Stored("tq_login_days"), INT32_MAX);
}

// With this switch on, missing login data ends the chain before init-end. The failure event
// replaces init-complete, and the login counter still reads -1 because nothing wrote it.
TEST_F(StartupChain, WithoutTheServerAndEnterGameNoDataTheChainStops) {
    TiravoSDK::TQEditorConfig::IsEnterGameNoData = true;
    Record();
    Init();
    EXPECT_EQ(events, std::vector<std::string>{"GetOnlineDataFail AndroidUtil.GetLoginData == null"});
    EXPECT_TRUE(run.log().Contains("TQSDK.InitOnlineData.fail AndroidUtil.GetLoginData == null"));
    EXPECT_EQ(Stored("tq_login_times"), -1);
}

// The server is up and reachable here, so an empty login log means that the request was not made,
// not that it failed to arrive.
TEST_F(StartupChain, WithoutOnlineDataTheLoginIsNotAsked) {
    test::DevServer server;
    TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
    TiravoSDK::TQEditorConfig::NeedOnlineData = false;
    Record();
    Init();
    EXPECT_EQ(events, std::vector<std::string>{"InitComplete inside Init"});
    EXPECT_TRUE(server.Log("mini/login/login").empty());
}

TEST_F(StartupChain, ASecondInitChangesNothing) {
    Record();
    Init();
    Init();
    // Called without the helper, so insideInit is false and a repeated init-complete would be
    // listed as "InitComplete later".
    TQ::Init();
    EXPECT_EQ(events, std::vector<std::string>{"InitComplete inside Init"});
    EXPECT_EQ(Stored("tq_login_times"), 1);
    // Find returns one object and would hide a duplicate, so the root objects of the loaded scenes
    // are counted by name. Each comparison adds 0 or 1.
    int loaders = 0, hosts = 0;
    for (engine::Scene* scene : run.engine().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            loaders += root->name() == "GameLoader";
            hosts += root->name() == "TiravoSDK";
        }
    EXPECT_EQ(loaders, 1);
    EXPECT_EQ(hosts, 1);
}

// The two objects are looked up by name, not by component. A bare GameLoader is accepted as it is
// and gets no component, while an existing TiravoSDK object ends the start before a platform is
// made or an event is raised.
TEST_F(StartupChain, AnExistingLoaderIsKeptAndAnExistingHostStopsTheStart) {
    engine::GameObject& loader = engine::GameObject::Create("GameLoader");
    engine::GameObject::Create("TiravoSDK");
    Record();
    Init();
    EXPECT_EQ(engine::GameObject::Find("GameLoader"), &loader);
    EXPECT_EQ(loader.GetComponent<TiravoFramework::GameLoader>(), nullptr);
    EXPECT_EQ(TQ::SDK(), nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(run.log().Contains("ServerTime.Init"));
}

// The login counters across starts on one device: the same day, then the next.
TEST(StartupChainRestarts, LoginTimesCountStartsAndLoginDaysCountDays) {
    // The directory and the clock are declared outside the loop because they must outlive each
    // engine: the directory carries the settings from one start to the next, and the clock carries
    // the date.
    testing_support::TempDir dir;
    engine::SimClock clock;
    const std::string baseUrl = TiravoFramework::FrameworkConfig::BaseUrl;
    TiravoFramework::FrameworkConfig::BaseUrl = kNoServer;
    SDKConfig::GameName = kPrefix;
    struct Start {
        int times, days;
        std::string line;
    };
    std::vector<Start> starts;
    for (int start = 0; start < 3; ++start) {
        // Only the third start falls on the next day, so times run 1, 2, 3 while days run 1, 1, 2.
        if (start == 2) clock.SetUtc(clock.UtcNow() + std::chrono::hours(24));
        engine::EngineOptions options;
        options.clock = &clock;
        options.dataDir = dir.path();
        engine::Engine engine(options);
        // Made anew in each pass, so the line found below belongs to this start.
        engine::LogCapture log;
        TQ::Init();
        auto& prefs = engine::Prefs::Current();
        std::string line;
        for (const std::string& text : log.Texts())
            if (text.starts_with("TQSDK.TQSDKManager.InitEnd.times")) line = text;
        starts.push_back({prefs.GetInt(kPrefix + "tq_login_times"), prefs.GetInt(kPrefix + "tq_login_days"), line});
        // Quitting saves the settings. Without it the next engine would find no counters in the
        // directory and begin at 1 again.
        engine.SendAppQuit();
    }
    TiravoFramework::FrameworkConfig::BaseUrl = baseUrl;
    SDKConfig::GameName = "";
    engine::Log::SetEnabled(true);

    // ASSERT rather than EXPECT, as the lines below index the vector.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].times, 1);
    EXPECT_EQ(starts[0].days, 1);
    EXPECT_EQ(starts[0].line, "TQSDK.TQSDKManager.InitEnd.times 0");
    EXPECT_EQ(starts[1].times, 2);
    EXPECT_EQ(starts[1].days, 1);
    EXPECT_EQ(starts[1].line, "TQSDK.TQSDKManager.InitEnd.times 1");
    EXPECT_EQ(starts[2].times, 3);
    EXPECT_EQ(starts[2].days, 2);
}

}  // namespace
