// The SDK manager's gates (advertisements, gallery) and its stored values, on the Android variant
// with no server (the start-up goes on without online data).
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "foundation/framework/FrameworkConfig.h"
#include "sdk/DataAnalytics.h"
#include "sdk/SDKConfig.h"
#include "sdk/SDKEvent.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "engine/render/Texture.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"
#include "support/TestEngine.h"

namespace {

using TiravoSDK::SDKConfig;
using TiravoSDK::TQ;
using TiravoSDK::TQSDKManager;

// Both the game name for the SDK and the prefix that the tests add when they read the settings
// directly.
const std::string kPrefix = "Glimmerfold_";

// Each test begins after a finished start-up, so it exercises the gates of a running manager. The
// gate switches are static, which is why TearDown restores them one by one.
class TQSDKManagerGates : public ::testing::Test {
protected:
    void SetUp() override {
        baseUrl_ = TiravoFramework::FrameworkConfig::BaseUrl;
        TiravoFramework::FrameworkConfig::BaseUrl = "http://127.0.0.1:9/";
        SDKConfig::GameName = kPrefix;
        SDKConfig::IsLog = true;
        TiravoSDK::SDKEvent::RewardClose().Add([this](bool ok) { rewardClose = ok; });
        TQ::Init();
        // The start-up's own lines are dropped, so Contains and Count see just what the test
        // causes.
        run.log().Clear();
    }
    void TearDown() override {
        TiravoFramework::FrameworkConfig::BaseUrl = baseUrl_;
        SDKConfig::GameName = "";
        SDKConfig::IsFreeReward = false;
        SDKConfig::CanFreeGetRewardRemoveAd = false;
        SDKConfig::EnableBanner = true;
        SDKConfig::EnableInterAd = true;
        engine::Log::SetEnabled(true);
    }
    TQSDKManager& Api() { return TQ::API(); }
    // -1 means that the counter was never written, which is how the tests show that a call was not
    // counted.
    int Stored(const std::string& key) { return engine::Prefs::Current().GetInt(kPrefix + key, -1); }

