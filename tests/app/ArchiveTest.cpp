// The cloud archive at start-up (download and merge) and under a failing server (every written
// value still reaches the archive), against the development server on the simulated clock.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "tests/app/StorageMgrTestFixture.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"

namespace archive_test {
namespace {

using Statue = StorageMgr::Statue;
// Names the download request both for the faults and for the request log, so the tests count
// exactly the calls they disturb.
constexpr const char* kGet = "mini/archives/getArchivesCategory";

// One archive entry: t is the value's type (0 text, 1 whole number, 2 float, as the first test
// reads them back), k the setting's name, v the value.
Json Entry(int t, const std::string& key, Json v) { return Json{{"t", t}, {"k", key}, {"v", std::move(v)}}; }

class ArchiveDownload : public ArchiveRun {
protected:
    struct Answer {
        Statue status;
        std::string message;
    };
    // The start-up step, as the chain runs it; waits for its one answer.
    std::optional<Answer> Download() {
        // Stays empty until the callback runs, which tells no answer apart from a failed one; the
        // callers assert on it before reading it.
        std::optional<Answer> answer;
        int calls = 0;
        Store().GetOnlineData([&](Statue status, const std::string& message) {
            ++calls;
            answer = Answer{status, message};
        });
        StepUntil([&] { return answer.has_value(); });
        // A few more frames after the first answer, so that a second call of the callback would be
        // counted and fail the check below.
        run.Frames(3);
        EXPECT_EQ(calls, 1);
        return answer;
    }
    void SetArchive(long version, const Json& entries) { server.Put("archive", Json{{"archivesVersion", version}, {"entries", entries}}); }
    // Puts the content text in as given, which lets a case store something that is not Base64 or
    // does not decode to an object.
    void SetRawArchive(long version, const std::string& content) {
        server.Put("archive", Json{{"archivesVersion", version}, {"archivesContent", content}});
    }
};

TEST_F(ArchiveDownload, ANewerArchiveIsCheckedWholeAppliedAndFlushedBeforeTheVersionRises) {
    // Twelve entries, of which four are applied: int, float, text and alias. The other eight are
    // each refused for a reason of their own: the two SDK keys, an unknown type code, a null, text
    // under a number type, a number beyond 32 bits, an entry that is not JSON, and the kept
    // corrupt save. That gives the eight skip lines counted below.
    SetArchive(4, {
                      {kPrefix + "int", Entry(1, kPrefix + "int", 7)},
                      {kPrefix + "float", Entry(2, kPrefix + "float", 0.5)},
                      {kPrefix + "text", Entry(0, kPrefix + "text", "hello")},
                      {kPrefix + "alias", Entry(1, kPrefix + "named", 3)},
                      {"Tq_DataVersion", Entry(1, "Tq_DataVersion", 99)},
                      {"tiravo_sdk_openid_uuid", Entry(0, "tiravo_sdk_openid_uuid", "not-mine")},
                      {kPrefix + "code5", Entry(5, kPrefix + "code5", 1)},
                      {kPrefix + "null", Entry(1, kPrefix + "null", nullptr)},
                      {kPrefix + "mismatch", Entry(1, kPrefix + "mismatch", "abc")},
                      {kPrefix + "huge", Entry(1, kPrefix + "huge", 1000000000000LL)},
                      {kPrefix + "garbled", "{not json"},
                      {kPrefix + "UserMainServer_corrupt", Entry(0, kPrefix + "UserMainServer_corrupt", "{}")},
                  });
    // A local setting the archive does not mention; the merge must leave it alone rather than
    // replace the whole store.
    Prefs().SetInt(kPrefix + "keep", 11);
    Prefs().SetString(kPrefix + "UserMainServer_corrupt", "{kept");
    StartSdk();
    // Read after the start and before the download, and required to be non-empty, so the later
    // comparison shows that the archive's "not-mine" did not replace it.
    const std::string uuid = Prefs().GetString("tiravo_sdk_openid_uuid");
    ASSERT_FALSE(uuid.empty());

    const auto answer = Download();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, Statue::SUCCESS);
    EXPECT_EQ(answer->message, "suc");

