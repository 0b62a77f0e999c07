// A save blob found unreadable on the device must not go up over the cloud archive's copy before
// that copy has been offered back at a start.
#include <gtest/gtest.h>

#include "tests/app/StorageMgrTestFixture.h"

#include "app/GameBaseHost.h"
#include "app/GeneralManager.h"
#include "engine/GameObject.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Tracker.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/RemoteVars.h"
#include "foundation/vemo/SecurePrefs.h"

namespace archive_test {
namespace {

using Kvt::KvtController;
using Vemo::SecurePrefs;

const std::string kMain = kPrefix + "UserMainServer";
const std::string kBroken = R"({"coins":"4)";

class CorruptBlob : public ArchiveRun {
protected:
    // A start of the game with its boot objects, on `dir`; `play` runs once the game base is ready,
    // then the game closes.
    void Start(const std::string& dir, const std::function<void()>& play) {
        RunOn(dir, [&](engine::Engine& engine) {
            Vemo::RemoteVars::ResetRun();
            Kvt::Tracker::ResetRun();
            Vemo::AudioManager::RegisterTypes();
            Sticker::GameBaseHost::Install();
            engine::GameObject::Create("GeneralManager").AddComponent<Sticker::GeneralManager>();
            engine::GameObject::Create("KvtController").AddComponent<KvtController>();
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
            while (!KvtController::IsReady() && std::chrono::steady_clock::now() < end) engine.Step(0.1f);
            ASSERT_TRUE(KvtController::IsReady());
            play();
            KvtController::Instance()->SaveProgress();
            Close(engine);
        });
    }
    void SetCloudBlob(const std::string& blob, const Json& more = Json::object()) {
        Json entries = more;
        entries[kMain] = Json{{"t", 0}, {"k", kMain}, {"v", blob}};
        server.Put("archive", Json{{"archivesVersion", 3}, {"entries", entries}});
    }
    std::string CloudBlob() { return ServerEntries()[kMain]["v"].get<std::string>(); }
    static std::string Device(const std::string& dir, const std::string& key) {
        engine::Prefs device;
        EXPECT_TRUE(device.Open(dir + "/settings.db"));
        return device.GetString(key);
    }
};

TEST_F(CorruptBlob, TheCloudCopyIsOfferedBackBeforeAnythingGoesUpOverIt) {
    testing_support::TempDir dir;
    SetCloudBlob(R"({"coins":"40","mute":"False"})");
    RunOn(dir.path(), [&](engine::Engine&) {
        engine::Prefs::Current().SetString(kMain, kBroken);
        engine::Prefs::Current().Save();
    });

    // The start that finds the blob unreadable plays on an empty store and saves it on the device only.
    Start(dir.path(), [] { SecurePrefs::SetInt("coins", 1); });
    EXPECT_EQ(CloudBlob(), R"({"coins":"40","mute":"False"})");
    EXPECT_EQ(Device(dir.path(), kMain + "_corrupt"), kBroken);

    // The next start takes the cloud copy back before the game base reads it.
    Start(dir.path(), [] { EXPECT_EQ(SecurePrefs::GetInt("coins"), 40); });
    EXPECT_EQ(Device(dir.path(), kMain + "_corrupt"), kBroken) << "a download never writes the kept text";

    // From then on saves go up as usual.
    Start(dir.path(), [] { SecurePrefs::SetInt("coins", 41); });
    EXPECT_NE(CloudBlob().find(R"("coins":"41")"), std::string::npos) << CloudBlob();
}

TEST_F(CorruptBlob, WithoutACloudCopyTheEmptiedStoreGoesUpAtTheNextStart) {
    testing_support::TempDir dir;
    RunOn(dir.path(), [&](engine::Engine&) {
        engine::Prefs::Current().SetInt(kMain, 7);  // not even a text
        engine::Prefs::Current().Save();
    });
    Start(dir.path(), [] { SecurePrefs::SetInt("coins", 1); });
    EXPECT_FALSE(ServerEntries().contains(kMain));

    Start(dir.path(), [] { EXPECT_EQ(SecurePrefs::GetInt("coins"), 1); });
    EXPECT_NE(CloudBlob().find(R"("coins":"1")"), std::string::npos) << CloudBlob();
    EXPECT_EQ(Device(dir.path(), kMain + "_corrupt"), "7");
}

}  // namespace
}  // namespace archive_test
