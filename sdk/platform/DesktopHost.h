#pragma once
// The host app on this machine: answers the Android bridge's calls the way the phone's host app
// does.
// - Identity: the open id and the header's uuid are the SDK's device id.
// - Login: the synchronous login text is fetched from the maker's server (FrameworkConfig::BaseUrl)
//   while the call waits, as the phone's host has it ready at start-up; "" when it cannot.
// - Rewarded advertisements: a simulated clip that completes after a few seconds of unscaled frame
//   time, or is closed (by the setting, or by CloseClip()); the result comes back as a message.
// - Banners, interstitials, custom advertisements, vibration and the media scanner: log lines.
// - Album pictures go to a folder below the data folder; permissions are always granted.
#include <optional>
#include <string>

#include "sdk/platform/HostChannel.h"

namespace TiravoSDK {

class DesktopHost : public HostChannel {
public:
    struct Settings {
        std::string channel = "desktop";
        std::int32_t gameVersion = 1;
        float rewardedClipSeconds = 3;
        // The player closes every clip before its end (no reward).
        bool closeRewardedClips = false;
        int screenWidth = 1242;
        int screenHeight = 2208;
        // "" puts the pictures in <data folder>/DCIM/Camera.
        std::string cameraFolder;
    };

    // The settings read from config/sdk-settings (SDKSettings::Load), changeable before a host is made.
    static Settings& Defaults();

    DesktopHost();
    explicit DesktopHost(Settings settings);

    HostValue CallStatic(const std::string& className, const std::string& method, const std::vector<HostValue>& args) override;
    bool HasPermission(const std::string&) override { return true; }
    void RequestPermission(const std::string&) override {}
    std::string CameraFolder() override;
    int ScreenWidth() override { return settings_.screenWidth; }
    int ScreenHeight() override { return settings_.screenHeight; }
    void Tick(float unscaledDeltaTime) override;

    // The player closes the clip that is playing: it ends now, without the reward.
    void CloseClip();
    bool ClipPlaying() const { return clipLeft_.has_value(); }
    Settings& settings() { return settings_; }

private:
    std::string FetchLogin();
    std::string HeaderJson();
    void EndClip(bool completed);

    Settings settings_;
    std::optional<float> clipLeft_;
};

}  // namespace TiravoSDK
