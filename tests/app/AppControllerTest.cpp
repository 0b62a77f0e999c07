// The app's start-up through the boot scene: the default spawner, the preloader, the wait for the
// SDK, the first scene ("Game" on the first session, "Menu" after), the chapters wired to the
// level modes once the stores are loaded, the welcome-gift flag, edit mode.
#include <memory>
#include <optional>

#include "LoadingTestFixture.h"
#include "app/AppController.h"
#include "app/BootScene.h"
#include "app/LevelMode.h"
#include "app/UserData.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/kvt/Tracker.h"
#include "foundation/vemo/RemoteVars.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/Spawner.h"

namespace loading_test {
namespace {

using Sticker::AppController;
using Sticker::LevelMode;
using Vemo::SecurePrefs;

class AppControllerTest : public BootRun {
protected:
    // As the program starts: the boot scene alone.
    void Boot(engine::LoadSceneMode mode = engine::LoadSceneMode::Single) {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Boot", mode));
    }
    AppController& App() { return *AppController::Instance(); }
};

TEST_F(AppControllerTest, TheBootSceneShowsThePreloaderAndLoadsGameOneFrameAfterTheSdkFlagIsFirstSeen) {
    Boot();
    ASSERT_NE(AppController::Instance(), nullptr);
    loading = Sticker::LoadingController::Instance();
    ASSERT_NE(loading, nullptr);
    // With the SDK ready during the start-up object's creation, the stores were loaded at once.
    EXPECT_TRUE(Kvt::KvtController::Instance()->IsSecurePrefsLoaded());
    EXPECT_EQ(App().SessionCount(), 1);
    ASSERT_NE(Vemo::Spawner::Default(), nullptr);
    EXPECT_TRUE(App().ToggleBGM() && App().TogglePlacedUI());
    EXPECT_EQ(App().GetSpawnMode(), Sticker::SpawnMode::Immediate);
    EXPECT_FALSE(App().IsEditMode());
    for (const LevelMode* mode : LevelMode::All) {
        ASSERT_NE(mode->Chapter(), nullptr) << mode->id;
        EXPECT_EQ(mode->Chapter()->levelType, mode->id);
    }

    run.Frames(1);  // the root controller starts: preloader, first read of the flag
    EXPECT_TRUE(CanvasShown());
    EXPECT_TRUE(loading->downloadStatus->gameObject().activeSelf());
    EXPECT_EQ(App().trackLevelCompletedList.size(), 15u);
    EXPECT_EQ(App().trackStickersPlacedList.back(), 5000);
    run.Frames(1);  // one frame after the read: the load is asked for
    EXPECT_FALSE(Loaded("Game"));
    run.Frames(1);
    EXPECT_TRUE(Loaded("Game"));
    EXPECT_FALSE(Loaded("Menu"));
    EXPECT_NE(level, nullptr);
    EXPECT_TRUE(CanvasShown());  // until the level has set itself up
}

TEST_F(AppControllerTest, TheFirstSessionLoadsGameAndEveryLaterOneMenu) {
    // Each launch is its own run on the same data folder, ending as the desktop ends it.
    const std::string dir = run.dir().path() + "/player";
    auto launch = [&](const char* expected) {
        std::int64_t sessions = 0;
        Launch(dir, engine::SimClock().UtcNow(), [&](engine::Engine& engine) {
            engine.RunFor(4.5, 1.0f / 60);
            EXPECT_NE(engine::SceneManager::GetSceneByName(expected), nullptr) << expected;
            sessions = AppController::Instance()->SessionCount();
        });
        return sessions;
    };
    std::filesystem::create_directories(dir);
    EXPECT_EQ(launch("Game"), 1);
    EXPECT_EQ(launch("Menu"), 2);
    EXPECT_EQ(launch("Menu"), 3);
}

// A stored value of the wrong type in the main blob reads as absent with a log line; the boot
// still reaches its first scene. Counts at the top of their range stay there.
TEST_F(AppControllerTest, UnreadableStoredValuesDoNotStopTheBoot) {
    struct Case {
        const char* blob;
        const char* scene;
        std::int64_t appSessions, baseSessions;
        std::vector<const char*> logged;
    };
    const std::vector<Case> cases = {
        {R"({"SessionCount":"two"})", "Game", 1, 1,
         {"AppController: the stored \"SessionCount\" value \"two\" is not a whole number; it reads as absent"}},
        {R"({"session_count":"x","mute":"maybe","mute_sfx":"1"})", "Game", 1, 1,
         {"KvtController: the stored \"session_count\" value \"x\"", "KvtController: the stored \"mute\" value \"maybe\" is not a flag",
          "KvtController: the stored \"mute_sfx\" value \"1\""}},
        {R"({"SessionCount":"9223372036854775807","session_count":"9223372036854775807","mute":"False"})", "Menu",
         INT64_MAX, INT64_MAX, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blob);
        testing_support::TestEngine fresh;
        Vemo::RemoteVars::ResetRun();
        Kvt::Tracker::ResetRun();
        engine::RegisterUiTypes();
        Sticker::LoadingController::RegisterTypes();
        engine::SceneManager::Register("Boot", Sticker::BuildBootScene);
        engine::SceneManager::Register("Game", [](engine::Scene&) { engine::GameObject::Create("GameController").AddComponent<FakeLevel>(); });
        engine::SceneManager::Register("Menu", [](engine::Scene&) { engine::GameObject::Create("MenuRoot"); });
        engine::Prefs::Current().SetString("Glimmerfold_UserMainServer", c.blob);
        Boot();
        fresh.Frames(4);
        EXPECT_TRUE(Loaded(c.scene));
        EXPECT_TRUE(Kvt::KvtController::IsReady());
        EXPECT_EQ(App().SessionCount(), c.appSessions);
        EXPECT_EQ(Kvt::KvtController::Instance()->SessionCount(), c.baseSessions);
        for (const char* line : c.logged) EXPECT_TRUE(fresh.log().Contains(line)) << line;
        for (const char* failed : {"onSecurePrefsInitialized failed", "session count failed", "mute settings failed", "Routine failed"})
            EXPECT_FALSE(fresh.log().Contains(failed)) << failed;
    }
}

TEST_F(AppControllerTest, TheWelcomeGiftFlagIsWrittenOnlyWhenAbsent) {
    Boot();
    EXPECT_TRUE(SecurePrefs::HasKey(AppController::kWelcomeGiftEligibleKey));
    EXPECT_TRUE(Sticker::UserData::IsWelcomeGiftEligible());

    Sticker::UserData::SetIsWelcomeGiftEligible(false);
    App().OnSecurePrefsInitialized();  // as after an account deletion
    EXPECT_FALSE(Sticker::UserData::IsWelcomeGiftEligible());
    EXPECT_EQ(App().SessionCount(), 2);
}

TEST_F(AppControllerTest, ACompletedFirstPremiumLevelIsRecordedInTheLevelTableAgain) {
    Boot();
    EXPECT_EQ(Kvt::Level::GetScore(LevelMode::Premium.id, 1), 0);
    std::vector<int> all(LevelMode::Premium.LoadMetadata(1)->stickerCount);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    Sticker::UserData::SaveLevel(LevelMode::Premium, 1, all, {0, 0, 0}, 5);
    int completions = 0;
    Kvt::Level::OnComplete().Add([&](const std::string& type, std::int64_t lvl, float, float) {
        completions += type == LevelMode::Premium.id && lvl == 1;
    });
    App().OnSecurePrefsInitialized();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Kvt::Level::GetScore(LevelMode::Premium.id, 1), 1);
}

TEST_F(AppControllerTest, AStartBesideAnotherSceneIsEditModeAndCountsNoSession) {
    engine::SceneManager::Register("Game", [](engine::Scene&) { engine::GameObject::Create("LevelBeingEdited"); });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    Boot(engine::LoadSceneMode::Additive);
    EXPECT_TRUE(App().IsEditMode());
    EXPECT_EQ(App().SessionCount(), 0);
    EXPECT_FALSE(SecurePrefs::HasKey(AppController::kWelcomeGiftEligibleKey));
    // The chapters are wired all the same.
    EXPECT_NE(LevelMode::Normal.Chapter(), nullptr);
}

TEST_F(AppControllerTest, SceneDataCannotSwitchOffTheForcedValues) {
    auto& go = engine::GameObject::Create("AppController");
    go.SetActive(false);
    auto& app = go.AddComponent<AppController>();
    app.toggleBGM = false;
    app.togglePlacedUI = false;
    go.SetActive(true);
    EXPECT_TRUE(app.ToggleBGM());
    EXPECT_TRUE(app.TogglePlacedUI());
    EXPECT_TRUE(app.ForceRedirectToMenu());
    EXPECT_TRUE(app.DownloadEnabled());
    EXPECT_EQ(Vemo::Spawner::Default() != nullptr, true);
    app.ChangeSpawnMode();
    EXPECT_EQ(app.GetSpawnMode(), Sticker::SpawnMode::Immediate);
    app.ChangeSpawnMode();
    EXPECT_EQ(app.GetSpawnMode(), Sticker::SpawnMode::Normal);

    engine::DestroyImmediate(go);
    EXPECT_EQ(Vemo::Spawner::Default(), nullptr);  // the spawner went with its controller
}

}  // namespace
}  // namespace loading_test