    EXPECT_EQ(Prefs().GetInt(kPrefix + "int"), 7);
    EXPECT_EQ(Prefs().GetFloat(kPrefix + "float"), 0.5f);
    EXPECT_EQ(Prefs().GetString(kPrefix + "text"), "hello");
    EXPECT_EQ(Prefs().GetInt(kPrefix + "named"), 3);  // the entry's own key names the setting
    EXPECT_FALSE(Prefs().HasKey(kPrefix + "alias"));
    EXPECT_EQ(Prefs().GetInt(kPrefix + "keep"), 11);
    EXPECT_EQ(Prefs().GetString("tiravo_sdk_openid_uuid"), uuid);
    for (const char* skipped : {"code5", "null", "mismatch", "huge", "garbled"}) EXPECT_FALSE(Prefs().HasKey(kPrefix + skipped)) << skipped;
    EXPECT_EQ(Prefs().GetString(kPrefix + "UserMainServer_corrupt"), "{kept") << "a kept unreadable save is never replaced";
    EXPECT_EQ(run.log().Count("StorageMgr.Cover: skipped"), 8);
    // Merged values are not pooled, so they do not go up again.
    EXPECT_EQ(Store().Pooled(kPrefix + "int"), nullptr);

    // The local version ends one above the archive's: 4 gives 5. The 99 stored in the archive
    // under the version's own key has no say in it.
    EXPECT_EQ(Prefs().GetInt(StorageMgr::kDataVersion), 5);
    // A second store opened on the same file sees only what was written to disk, so these reads
    // prove the flush and not just the values in memory.
    engine::Prefs disk;
    ASSERT_TRUE(disk.Open(Prefs().Path()));
    EXPECT_EQ(disk.GetInt(kPrefix + "int"), 7);
    EXPECT_EQ(disk.GetInt(StorageMgr::kDataVersion), 5);

    // Up to date now.
    const auto again = Download();
    ASSERT_TRUE(again);
    // The message says that no archive needs to be read: the local version 5 is already past the
    // archive's 4.
    EXPECT_EQ(again->message, "不需要读档");
}

// A download that fails writes nothing and leaves the local version, so the next start tries again.
TEST_F(ArchiveDownload, AFailedDownloadWritesNothingAndIsTriedAgain) {
    const Json good = {{kPrefix + "int", Entry(1, kPrefix + "int", 7)}};
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::size_t tries;  // a request without an answer is tried three times
    };
    const std::vector<Case> cases = {
        {"error code", [&] { server.SetFault({{"mode", "code"}, {"path", kGet}}); }, 1},
        {"unreadable reply", [&] { server.SetFault({{"mode", "unreadable"}, {"path", kGet}}); }, 1},
        {"no answer", [&] { server.SetFault({{"mode", "drop"}, {"path", kGet}}); }, 3},
        {"content not Base64", [&] { SetRawArchive(4, "%%% not base64 %%%"); }, 1},
        {"content not an object", [&] { SetRawArchive(4, TiravoFramework::Utility::Ecryption::Base64Encrypt("[1,2]")); }, 1},
    };
    SetArchive(4, good);
    StartSdk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the good archive, because the two content cases overwrite it; the
        // version stays 4, so only the arranged fault can make the download fail.
        SetArchive(4, good);
        c.arrange();
        // The server's log grows over all the cases, so each one counts from where the log stood
        // before its own download.
        const std::size_t asked = server.Log(kGet).size();
        const auto answer = Download();
        EXPECT_EQ(server.Log(kGet).size() - asked, c.tries);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, Statue::FAIL);
        EXPECT_FALSE(answer->message.empty());
        EXPECT_FALSE(Prefs().HasKey(kPrefix + "int"));
        // The version must stay unwritten along with the values; a raised version would make the
        // next download answer that nothing needs reading, and the archive would be passed over.
        EXPECT_FALSE(Prefs().HasKey(StorageMgr::kDataVersion));
        server.ClearFault();
    }
    // The last case left unusable content behind, so the good archive goes back in before the
    // final try, which must succeed in the same run.
    SetArchive(4, good);
    const auto answer = Download();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, Statue::SUCCESS);
    EXPECT_EQ(Prefs().GetInt(kPrefix + "int"), 7);
    EXPECT_EQ(Prefs().GetInt(StorageMgr::kDataVersion), 5);
}

