// The download controller against the development server publishing downloadable content: the
// shipped Normal level 5 whose template is only on the server, the cache across a restart, deletion,
// a failed size query, refused names, the limit of five level downloads and the periodic check.
#include "app/DownloadController.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/DownloadableContent.h"
#include "foundation/corvel/CorvelTypes.h"
#include "foundation/corvel/Item.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/vemo/RemoteVars.h"
#include "sdk/SDKConfig.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using Sticker::DownloadController;
using Sticker::LevelMode;
using testing_support::TempDir;
using testing_support::TestEngine;

// The parent folders are made first because std::ofstream does not create directories and would
// fail without a word. The temporary stream closes at the end of its statement, so the whole text
// is on disk when the function returns.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The remote name goes in without JSON escaping, so it must hold no quote or backslash.
// Metadata(2, "Book2") gives levelNumber 2 and remoteTemplateName "Book2".
std::string Metadata(int level, const std::string& remote) {
    return R"({"levelNumber": )" + std::to_string(level) + R"(, "title": "Level", "stickerCount": 1, "remoteTemplateName": ")" +
           remote + R"("})";
}

// A schedule the test can steer while the controller owns it. What changes sits behind shared
// pointers, so a test that copied them before handing the object over can still flip the one and
// read the other.
class FakeSchedule final : public Sticker::DownloadSchedule {
public:
    bool HasDailyChallenges() const override { return *exists; }
    void ActualizeElapsedDay() override { ++*actualized; }
    int CurrentLevelIndex() const override { return 1; }
    int DailyEntryCount() const override { return 2; }
    // Both levels have a template on the server in OwnContentTest, so one can be held back while
    // the other arrives.
    std::vector<int> UnlockableNormalLevels() const override { return {3, 4}; }
    std::shared_ptr<bool> exists = std::make_shared<bool>(false);
    std::shared_ptr<int> actualized = std::make_shared<int>(0);
};

class DownloadControllerTest : public ::testing::Test {
protected:
    // These settings are static and outlive the engine of a test, so anything left changed here
    // would leak into the next test in the same process.
    void TearDown() override {
        TiravoFramework::FrameworkConfig::BaseUrl = savedBaseUrl_;
        TiravoSDK::SDKConfig::GameName = "";
        TiravoSDK::SDKConfig::IsLog = true;
        engine::Log::SetEnabled(true);
    }

    // One run: the content server set, the Normal and Daily chapters assigned, the SDK ready (no
    // maker's server answers) and the controller in the scene.
    DownloadController& Start(TestEngine& run, test::DevServer& server, int normalLevels = 0) {
        // Works on a copy of the current settings and changes only the address, so the other
        // content settings keep their values.
        engine::ContentSettings s = engine::DownloadableContent::Instance().Settings();
        s.url = server.BaseUrl();
        EXPECT_TRUE(engine::DownloadableContent::Instance().Configure(s));
        Corvel::RegisterTypes();
        // With normalLevels at 0 the shipped Normal chapter is loaded and Daily is left as it is.
        // Any other value builds both chapters in memory, Normal with that many levels and Daily
        // with two.
        auto normal = normalLevels ? std::make_shared<Kvt::Chapter>() : Kvt::Chapter::Load("Chapters/Normal");
        if (normalLevels) {
            normal->levelType = "main";
            normal->levelCount = normalLevels;
            auto daily = std::make_shared<Kvt::Chapter>();
            daily->levelType = "daily";
            daily->levelCount = 2;
            LevelMode::Daily.AssignChapter(daily);
        }
        LevelMode::Normal.AssignChapter(normal);
        // Must be set before the manager is created, since its creation starts the SDK. Readiness
        // does not depend on an answer from this address.
        TiravoFramework::FrameworkConfig::BaseUrl = "http://127.0.0.1:9/";
        engine::GameObject::Create("GeneralManager").AddComponent<Sticker::GeneralManager>();
        // Comes after the manager because start-up applies its own log settings, while the tests
        // look for the controller's messages in the log.
        engine::Log::SetEnabled(true);
        auto& dc = engine::GameObject::Create("DownloadController").AddComponent<DownloadController>();
        run.Frames(3);
        return dc;
    }

    // Read when the fixture is constructed, before Start changes the address. GoogleTest builds a
    // new fixture for each test.
    std::string savedBaseUrl_ = TiravoFramework::FrameworkConfig::BaseUrl;
};

