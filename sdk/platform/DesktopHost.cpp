/*
 * Routes each static host call by class and method name to a stored setting, the device id, a
 * blocking login request, a simulated clip or a log line. Results that a phone would give later
 * are queued with SendMessage and not returned, so the game sees them only once the queue is
 * taken. A rewarded clip is a single optional countdown: callPay fills it, Tick runs it down, and
 * EndClip empties it and queues the outcome. A call that matches nothing, or an argument that is
 * read but missing or of the wrong type, throws HostCallError.
 */
#include "sdk/platform/DesktopHost.h"

#include <chrono>
#include <sstream>

#include "engine/Engine.h"
#include "engine/http/HttpClient.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/DeviceId.h"
#include "sdk/JsonRecord.h"
#include "sdk/platform/AndroidConfig.h"
#include "sdk/platform/AndroidReceiver.h"
#include "sdk/platform/AndroidUtil.h"

namespace TiravoSDK {

using TiravoFramework::FrameworkConfig;
using TiravoFramework::Utility;

namespace {
void Log(const std::string& line) { Utility::Debug::LogSDK("DesktopHost: " + line); }

// Comes from a monotonic clock, so only the difference between two readings means anything, and a
// change of the system time does not disturb the login wait that uses it.
double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Built on the first call and shared from then on. A host copies these values when it is made, so
// a later change here does not reach it; its own settings() does.
DesktopHost::Settings& DesktopHost::Defaults() {
    static Settings defaults;
    return defaults;
}

DesktopHost::DesktopHost() : DesktopHost(Defaults()) {}

DesktopHost::DesktopHost(Settings settings) : settings_(std::move(settings)) {}

std::string DesktopHost::CameraFolder() {
    if (!settings_.cameraFolder.empty()) return settings_.cameraFolder;
    // A data folder "save" gives "save/DCIM/Camera"; an empty one falls back to the working
    // directory, "./DCIM/Camera". The path is only composed here, not created.
    const std::string& data = engine::Engine::Current().options().dataDir;
    return (data.empty() ? std::string(".") : data) + "/DCIM/Camera";
}

HostValue DesktopHost::CallStatic(const std::string& className, const std::string& method, const std::vector<HostValue>& args) {
    // Passed on as the label for argument errors, so a failure names the call, as in
    // "<class>.<method> is missing argument 1".
    const std::string name = className + "." + method;
    if (className == AndroidUtil::kJniUtil) {
        if (method == "getChannel") return settings_.channel;
        if (method == "getLoginData") return FetchLogin();
        if (method == "getStringValue") {
            // "loginData" is the one key that starts a login; another text answers false and
            // queues no message.
            if (HostChannel::Text(Arg(args, 0, name), name) != "loginData") return false;
            // The asynchronous login answers through the receiver, as the phone's host does.
            const std::string text = FetchLogin();
            std::optional<DataStruct::LoginRepon> reply;
            // An empty text is not parsed at all, and a RecordError leaves reply unset because the
            // assignment never happens. Both cases therefore end in the failure message below.
            try {
                reply = text.empty() ? std::nullopt : ParseRecord<DataStruct::LoginRepon>(text);
            } catch (const RecordError&) {
            }
            json_record::Json message;
            // Success needs a parsed reply, the success code and a data part together. A reply
            // with the right code but no data counts as a failed login, since there would be
            // nothing to put in logindata.
            if (reply && reply->code == DataStruct::kSuccessCode && reply->data) {
                message["code"] = AndroidUtil::ACTION_LOGIN_SUC;
                message["logindata"] = RecordJson(*reply->data);
            } else {
                message["code"] = AndroidUtil::ACTION_LOGIN_FAIL;
            }
            SendMessage(AndroidReceiver::kObjectName, AndroidReceiver::kMessage, JsonText(message));
            // True means that an answer has been queued, not that the login worked: a failed login
            // returns true as well.
            return true;
        }
    } else if (className == AndroidUtil::kJsUtil) {
        if (method == "getValue2") return HostChannel::Text(Arg(args, 0, name), name) == "openid" ? DeviceId::LoadOrCreate() : "";
        if (method == "getHeader") return HeaderJson();
        // An explicit empty text, because {} would be the "none" value and a caller reading it
        // with Text() would get a HostCallError.
        if (method == "getStringValue") return std::string();
        if (method == "callAndroid") {
            const std::int32_t code = HostChannel::Int(Arg(args, 0, name), name);
            if (code == AndroidUtil::ACTION_BANNER_SHOW) Log("banner shown");
            else if (code == AndroidUtil::ACTION_BANNER_HIDE) Log("banner hidden");
            else Log("no action " + std::to_string(code));
            return {};
        }
        // Both arguments are read only for their checks: a missing or wrongly typed one throws,
        // and the values themselves are dropped.
        if (method == "showResultAd") {
            HostChannel::Flag(Arg(args, 0, name), name);
            HostChannel::Number(Arg(args, 1, name), name);
            Log("interstitial shown");
            return {};
        }
        if (method == "callPay") {
            const std::int32_t code = HostChannel::Int(Arg(args, 0, name), name);
            if (code != AndroidUtil::ACTION_AD_REWARD) throw HostCallError(name + ": no action " + std::to_string(code));
            if (clipLeft_) Log("a rewarded clip is already playing; it starts again");
            // There is one countdown, so a second request restarts it instead of adding another.
            // With 3 s clips, a call made when 1 s is left sets it back to 3, and a single result
            // message follows for both requests.
            clipLeft_ = settings_.rewardedClipSeconds;
            // A stream prints a float of 3 as "3", where std::to_string would give "3.000000".
            std::ostringstream line;
            line << "rewarded clip playing for " << settings_.rewardedClipSeconds << " s";
            Log(line.str());
            return {};
        }
        if (method == "showSpotsAd") {
            Log("custom advertisement shown " + HostChannel::Text(Arg(args, 0, name), name));
            return {};
        }
        if (method == "closeSpotsAd") {
            Log("custom advertisement closed");
            return {};
        }
        if (method == "Vibrate") {
            Log("vibrate " + std::to_string(HostChannel::Int(Arg(args, 0, name), name)) + " ms");
            return {};
        }
    } else if (className == "android.media.MediaScannerConnection" && method == "scanFile") {
        Log("picture saved to " + HostChannel::Text(Arg(args, 0, name), name));
        return {};
    }
    // Also reached for a known class with an unknown method, since the inner chains fall through
    // when nothing matches.
    throw HostCallError("the host has no method " + name);
}

void DesktopHost::Tick(float unscaledDeltaTime) {
    if (!clipLeft_) return;
    *clipLeft_ -= unscaledDeltaTime;
    // Reaching exactly zero ends the clip: 3 s at 0.5 s a frame ends on the sixth tick. A length
    // of zero or less ends on the first tick after the request, so the result still arrives as a
    // message and never inside callPay.
    if (*clipLeft_ > 0) return;
    // The closeRewardedClips setting changes only the outcome, not the moment: such a clip still
    // runs its whole countdown.
    EndClip(!settings_.closeRewardedClips);
}

// With no clip playing this does nothing, so no stray result is queued.
void DesktopHost::CloseClip() {
    if (clipLeft_) EndClip(false);
}

void DesktopHost::EndClip(bool completed) {
    // Emptied first, so that the next Tick or CloseClip finds no clip and each ended clip queues
    // one result.
    clipLeft_.reset();
    Log(completed ? "rewarded clip completed" : "rewarded clip closed");
    json_record::Json message;
    message["code"] = AndroidUtil::ACTION_AD_REWARD;
    message["flag"] = completed ? 1 : 0;
    SendMessage(AndroidReceiver::kObjectName, AndroidReceiver::kMessage, JsonText(message));
}

std::string DesktopHost::HeaderJson() {
    AndroidUtil::HttpHead head;
    // The same device id answers getValue2("openid") and is sent as both uuid and openid by
    // FetchLogin. The three have to agree for the game and the server to mean the same player.
    head.uuid = DeviceId::LoadOrCreate();
    head.channel = settings_.channel;
    head.umid = AndroidConfig::UMID;
    head.device = "";
    head.platform = AndroidConfig::Platform;
    return RecordText(head);
}

// Returns the response body unparsed, or "" after logging when the request fails. Both login paths
// in CallStatic use it, so even the one that answers by message blocks its caller during the
// transfer.
std::string DesktopHost::FetchLogin() {
    // The phone's host has its login ready when the game asks; here the call waits for the server,
    // at most one time-out, polling the transfer on this thread.
    engine::HttpRequest request;
    request.url = FrameworkConfig::BaseUrl + "mini/login/login?dataVersion=0&gameVersion=" + std::to_string(settings_.gameVersion) +
                  "&newArchiveVersion=1";
    request.timeoutSeconds = FrameworkConfig::HttpTimeout;
    const std::string id = DeviceId::LoadOrCreate();
    request.headers = {{"Content-Type", "application/json"}, {"channel", settings_.channel}, {"platform", AndroidConfig::Platform},
                       {"umid", AndroidConfig::UMID},        {"uuid", id},                  {"device", ""},
                       {"openid", id}};
    engine::HttpClient client;
    std::optional<engine::HttpResponse> answer;
    client.Send(std::move(request), [&](const engine::HttpResponse& response) { answer = response; });
    // Waits one second longer than the request's own time-out, which leaves room for the transfer
    // to report that time-out itself. With a time-out of 10 s the wait would be up to 11 s.
    client.Drain(FrameworkConfig::HttpTimeout + 1.0, RealSeconds);
    // An unset answer means the callback did not run before the wait ended. Status 0 counts as no
    // reply and 400 upwards as refusal, while a status such as 204 passes and gives its body, even
    // an empty one.
    if (!answer || answer->transportFailed || answer->status >= 400 || answer->status == 0) {
        Log("no login data from the server" + (answer && !answer->error.empty() ? ": " + answer->error : std::string()));
        return {};
    }
    return answer->body;
}

}  // namespace TiravoSDK
