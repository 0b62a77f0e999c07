// The cloud archive store's pool and uploads, against the development server on the simulated
// clock: what is pooled, when the pool goes up, and what a failed upload does with its values.
#include "tests/app/StorageMgrTestFixture.h"

#include "engine/Engine.h"
#include "foundation/framework/FrameworkEvent.h"
#include "foundation/framework/HttpManager.h"
#include "sdk/TQSDKManager.h"

namespace archive_test {
namespace {

const std::string kLastTime = kPrefix + "last_archives_time";

using StorageMgrPool = ArchiveRun;
using StorageMgrUpload = ArchiveRun;

// The upload text is written member by member; it must be the JSON object of key -> entry text,
// escapes included.
TEST(StorageMgrText, TheBatchIsTheJsonObjectOfItsEntries) {
    const std::vector<StorageMgr::Category> entries = {
        {0, "a\"b", "line\nbreak"}, {1, "caf\xc3\xa9", 3}, {2, "half", 0.5}, {0, "bad \xff byte", "x"}};
    Json object = Json::object();
    for (const auto& entry : entries) object[entry.k] = StorageMgr::CategoryText(entry);
    EXPECT_EQ(StorageMgr::BatchText(entries), object.dump(-1, ' ', false, Json::error_handler_t::replace));
    EXPECT_EQ(StorageMgr::BatchText({}), "{}");
}

TEST_F(StorageMgrPool, OneEntryPerKeyHoldingItsLastWrite) {
    StartSdk();
    Write("hint", 1);
    WriteText("hint", "two");
    Write("hint", 3);

    const auto* entry = Store().Pooled(kPrefix + "hint");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(StorageMgr::CategoryText(*entry), R"({"t":1,"k":"Glimmerfold_hint","v":3})");
    const std::vector<std::string> keys = PoolKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), kPrefix + "hint"), 1);
    EXPECT_EQ(Prefs().GetInt(kPrefix + "hint"), 3);
    EXPECT_TRUE(run.log().Contains("+++++++StorageMgr.AddToPool.count = "));

    // Floats go up as the shortest number that reads back as the same float.
    TiravoSDK::StoragerManager::Instance().SetFloat("volume", 0.8f, true);
    EXPECT_EQ(StorageMgr::CategoryText(*Store().Pooled(kPrefix + "volume")), R"({"t":2,"k":"Glimmerfold_volume","v":0.8})");
}

TEST_F(StorageMgrPool, ADeletedKeyStaysPooledAndGoesUp) {
    StartSdk();
    Write("gone", 5);
    TiravoSDK::StoragerManager::Instance().DeleteKey("gone", true);
    EXPECT_FALSE(Prefs().HasKey(kPrefix + "gone"));
    ASSERT_NE(Store().Pooled(kPrefix + "gone"), nullptr);

    Store().Flash();
    ASSERT_TRUE(UploadSettled());
    EXPECT_EQ(ServerEntries()[kPrefix + "gone"]["v"], 5);
}

TEST_F(StorageMgrUpload, TheHundredthKeySendsThePoolAtOnce) {
    StartSdk();
    run.Frames(30);
    int written = 0;
    while (Store().Pool().size() < 99) {
        Write("key" + std::to_string(written), written);
        ++written;
    }
    EXPECT_FALSE(Store().Uploading());
    EXPECT_GT(Store().Timer(), 0);

    Write("key" + std::to_string(written), written);
    EXPECT_TRUE(Store().Uploading());
    EXPECT_TRUE(Store().Pool().empty());
    EXPECT_EQ(Store().Timer(), 0);

    ASSERT_TRUE(UploadSettled());
    Json uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["entries"].size(), 100u);
    // No local version yet: the upload sends 1, and a success raises it by one.
    EXPECT_EQ(uploads[0]["archivesVersion"], "1");
    EXPECT_EQ(uploads[0]["gameVersion"], "1");
    EXPECT_EQ(Prefs().GetInt(StorageMgr::kDataVersion), 2);
    EXPECT_EQ(PoolKeys(), std::vector<std::string>{kLastTime});
    EXPECT_TRUE(Prefs().HasKey(kLastTime));
    EXPECT_TRUE(run.log().Contains("++++UpLoading.jsonStr = "));
    EXPECT_TRUE(run.log().Contains("-------------BackupData"));
}

TEST_F(StorageMgrUpload, TheTimerSendsEvery900SecondsEvenWithOnlyTheUploadTimePooled) {
    StartSdk();
    run.engine().time().maximumDeltaTime = 10;
    Write("hint", 4);
    run.Frames(899, 1.0f);
    EXPECT_TRUE(Uploads().empty());

    run.Frames(2, 1.0f);
    ASSERT_TRUE(UploadSettled());
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Uploads()[0]["entries"][kPrefix + "hint"]["v"], 4);
    EXPECT_EQ(PoolKeys(), std::vector<std::string>{kLastTime});

    // Nothing else written: the next timed send carries the upload time alone.
    run.Frames(905, 1.0f);
    ASSERT_TRUE(UploadSettled());
    Json uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1]["entries"].size(), 1u);
    EXPECT_TRUE(uploads[1]["entries"].contains(kLastTime));
    EXPECT_EQ(uploads[1]["archivesVersion"], "2");
    EXPECT_EQ(Prefs().GetInt(StorageMgr::kDataVersion), 3);
}

