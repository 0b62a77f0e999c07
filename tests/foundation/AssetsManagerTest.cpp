// Web-file downloads against the development server on loopback, and the streaming-assets path.
#include "foundation/framework/AssetsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "foundation/framework/LoadWebFileResult.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using Json = nlohmann::ordered_json;
using TiravoFramework::AssetsManager;
using TiravoFramework::LoadWebFileResult;

// The server is declared before the engine, so it is destroyed after it and is still there while
// the engine shuts down. The manager is fetched last, when the engine exists.
struct AssetsManagerTest : ::testing::Test {
    test::DevServer server;
    testing_support::TestEngine app;
    AssetsManager& assets = AssetsManager::Instance();

    std::vector<LoadWebFileResult> results;
    // Stores a copy of each result, so a test can count the callbacks and read the results after
    // the download has ended. It captures the fixture, which must outlive the download.
    AssetsManager::Callback Collect() {
        return [this](const LoadWebFileResult& r) { results.push_back(r); };
    }
    // Frames on the simulated clock until the callback came; the network runs on real time.
    bool Pump(double seconds = 15) {
        // False means that no callback came within the limit. The tests assert on it before they
        // index results.
        if (!app.StepUntil([&] { return !results.empty(); }, seconds)) return false;
        for (int i = 0; i < 10; ++i) app.Frames(1);  // a second callback must not come
        return true;
    }
};

TEST_F(AssetsManagerTest, TheStreamingAssetsPathEndsInASlash) {
    const std::string root = app.engine().options().contentDir + "/streaming/";
    EXPECT_EQ(assets.GetStreamingAssetsPath(), root);
    // The name is appended as it is, since the root already ends in the slash.
    EXPECT_EQ(assets.GetStreamingAssetsPath("levels/a.bin"), root + "levels/a.bin");
    EXPECT_TRUE(app.log().Contains("TQFM.AssetsManager init"));
}

TEST_F(AssetsManagerTest, ADownloadHandsBackTheBodyOnceAsTextAndBytes) {
    assets.LoadWebFile(server.BaseUrl() + "tool/time", Collect());
    // Without a timeout from the caller, 5 is used. The line is in the log before any frame has
    // run.
    EXPECT_TRUE(app.log().Contains("+++++++++TimeOut:5"));
    ASSERT_TRUE(Pump());
    ASSERT_EQ(results.size(), 1u);
    const LoadWebFileResult& r = results[0];
    EXPECT_TRUE(r.success);
    EXPECT_EQ(Json::parse(r.text)["code"], 200);
    EXPECT_EQ(std::string(r.data.begin(), r.data.end()), r.text);
    EXPECT_TRUE(r.url.empty());
}

TEST_F(AssetsManagerTest, FailuresAreReportedOnlyThroughSuccessWithWhateverBodyArrived) {
    // The fault is limited to this path and answers with status 503 and a body, so the test can
    // see that the body survives a failure.
    server.SetFault(Json{{"mode", "status"}, {"status", 503}, {"msg", "busy"}, {"path", "tool/time"}});
    assets.LoadWebFile(server.BaseUrl() + "tool/time", Collect());
    ASSERT_TRUE(Pump());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_EQ(Json::parse(results[0].text)["msg"], "busy");
    EXPECT_EQ(server.Log("tool/time").size(), 1u);  // no retry

    // Without this Pump would return after its ten frames on the old result, and the count below
    // would be wrong.
    results.clear();
    server.Refuse();
    assets.LoadWebFile(server.BaseUrl() + "tool/time", Collect());
    ASSERT_TRUE(Pump());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_TRUE(results[0].text.empty());
}

TEST_F(AssetsManagerTest, ACallersResultKeepsItsTimeOutAndHearsProgressEachFrame) {
    // The answer takes 3 s, longer than the caller's 1 s but shorter than the default 5. With the
    // default the download would succeed, so the failure below shows that the caller's value was
    // used.
    server.SetFault(Json{{"mode", "slow"}, {"delay", 3}, {"path", "tool/time"}});
    auto mine = std::make_shared<LoadWebFileResult>();
    mine->timeout = 1;
    int progressCalls = 0;
    mine->onProgressChange = [&](float p) {
        ++progressCalls;
        // No part of the body arrives before the time-out, so progress stays at 0 in each call.
        EXPECT_EQ(p, 0);
    };
    engine::Routine download = assets.LoadWebFile(server.BaseUrl() + "tool/time", mine, Collect());
    EXPECT_EQ(progressCalls, 1);  // the first step runs at once
    EXPECT_TRUE(app.log().Contains("+++++++++TimeOut:1"));
    ASSERT_TRUE(Pump());
    // The routine must be over before the test ends, since the callback above refers to a local
    // counter.
    EXPECT_TRUE(download.Done());
    EXPECT_GT(progressCalls, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);  // timed out after its own second
    EXPECT_FALSE(mine->success);
}

}  // namespace
