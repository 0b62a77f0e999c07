// The currency-flow context end to end: the SDK starts against the development server, a caller
// sets the context, grants or spends, and the server receives the flow with the caller's source,
// action and kind, the goods and amounts of the operation and the profile's last level and mode.
#include "app/DataUpLoading.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/Glimmerfold_UserProfile.h"
#include "app/UserData.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/vemo/SecurePrefs.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using Sticker::DataUpLoading;
using Sticker::UserData;
using TiravoFramework::FrameworkConfig;
using Json = nlohmann::ordered_json;
using Source = DataUpLoading::ConsumeOutputSource;
using Action = DataUpLoading::ConsumeOutputAction;
using Goods = DataUpLoading::ConsumeOutputAeestType;
using Kind = DataUpLoading::ConsumeOutputEventType;

// Runs real currency operations against a local development server and compares what arrives there
// with what the caller set. A test starts the SDK, sets source, action and kind on the
// `DataUpLoading` singleton, changes a balance through `UserData` or the profile, and clears the
// context again. `Flows` then steps the engine until the reporter has logged enough successful
// answers and returns what the server recorded. The log is thus both the signal to wait on and the
// evidence for flows that were built or held back.
constexpr const char* kFlows = "app/events/consumeOutputEvents";


class DataUpLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The base URL is static and outlives the test, so it is saved here and put back in
        // `TearDown`; otherwise later tests would call a server that is gone.
        savedBase_ = FrameworkConfig::BaseUrl;
        FrameworkConfig::BaseUrl = server.BaseUrl();
        Vemo::SecurePrefs::Init();
    }
    void TearDown() override { FrameworkConfig::BaseUrl = savedBase_; }

    void StartSdk(const Json& patch = Json::object()) {
        // The patch changes the login answer, so it has to be in place before `Init` logs in.
        if (!patch.empty()) server.PatchLogin(patch);
        TiravoSDK::TQ::Init();
        ASSERT_TRUE(TiravoSDK::TQ::SDK() && TiravoSDK::TQ::SDK()->GetGameConfig());
        // Drops the start-up lines, so that later searches and counts see only what the test
        // itself causes.
        app.log().Clear();
    }
    // The flows the server has received once `count` of them were answered.
    Json Flows(int count) {
        // `count` is the total since the log was last cleared, not the number of new flows.
        // Waiting for the answer, not just the sending, means the server has already recorded the
        // flow when it is read.
        app.StepUntil([&] { return app.log().Count("DataAnalytics.ConsumeOutputEvent.suc") >= count; });
        return server.Events(kFlows);
    }

    // Declared before `app`, so it is destroyed after it and the engine never outlives the server
    // it talks to.
    test::DevServer server;
    testing_support::TestEngine app;
    DataUpLoading& flow = DataUpLoading::GetInstance();
    Sticker::Glimmerfold_UserProfile& profile = Sticker::Glimmerfold_UserProfile::GetInstance();

private:
    std::string savedBase_;
};

TEST_F(DataUpLoadingTest, OneFlowCarriesTheGoodsAmountsLevelAndMode) {
    StartSdk();
    flow.ConsumeOutputEvent(Goods::prop_key, 15, 3, 12, "normal", Source::energy_panel, Kind::cost, Action::key_get);
    EXPECT_TRUE(app.log().Contains("DataUpLoading.ConsumeOutputEvent:prop_key  source:energy_panel  type:cost"));
    const Json flows = Flows(1);
    ASSERT_EQ(flows.size(), 1u);
    const Json& body = flows[0]["body"];
    // Content travels as JSON text inside the body, so the comparison is on the exact string,
    // including the order of its keys.
    EXPECT_EQ(body["content"], R"([{"goods":"prop_key","num":15,"balance":3}])");
    EXPECT_EQ(body["level"], "12");
    EXPECT_EQ(body["action"], "key_get");
    EXPECT_EQ(body["source"], "energy_panel");
    EXPECT_EQ(body["eventType"], "cost");
    // The mode is not in the body but in the `device` header, itself JSON. If the header were
    // absent, parsing the empty default would throw and fail the test.
    EXPECT_EQ(Json::parse(flows[0]["headers"].value("device", "")), (Json{{"pattern", "normal"}}));
}