TEST_F(StorageMgrUpload, APauseWithAnEmptyPoolSendsNothingButRestartsTheTimer) {
    // The frame events run, the SDK has not started: nothing is pooled yet.
    Store().Init();
    TiravoSDK::TQSDKManager::Instance().InitGameLoder();
    run.Seconds(100, 0.25f);
    EXPECT_GT(Store().Timer(), 90);
    run.engine().SendAppPause(true);
    EXPECT_EQ(Store().Timer(), 0);
    EXPECT_FALSE(Store().Uploading());
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(StorageMgrUpload, PauseAndQuitSend) {
    StartSdk();
    Write("paused", 1);
    run.engine().SendAppPause(true);
    EXPECT_TRUE(Store().Uploading());
    ASSERT_TRUE(UploadSettled());
    run.engine().SendAppPause(false);
    EXPECT_EQ(ServerEntries()[kPrefix + "paused"]["v"], 1);

    // A resume sends nothing.
    Write("resumed", 2);
    run.engine().SendAppPause(false);
    EXPECT_FALSE(Store().Uploading());

    TiravoFramework::FrameworkEvent::MonoApplicationQuit().Invoke();
    EXPECT_TRUE(Store().Uploading());
    ASSERT_TRUE(UploadSettled());
    EXPECT_EQ(ServerEntries()[kPrefix + "resumed"]["v"], 2);
}

// Quitting the desktop game: the upload that quitting starts reaches the server in the grace the
// main program gives it, though no frame follows.
TEST_F(StorageMgrUpload, TheQuitGraceCarriesTheLastUploadToTheServer) {
    StartSdk();
    Write("last", 9);
    run.engine().SendAppQuit();
    ASSERT_TRUE(Store().Uploading());
    EXPECT_TRUE(TiravoFramework::HttpManager::Instance().Drain(3));
    EXPECT_EQ(ServerEntries()[kPrefix + "last"]["v"], 9);
}

TEST_F(StorageMgrUpload, OneUploadAtATimeASendAskedMeanwhileFollowsIt) {
    StartSdk();
    Write("first", 1);
    Store().Flash();
    ASSERT_TRUE(Store().Uploading());
    Write("second", 2);
    Store().Flash();
    // The second goes out only once the first has been answered, in a later frame.
    EXPECT_LE(server.Log("mini/archives/saveArchives").size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return Uploads().size() == 2 && !Store().Uploading(); }));
    Json uploads = Uploads();
    EXPECT_TRUE(uploads[0]["entries"].contains(kPrefix + "first"));
    EXPECT_FALSE(uploads[0]["entries"].contains(kPrefix + "second"));
    EXPECT_TRUE(uploads[1]["entries"].contains(kPrefix + "second"));
    EXPECT_TRUE(uploads[1]["entries"].contains(kLastTime));
}

// Every way an upload can fail puts its values back; a key written again while the upload was
// under way keeps its newer value.
TEST_F(StorageMgrUpload, AFailedUploadPutsItsValuesBackAndNewerValuesWin) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::function<void()> heal;
        const char* logLine;
    };
    const std::vector<Case> cases = {
        {"error code", [&] { server.SetFault({{"mode", "code"}, {"code", 500}, {"path", "mini/archives/saveArchives"}}); },
         [&] { server.ClearFault(); }, "BackupData.d.code = 500"},
        {"unreadable reply", [&] { server.SetFault({{"mode", "unreadable"}, {"path", "mini/archives/saveArchives"}}); },
         [&] { server.ClearFault(); }, "BackupData."},
        {"error status", [&] { server.SetFault({{"mode", "status"}, {"status", 503}, {"path", "mini/archives/saveArchives"}}); },
         [&] { server.ClearFault(); }, "BackupData.fail"},
        {"connection dropped", [&] { server.SetFault({{"mode", "drop"}, {"path", "mini/archives/saveArchives"}}); },
         [&] { server.ClearFault(); }, "BackupData.fail"},
        {"connection refused", [&] { server.Refuse(); }, [&] { server.Serve(); }, "BackupData.fail"},
    };
    StartSdk();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        run.log().Clear();
        const std::int32_t version = Prefs().GetInt(StorageMgr::kDataVersion, 1);
        const std::string kept = "kept" + std::to_string(round);
        const std::string rewritten = "rewritten" + std::to_string(round);
        Write(kept, round);
        Write(rewritten, round);
        c.fail();
        Store().Flash();
        ASSERT_TRUE(Store().Uploading());
        Write(rewritten, 100 + round);  // while the upload is under way
        ASSERT_TRUE(UploadSettled());

        EXPECT_TRUE(run.log().Contains(c.logLine));
        EXPECT_EQ(Prefs().GetInt(StorageMgr::kDataVersion, 1), version);
        ASSERT_NE(Store().Pooled(kPrefix + kept), nullptr);
        EXPECT_EQ(Store().Pooled(kPrefix + kept)->v, round);
        EXPECT_EQ(Store().Pooled(kPrefix + rewritten)->v, 100 + round);

        c.heal();
        EXPECT_FALSE(ServerEntries().contains(kPrefix + kept));
        Store().Flash();
        ASSERT_TRUE(UploadSettled());
        EXPECT_EQ(ServerEntries()[kPrefix + kept]["v"], round);
        EXPECT_EQ(ServerEntries()[kPrefix + rewritten]["v"], 100 + round);
        EXPECT_EQ(Prefs().GetInt(StorageMgr::kDataVersion, 1), version + 1);
    }
}

}  // namespace
}  // namespace archive_test
