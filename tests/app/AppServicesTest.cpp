// The app controller's services through the boot scene on the simulated clock: the rewarded-video
// gate (no-ad-card shortcut, the desktop host's simulated clip), the account deletion end to end,
// and the free-prize countdown carried over restarts by its stored keys.
#include <map>
#include <set>

#include "LoadingTestFixture.h"
#include "app/AppController.h"
#include "app/BootScene.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/LevelSession.h"
#include "app/UserData.h"
#include "app/meta/CollectionController.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/DailyRewardController.h"
#include "app/meta/FreePrizeController.h"
#include "app/meta/HardModeController.h"
#include "app/meta/RewardSO.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/kvt/Tracker.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/RemoteVars.h"
#include "foundation/vemo/SecurePrefs.h"
#include "sdk/TQSDKManager.h"
#include "sdk/platform/DesktopHost.h"
#include "sdk/platform/HostBridge.h"

namespace loading_test {
namespace {

using Sticker::AppController;
using Sticker::FreePrizeController;
using Sticker::LevelMode;
using Sticker::UserData;
using Vemo::SecurePrefs;

std::map<std::string, std::string> MainStore() {
    std::map<std::string, std::string> values;
    for (const std::string& key : SecurePrefs::Keys()) values[key] = SecurePrefs::GetString(key);
    return values;
}

class AppServicesTest : public BootRun {
protected:
    void SetUp() override {
        BootRun::SetUp();
        onGameBuilt = [this] {
            level->isInit = true;
            InitGameOver() = true;
        };
    }
    // The boot scene until its first scene is in and the page is out.
    void BootToGame() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
        loading = Sticker::LoadingController::Instance();
        ASSERT_NE(loading, nullptr);
        run.Seconds(6);
        ASSERT_TRUE(Loaded("Game"));
        ASSERT_FALSE(CanvasShown());
    }
    AppController& App() { return *AppController::Instance(); }
    TiravoSDK::DesktopHost& Host() { return dynamic_cast<TiravoSDK::DesktopHost&>(TiravoSDK::HostBridge::Instance().Channel()); }
    int GameBuilds() const {
        int n = 0;
        for (const std::string& line : journal) n += line.rfind("Game built", 0) == 0;
        return n;
    }
};

TEST_F(AppServicesTest, TheBootSceneHoldsTheMetaGameControllersWithTheirTables) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    auto* daily = Sticker::DailyChallengesController::Instance();
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->DailyChallengesData().size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(daily->DailyChallengesData()[n - 1].Metadata->levelNumber, n);
        EXPECT_NE(daily->GetReward(n), nullptr) << n;
    }
    ASSERT_NE(Sticker::DailyRewardController::Instance(), nullptr);
    EXPECT_EQ(Sticker::DailyRewardController::Instance()->Rewards().size(), 7u);
    EXPECT_NE(Sticker::HardModeController::Instance()->GetLevelReward(1), nullptr);
    EXPECT_TRUE(Sticker::NormalLevelsUnlocker::Instance()->NormalLevelsUnlockableData().size() >= 1);
    EXPECT_EQ(App().RemoveAdsRewardKeysAmount(), 30);
    EXPECT_NE(App().unlockDailyReward, nullptr);
    // The collections are built one frame after the SDK is ready (ready during the boot).
    EXPECT_FALSE(Sticker::CollectionController::Instance()->HasCollectiblesOnLevel(1));
    run.Frames(1);
    EXPECT_FALSE(Sticker::CollectionController::Instance()->HasCollectiblesOnLevel(1));
    run.Frames(1);
    EXPECT_TRUE(Sticker::CollectionController::Instance()->HasCollectiblesOnLevel(1));
    EXPECT_NE(Sticker::FreePrizeController::Instance(), nullptr);
}

