// The game base controller's saves: on pause once the stores have loaded, on request, on quit
// through the pause that quitting sends.
#include "KvtControllerFixture.h"

#include "engine/Engine.h"

using Kvt::KvtController;
using Vemo::SecurePrefs;

namespace kvt_test {
namespace {

// Puts all three blobs in the settings before a test creates the controller. With "mute" and
// "UserLocal" present, the boot writes no defaults and rebuilds nothing, so later differences come
// from the session count and the test's own changes.
struct KvtSaveTest : KvtControllerTest {
    const std::string main = R"({"coins":"5","mute":"False"})";
    const std::string levelState = R"({"main":{"a":"1"}})";
    const std::string local = R"({"main":{"b":"2"}})";

    KvtSaveTest() {
        Store("Glimmerfold_UserMainServer", main);
        Store("Glimmerfold_UserSecondServer", levelState);
        Store("UserLocal", local);
    }
    // What the settings file holds (a second connection reads the disk, not the memory).
    std::string OnDisk(const std::string& key) {
        engine::Prefs file;
        EXPECT_TRUE(file.Open(t.dir().File("settings.db")));
        return file.GetString(key, "<none>");
    }
    // Keys as the controller passed them, without the prefix and in write order. A write made to
    // fail is not listed, because FakeHost throws before recording it.
    std::vector<std::string> WrittenKeys() const {
        std::vector<std::string> keys;
        for (auto& [key, text] : host->prefixedWrites) keys.push_back(key);
        return keys;
    }
};

// Saving an open but unread store would replace the player's blobs with empty ones. Both ways in,
// the pause and the direct request, must stop before the listeners run.
TEST_F(KvtSaveTest, APauseBeforeTheStoresLoadedWritesNothing) {
    Create();  // the SDK is not ready: the store is open and empty
    int raised = 0;
    kvt->onBeforeSaveProgress.Add([&] { ++raised; });
    t.Frames(2);
    t.engine().SendAppPause(true);
    kvt->SaveProgress();

    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(host->prefixedWrites.empty());
    EXPECT_EQ(OnDisk("Glimmerfold_UserMainServer"), main);
    EXPECT_EQ(OnDisk("Glimmerfold_UserSecondServer"), levelState);
    EXPECT_EQ(OnDisk("UserLocal"), local);
}

TEST_F(KvtSaveTest, APauseWritesTheThreeBlobsAndTheyReachTheDisk) {
    Boot();
    SecurePrefs::SetInt("coins", 9);
    SecurePrefs::SetIntForLevelState("main", "a", 2);
    SecurePrefs::SetIntForLevelProgress("main", "b", 3);
    // Cleared so that the save line checked below can only come from this pause.
    t.log().Clear();
    t.engine().SendAppPause(true);

    // Main and level state through the SDK's store (so the cloud archive gets them), the level
    // progress straight into the stored settings, on the device only.
    EXPECT_EQ(WrittenKeys(), (std::vector<std::string>{"UserMainServer", "UserSecondServer"}));
    EXPECT_EQ(host->prefixedWrites[0].second, SecurePrefs::SerializeForMainServer());
    EXPECT_EQ(OnDisk("Glimmerfold_UserMainServer"), SecurePrefs::SerializeForMainServer());
    EXPECT_EQ(OnDisk("Glimmerfold_UserSecondServer"), R"({"main":{"a":"2"}})");
    EXPECT_EQ(OnDisk("UserLocal"), R"({"main":{"b":"3"}})");
    // The level progress bypasses the host's store, so no prefixed copy of it may appear.
    EXPECT_EQ(OnDisk("Glimmerfold_UserLocal"), "<none>");
    EXPECT_TRUE(t.log().Contains(R"(KvtContorller.SaveProgress:{"main":{"b":"3"}})"));

    host->prefixedWrites.clear();
    t.engine().SendAppPause(false);  // resuming saves nothing
    EXPECT_TRUE(host->prefixedWrites.empty());
}

TEST_F(KvtSaveTest, ASaveOnRequestRunsTheBeforeSaveListenersFirst) {
    Boot();
    std::vector<std::string> order;
    kvt->onBeforeSaveProgress.Add([&] {
        // The number of writes made so far is recorded with the name: 0 shows that the listeners
        // run before the first blob goes out, so what they store is part of the same save.
        order.push_back("level session, " + std::to_string(host->prefixedWrites.size()) + " written");
        SecurePrefs::SetStringForLevelProgress("main", "level_3", R"({"placed":[4]})");
    });
    kvt->onBeforeSaveProgress.Add([&] {
        order.push_back("free prize");
        SecurePrefs::SetFloat("freeprize_countdown", 12.5f);
    });
    kvt->SaveProgress();

    EXPECT_EQ(order, (std::vector<std::string>{"level session, 0 written", "free prize"}));
    EXPECT_NE(host->prefixedWrites.at(0).second.find(R"("freeprize_countdown":"12.5")"), std::string::npos);
    // The level's JSON text is a string inside the blob, hence the escaped quotes.
    EXPECT_EQ(Stored("UserLocal"), R"({"main":{"b":"2","level_3":"{\"placed\":[4]}"}})");
}

TEST_F(KvtSaveTest, QuittingTheWindowSavesWhatAPauseWould) {
    Boot();
    SecurePrefs::SetInt("coins", 11);
    int raised = 0;
    kvt->onBeforeSaveProgress.Add([&] {
        ++raised;
        // Changed inside the listener, so 4 on the disk shows that quitting runs the full save
        // with its listeners.
        SecurePrefs::SetIntForLevelProgress("main", "b", 4);
    });
    t.engine().SendAppQuit();

    EXPECT_EQ(raised, 1) << "one save, from the pause that quitting sends";
    EXPECT_EQ(WrittenKeys(), (std::vector<std::string>{"UserMainServer", "UserSecondServer"}));
    EXPECT_EQ(OnDisk("Glimmerfold_UserMainServer"), SecurePrefs::SerializeForMainServer());
    EXPECT_NE(OnDisk("Glimmerfold_UserMainServer").find(R"("coins":"11")"), std::string::npos);
    EXPECT_EQ(OnDisk("UserLocal"), R"({"main":{"b":"4"}})");
}

TEST_F(KvtSaveTest, TheAdvertisementStartTimerIsRewrittenOnlyWhenStored) {
    struct Case { const char* stored; float counter; const char* written; };
    // A stored timer is replaced by the counter, with negatives raised to 0: "7.5" with -3 becomes
    // "0", "1" with 2.5 becomes "2.5". The absent case has to come first, because the later passes
    // save the timer into the main blob, which the next boot reads.
    for (Case c : {Case{nullptr, 5, nullptr}, Case{"7.5", 0, "0"}, Case{"7.5", -3, "0"}, Case{"1", 2.5f, "2.5"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        Boot();
        if (c.stored) SecurePrefs::SetString("interstitial_start_timer", c.stored);
        kvt->interstitialStartTimerCounter = c.counter;
        kvt->SaveProgress();
        if (c.written) EXPECT_EQ(SecurePrefs::GetString("interstitial_start_timer"), c.written);
        else EXPECT_FALSE(SecurePrefs::HasKey("interstitial_start_timer"));
        // The controller must be gone before the next pass, since a second one beside a living one
        // stays inert.
        engine::DestroyImmediate(kvt->gameObject());
    }
}

TEST_F(KvtSaveTest, AFailureInOneWriteOrListenerLeavesTheOtherBlobsWritten) {
    Boot([](KvtController& k) { k.verboseLog = true; });
    kvt->onBeforeSaveProgress.Add([] { throw std::runtime_error("welcome gift broke"); });
    // Only the main blob fails. The throwing listener before it and this error are both logged,
    // and the level state and level progress are still written.
    host->failWrite = [](const std::string& key) {
        if (key == "UserMainServer") throw std::runtime_error("disk full");
    };
    SecurePrefs::SetIntForLevelProgress("main", "c", 6);
    kvt->SaveProgress();

    EXPECT_TRUE(t.log().Contains("welcome gift broke"));
    EXPECT_TRUE(t.log().Contains("[KVT] Error while saving data: disk full"));
    EXPECT_EQ(WrittenKeys(), (std::vector<std::string>{"UserSecondServer"}));
    EXPECT_EQ(Stored("UserLocal"), R"({"main":{"b":"2","c":"6"}})");
}

}  // namespace
}  // namespace kvt_test