TEST_F(DataUpLoadingTest, CurrencyOperationsReportUnderTheCallersContext) {
    StartSdk();
    // The balances are stored before `UserData::Initialize`, and the starting energy is set with
    // no context, so none of this setup sends a flow and the count can begin at 0.
    Vemo::SecurePrefs::SetLong(UserData::KeyString, 20);
    Vemo::SecurePrefs::SetLong(UserData::NoAdString, 2);
    Vemo::SecurePrefs::SetInt("powerupsHint", 3);
    UserData::Initialize();
    profile.SetLastGameLevelIndex(14);
    profile.SetLastGameLevelMode("hard");
    profile.SetNowEnergyNum(2);

    struct Case {
        const char* name;
        Source source;
        Action action;
        Kind kind;
        std::function<void()> change;
        const char* content;
        std::vector<std::string> sent;  // source, action, kind as the server got them
    };
    // The cases run in order on shared balances: keys go 20 + 30 = 50, then 50 - 15 = 35; no-ad
    // cards 2 - 1 = 1; hints 3 - 1 = 2. Amounts are sent without a sign, so the hint's change of
    // -1 arrives as 1 and the kind tells spending from gaining. Reordering the two key cases would
    // change their expected balances.
    const std::vector<Case> cases = {
        {"keys bought", Source::store, Action::purchase, Kind::output, [] { UserData::AddKeys(30, false, false); },
         R"([{"goods":"prop_key","num":30,"balance":50}])", {"store", "purchase", "output"}},
        {"keys spent on energy", Source::energy_panel, Action::key_get, Kind::cost, [] { UserData::ConsumeKeys(15, false, false); },
         R"([{"goods":"prop_key","num":15,"balance":35}])", {"energy_panel", "key_get", "cost"}},
        {"no-ad card spent", Source::noad_card, Action::cost, Kind::cost, [] { UserData::ConsumeNoAds(1, false, false); },
         R"([{"goods":"prop_noAd","num":1,"balance":1}])", {"noad_card", "cost", "cost"}},
        {"hint used", Source::game_panel, Action::cost, Kind::cost,
         [] { UserData::AddPowerup(Sticker::PowerupType::Hint, -1); }, R"([{"goods":"prop_magnifier","num":1,"balance":2}])",
         {"game_panel", "cost", "cost"}},
        // The change is the value asked for, the balance what the energy became.
        {"energy for a video", Source::energy_panel, Action::video_get, Kind::output,
         [this] { profile.SetNowEnergyNum(8); }, R"([{"goods":"prop_energy","num":8,"balance":5}])",
         {"energy_panel", "video_get", "output"}},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The context must be set before the change, because the flow is built inside the
        // operation, and cleared after it so that it cannot label the next one.
        flow.SetEvent(c.source, c.action, c.kind);
        c.change();
        flow.ClearEvent();
        const Json flows = Flows(++sent);
        // An exact match also catches an operation that reports twice; the newest flow is then the
        // last element.
        ASSERT_EQ(flows.size(), static_cast<std::size_t>(sent));
        const Json& body = flows.back()["body"];
        EXPECT_EQ((std::vector<std::string>{body["source"], body["action"], body["eventType"]}), c.sent);
        EXPECT_EQ(body["content"], c.content);
        EXPECT_EQ(body["level"], "14");
        EXPECT_EQ(Json::parse(flows.back()["headers"].value("device", "")), (Json{{"pattern", "hard"}}));
    }
}

// The first half leaves the context incomplete in three ways and expects no flow to be built. The
// second half gives a full context but has the server turn reports off, so the flow is built and
// then stopped in the reporter.
TEST_F(DataUpLoadingTest, NothingIsReportedWithoutSourceAndActionOrWithReportsOff) {
    StartSdk();
    UserData::AddKeys(5, false, false);  // no context
    flow.Source = Source::store;          // a source alone
    UserData::AddKeys(5, false, false);
    flow.ClearEvent();
    flow.Action = Action::get;  // an action alone
    UserData::AddKeys(5, false, false);
    flow.ClearEvent();
    EXPECT_FALSE(app.log().Contains("DataUpLoading.ConsumeOutputEvent:"));
    // All three grants of 5 still took effect; a missing context suppresses the report, not the
    // operation.
    EXPECT_EQ(UserData::Keys(), 15);

    // The server switches the reports off: the flow is built and dropped by the reporter.
    testing_support::TestEngine off;
    server.Reset();
    Vemo::SecurePrefs::Init();
    StartSdk(Json{{"gameConfig", {{"tiravo_reportFlag", 0}}}});
    // `StartSdk` clears the log of `app`, so the second engine's log is cleared separately.
    off.log().Clear();
    // Fetched again because `flow` was bound when the fixture was built, before the second engine
    // existed.
    DataUpLoading::GetInstance().SetEvent(Source::welfare_panel, Action::share, Kind::output);
    UserData::AddKeys(5, false, false);
    DataUpLoading::GetInstance().ClearEvent();
    EXPECT_TRUE(off.log().Contains("DataUpLoading.ConsumeOutputEvent:prop_key  source:welfare_panel  type:output"));
    EXPECT_TRUE(off.log().Contains("DataAnalytics.ConsumeOutputEvent.Can = false"));
    // There is no success line to wait for when nothing is sent, so the test steps 40 frames over
    // at least 80 ms, giving a stray request time to arrive before the server is checked.
    for (int i = 0; i < 40; ++i) {
        off.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(server.Events(kFlows).empty());
}

// These strings are what the server receives as source, action and goods, so a changed spelling
// would change the reported data.
TEST_F(DataUpLoadingTest, NamesAreTheMemberNames) {
    EXPECT_EQ(DataUpLoading::Name(Source::none), "none");
    EXPECT_EQ(DataUpLoading::Name(Source::welcomegift_panel), "welcomegift_panel");
    EXPECT_EQ(DataUpLoading::Name(Source::welfare_panel), "welfare_panel");
    EXPECT_EQ(DataUpLoading::Name(Action::daily_timeout), "daily_timeout");
    EXPECT_EQ(DataUpLoading::Name(Action::gamecircle), "gamecircle");
    EXPECT_EQ(DataUpLoading::Name(Goods::prop_noAd), "prop_noAd");
    EXPECT_EQ(DataUpLoading::Name(Goods::prop_energy), "prop_energy");
}

}  // namespace
