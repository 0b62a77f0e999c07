#pragma once
// The Android variant of the platform layer: identity, login data, advertisements and vibration
// come from the host app through AndroidUtil; answers arrive through AndroidReceiver.
#include "sdk/TQSDKBase.h"

namespace TiravoSDK {

class TQAndroid : public TQSDKBase {
public:
    static constexpr const char* kTypeName = "TiravoSDK.TQAndroid";

    // Base, then the receiver object "androidReceiverObj" for the host's answers.
    void Init() override;
    std::string GetUMID() override;
    std::string GetPlatformString() override;
    std::string GetPlatform() override;
    std::string GetUUID() override;
    std::string GetOpenId() override;
    bool IsPrivacy() override;
    bool IsRealName() override;
    void ShowBanner(engine::Rect rect) override;
    void HideBanner() override;
    void ShowInters(BoolCallback completion, const std::string& scene) override;
    using TQSDKBase::ShowReward;
    void ShowReward(const std::string& scene, Action success, Action failure) override;
    void ShowCustomAd(std::int32_t sizeX, std::int32_t sizeY, std::int32_t posX, std::int32_t posY) override;
    void HideCustomAd() override;
    void GetOnLineDataSuc(Action success, TextCallback failure) override;
    std::int32_t GetAge() override;
    // The host's login text, read at once (the host logged in when the app started).
    void GetOnLineData(Action success, TextCallback failure) override;
    // Vibrate whatever the SDK switch says; the game checks its own setting first.
    void VibrateShort() override;
    void VibrateLong() override;
    void SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure) override;
};

}  // namespace TiravoSDK
