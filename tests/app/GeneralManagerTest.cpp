// The start-up object: its creation steps in order, the SDK-ready flag published once, and the
// memory-warning handler.
#include <chrono>

#include <gtest/gtest.h>

#include "app/GeneralManager.h"
#include "app/MainCardCache.h"
#include "app/MetaDataConfig.h"
#include "app/storage/StorageMgr.h"
#include "sdk/SDKConfig.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/FrameworkEvent.h"
#include "sdk/SDKConfig.h"
#include "sdk/SDKEvent.h"
#include "sdk/SDKSettings.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/platform/AndroidConfig.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using Sticker::GeneralManager;
using TiravoFramework::FrameworkConfig;
using TiravoSDK::SDKConfig;
using TiravoSDK::SDKEvent;

// Creating the manager changes a number of static settings, so the fixture saves some before each
// test and puts the rest back to fixed values.
class GeneralManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The values fill Saved by position, so their order here must follow the order of its
        // members.
        saved_ = {FrameworkConfig::BaseUrl, FrameworkConfig::ReferenceResolution, FrameworkConfig::DialogSortingOrder,
                  FrameworkConfig::AlertSortingOrder, TiravoSDK::AndroidConfig::UMID};
        // Keeps start-up from depending on a server; a test that needs one sets its address again
        // before Create.
        FrameworkConfig::BaseUrl = "http://127.0.0.1:9/";
    }
    void TearDown() override {
        FrameworkConfig::BaseUrl = saved_.baseUrl;
        FrameworkConfig::ReferenceResolution = saved_.resolution;
        FrameworkConfig::DialogSortingOrder = saved_.dialogOrder;
        FrameworkConfig::AlertSortingOrder = saved_.alertOrder;
        TiravoSDK::AndroidConfig::UMID = saved_.umid;
        TiravoSDK::SDKSettings::AndroidGameUmid = "";
        SDKConfig::GameName = "";
        SDKConfig::IsLog = true;
        // Creating the manager turns multi-touch off, so it has to be turned on again for later
        // tests.
        engine::Input::SetMultiTouchEnabled(true);
        engine::Log::SetEnabled(true);
    }
    // The creation steps run inside AddComponent, so the SDK is already ready when the reference
    // comes back.
    GeneralManager& Create() { return engine::GameObject::Create("GeneralManager").AddComponent<GeneralManager>(); }

    testing_support::TestEngine run;

private:
    struct Saved {
        std::string baseUrl;
        engine::Vector2 resolution;
        int dialogOrder, alertOrder;
        std::string umid;
    } saved_;
};