TEST_F(DownloadControllerTest, NormalLevelFiveComesFromTheServerStaysAcrossARestartAndIsDeleted) {
    test::DevServer server(std::string(GLIMMER_CONTENT_DIR) + "/downloadable");
    TempDir device;
    // The cache mirrors the server's path below the device folder, so the same relative name
    // serves for the file check here and the request log of the server.
    const std::string cached = device.path() + "/content-cache/Remote/Items/Normal_5.json";
    {
        // The device folder is passed in and shared with the second run, which is how the cached
        // file survives the restart.
        TestEngine run(GLIMMER_CONTENT_DIR, device.path());
        DownloadController& dc = Start(run, server);
        EXPECT_TRUE(dc.HasBeenCached(LevelMode::Normal, 1));
        // Level 2 is shipped too, but the controller reports it only after it has been asked for;
        // the request then ends with the local copy and no download.
        EXPECT_FALSE(dc.HasBeenCached(LevelMode::Normal, 2));
        dc.AutomicDownload(LevelMode::Normal, 2);
        run.Frames(1);
        EXPECT_TRUE(dc.HasBeenCached(LevelMode::Normal, 2));
        EXPECT_TRUE(run.log().Contains("Level 2 is available locally"));

        dc.AutomicDownload(LevelMode::Normal, 5);
        dc.AutomicDownload(LevelMode::Normal, 5);  // already under way: nothing more
        run.Frames(1);
        EXPECT_TRUE(dc.IsDownloading(LevelMode::Normal, 5));
        // A count of 1 after two requests shows that the second joined no queue and opened no
        // transfer of its own.
        EXPECT_EQ(dc.GetDownloadInProgressCount(), 1);
        ASSERT_TRUE(run.StepUntil([&] { return dc.HasBeenCached(LevelMode::Normal, 5); }));
        EXPECT_FALSE(dc.IsDownloading(LevelMode::Normal, 5));
        // Progress belongs to a running download: once it has ended the value reads 0, not 1, so
        // completion has to be asked through HasBeenCached.
        EXPECT_EQ(dc.GetDownloadProgress(LevelMode::Normal, 5), 0.0f);
        EXPECT_EQ(run.log().Count("Successfully downloaded bundle :Normal_5 levelMode:main level:5"), 1);
        EXPECT_TRUE(fs::exists(cached));

        // The board reads it like a shipped template (its types are the board's, known in tests/play).
        auto& content = engine::DownloadableContent::Instance();
        const engine::GameObject* book = content.LoadTemplate(content.TemplateAddress("Normal_5"));
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->name(), "Normal_5");
    }
    // One request in the whole run, so neither the repeated call nor loading the template went
    // back to the server.
    EXPECT_EQ(server.Log("Remote/Items/Normal_5.json").size(), 1u);
    {
        // The next run does not know it yet, finds it through the size query and fetches nothing.
        TestEngine run(GLIMMER_CONTENT_DIR, device.path());
        DownloadController& dc = Start(run, server);
        // The file is on disk at this point, so a false answer means only that this run has not
        // looked yet, not that the level is absent.
        EXPECT_FALSE(dc.HasBeenCached(LevelMode::Normal, 5));
        dc.AutomicDownload(LevelMode::Normal, 5);
        ASSERT_TRUE(run.StepUntil([&] { return dc.HasBeenCached(LevelMode::Normal, 5); }));
        // The same server object spans both runs and its log adds up, so 1 here is still the
        // request of the first run.
        EXPECT_EQ(server.Log("Remote/Items/Normal_5.json").size(), 1u);

        dc.DeleteCache(LevelMode::Normal, 5);
        run.Frames(1);
        EXPECT_FALSE(dc.HasBeenCached(LevelMode::Normal, 5));
        EXPECT_FALSE(fs::exists(cached));
        EXPECT_TRUE(run.log().Contains("Clear cache operation result (DeleteCache) : True  levelMode:main level:5"));
    }
    {
        // A fresh device with no catalogue to be had: the failed query says so.
        server.SetFault({{"mode", "status"}, {"status", 500}, {"path", "Remote/catalog.json"}});
        // No device folder is given, so the copy handling of the earlier runs cannot supply the
        // level and the catalogue has to come from the server.
        TestEngine run;
        DownloadController& dc = Start(run, server);
        dc.AutomicDownload(LevelMode::Normal, 5);
        ASSERT_TRUE(run.StepUntil([&] { return run.log().Contains("Failed to query bundle size"); }));
        EXPECT_TRUE(run.log().Contains("Failed to query bundle size Normal_5 levelMode:main level:5"));
        EXPECT_FALSE(run.log().Contains("Successfully downloaded bundle"));
        EXPECT_FALSE(dc.HasBeenCached(LevelMode::Normal, 5));
        EXPECT_FALSE(dc.IsDownloading(LevelMode::Normal, 5));
    }
}