    testing_support::TestEngine run;
    // Empty until the event arrives, so "not raised" differs from "raised with false".
    std::optional<bool> rewardClose;

private:
    std::string baseUrl_;
};

TEST_F(TQSDKManagerGates, InterstitialGates) {
    std::optional<bool> completed;
    auto completion = [&](bool ok) { completed = ok; };

    // The switch is checked before anything is counted: the allowed call further down brings the
    // counter to 1, not 2.
    SDKConfig::EnableInterAd = false;
    Api().ShowInters(completion, "level");
    EXPECT_TRUE(run.log().Contains("TQSDK.ShowInters fail, SDKConfig.EnableInterAd = false"));
    SDKConfig::EnableInterAd = true;

    Api().ShowInters(completion, "level");
    EXPECT_EQ(Stored("tq_show_inters_times"), 1);
    EXPECT_EQ(completed, true);  // Android completes as soon as the host was asked

    // Emptied so that the check at the end can show that the refused calls did not call back at
    // all.
    completed.reset();
    Api().RemoveAD();
    EXPECT_TRUE(Api().IsRemoveAd());
    // The removal is stored as 1 as well as held in memory, so the next start can load it.
    EXPECT_EQ(Stored("tq_removedad"), 1);
    Api().ShowInters(completion, "level");
    Api().ShowIntersByPause(3, completion, "pause");
    EXPECT_TRUE(run.log().Contains("TQSDK.ShowInters fail, _removedAd = True"));
    // One line from each of the two calls: the pause variant meets the same gate as the plain one.
    EXPECT_EQ(run.log().Count("TQSDK.ShowInters fail, _removedAd = True"), 2);
    EXPECT_EQ(Stored("tq_show_inters_times"), 1);
    // This asks whether the optional holds a value, not whether that value is false.
    EXPECT_FALSE(completed);
}

TEST_F(TQSDKManagerGates, RewardedGates) {
    int successes = 0, failures = 0;
    auto success = [&] { ++successes; };
    auto failure = [&] { ++failures; };

    // A free reward succeeds at once and raises the close event with true, but no advertisement is
    // asked for, so the counter stays absent.
    SDKConfig::IsFreeReward = true;
    Api().ShowReward(success, failure);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(rewardClose, true);
    EXPECT_EQ(Stored("tq_show_reward_times"), -1);
    SDKConfig::IsFreeReward = false;

    // Removed advertisements do not refuse a rewarded one; it is asked for and counted.
    Api().RemoveAD();
    rewardClose.reset();
    const auto before = Api().StartShowRewardAdTime;
    // Moves the simulated time on, so the new start time can be strictly greater than the one
    // noted before.
    run.Seconds(2);
    Api().ShowReward("energy", success, failure);
    EXPECT_EQ(Stored("tq_show_reward_times"), 1);
    EXPECT_GT(Api().StartShowRewardAdTime, before);
    // The clip was asked for but has no result yet: the reward is pending, and the close event has
    // not been raised.
    EXPECT_TRUE(TQ::SDK()->IsRewardPending());
    EXPECT_FALSE(rewardClose);

    // ... unless they make it free.
    TQ::SDK()->FinishReward(false);
    SDKConfig::CanFreeGetRewardRemoveAd = true;
    const int done = successes;
    Api().ShowReward(success, failure);
    EXPECT_EQ(successes, done + 1);
    EXPECT_EQ(rewardClose, true);
    // The free reward was not counted, so the value from the clip above remains.
    EXPECT_EQ(Stored("tq_show_reward_times"), 1);
    EXPECT_EQ(failures, 1);  // only the refused clip above
}

TEST_F(TQSDKManagerGates, BannerGates) {
    SDKConfig::EnableBanner = false;
    Api().ShowBanner({0, 0, 100, 50});
    Api().HideBanner();
    // Hiding is refused by the same switch and logs the same text as showing, so the two calls
    // give two lines.
    EXPECT_EQ(run.log().Count("TQSDK.ShowBanner fail, SDKConfig.EnableBanner = false"), 2);
    SDKConfig::EnableBanner = true;

    Api().ShowBanner({0, 0, 100, 50});
    EXPECT_EQ(Stored("tq_show_banner_times"), 1);
    Api().RemoveAD();
    Api().ShowBanner({0, 0, 100, 50});
    EXPECT_TRUE(run.log().Contains("TQSDK.ShowBanner fail, _removedAd = True"));
    // The banner shown before the removal was counted; the refused one leaves the counter at 1.
    EXPECT_EQ(Stored("tq_show_banner_times"), 1);
}

TEST_F(TQSDKManagerGates, ACounterAtTheTopOfItsRangeStaysThere) {
    SDKConfig::EnableBanner = true;
    engine::Prefs::Current().SetInt(kPrefix + "tq_show_banner_times", INT32_MAX);  // from a tampered archive
    Api().ShowBanner({0, 0, 100, 50});
    // The show goes on but the count stops at 2147483647, as one more would overflow a signed int.
    EXPECT_EQ(Stored("tq_show_banner_times"), INT32_MAX);
}

TEST_F(TQSDKManagerGates, GalleryWithoutAPictureAndTheCurrentLevel) {
    std::string failed;
    // A missing picture is answered through the failure callback with a reason, so the caller is
    // not left waiting.
    Api().SaveImageToAlbum(nullptr, [] {}, [&](const std::string& why) { failed = why; });
    EXPECT_EQ(failed, "texture is null");
    // An empty failure callback has to be skipped, not called.
    Api().SaveImageToAlbum(nullptr, [] {}, {});  // nothing to tell, nothing happens

    // Before a level is stored the reads give level 1 and an empty model.
    EXPECT_EQ(Api().GetCurLevel(), 1);
    EXPECT_EQ(Api().GetLevelModel(), "");
    Api().SetLevel(12, "hard");
    EXPECT_EQ(Api().GetCurLevel(), 12);
    EXPECT_EQ(Api().GetLevelModel(), "hard");
    EXPECT_EQ(engine::Prefs::Current().GetString(kPrefix + "tq_cur_level_model"), "hard");
}

TEST(TQFacade, AccessorsBeforeAndAfterInit) {
    testing_support::TestEngine run;
    const std::string baseUrl = TiravoFramework::FrameworkConfig::BaseUrl;
    TiravoFramework::FrameworkConfig::BaseUrl = "http://127.0.0.1:9/";
    // The platform and the file access exist only after Init, while the store and the analytics
    // can be reached before it.
    EXPECT_EQ(TQ::SDK(), nullptr);
    EXPECT_EQ(TQ::File(), nullptr);
    EXPECT_EQ(TQ::Archives(), nullptr);  // the app attaches its store
    // Without a platform a picture is refused, so a caller waiting for the answer gets one.
    std::string refused;
    // A real texture gets past the check for null, so it is the missing platform that refuses it.
    // The success callback fails the test if it is called.
    TQ::API().SaveImageToAlbum(engine::Texture::Create(2, 2), [] { ADD_FAILURE(); }, [&](const std::string& why) { refused = why; });
    EXPECT_EQ(refused, "no platform to save to");
    EXPECT_EQ(&TQ::Storager(), &TiravoSDK::StoragerManager::Instance());
    EXPECT_EQ(&TQ::Analytics(), &TiravoSDK::DataAnalytics::Instance());
    TQ::Init();
    EXPECT_NE(TQ::SDK(), nullptr);
    ASSERT_NE(TQ::File(), nullptr);
    // Repeated calls hand out the same object, not a new one each time.
    EXPECT_EQ(TQ::File(), TQ::File());
    EXPECT_EQ(&TQ::API(), &TQSDKManager::Instance());
    TiravoFramework::FrameworkConfig::BaseUrl = baseUrl;
    engine::Log::SetEnabled(true);
}

// The build's parameters decide the log switch when the build ships them; else the settings do.
TEST(TQSDKManagerBuild, TheBuildParametersWinOverTheSettings) {
    // One row is one build: the parameters shipped as a file, the settings' log switch, the
    // expected answers, and the text registered by the program, if there is one.
    struct Case {
        const char* resource;  // nullptr: none shipped
        bool settingsLog;
        bool log, abroad;
        const char* registered = nullptr;  // the text the main program registers for its build
    };
    // The third and fourth rows show that a shipped file beats the settings in both directions. In
    // the fifth the registered text says 0 and the file says 1, and the answer is false:
    // registered text beats the file. The last row has registered text alone, which still beats
    // the settings.
    for (const Case& c : std::vector<Case>{{nullptr, true, true, false},
                                           {nullptr, false, false, false},
                                           {R"({"isLog": 1, "abroad": 1, "versionName": "1.2"})", false, true, true},
                                           {R"({"isLog": 0})", true, false, false},
                                           {R"({"isLog": 1})", true, false, false, R"({"isLog": 0})"},
                                           {nullptr, false, true, false, R"({"isLog": 1})"}}) {
        SCOPED_TRACE(c.resource ? c.resource : "none");
        testing_support::TempDir content;
        std::filesystem::create_directories(content.path() + "/resources");
        // The stream is a temporary that ends with this statement, so the file is written and
        // closed before the engine is built.
        if (c.resource) std::ofstream(content.path() + "/resources/BuildParameter.json") << c.resource;
        engine::SimClock clock;
        engine::EngineOptions options;
        options.clock = &clock;
        options.contentDir = content.path();
        engine::Engine engine(options);
        // Registered before the manager is first asked in this pass, since its answers depend on
        // which text is found.
        if (c.registered) engine::Resources::RegisterText("BuildParameter", c.registered);
        SDKConfig::IsLog = c.settingsLog;
        EXPECT_EQ(TQSDKManager::Instance().IsLog(), c.log);
        EXPECT_EQ(TQSDKManager::Instance().IsAbroad(), c.abroad);
        // A parameter object is expected if either source provides one; without both, the manager
        // gives null and falls back to the settings.
        EXPECT_EQ(TQSDKManager::Instance().GetBuildParameter() != nullptr, c.resource || c.registered);
    }
    SDKConfig::IsLog = true;
}

}  // namespace

namespace {

// The framework's audio player, which the SDK's start-up creates, keeps its volumes in the SDK's
// store: prefixed, and so mirrored to the cloud archive.
TEST_F(TQSDKManagerGates, TheFrameworkAudioStoresItsFirstLaunchVolumesWithThePrefix) {
    // Lets the audio player run for a frame before its stored volumes are read.
    run.Frames(1);
    // The default of -1 cannot be mistaken for a stored volume, so 0.8 shows that the value was
    // written under the prefixed key.
    EXPECT_FLOAT_EQ(engine::Prefs::Current().GetFloat(kPrefix + "tq_bgmVolumeKey", -1), 0.8f);
    EXPECT_FLOAT_EQ(engine::Prefs::Current().GetFloat(kPrefix + "tq_effectVolumeKey", -1), 0.8f);
    // This marker is stored without the prefix, unlike the volumes, and its spelling is the key
    // that is really in use.
    EXPECT_EQ(engine::Prefs::Current().GetInt("AudioManagerFirstLauch", 0), 1);
}

}  // namespace
