// The game base controller with the real start-up object, SDK store, player data and archive
// store above it (the SDK's login comes from the development server).
#include <gtest/gtest.h>

#include "StorageMgrTestFixture.h"
#include "app/GameBaseHost.h"
#include "app/GeneralManager.h"
#include "engine/GameObject.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Tracker.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/RemoteVars.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/Touchable.h"

using Kvt::KvtController;
using Sticker::GeneralManager;
using Vemo::SecurePrefs;

namespace archive_test {
namespace {

// The two objects under test are not created in SetUp, because their creation order is what the
// tests vary: the controller first in one, GeneralManager first in the other.
class KvtControllerBootTest : public ArchiveRun {
protected:
    // The stored blobs must be in the preferences before either object exists, since the
    // controller loads them during start-up.
    void SetUp() override {
        ArchiveRun::SetUp();
        Vemo::RemoteVars::ResetRun();
        Kvt::Tracker::ResetRun();
        Vemo::AudioManager::RegisterTypes();
        Sticker::GameBaseHost::Install();
        // Values inside a blob are strings even for numbers: the seeded "5" reads back through
        // GetInt as 5, and a later 12 is stored as "12".
        Prefs().SetString("Glimmerfold_UserMainServer", R"({"coins":"5","mute":"False"})");
        Prefs().SetString("Glimmerfold_UserSecondServer", R"({"main":{"level_main_1":"1"}})");
    }
    KvtController& CreateKvt() {
        auto& go = engine::GameObject::Create("KvtController");
        blocker = &engine::GameObject::Create("InputBlocker", &go.transform());
        blocker->AddComponent<Vemo::Touchable>();
        auto& kvt = go.AddComponent<KvtController>();
        // Records the state at the moment of loading rather than at the end of the test. The null
        // check matters because the controller may exist before GeneralManager does.
        kvt.onSecurePrefsInitialized.Add([this] {
            const GeneralManager* gm = GeneralManager::Instance();
            sdkReadyAtLoad = gm && gm->IsOverSDK();
        });
        return kvt;
    }
    GeneralManager& CreateGeneralManager() {
        return engine::GameObject::Create("GeneralManager").AddComponent<GeneralManager>();
    }

    engine::GameObject* blocker = nullptr;
    bool sdkReadyAtLoad = false;
};

TEST_F(KvtControllerBootTest, TheControllerWaitsForGeneralManagerAndLoadsTheBlobsOnceTheSdkIsReady) {
    KvtController& kvt = CreateKvt();  // created before GeneralManager: the engine fixes no order
    // A few frames give the controller the chance to load too early. It must stay unloaded, with
    // the blocker still active.
    run.Frames(3);
    EXPECT_FALSE(kvt.IsSecurePrefsLoaded());
    EXPECT_TRUE(blocker->activeSelf());

    CreateGeneralManager();
    ASSERT_TRUE(StepUntil([] { return KvtController::IsReady(); }));
    EXPECT_TRUE(sdkReadyAtLoad);
    EXPECT_EQ(SecurePrefs::GetInt("coins"), 5);
    // The seeded blob has no session_count, so this 1 was written during the start-up itself.
    EXPECT_EQ(SecurePrefs::GetLong("session_count"), 1);
    EXPECT_FALSE(blocker->activeSelf());
    // The player data rebuilt the level progress from the level state and it was stored at once.
    const std::string local = Prefs().GetString("UserLocal");
    // Equal strings mean that no change to the level progress is waiting to be stored.
    EXPECT_EQ(local, SecurePrefs::SerializeForLocal());
    EXPECT_NE(local.find(R"({"main":{)"), std::string::npos) << local;
}

TEST_F(KvtControllerBootTest, SavesGoThroughTheSdkStoreIntoTheArchivePoolAndQuittingSaves) {
    CreateGeneralManager();
    // With the SDK already finished, the controller created next is ready without a single frame
    // being stepped.
    ASSERT_TRUE(GeneralManager::Instance()->IsOverSDK()) << "the Android chain ends inside its creation";
    KvtController& kvt = CreateKvt();
    ASSERT_TRUE(KvtController::IsReady());
    ASSERT_TRUE(UploadSettled());

    kvt.SaveProgress();
    // The main and level-state blobs go to the cloud archive; the level progress stays on the device.
    const auto pooled = PoolKeys();
    auto isPooled = [&](const std::string& key) { return std::count(pooled.begin(), pooled.end(), key) > 0; };
    EXPECT_TRUE(isPooled("Glimmerfold_UserMainServer"));
    EXPECT_TRUE(isPooled("Glimmerfold_UserSecondServer"));
    EXPECT_FALSE(isPooled("UserLocal"));
    // The key is looked for with and without the prefix, so the level progress cannot slip into
    // the pool under either name.
    EXPECT_FALSE(isPooled("Glimmerfold_UserLocal"));

    // Changed after SaveProgress, so only the save made on quitting can carry the 12 to the disk.
    SecurePrefs::SetInt("coins", 12);
    int saves = 0;
    kvt.onBeforeSaveProgress.Add([&] { ++saves; });
    run.engine().SendAppQuit();
    EXPECT_EQ(saves, 1);
    // A second Prefs object opened on the same file shows what was really written, not what the
    // running store holds in memory.
    engine::Prefs disk;
    ASSERT_TRUE(disk.Open(run.dir().File("settings.db")));
    EXPECT_EQ(disk.GetString("Glimmerfold_UserMainServer"), SecurePrefs::SerializeForMainServer());
    EXPECT_NE(disk.GetString("Glimmerfold_UserMainServer").find(R"("coins":"12")"), std::string::npos);
}

}  // namespace
}  // namespace archive_test