// Levels of a content folder of the test's own: Normal 2 .. 7 on the server, 8 and 9 with names
// that must not become paths; Daily 2 on the server.
class OwnContentTest : public DownloadControllerTest {
protected:
    // Builds two separate trees. The shipped config is copied so that the engine can start, level
    // metadata goes into the resources, and the templates go only into the served folder, so they
    // can arrive by download alone.
    void SetUp() override {
        const fs::path res = fs::path(resources.path()) / "resources";
        fs::create_directories(res);
        fs::copy(std::string(GLIMMER_CONTENT_DIR) + "/resources/config", res / "config", fs::copy_options::recursive);
        WriteFile(res / "Metadata/Normals/level_1.json", Metadata(1, ""));
        // Levels 2 to 7 make six remote levels, one more than the limit of five, so exactly one
        // has to wait.
        for (int level = 2; level <= 7; ++level) {
            WriteFile(res / ("Metadata/Normals/level_" + std::to_string(level) + ".json"), Metadata(level, "Book" + std::to_string(level)));
            WriteFile(fs::path(served.path()) / ("Remote/Items/Book" + std::to_string(level) + ".json"), R"({"name": "Book"})");
        }
        // Two ways for a name to act as a path: climbing out of the folder, and naming a
        // subfolder. Book2 itself exists on the server, so only the form of the name is at stake.
        WriteFile(res / "Metadata/Normals/level_8.json", Metadata(8, "../Book2"));
        WriteFile(res / "Metadata/Normals/level_9.json", Metadata(9, "Items/Book2"));
        WriteFile(res / "Metadata/Dailies/level_1.json", Metadata(1, ""));
        WriteFile(res / "Metadata/Dailies/level_2.json", Metadata(2, "Daily2"));
        WriteFile(fs::path(served.path()) / "Remote/Items/Daily2.json", R"({"name": "Daily"})");
    }
    TempDir resources;
    TempDir served;
};

TEST_F(OwnContentTest, AtMostFiveLevelDownloadsRunAndBadNamesFetchNothing) {
    test::DevServer server(served.path());
    TestEngine run(resources.path());
    DownloadController& dc = Start(run, server, 9);
    // Holding the replies keeps the started downloads open, so the limit can be observed instead
    // of passing by between two frames.
    server.SetFault({{"mode", "slow"}, {"delay", 30}, {"path", "Remote/Items/"}});
    for (int level = 2; level <= 7; ++level) dc.AutomicDownload(LevelMode::Normal, level);
    ASSERT_TRUE(run.StepUntil([&] { return server.Get("fault")["seen"] == 5; }));
    // The extra frames give a sixth request time to show up if the limit did not hold.
    run.Frames(30);
    EXPECT_EQ(dc.GetDownloadInProgressCount(), 5);
    // Level 7 was asked for last. While it waits it counts neither as downloading nor towards the
    // number in progress.
    EXPECT_FALSE(dc.IsDownloading(LevelMode::Normal, 7));
    EXPECT_EQ(server.Get("fault")["seen"], 5);

    server.ClearFault();  // the held replies go out
    // Level 7 can start only once one of the first five has ended, so its arrival also shows that
    // waiting requests are taken up without a new call.
    ASSERT_TRUE(run.StepUntil([&] { return dc.HasBeenCached(LevelMode::Normal, 7); }));
    for (int level = 2; level <= 7; ++level) EXPECT_TRUE(dc.HasBeenCached(LevelMode::Normal, level)) << level;

    for (int level : {8, 9}) {
        dc.AutomicDownload(LevelMode::Normal, level);
        dc.DeleteCache(LevelMode::Normal, level);
    }
    run.Frames(5);
    // Once by the download, once by the deletion.
    EXPECT_EQ(run.log().Count("refused remote template name \"../Book2\""), 2);
    EXPECT_EQ(run.log().Count("refused remote template name \"Items/Book2\""), 2);
    EXPECT_FALSE(dc.IsDownloading(LevelMode::Normal, 8));
    EXPECT_FALSE(dc.HasBeenCached(LevelMode::Normal, 8));
    // Levels 2 to 7 account for the six requests, one each; the refused names added none.
    EXPECT_EQ(server.Log("Remote/Items/").size(), 6u);

    // A download that fails leaves the level absent.
    dc.DeleteCache(LevelMode::Normal, 2);
    server.SetFault({{"mode", "status"}, {"status", 500}, {"path", "Remote/Items/Book2.json"}});
    dc.AutomicDownload(LevelMode::Normal, 2);
    ASSERT_TRUE(run.StepUntil([&] { return run.log().Contains("Failed to download bundle Book2"); }));
    EXPECT_FALSE(dc.HasBeenCached(LevelMode::Normal, 2));
    EXPECT_FALSE(dc.IsDownloading(LevelMode::Normal, 2));

    // Picture names are checked like template names. The callback fails the test if it is called
    // at all, so a refusal must not report a picture.
    dc.AutomicDownloadForPicture(LevelMode::Normal, "../secret", [](const engine::SpritePtr&) { FAIL(); });
    run.Frames(2);
    EXPECT_TRUE(run.log().Contains("refused picture name \"../secret\""));
}

