// Closing the game while the cloud archive cannot take what is sent, and a run that ends without
// closing: what the device and the archive hold after the next run.
#include <gtest/gtest.h>

#include "tests/app/StorageMgrTestFixture.h"

namespace archive_test {
namespace {

constexpr const char* kSave = "mini/archives/saveArchives";

class CloseSequence : public ArchiveRun {
protected:
    // A run of the game on `dir` with the SDK started; it ends as `play` ends it.
    void Run(const std::string& dir, const std::function<void(engine::Engine&)>& play) {
        RunOn(dir, [&](engine::Engine& engine) {
            StartSdk();
            play(engine);
        });
    }
    // The next run against a healthy server: it pauses (and sends) once, then closes.
    void NextRun(const std::string& dir) {
        server.ClearFault();
        Run(dir, [&](engine::Engine& engine) {
            engine.SendAppPause(true);
            EXPECT_TRUE(Settle(engine));
            Close(engine);
        });
    }
    Json Entry(const std::string& key) { return ServerEntries()[kPrefix + key]; }
};

// The pause upload is still under way when the quit upload starts; each of them fails or is never
// answered, in either order. The next run must leave the newest value on the device and in the
// archive, and every value the first upload carried must reach the archive too.
TEST_F(CloseSequence, OverlappingUploadsAtCloseLeaveTheNewestValueEverywhere) {
    const Json fail = {{"mode", "code"}, {"code", 500}};
    const Json never = {{"mode", "drop"}, {"hold", 5}};  // taken, never answered
    struct Case {
        const char* name;
        Json pause, quit;
        double pauseHold, quitHold;  // how long each failing reply waits
    };
    const std::vector<Case> cases = {
        {"both fail, the pause upload first", fail, fail, 0.3, 1.0},
        {"both fail, the quit upload first", fail, fail, 1.0, 0.0},
        {"the pause upload fails, the quit upload is never answered", fail, never, 0.5, 0},
        {"the pause upload is never answered, the quit upload fails", never, fail, 0, 0.2},
        {"neither is answered", never, never, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Reset();
        testing_support::TempDir dir;
        Run(dir.path(), [&](engine::Engine& engine) {
            ASSERT_TRUE(Settle(engine));
            Write("only_in_pause", 5);
            Write("count", 1);
            Json pause = c.pause;
            if (c.pauseHold > 0) pause["hold"] = c.pauseHold;
            pause["path"] = kSave;
            server.SetFault(pause);
            engine.SendAppPause(true);
            // The pause upload reaches the server; its answer (if any) is held back.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (server.Log(kSave).size() < 1 && std::chrono::steady_clock::now() < end)
                TiravoFramework::HttpManager::Instance().Drain(0.05);
            ASSERT_EQ(server.Log(kSave).size(), 1u);
            ASSERT_TRUE(Store().Uploading());

            Write("count", 2);
            Json quit = c.quit;
            if (c.quitHold > 0) quit["hold"] = c.quitHold;
            quit["path"] = kSave;
            server.SetFault(quit);
            Close(engine);
            EXPECT_EQ(server.Log(kSave).size(), 2u);
        });
        EXPECT_FALSE(ServerEntries().contains(kPrefix + "count"));

        NextRun(dir.path());
        EXPECT_EQ(Entry("count")["v"], 2);
        EXPECT_EQ(Entry("only_in_pause")["v"], 5);
        engine::Prefs device;
        ASSERT_TRUE(device.Open(dir.File("settings.db")));
        EXPECT_EQ(device.GetInt(kPrefix + "count"), 2);
        const std::vector<std::string> waiting = device.KeysWithPrefix(StorageMgr::kPendingPrefix);
        EXPECT_LE(waiting.size(), 1u) << "at most the upload time waits: " << testing::PrintToString(waiting);
    }
}

// A run that ends without pausing or quitting (a crash, the system ending it) after saving: every
// value that reached the device goes up in the next run.
TEST_F(CloseSequence, ValuesSavedBeforeARunIsKilledGoUpInTheNextRun) {
    testing_support::TempDir dir;
    Run(dir.path(), [&](engine::Engine& engine) {
        ASSERT_TRUE(Settle(engine));
        for (int i = 0; i < 17; ++i) Write("key_" + std::to_string(i), i);
        WriteText("name", "Ada");
        ASSERT_TRUE(engine::Prefs::Current().Save());  // the game's save
        Write("unsaved", 1);                            // written after the last save: gone with the run
    });
    EXPECT_FALSE(ServerEntries().contains(kPrefix + "key_0"));

    NextRun(dir.path());
    for (int i = 0; i < 17; ++i) EXPECT_EQ(Entry("key_" + std::to_string(i))["v"], i) << i;
    EXPECT_EQ(Entry("name")["v"], "Ada");
    EXPECT_FALSE(ServerEntries().contains(kPrefix + "unsaved"));
}

}  // namespace
}  // namespace archive_test
