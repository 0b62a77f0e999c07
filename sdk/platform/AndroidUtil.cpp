/*
 * Wraps the host app's static Java methods in C++ calls that log a failure and return a neutral
 * value. Most go through Guarded, which supplies the fallback. Plain requests get their answer
 * from the call itself, while the asynchronous login and the rewarded advertisement only start
 * here and are answered later through AndroidReceiver. The run's single object keeps the login
 * callbacks and the cached header.
 */
#include "sdk/platform/AndroidUtil.h"

#include "engine/Engine.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/JsonRecord.h"
#include "sdk/platform/AndroidConfig.h"
#include "sdk/platform/HostBridge.h"

namespace TiravoSDK {

using TiravoFramework::HttpManager;
using TiravoFramework::Utility;

AndroidUtil& AndroidUtil::Instance() { return engine::Engine::Current().RunLocal<AndroidUtil>(); }

HostChannel& AndroidUtil::Host() { return HostBridge::Instance().Channel(); }

namespace {
// A host call that cannot fail the game: on failure the line `error` + the reason goes to the SDK
// log and `fallback` is the answer.
template <class T, class Call> T Guarded(const std::string& error, T fallback, Call call) {
    // T is deduced from the fallback, so text calls pass std::string() and not a literal, which
    // would make T a const char*.
    try {
        return call();
    } catch (const std::exception& e) {
        Utility::Debug::LogSDK(error + e.what());
        return fallback;
    }
}

// Lets exceptions through, so call it inside Guarded.
std::string TextCall(const char* className, const std::string& method, const std::vector<HostValue>& args) {
    return HostChannel::Text(HostBridge::Instance().Channel().CallStatic(className, method, args), method);
}
}  // namespace

// Calls a JniUtil method that takes no arguments. A failed call and an empty answer both return an
// empty string; only the log tells them apart, and it names the method.
std::string AndroidUtil::GetStringMethod(const std::string& method) {
    try {
        return HostChannel::Text(Host().CallStatic(kJniUtil, method, {}), method);
    } catch (const std::exception& e) {
        Utility::Debug::LogFM("AndroidUtil.GetLoginData.method = " + method + " error = " + e.what());
        return {};
    }
}

std::string AndroidUtil::GetPlatformString() { return GetStringMethod("getChannel"); }

std::string AndroidUtil::GetLoginData() { return GetStringMethod("getLoginData"); }

std::string AndroidUtil::GetStringValue2(const std::string& key) {
    return Guarded("AndroidUtil.GetStringValue2.error = ", std::string(), [&] { return TextCall(kJsUtil, "getValue2", {key}); });
}

std::string AndroidUtil::GetOpenId() { return GetStringValue2("openid"); }

std::optional<AndroidUtil::HttpHead> AndroidUtil::GetHeader() {
    if (_httpHead) return _httpHead;
    try {
        const std::string text = HostChannel::Text(Host().CallStatic(kJsUtil, "getHeader", {}), "getHeader");
        Utility::Debug::LogSDK("AndroidUtil.GetHeader.error = " + HttpManager::MaskIdentifiers(text));
        // Returns before the cache is touched, so a host that has no header yet is asked again on
        // the next call.
        if (text.empty()) return std::nullopt;
        // If the parsing throws, nothing is assigned and the cache stays empty for another try.
        _httpHead = ParseRecord<HttpHead>(text);
        return _httpHead;
    } catch (const std::exception& e) {
        Utility::Debug::LogSDK(std::string("AndroidUtil.GetStringValue2.error = ") + e.what());
        return std::nullopt;
    }
}

std::string AndroidUtil::GetUUID() {
    const std::optional<HttpHead> head = GetHeader();
    return head ? head->uuid : std::string();
}

// False can mean either the host's own answer or a failed call; the log shows which.
bool AndroidUtil::GetBoolValue(const std::string& key) {
    return Guarded("AndroidUtil.GetBoolValue.error = ", false,
                   [&] { return HostChannel::Flag(Host().CallStatic(kJniUtil, "getStringValue", {key}), "getStringValue"); });
}

void AndroidUtil::GetLoginData(std::function<void(const DataStruct::LoginData&)> success,
                               std::function<void(const std::string&)> failure) {
    // Both callbacks are stored before the host is called, because the answer may come while the
    // call is still running. They replace those of an earlier login that is still waiting.
    LoginSuc = std::move(success);
    LoginFail = std::move(failure);
    // The returned flag is not used: the call only starts the login, and the outcome comes as a
    // message.
    GetBoolValue("loginData");
}

void AndroidUtil::CallAndroid(std::int32_t code) {
    const std::string line = "AndroidUtil.CallAndroid.actionCode = " + std::to_string(code);
    Utility::Debug::LogSDK(line);
    // Guarded has to return something, so the lambda answers true and the result is dropped.
    Guarded(line + " error = ", false, [&] {
        Host().CallStatic(kJsUtil, "callAndroid", {code});
        return true;
    });
}

void AndroidUtil::ShowBanner() { CallAndroid(ACTION_BANNER_SHOW); }
void AndroidUtil::HideBanner() { CallAndroid(ACTION_BANNER_HIDE); }

void AndroidUtil::ShowInters(const std::function<void(bool)>& completion, const std::string&) {
    const bool shown = Guarded("ShowInters.error", false, [&] {
        Host().CallStatic(kJsUtil, "showResultAd", {true, AndroidConfig::IntersTop});
        return true;
    });
    // Runs outside Guarded, so an exception from the completion is not logged as a host failure.
    // True says only that the call went through, not that the advertisement was watched.
    if (completion) completion(shown);
}

// The code sent here is also the code of the result message, which AndroidReceiver handles. True
// means the request went out, not that a reward was earned.
bool AndroidUtil::ShowReward() {
    return Guarded("AndroidUtil.ShowReward.error = ", false, [&] {
        Host().CallStatic(kJsUtil, "callPay", {ACTION_AD_REWARD});
        return true;
    });
}

void AndroidUtil::ShowCustomAd(std::int32_t sizeX, std::int32_t sizeY, std::int32_t posX, std::int32_t posY) {
    Guarded("ShowCustomAd error = ", false, [&] {
        // The description is built inside the guarded call, so a failure to read the screen size
        // is caught too.
        Host().CallStatic(kJsUtil, "showSpotsAd", {GetCustomJson(sizeX, sizeY, posX, posY)});
        return true;
    });
}

// Describes the advertisement's place as JSON. Each argument that is 0 takes its default, so a
// position of exactly 0 cannot be asked for. On a 1080 by 1920 screen four zeros give a size of
// 600 by 800, x = 100 - 540 = -440 and y = 960 - 100 = 860.
std::string AndroidUtil::GetCustomJson(std::int32_t sizeX, std::int32_t sizeY, std::int32_t posX, std::int32_t posY) {
    const int width = Host().ScreenWidth();
    const int height = Host().ScreenHeight();
    // Only the size is set; x, y and z keep their default of 0.
    AdRect winSize{.width = static_cast<float>(width), .height = static_cast<float>(height)};
    AdRect nowSize{.width = static_cast<float>(sizeX == 0 ? 600 : sizeX), .height = static_cast<float>(sizeY == 0 ? 800 : sizeY)};
    // Whole-number halving, toward zero.
    AdRect nowPos{.x = static_cast<float>(posX == 0 ? 100 - width / 2 : posX), .y = static_cast<float>(posY == 0 ? height / 2 - 100 : posY)};
    json_record::Json json;
    json["adtype"] = 0;
    json["pageType"] = "OTHER";
    json["winSize"] = RecordJson(winSize);
    json["nowSize"] = RecordJson(nowSize);
    json["nowPos"] = RecordJson(nowPos);
    return JsonText(json);
}

void AndroidUtil::HideCustomAd() {
    Guarded("HideCustomAd.error = ", false, [&] {
        Host().CallStatic(kJsUtil, "closeSpotsAd", {});
        return true;
    });
}

void AndroidUtil::Vibrate(std::int32_t milliseconds) {
    Guarded("AndroidUtil.Vibrate.error = ", false, [&] {
        Host().CallStatic(kJsUtil, "Vibrate", {milliseconds});
        return true;
    });
}

// Asks JsUtil, whereas GetBoolValue calls a method of the same name on JniUtil.
std::string AndroidUtil::GetStringValue(const std::string& key) {
    return Guarded("AndroidUtil.GetStringValue.error = ", std::string(), [&] { return TextCall(kJsUtil, "getStringValue", {key}); });
}

}  // namespace TiravoSDK
