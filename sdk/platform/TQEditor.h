#pragma once
// The editor variant of the platform layer, for running the game with no host platform: the test
// user's identity, sharing and invites that succeed at once, five test invite entries, and the
// gallery as a PNG file in the platform's file folder. SDKConfig::AddEditorComponent picks it.
// Advertisements are simulated: the banner is a grey strip on the alert canvas, an interstitial is
// an OK alert, a rewarded video an OK/Cancel alert whose OK grants the reward.
#include "engine/Object.h"
#include "sdk/TQSDKBase.h"

namespace TiravoSDK {

class TQEditor : public TQSDKBase {
public:
    static constexpr const char* kTypeName = "TiravoSDK.TQEditor";
    static constexpr int kTestInvites = 5;
    static constexpr const char* kBannerPath = "SDKPrefabs/BannerImage";

    std::string GetOpenId() override;
    bool IsPrivacy() override;
    bool IsArchive() override;
    // The banner strip, made on the first show, brought to the front of the alert canvas.
    void ShowBanner(engine::Rect rect) override;
    void HideBanner() override;
    // An OK alert; its OK completes the interstitial and raises SDKEvent::IntersClose.
    void ShowInters(BoolCallback completion, const std::string& scene) override;
    void ShowIntersByPause(std::int32_t level, BoolCallback completion, const std::string& scene) override;
    void ShowIntersByFinish(std::int32_t level, BoolCallback completion, const std::string& scene) override;
    // An OK/Cancel alert: OK grants the reward, Cancel fails it; then SDKEvent::RewardClose.
    using TQSDKBase::ShowReward;
    void ShowReward(const std::string& scene, Action success, Action failure) override;
    // The start-up chain goes on after online data.
    void GetOnLineDataSuc(Action success, TextCallback failure) override;
    void VibrateShort() override;
    void VibrateLong() override;
    void Share(const std::string& location, BoolCallback callback) override;
    void Invite(BoolCallback callback) override;
    void QueryInviteData(InviteCallback callback) override;
    void GetUserInfo(UserInfoCallback success, TextCallback failure) override;
    // Writes "test_<yyyy-MM-dd-HH-mm-ss>.png" into the platform's file folder.
    void SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure) override;

    engine::GameObject* Banner() const { return _bannerGo.Get(); }

private:
    void AlertInters(const std::string& message);

    engine::Ref<engine::GameObject> _bannerGo;
};

}  // namespace TiravoSDK
