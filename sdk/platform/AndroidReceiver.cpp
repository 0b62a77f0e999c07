/*
 * Turns messages from the host app into SDK calls. OnHostMessage filters by name, and
 * ReceiverResult parses the JSON and picks a handler by code. Rewarded results go to the platform
 * object and on to the RewardClose event, login results to the callbacks kept in AndroidUtil.
 * SetPlatform has to run before a rewarded result arrives, or that result is ignored.
 */
#include "sdk/platform/AndroidReceiver.h"

#include "engine/Engine.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/JsonRecord.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQSDKBase.h"
#include "sdk/platform/AndroidUtil.h"

namespace TiravoSDK {

using TiravoFramework::Utility;

void AndroidReceiver::OnCreated() { engine::MarkPersistent(gameObject()); }

// True means the message was meant for this object, even if its payload proved unusable.
bool AndroidReceiver::OnHostMessage(const std::string& method, const std::string& payload) {
    if (method != kMessage) return false;
    ReceiverResult(payload);
    return true;
}

void AndroidReceiver::SetPlatform(TQSDKBase& platform) { platform_ = &platform; }

void AndroidReceiver::ReceiverResult(const std::string& json) {
    Utility::Debug::LogSDK("AndroidReceiver.ReceiverResult.json = " + TiravoFramework::HttpManager::LogBody(json));
    try {
        const std::optional<ReceiverData> data = ParseRecord<ReceiverData>(json);
        if (!data) throw RecordError("the message holds nothing");
        switch (data->code) {
            case AndroidUtil::ACTION_AD_REWARD: OnRewardCallback(*data); break;
            case AndroidUtil::ACTION_LOGIN_SUC: OnLoginSuc(*data); break;
            case AndroidUtil::ACTION_LOGIN_FAIL: OnLoginFail(*data); break;
            default: break;
        }
    } catch (const std::exception& e) {
        // The handlers run inside the try as well, so a std::exception from a login callback or an
        // event listener also ends here.
        Utility::Debug::LogSDK(std::string("AndroidReceiver.ReceiverResult.error = ") + e.what());
    }
}

void AndroidReceiver::OnRewardCallback(const ReceiverData& data) {
    if (!platform_) {
        Utility::Debug::LogSDK("AndroidReceiver: a rewarded result with no platform object; ignored");
        return;
    }
    TQSDKBase& platform = *platform_;
    // False means no request was waiting for this result, so no event is sent.
    if (!platform.FinishReward(data.flag == 1)) return;
    SDKEvent::RewardClose().Invoke(platform.IsRewardSuc);
}

void AndroidReceiver::OnLoginSuc(const ReceiverData& data) {
    AndroidUtil& util = AndroidUtil::Instance();
    if (data.logindata) {
        // The exchange empties the slot before the call, so a callback that starts another login
        // does not have its new callback wiped afterwards.
        if (auto success = std::exchange(util.LoginSuc, {})) success(*data.logindata);
    } else {
        // A success code without login data is reported as a failure, so the caller still gets an
        // answer.
        if (auto failure = std::exchange(util.LoginFail, {})) failure("ReceiverData.logindata = null");
    }
}

void AndroidReceiver::OnLoginFail(const ReceiverData&) {
    if (auto failure = std::exchange(AndroidUtil::Instance().LoginFail, {})) failure("AndroidReceiver.OnLoginFail");
}

}  // namespace TiravoSDK