TEST_F(OwnContentTest, ThePeriodicCheckWaitsForTheDailyControllerAndItsDownloadsThenAMinute) {
    // The remote variables are static, so entries registered by an earlier test could otherwise
    // satisfy the checks below.
    Vemo::RemoteVars::ResetRun();
    test::DevServer server(served.path());
    TestEngine run(resources.path());
    DownloadController& dc = Start(run, server, 7);
    // The key is bv_ followed by the template name in the level's metadata, for Normal and Daily
    // alike, as Book2 gives bv_Book2. The bare prefix must not be registered.
    DownloadController::SetupRemoteVars();
    EXPECT_TRUE(Vemo::RemoteVars::Has("bv_Book2"));
    EXPECT_TRUE(Vemo::RemoteVars::Has("bv_Daily2"));
    EXPECT_FALSE(Vemo::RemoteVars::Has("bv_"));

    auto schedule = std::make_unique<FakeSchedule>();
    // Both pointers are copied before the move, after which the local unique_ptr is null.
    auto exists = schedule->exists;
    auto actualized = schedule->actualized;
    dc.SetSchedule(std::move(schedule));
    run.Frames(30);
    EXPECT_EQ(*actualized, 0);
    EXPECT_TRUE(server.Log("Remote/").empty());

    // Today's daily entry (index 1: level 2) and the unlockable Normal level 4 arrive; level 3 is
    // held back by the server.
    server.SetFault({{"mode", "slow"}, {"delay", 60}, {"path", "Remote/Items/Book3.json"}});
    *exists = true;
    ASSERT_TRUE(run.StepUntil([&] { return dc.HasBeenCached(LevelMode::Daily, 2) && dc.HasBeenCached(LevelMode::Normal, 4); }));
    EXPECT_EQ(*actualized, 1);
    EXPECT_TRUE(dc.IsDownloading(LevelMode::Normal, 3));
    EXPECT_FALSE(dc.HasBeenCached(LevelMode::Normal, 5));
    // Removing the daily level turns it into a marker: the next pass has to fetch it again, and
    // passed() below sees that as either a running or a finished download.
    dc.DeleteCache(LevelMode::Daily, 2);
    run.Frames(2);
    ASSERT_FALSE(dc.HasBeenCached(LevelMode::Daily, 2));

    // No new pass while a download runs, then a minute of game time after the last one ended.
    auto passed = [&] { return dc.IsDownloading(LevelMode::Daily, 2) || dc.HasBeenCached(LevelMode::Daily, 2); };
    // 70 seconds is longer than the one-minute wait, so only the download of level 3 still under
    // way can be holding the next pass back.
    run.Seconds(70, 0.25f);
    EXPECT_FALSE(passed());
    server.ClearFault();
    ASSERT_TRUE(run.StepUntil([&] { return dc.HasBeenCached(LevelMode::Normal, 3); }));
    // The minute counts from the end of level 3's download: 59 seconds fall just short of it, and
    // 2 more make 61.
    run.Seconds(59, 0.25f);
    EXPECT_FALSE(passed());
    run.Seconds(2, 0.25f);
    EXPECT_TRUE(passed());
    ASSERT_TRUE(run.StepUntil([&] { return dc.HasBeenCached(LevelMode::Daily, 2); }));
    // Still 1, so the second pass did not actualize the day again.
    EXPECT_EQ(*actualized, 1);
}

}  // namespace
