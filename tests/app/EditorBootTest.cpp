// The game on the SDK's editor variant, through the boot scene on the simulated clock: it boots
// into "Game" with the test user, the energy popup's video is the variant's OK/Cancel alert (OK
// grants one energy once, Cancel nothing), and a gallery save writes its picture file.
#include <filesystem>
#include <string>
#include <vector>

#include "LoadingTestFixture.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/UserData.h"
#include "app/energy/EnergyTime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "foundation/framework/AlertOK.h"
#include "sdk/SDKSettings.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKManager.h"
#include "sdk/platform/TQEditor.h"
#include "sdk/platform/TQEditorConfig.h"

namespace loading_test {
namespace {

class EditorBootTest : public BootRun {
protected:
    void SetUp() override {
        BootRun::SetUp();
        TiravoSDK::SDKSettings::UseEditorVariant = true;  // as --editor-variant sets it
        UseShippedGameScene();
    }
    void TearDown() override {
        TiravoSDK::SDKSettings::UseEditorVariant = false;
        TiravoSDK::SDKConfig::AddEditorComponent = false;
        BootRun::TearDown();
    }
    static TiravoFramework::AlertOK* OpenAlert() {
        auto alerts = engine::GameObject::FindObjectsOfType<TiravoFramework::AlertOK>();
        return alerts.size() == 1 ? alerts[0] : nullptr;
    }
    // The energy popup's video button, then the alert's button once it has shown.
    void WatchVideo(const char* answer) {
        Sticker::EnergyUIController* popup = Sticker::EnergyUIController::Instance();
        ASSERT_NE(popup, nullptr);
        popup->buttonVideo->onClick.Invoke();
        run.Seconds(0.5);
        TiravoFramework::AlertOK* alert = OpenAlert();
        ASSERT_NE(alert, nullptr) << answer;
        EXPECT_EQ(alert->messageText->text, "show reward ad");
        alert->GetCompoentWithPath<engine::Button>(answer)->onClick.Invoke();
        run.Seconds(0.4);
    }
};

TEST_F(EditorBootTest, TheGameBootsOnItWhereAVideoGrantsOnlyOnOkAndTheGallerySaveWritesAFile) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    run.Seconds(6);
    ASSERT_TRUE(Loaded("Game"));
    auto* editor = dynamic_cast<TiravoSDK::TQEditor*>(TiravoSDK::TQ::SDK());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetOpenId(), TiravoSDK::TQEditorConfig::OpenId);

    auto& profile = Sticker::Glimmerfold_UserProfile::GetInstance();
    profile.SetNowEnergyNum(0);
    Sticker::EnergyTime::ShowEnergyUIController();
    run.Frames(2);
    const int rewarded = Sticker::UserData::RewardedCount();

    WatchVideo("CancelBtn");
    run.Seconds(2);
    EXPECT_EQ(profile.NowEnergyNum(), 0);
    EXPECT_EQ(Sticker::UserData::RewardedCount(), rewarded);
    EXPECT_TRUE(run.log().Contains("play video fail"));

    WatchVideo("OkBtn1");
    run.Seconds(2);
    EXPECT_EQ(profile.NowEnergyNum(), 1);
    EXPECT_EQ(Sticker::UserData::RewardedCount(), rewarded + 1);
    EXPECT_EQ(OpenAlert(), nullptr);

    // Saving a picture to the gallery writes test_<time>.png into the data folder.
    int saved = 0;
    TiravoSDK::TQSDKManager::Instance().SaveImageToAlbum(engine::Texture::Create(6, 4, {200, 40, 90, 255}), [&] { ++saved; },
                                                         [](const std::string& why) { ADD_FAILURE() << why; });
    EXPECT_EQ(saved, 1);
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir().path()))
        if (entry.path().filename().string().starts_with("test_")) pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    const auto back = engine::Texture::LoadFile(pictures[0].string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 6);
    EXPECT_EQ(back->Height(), 4);
}

}  // namespace
}  // namespace loading_test