TEST_F(AppServicesTest, ANoAdCardStandsInForTheVideoAndWithoutOneOnlyAWatchedVideoGrants) {
    BootToGame();
    int granted = 0;
    auto grant = [&] {
        ++granted;
        return UserData::GetAccumulatedRewards("video");
    };
    std::vector<bool> countdown;
    Sticker::Events::STARTGAMETIME().Add([&](bool on) { countdown.push_back(on); }, this);

    UserData::AddNoAds(3, true, false);
    App().ShowRewardedAd("shop_video", grant);
    EXPECT_EQ(granted, 1);  // at once
    EXPECT_EQ(UserData::NoAds(), 2);
    EXPECT_EQ(UserData::RewardedCount(), 1);
    EXPECT_FALSE(Host().ClipPlaying());  // no video asked for
    EXPECT_TRUE(run.log().Contains("DataUpLoading.ConsumeOutputEvent:prop_noAd  source:noad_card  type:cost"));
    EXPECT_NE(engine::Prefs::Current().GetString("Glimmerfold_UserMainServer").find("\"currency_NoAd\":\"2\""), std::string::npos);

    UserData::ConsumeNoAds(2, true, false);
    App().ShowRewardedAd("shop_video", grant);
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(Host().ClipPlaying());
    run.Seconds(4);
    EXPECT_EQ(granted, 2);  // the clip was watched to its end, once
    EXPECT_EQ(UserData::RewardedCount(), 2);
    EXPECT_EQ(UserData::NoAds(), 0);

    // The caller paused the level for this video: its failure ends that pause.
    Sticker::LevelSession::Instance()->PauseInVideo();
    App().ShowRewardedAd("shop_video", grant);
    run.Seconds(1);
    Host().CloseClip();
    run.Seconds(4);
    EXPECT_EQ(granted, 2);  // closed: nothing
    EXPECT_EQ(UserData::RewardedCount(), 2);
    EXPECT_TRUE(run.log().Contains("play video fail"));
    EXPECT_EQ(countdown, (std::vector<bool>{false, true}));  // the level runs again

    // A popup's own pause is not the gate's to end.
    Sticker::LevelPause popup;
    popup.Take(true);
    App().ShowRewardedAd("shop_video", grant);
    run.Seconds(1);
    Host().CloseClip();
    run.Seconds(4);
    EXPECT_EQ(countdown, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Sticker::LevelSession::Instance()->PauseHolds(), 1);
}

TEST_F(AppServicesTest, TheGrantsOfRemovedAdsAllDailiesAndTheMonthCard) {
    BootToGame();
    Kvt::KvtController& kvt = *Kvt::KvtController::Instance();
    int saves = 0;
    kvt.onBeforeSaveProgress.Add([&] { ++saves; }, this);

    // This build shows advertisements only, so ad removal is in effect already: nothing granted, nothing saved.
    App().ClaimRemoveAdsReward();
    EXPECT_EQ(UserData::Keys(), 0);
    EXPECT_EQ(saves, 0);

    App().ClaimUnlockAllDaily();
    EXPECT_EQ(UserData::Keys(), 20);
    EXPECT_TRUE(Sticker::DailyChallengesController::Instance()->IsUnlockAll());
    EXPECT_GE(saves, 1);
    EXPECT_TRUE(run.log().Contains("DataUpLoading.ConsumeOutputEvent:prop_key  source:store  type:output"));

    std::vector<bool> bought;
    Sticker::Events::BUYMONTHCARD().Add([&](bool on) { bought.push_back(on); }, this);
    auto pack = Sticker::RewardSO::Load("Rewards/WeekBundle");
    App().ClaimMonthCard(dynamic_cast<const Sticker::RewardBundleSO&>(*pack));
    EXPECT_EQ(UserData::Keys(), 45);
    auto& profile = Sticker::Glimmerfold_UserProfile::GetInstance();
    EXPECT_TRUE(profile.MonthCardState());
    EXPECT_FALSE(profile.MonthCardCanGetDailyRewardState());
    EXPECT_TRUE(profile.NoAdCardGetState());
    EXPECT_EQ(profile.MonthCardBuyTime(), Sticker::Glimmerfold_UserProfile::DateText(profile.NowTimeDateTime() + std::chrono::days{30}));
    EXPECT_EQ(bought, std::vector<bool>{true});

    // The debug unlock does nothing without the debug flag.
    App().UnlockAllLevels();
    EXPECT_EQ(Kvt::Level::GetScore(LevelMode::Normal.id, 1), 0);
    Sticker::GeneralManager::Instance()->Debug = true;
    App().UnlockAllLevels();
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Kvt::Level::GetScore(LevelMode::Normal.id, n), 1) << n;
    EXPECT_TRUE(UserData::IsPremiumLevelUnlocked(2));
    EXPECT_TRUE(UserData::HasNoticedCollectionBook(1));
}