struct NoDownloadCase {
    const char* name;
    std::function<void(test::DevServer&)> arrange;
    const char* message;
    // Refuses connections only while the SDK starts. The server is back before the download step,
    // so an empty request log means that nothing was asked, not that nothing could be reached.
    bool serverDownAtStart = false;
};

// Takes the download helpers from ArchiveDownload and adds the parameter; each case prepares the
// server before the SDK starts.
class ArchiveNoDownload : public ArchiveDownload, public ::testing::WithParamInterface<NoDownloadCase> {};

TEST_P(ArchiveNoDownload, AnswersFailWithoutAsking) {
    GetParam().arrange(server);
    if (GetParam().serverDownAtStart) server.Refuse();
    StartSdk();
    if (GetParam().serverDownAtStart) server.Serve();
    const auto answer = Download();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, Statue::FAIL);
    // Two reasons are told apart by their text: nothing needs reading, or there is no server data.
    // The second covers both a login that reports no game data and a login that never came.
    EXPECT_EQ(answer->message, GetParam().message);
    EXPECT_TRUE(server.Log(kGet).empty());
    EXPECT_FALSE(Prefs().HasKey(StorageMgr::kDataVersion));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveNoDownload,
    ::testing::Values(NoDownloadCase{"archive version 0", [](test::DevServer&) {}, "不需要读档"},
                      NoDownloadCase{"no game data",
                                     [](test::DevServer& s) { s.PatchLogin({{"gameConfig", {{"isGameData", "0"}}}}); },
                                     "没有服务器数据"},
                      NoDownloadCase{"no login data", [](test::DevServer&) {}, "没有服务器数据", true}),
    [](const auto& info) {
        // GoogleTest allows no spaces in a parameter name, so "no login data" becomes
        // "nologindata".
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

#ifndef NDEBUG
// Debug builds only: the W key applies the shipped test archive "TestJson" (a download reply).
TEST(ArchiveTestHook, TheWKeyAppliesTheShippedTestArchive) {
    // The folders, and the clock below, are declared before the engine so that they outlive it:
    // locals are destroyed in reverse order, and the options hold a pointer to the clock.
    testing_support::TempDir content, data;
    std::filesystem::create_directories(content.path() + "/resources");
    // The entry's value is itself JSON text inside a string, hence the escaped quotes; it has to
    // be parsed a second time to reach the 42.
    const std::string archive = R"({"Glimmerfold_keys":"{\"t\":1,\"k\":\"Glimmerfold_keys\",\"v\":42}"})";
    std::ofstream(content.path() + "/resources/TestJson.json")
        << Json{{"code", 200}, {"msg", "success"}, {"data", {{"archivesVersion", 3}, {"archivesContent",
                                                    TiravoFramework::Utility::Ecryption::Base64Encrypt(archive)}}}}.dump();
    engine::SimClock clock;
    engine::EngineOptions options;
    options.clock = &clock;
    options.contentDir = content.path();
    options.dataDir = data.path();
    engine::Engine engine(options);
    engine::UiSystem::Install(std::nullopt);  // input, without a display
    engine::LogCapture log;
    // The base address and the game name are static and outlast this test, so both are put back at
    // its end. The checks in between are all EXPECTs, which do not leave the function early, so
    // the restoring lines are reached even when one fails.
    const std::string baseUrl = TiravoFramework::FrameworkConfig::BaseUrl;
    TiravoFramework::FrameworkConfig::BaseUrl = "http://127.0.0.1:9/";
    TiravoSDK::SDKConfig::GameName = kPrefix;

    StorageMgr::Instance().Init();
    TiravoSDK::TQSDKManager::Instance().InitGameLoder();
    // Frames without the key come first, to show that the archive is applied by the key and not by
    // the start-up.
    engine.StepFrames(3);
    EXPECT_FALSE(engine::Prefs::Current().HasKey("Glimmerfold_keys"));
    // The key is held for one frame and released for the next, so the hook sees a complete press.
    engine::Input::InjectKey(engine::KeyCode::W, true);
    engine.StepFrames(1);
    engine::Input::InjectKey(engine::KeyCode::W, false);
    engine.StepFrames(1);

    EXPECT_EQ(engine::Prefs::Current().GetInt("Glimmerfold_keys"), 42);
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/test.json"));
    EXPECT_TRUE(log.Contains("path = " + data.path() + "/test.json"));
    EXPECT_TRUE(log.Contains("StorageMgr.GetArchive =.suc "));
    // The reply carries version 3, yet the hook applies the values without recording a version.
    EXPECT_FALSE(engine::Prefs::Current().HasKey(StorageMgr::kDataVersion));
    TiravoFramework::FrameworkConfig::BaseUrl = baseUrl;
    TiravoSDK::SDKConfig::GameName = "";
}
#endif

