#pragma once
// The SDK's calls into the host app's two Java classes, "com.util.JsUtil" and "com.util.JniUtil",
// through the host channel. Every call catches its own failure, logs it and returns a neutral
// value, so no host failure reaches the game as an exception.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/DataStruct.h"
#include "sdk/platform/HostChannel.h"

namespace TiravoSDK {

class AndroidUtil {
public:
    static constexpr std::int32_t ACTION_BANNER_SHOW = 2102;
    static constexpr std::int32_t ACTION_BANNER_HIDE = 2103;
    static constexpr std::int32_t ACTION_AD_REWARD = 2200;  // sent out and received back
    static constexpr std::int32_t ACTION_LOGIN_SUC = 200;
    static constexpr std::int32_t ACTION_LOGIN_FAIL = 500;

    static constexpr const char* kJsUtil = "com.util.JsUtil";
    static constexpr const char* kJniUtil = "com.util.JniUtil";

    // The host's header record.
    struct HttpHead {
        std::string uuid, channel, umid, device, platform;
        template <class V> void Fields(V&& v) {
            v("uuid", uuid);
            v("channel", channel);
            v("umid", umid);
            v("device", device);
            v("platform", platform);
        }
    };

    // A rectangle of the custom advertisement's description.
    struct AdRect {
        float width = 0, height = 0, x = 0, y = 0, z = 0;
        template <class V> void Fields(V&& v) {
            v("width", width);
            v("height", height);
            v("x", x);
            v("y", y);
            v("z", z);
        }
    };

    // The bridge of this run, made on first use.
    static AndroidUtil& Instance();

    // Callbacks of the asynchronous login; each is cleared once it has run.
    std::function<void(const DataStruct::LoginData&)> LoginSuc;
    std::function<void(const std::string&)> LoginFail;

    std::string GetStringMethod(const std::string& method);
    std::string GetPlatformString();
    // The host's synchronous login reply.
    std::string GetLoginData();
    std::string GetStringValue2(const std::string& key);
    std::string GetOpenId();
    // The host's header, cached after the first good read; none when the host gave none.
    std::optional<HttpHead> GetHeader();
    std::string GetUUID();
    bool GetBoolValue(const std::string& key);
    // The asynchronous login; the answer arrives through the receiver (codes 200 and 500).
    void GetLoginData(std::function<void(const DataStruct::LoginData&)> success, std::function<void(const std::string&)> failure);
    void CallAndroid(std::int32_t code);
    void ShowBanner();
    void HideBanner();
    // Completes with true right after the call, with false when the call failed.
    void ShowInters(const std::function<void(bool)>& completion, const std::string& scene);
    // False when the host call failed (the outcome then is the caller's to report).
    bool ShowReward();
    void ShowCustomAd(std::int32_t sizeX, std::int32_t sizeY, std::int32_t posX, std::int32_t posY);
    std::string GetCustomJson(std::int32_t sizeX, std::int32_t sizeY, std::int32_t posX, std::int32_t posY);
    void HideCustomAd();
    void Vibrate(std::int32_t milliseconds);
    std::string GetStringValue(const std::string& key);

private:
    static HostChannel& Host();
    std::optional<HttpHead> _httpHead;
};

}  // namespace TiravoSDK