TEST_F(GeneralManagerTest, CreationConfiguresEverythingBeforeTheSdkWhichIsReadyWhenCreationReturns) {
    test::DevServer server;
    // Replaces the address from SetUp with a server that answers, since the pause at the end of
    // the test has to produce an upload.
    FrameworkConfig::BaseUrl = server.BaseUrl();
    TiravoSDK::SDKSettings::AndroidGameUmid = "0123456789abcdef01234567";  // as the settings file gives it
    // What the other steps had done when the SDK raised init-complete.
    struct Seen {
        bool instance, storeHooked, multiTouch, overSdk;
        int normalRows, dialogOrder, alertOrder;
        std::string gameName;
        engine::Vector2 resolution;
    };
    std::vector<Seen> seen;
    // Added before the manager exists, so this listener runs ahead of the manager's own and
    // records the state at the very moment the SDK reports that it is ready.
    SDKEvent::InitComplete().Add([&] {
        GeneralManager* gm = GeneralManager::Instance();
        // The instance is checked for null before it is used, so a missing manager shows up as a
        // failed expectation and not as a crash.
        seen.push_back({gm != nullptr,
                        TiravoFramework::FrameworkEvent::MonoApplicationPause().Contains(&Sticker::StorageMgr::Instance()),
                        engine::Input::multiTouchEnabled(), gm && gm->IsOverSDK(),
                        Sticker::MetaDataConfig::GetInstance().GetMetaDataCountByMode("normal"), FrameworkConfig::DialogSortingOrder,
                        FrameworkConfig::AlertSortingOrder, SDKConfig::GameName, FrameworkConfig::ReferenceResolution});
    });

    GeneralManager& gm = Create();

    // Fatal on purpose, because the lines below read seen[0], which would be out of range if the
    // event had not come.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].instance);
    EXPECT_TRUE(seen[0].storeHooked);
    EXPECT_FALSE(seen[0].multiTouch);
    EXPECT_FALSE(seen[0].overSdk);  // this listener came first; the manager's own runs next
    EXPECT_GT(seen[0].normalRows, 0);
    EXPECT_EQ(seen[0].dialogOrder, 20002);
    EXPECT_EQ(seen[0].alertOrder, 2222);
    EXPECT_EQ(seen[0].gameName, "Glimmerfold_");
    EXPECT_EQ(seen[0].resolution, (engine::Vector2{1242, 2208}));
    EXPECT_TRUE(run.log().Contains("TQSDK.TQSDKManager.Init version = 1.0.4 GameName:Glimmerfold_"));
    // The value set before Create has been carried into the Android configuration by the start-up
    // steps.
    EXPECT_EQ(TiravoSDK::AndroidConfig::UMID, "0123456789abcdef01234567");

    EXPECT_TRUE(gm.IsOverSDK());
    EXPECT_EQ(GeneralManager::Instance(), &gm);
    // Being in the persistent scene keeps the manager alive when another scene is loaded.
    EXPECT_TRUE(gm.gameObject().scene()->IsPersistentScene());
    EXPECT_TRUE(gm.IsIAA);
    EXPECT_FALSE(gm.Debug);
    EXPECT_TRUE(gm.IsShowHealth && gm.IsShowPublish);
    EXPECT_EQ(gm.UserMainServerDataName(), "UserMainServer");
    EXPECT_EQ(gm.UserSecondServerDataName(), "UserSecondServer");
    EXPECT_EQ(gm.UserLocalDataName(), "UserLocal");
    EXPECT_EQ(gm.CheckDownloadTime(), 60);
    EXPECT_EQ(gm.AndroidOnlineCSV(), 2);
    EXPECT_TRUE(gm.ShowDownLoadPic());
    // The profile was filled once the SDK was ready.
    EXPECT_TRUE(engine::Prefs::Current().HasKey("Glimmerfold_nowEnergyNumName"));
    // The build parameters of a development or test build keep the log on over the settings' switch.
    EXPECT_FALSE(TiravoSDK::SDKConfig::IsLog);
    EXPECT_TRUE(engine::Log::Enabled());

    // Published once: a second start raises nothing, and the flag stays.
    TiravoSDK::TQ::Init();
    // The listener is still attached, so a second raise would have made this 2.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(gm.IsOverSDK());

    // The archive store is hooked once, though two steps started it: one pause, one upload.
    run.engine().SendAppPause(true);
    // The upload runs over a real connection, so the limit is measured on the steady clock and not
    // in game time. After 10 seconds the loop gives up instead of hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Sticker::StorageMgr::Instance().Uploading() && std::chrono::steady_clock::now() < end) run.Frames(1);
    EXPECT_EQ(server.Log("mini/archives/saveArchives").size(), 1u);
}

TEST_F(GeneralManagerTest, WithoutTheServerTheSdkIsStillReady) {
    GeneralManager& gm = Create();
    EXPECT_TRUE(gm.IsOverSDK());
    // Without an answer there is no login data, yet the SDK counts as ready: readiness and login
    // are separate, and callers have to allow for an empty result.
    EXPECT_EQ(TiravoSDK::TQ::SDK()->GetLoginData(), std::nullopt);
}

TEST_F(GeneralManagerTest, TheMemoryWarningEmptiesTheCardCacheWhileTheManagerLives) {
    // Overrides the clearing with a counter, so the test sees how often the warning reached the
    // cache.
    struct Cache : Sticker::MainCardCache {
        int cleared = 0;
        void ClearAllCache() override { ++cleared; }
    } cache;
    Sticker::MainCardCache::SetCurrent(&cache);
    GeneralManager& gm = Create();
    SDKEvent::WeChatOnMemoryWarning().Invoke();
    EXPECT_EQ(cache.cleared, 1);

    // DestroyImmediate takes effect without waiting for a frame, so the instance is already null
    // on the next line and the second warning must leave the counter at 1.
    engine::DestroyImmediate(gm.gameObject());
    EXPECT_EQ(GeneralManager::Instance(), nullptr);
    SDKEvent::WeChatOnMemoryWarning().Invoke();
    EXPECT_EQ(cache.cleared, 1);
    // The current cache is a pointer to a local object, so it has to be withdrawn before that
    // object goes out of scope.
    Sticker::MainCardCache::SetCurrent(nullptr);
}

TEST(GeneralManagerLanguage, ChineseInAnyFormIsChinese) {
    testing_support::TestEngine run;
    // The device language is static and would carry over into other tests, so it is kept here and
    // set back after the loop.
    const engine::SystemLanguage before = engine::Device::systemLanguage();
    using L = engine::SystemLanguage;
    for (auto [language, chinese] : std::vector<std::pair<L, bool>>{
             {L::Chinese, true}, {L::ChineseSimplified, true}, {L::ChineseTraditional, true}, {L::English, false}, {L::Unknown, false}}) {
        engine::Device::SetSystemLanguage(language);
        // The enum is printed as its number, which tells the failing case apart from the others in
        // the loop.
        EXPECT_EQ(GeneralManager::CheckIsChinese(), chinese) << static_cast<int>(language);
    }
    engine::Device::SetSystemLanguage(before);
}

}  // namespace