TEST_F(AppServicesTest, DeletingTheAccountLeavesOnlyFirstRunStateAndStartsAFirstSessionWithAdsStillRemoved) {
    BootToGame();
    Kvt::KvtController& kvt = *Kvt::KvtController::Instance();
    kvt.SaveProgress();  // as a first session's first save
    const std::map<std::string, std::string> firstRun = MainStore();

    // A played account: currencies, scores, saved levels, unlocks, free-prize and daily progress.
    UserData::AddKeys(40, false, false);
    UserData::AddPowerup(Sticker::PowerupType::Hint, 4);
    Kvt::Level::Complete(LevelMode::Normal.id, 1, 1, 0);
    UserData::SaveLevel(LevelMode::Normal, 2, {0, 1}, {0, 0, 0}, 5);
    UserData::UnlockPremiumLevel(2);
    UserData::AddStickerCount(35);
    Sticker::HardModeController::Instance()->SetCurrentSpanIndex(20);
    // A build with paid items, where removing the advertisements grants its keys.
    Sticker::GeneralManager::Instance()->IsIAA = false;
    ASSERT_FALSE(kvt.HasRemoveAds());
    App().ClaimRemoveAdsReward();
    EXPECT_EQ(UserData::Keys(), 70);
    EXPECT_TRUE(kvt.HasRemoveAds());
    kvt.ToggleMuteMusic();
    ASSERT_TRUE(Vemo::AudioManager::Instance().IsMusicMuted());
    ASSERT_TRUE(engine::SceneManager::LoadScene("Menu", engine::LoadSceneMode::Additive));
    kvt.SaveProgress();
    ASSERT_NE(engine::Prefs::Current().GetString("Glimmerfold_UserMainServer").find("\"currency_key\":\"70\""), std::string::npos);

    App().DeleteAccount();
    run.Seconds(6);

    EXPECT_TRUE(Loaded("Game"));
    EXPECT_FALSE(Loaded("Menu"));
    EXPECT_EQ(GameBuilds(), 2);  // "Game" again, as on a first session
    EXPECT_EQ(App().SessionCount(), 1);
    EXPECT_FALSE(CanvasShown());

    // The three stores hold first-run state only.
    for (const auto& [key, value] : MainStore()) EXPECT_TRUE(firstRun.count(key)) << key << " = " << value;
    EXPECT_EQ(MainStore().at("mute"), firstRun.at("mute"));
    for (const auto& [mode, entries] : SecurePrefs::GetDictForServerLevelState()) EXPECT_TRUE(entries.Empty()) << mode;
    EXPECT_FALSE(UserData::HasLevelInfo(LevelMode::Normal, 2));
    EXPECT_EQ(Kvt::Level::GetScore(LevelMode::Normal.id, 1), 0);
    EXPECT_FALSE(UserData::IsPremiumLevelUnlocked(2));
    EXPECT_EQ(UserData::Keys(), 0);
    EXPECT_EQ(UserData::Powerup(Sticker::PowerupType::Hint), 0);
    EXPECT_EQ(UserData::GetStickerCount(), 0);
    EXPECT_EQ(Sticker::HardModeController::Instance()->SpanIndex(), 0);
    EXPECT_EQ(FreePrizeController::Instance()->ClaimCount(), 0);
    EXPECT_FALSE(Vemo::AudioManager::Instance().IsMusicMuted());
    // Written at once, so the cloud archive gets the cleared stores.
    const std::string blob = engine::Prefs::Current().GetString("Glimmerfold_UserMainServer");
    EXPECT_EQ(blob.find("currency_key"), std::string::npos) << blob;
    EXPECT_EQ(engine::Prefs::Current().GetString("Glimmerfold_UserSecondServer").find("premium"), std::string::npos);
    // Ad removal is still in effect, and its keys were not granted again.
    EXPECT_TRUE(kvt.HasRemoveAds());
    EXPECT_TRUE(TiravoSDK::TQSDKManager::Instance().IsRemoveAd());
}

TEST_F(AppServicesTest, TheFreePrizeCountdownIsCarriedOverRestartsAndEndsItsCycleWhenItRanOutAway) {
    const std::string dir = run.dir().path() + "/player";
    std::filesystem::create_directories(dir);
    const auto start = engine::SimClock().UtcNow();
    auto launch = [&](std::chrono::seconds later, const std::function<void(engine::Engine&)>& play) {
        Launch(dir, start + later, [&](engine::Engine& engine) {
            engine.StepFrames(1, 0.25f);
            play(engine);
        });
    };
    launch(std::chrono::seconds{0}, [](engine::Engine& engine) {
        FreePrizeController& prize = *FreePrizeController::Instance();
        UserData::AddStickerCount(35);
        EXPECT_EQ(prize.ClaimCount(), 1);
        engine.RunFor(99.75, 0.25f);
        EXPECT_EQ(prize.CountdownTimeFormatted(), "23:58:20");
    });
    launch(std::chrono::seconds{100 + 3600}, [](engine::Engine& engine) {
        FreePrizeController& prize = *FreePrizeController::Instance();
        // The stored keys read back: the countdown saved at the quit, less the hour away.
        EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(FreePrizeController::PrefsFreePrizeCountdown), 86300);
        EXPECT_EQ(prize.CountdownTimeFormatted(), "22:58:19");
        EXPECT_EQ(prize.ClaimCount(), 0);  // pending claims are recounted at the next check
        prize.CheckFreePrizeTier();
        EXPECT_EQ(prize.ClaimCount(), 1);
        engine.RunFor(10, 0.25f);
    });
    launch(std::chrono::seconds{100 + 3600 + 10 + 90000}, [](engine::Engine&) {
        FreePrizeController& prize = *FreePrizeController::Instance();
        EXPECT_EQ(UserData::GetStickerCount(), 0);  // ran out while away: a new cycle
        EXPECT_EQ(prize.CountdownTimeFormatted(), "24:00:00");
    });
}

}  // namespace
}  // namespace loading_test