// A long session against a server that fails every third upload: once the faults stop, the
// archive holds the last value written under every key.
class ArchiveUnderFaults : public ArchiveRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(ArchiveUnderFaults, EveryLastWrittenValueReachesTheArchive) {
    StartSdk();
    // Minute-long frames; no physics runs here, so the fixed step may be as long.
    run.engine().time().maximumDeltaTime = 60;
    run.engine().time().fixedDeltaTime = 60;
    server.SetFault({{"mode", GetParam()}, {"every", 3}, {"path", "mini/archives/saveArchives"}});

    std::map<std::string, int> expected;
    std::uint32_t seed = 12345;
    // A linear congruential generator on 32 unsigned bits, where overflow wraps by definition;
    // with the fixed seed each run makes the same writes. The first step reaches 21562465348,
    // which wraps to 87628868; its remainder by 3 is 2, so the first call writes three values.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    auto writeSome = [&](int minute) {
        const int count = 1 + static_cast<int>(next() % 3);
        for (int i = 0; i < count; ++i) {
            const std::string key = "k" + std::to_string(next() % 150);
            // The value tells when it was written: the third write of a call in minute 12 stores
            // 122. With only 150 keys the same ones come up again and again, and the map keeps
            // just the last value of each.
            Write(key, minute * 10 + i);
            expected[kPrefix + key] = minute * 10 + i;
        }
    };
    // 2000 steps of 60 seconds make about 33 hours of simulated time, with a pause and resume in
    // every 37th minute, 54 in all.
    for (int minute = 1; minute <= 2000; ++minute) {
        writeSome(minute);
        if (minute % 37 == 0) {
            run.engine().SendAppPause(true);
            run.engine().SendAppPause(false);
        }
        run.engine().Step(60);
        writeSome(minute);  // while the upload that frame started is under way
        // No minute begins with an upload still under way, and an upload that never ends stops the
        // test here instead of spoiling the final comparison.
        ASSERT_TRUE(StepUntil([&] { return !Store().Uploading(); }, 0));
    }
    // Every third upload the server saw was failed.
    EXPECT_GT(server.Get("fault")["seen"].get<int>(), 60);

    // The faults go first, so that the closing flush cannot be failed as well; the archive is read
    // only once that upload has settled.
    server.ClearFault();
    Store().Flash();
    ASSERT_TRUE(UploadSettled());
    const Json entries = ServerEntries();
    int missing = 0;
    for (const auto& [key, value] : expected) {
        // The key is looked for first, because indexing a const JSON object with a missing key is
        // undefined.
        if (!entries.contains(key) || entries[key]["v"] != value) {
            ++missing;
            ADD_FAILURE() << key << " should be " << value << ", the archive has " << (entries.contains(key) ? entries[key].dump() : "nothing");
            // Stops at the sixth wrong key, which keeps the report short when much is lost.
            if (missing > 5) break;
        }
    }
}

// An error reply and a request without an answer; an unreadable reply takes the error reply's path.
INSTANTIATE_TEST_SUITE_P(Faults, ArchiveUnderFaults, ::testing::Values("code", "drop"));

}  // namespace
}  // namespace archive_test
