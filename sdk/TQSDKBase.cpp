/*
 * Supplies the default behaviour of the platform layer and the logic that platform variants share.
 * GetOnLineData requests the login data, HandleLoginReply keeps it in _loginData, and the consent
 * switches, the interstitial rule, the age rating and level tracking then read their settings from
 * there through GetGameConfig. Without login data each of them falls back to a fixed answer.
 * Rewarded advertisements run on a separate small state: OpenReward stores the callbacks and
 * FinishReward consumes them.
 */
#include "sdk/TQSDKBase.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "foundation/framework/Utility.h"
#include "sdk/DeviceId.h"
#include "sdk/JsonRecord.h"
#include "sdk/SDKEvent.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQFileBase.h"
#include "sdk/platform/TQEditorConfig.h"
#include "sdk/platform/TQiOSConfig.h"

namespace TiravoSDK {

using TiravoFramework::HttpManager;
using TiravoFramework::Utility;

namespace {
void Log(const std::string& line) { Utility::Debug::LogSDK(line); }
}  // namespace

void TQSDKBase::OnCreated() { engine::MarkPersistent(gameObject()); }

void TQSDKBase::Init() {
    // A missing key reads as 0, which means on, so vibration is on until the player turns it off.
    _isOpenVibrate = StoragerManager::Instance().GetInt(StoragerManager::switchVibrateKey, 0, true) == 0;
    CreateUID();
}

std::string TQSDKBase::GetUMID() { return TQEditorConfig::UMID; }
std::int32_t TQSDKBase::GetGameVersion() { return TQEditorConfig::GameVersion; }
std::string TQSDKBase::GetPlatformString() { return TQEditorConfig::PlatformString; }
std::string TQSDKBase::GetPlatform() { return TQEditorConfig::Platform; }
std::string TQSDKBase::GetUUID() { return _uuid; }
// This machine has no device identifier of its own beyond the SDK's device id.
std::string TQSDKBase::GetOpenId() { return DeviceId::LoadOrCreate(); }
bool TQSDKBase::IsUseOnlineData() { return TQEditorConfig::NeedOnlineData; }

// True means that consent still has to be asked for. A stored 1 ends the question for good, before
// the configuration is looked at; without a configuration nothing is asked, and isprotocol 1
// switches the question off.
bool TQSDKBase::IsPrivacy() {
    if (StoragerManager::Instance().GetInt(StoragerManager::tq_isPrivacy, 0, true) == 1) return false;
    const DataStruct::GameConfig* config = GetGameConfig();
    return config && config->isprotocol != 1;
}

// Works like IsPrivacy: a stored 1 or a missing configuration gives false, otherwise the
// configuration's isVerified decides whether the real-name panel is wanted.
bool TQSDKBase::IsRealName() {
    if (StoragerManager::Instance().GetInt(StoragerManager::tq_isVerified, 0, true) == 1) return false;
    const DataStruct::GameConfig* config = GetGameConfig();
    return config && config->isVerified;
}

bool TQSDKBase::IsArchive() { return false; }
bool TQSDKBase::IsEnterGameNoData() { return TQEditorConfig::IsEnterGameNoData; }

void TQSDKBase::ShowBanner(engine::Rect) { Log("ShowBanner"); }
void TQSDKBase::HideBanner() { Log("HideBanner"); }

void TQSDKBase::ShowInters(BoolCallback completion, const std::string& scene) {
    // The base only keeps the completion and does not call it. The three interstitial requests
    // share this one field, so a later request replaces the completion of an earlier one.
    InterstitialCallback = std::move(completion);
    Log("ShowInters.scene" + scene);
}

void TQSDKBase::ShowIntersByPause(std::int32_t, BoolCallback completion, const std::string& scene) {
    InterstitialCallback = std::move(completion);
    Log("ShowIntersByPause.scene" + scene);
}

void TQSDKBase::ShowIntersByFinish(std::int32_t, BoolCallback completion, const std::string& scene) {
    InterstitialCallback = std::move(completion);
    Log("ShowIntersByFinish.scene" + scene);
}

// Applies one of two rules. An interval of 12 or more is a minimum gap in seconds, shared by all
// types; a smaller one switches to counting requests, separately for "pause" (rates entry 0) and
// "finish" (entry 1), followed by a minimum level. Missing settings allow the advertisement.
bool TQSDKBase::CheckCanShowSpot(const std::string& type, std::int32_t level) {
    _curLevel = level;
    Log("spot level:" + std::to_string(level));
    const DataStruct::GameConfig* config = GetGameConfig();
    if (!config || !config->ad_interval) {
        // Without the online rule the interstitial is allowed, as for any other gap in it.
        Log("插屏check：err no online interstitial settings");
        return true;
    }
    const DataStruct::SpotOnlineData& spot = *config->ad_interval;
    const std::int64_t now = Utility::DateTime::GetTimeStampSecond();
    if (spot.interval >= 12) {
        // With interval 30 and a pass at second 1000, a request at 1029 is refused and one at 1030
        // passes. Only a pass moves the time, so refused requests do not lengthen the wait. The
        // stored time starts at 0, which lets the first request through.
        if (now - _lastSpotTime >= spot.interval) {
            _lastSpotTime = now;
            return true;
        }
        Log("插屏限制：没到最小间隔时间" + std::to_string(spot.interval));
        return false;
    }
    std::int32_t* counter = nullptr;
    std::size_t entry = 0;
    if (type == "pause") {
        counter = &_pauseSpotCount;
        entry = 0;
    } else if (type == "finish") {
        counter = &_finishSpotCount;
        entry = 1;
    } else {
        // Types other than these two have no counter and always pass under the counting rule.
        return true;
    }
    // The counter starts at -1, so the first request counts as 0 and passes for any rate. With
    // rate 3 the counter runs 0, 1, 2, 3 and the first, fourth and seventh requests pass.
    ++*counter;
    if (entry >= spot.rates.size()) {
        Log("插屏check：err");
        return true;
    }
    const DataStruct::SpotOnlineDetail& detail = spot.rates[entry];
    // -1 passes every request; 0 only the first one (no remainder by zero).
    const bool passes = detail.rate == -1 || (detail.rate == 0 ? *counter == 0 : *counter % detail.rate == 0);
    if (!passes) {
        Log((entry == 0 ? "插屏限制：没到暂停间隔次数" : "插屏限制：没到结束间隔次数") + std::to_string(detail.rate));
        return false;
    }
    // A level of -1 skips the level limit. With index 5, level 4 is refused and level 5 passes.
    // The counter has moved on by now, so a turn refused for its level is used up.
    return _curLevel == -1 || _curLevel >= detail.index;
}

std::int32_t TQSDKBase::GetIntersType() {
    // The turn advances on every call, even when there is no configuration to read.
    const std::int32_t call = _spotCount++;
    const DataStruct::GameConfig* config = GetGameConfig();
    if (!config || config->spots.empty()) return 0;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at the commas and keeps empty parts. Text without a comma gives one part, so the list
    // is never empty and the remainder below never divides by zero.
    for (;;) {
        const std::size_t comma = config->spots.find(',', start);
        parts.push_back(config->spots.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // With "wxv,wxicon" successive calls return 1, 2, 1, 2; a part holding neither word gives 0.
    const std::string& part = parts[static_cast<std::size_t>(call) % parts.size()];
    if (part.find("wxv") != std::string::npos) return 1;
    if (part.find("wxicon") != std::string::npos) return 2;
    return 0;
}

bool TQSDKBase::IsLoadInters() { return true; }

// A request still waiting is overwritten: its callbacks are dropped without being called, and only
// the log tells.
void TQSDKBase::OpenReward(Action success, Action failure) {
    if (_rewardPending) Log("TQSDKBase.ShowReward: a new rewarded request replaces one that had no result");
    IsRewardSuc = false;
    RewardAdSuc = std::move(success);
    RewardAdFail = std::move(failure);
    _rewardPending = true;
}

// The base shows nothing and leaves the request open; its outcome has to come through
// FinishReward.
void TQSDKBase::ShowReward(const std::string&, Action success, Action failure) { OpenReward(std::move(success), std::move(failure)); }

void TQSDKBase::ShowReward(const std::string&, Action success, Action failure, bool) {
    OpenReward(std::move(success), std::move(failure));
}

bool TQSDKBase::FinishReward(bool success) {
    if (!_rewardPending) {
        Log(std::string("TQSDKBase.RewardResult ") + (success ? "success" : "failure") +
            " ignored: no rewarded advertisement is waiting for one");
        return false;
    }
    // The request is closed and both callbacks are moved out before either runs. A callback may
    // therefore open a new rewarded request without having it wiped afterwards, and a second
    // result for the old request is refused above.
    _rewardPending = false;
    IsRewardSuc = success;
    Action suc = std::exchange(RewardAdSuc, {});
    Action fail = std::exchange(RewardAdFail, {});
    if (success) {
        if (suc) suc();
    } else if (fail) {
        fail();
    }
    return true;
}

void TQSDKBase::ReloadReward() { Log("ReloadReward"); }
bool TQSDKBase::IsLoadReward() { return true; }
void TQSDKBase::ShowCustomAd(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { Log("ShowCustomAd"); }
void TQSDKBase::HideCustomAd() { Log("HideCustomAd"); }
void TQSDKBase::GetOnLineDataSuc(Action, TextCallback) { Log("SDK.GetOnLineDataSuc"); }
void TQSDKBase::StartRecord(Action, TextCallback) { Log("SDK.StartRecord"); }
void TQSDKBase::StopRecord(Action, TextCallback) { Log("SDK.StopRecord"); }
void TQSDKBase::ShareRecord(Action, TextCallback, Action) { Log("SDK.ShareRecord"); }
void TQSDKBase::OpenCustomerServicePage(Action) { Log("SDK.OpenCustomerServicePage"); }

std::int32_t TQSDKBase::GetAge() {
    const DataStruct::GameConfig* config = GetGameConfig();
    // AgeAppropriate 0, 1 and 2 give 0, 8 and 12; any other value, or no configuration, gives 16.
    if (config && config->AgeAppropriate >= 0 && config->AgeAppropriate <= 2) return _ages[config->AgeAppropriate];
    return _ages[3];
}

void TQSDKBase::QuitGame() {}

void TQSDKBase::GetOnLineData(Action success, TextCallback failure) {
    const std::string path =
        "mini/login/login?dataVersion=0&gameVersion=" + std::to_string(GetGameVersion()) + "&newArchiveVersion=1";
    // The reply may come after this object is gone.
    engine::Ref<TQSDKBase> self(this);
    // Once this object is gone a reply is dropped, and neither callback is called.
    HttpManager::Instance().Get1(
        path,
        [self, success, failure](const std::string& reply) {
            if (self) self->HandleLoginReply(reply, success, failure);
        },
        [self, failure](const std::string& reply) {
            if (self && failure) failure(reply);
        },
        GetHttpHeader(), 1, 0);
}

void TQSDKBase::HandleLoginReply(const std::string& text, Action success, TextCallback failure) {
    std::optional<DataStruct::LoginRepon> reply;
    try {
        reply = ParseRecord<DataStruct::LoginRepon>(text);
    } catch (const RecordError& e) {
        // Unreadable text hands failure the parser's message, while a reply with another code
        // hands it the whole reply text.
        Log(std::string("GetOnLineData") + e.what());
        if (failure) failure(e.what());
        return;
    }
    if (!reply || reply->code != DataStruct::kSuccessCode) {
        if (failure) failure(text);
        return;
    }
    // Kept before GetOnLineDataSuc runs, because the start-up steps that follow from success read
    // the configuration out of it. A reply without data clears what was there.
    _loginData = std::move(reply->data);
    // A platform whose online-data step does not go on ends the start-up here: say so.
    auto wentOn = std::make_shared<bool>(false);
    // Wraps success so that the check below can tell whether the platform called it. The flag is
    // shared because the wrapper may be copied or kept beyond this call. Without a success
    // callback the wrapper stays empty.
    Action next;
    if (success) next = [wentOn, success] {
        *wentOn = true;
        success();
    };
    GetOnLineDataSuc(std::move(next), std::move(failure));
    if (success && !*wentOn)
        Log("SDK.GetOnLineDataSuc: platform " + GetPlatformString() + " does not go on after the online data; the start-up stops here");
    // Raised after the platform's step, so start-up work done inside success comes before the
    // listeners. They receive an empty record when the reply had no data.
    SDKEvent::GetOnlineDataSuc().Invoke(_loginData ? *_loginData : DataStruct::LoginData{});
}

// These identifiers default to the iOS configuration's constants, while the identity methods at
// the top default to the editor's.
std::string TQSDKBase::GetPayload() { return TQiOSConfig::AppId; }
std::string TQSDKBase::GetTopOnId() { return TQiOSConfig::TopOnId; }
std::string TQSDKBase::GetTopOnKey() { return TQiOSConfig::TopOnKey; }
std::string TQSDKBase::GetTopOnBannerId() { return TQiOSConfig::TopOnBannerId; }
std::string TQSDKBase::GetTopOnInterId() { return TQiOSConfig::TopOnIntersId; }
std::string TQSDKBase::GetTopOnRewardId() { return TQiOSConfig::TopOnRewardId; }

bool TQSDKBase::LevelTrack() {
    engine::Log::Info("TQSDKBase.LevelTrack");
    const DataStruct::GameConfig* config = GetGameConfig();
    if (!config) return false;
    engine::Log::Info("TQSDKBase.LevelTrack -gameConfig:" + RecordText(*config));
    return config->trackNum == "100";
}

void TQSDKBase::VibrateShort() {
    if (!_isOpenVibrate) Log("isOpenVibrate = " + engine::NumberText::FromBool(_isOpenVibrate));
}

void TQSDKBase::VibrateLong() {
    if (!_isOpenVibrate) Log("isOpenVibrate = " + engine::NumberText::FromBool(_isOpenVibrate));
}

void TQSDKBase::Share(const std::string& location, BoolCallback) { Log("TQSDKBase.Share.location: " + location); }
void TQSDKBase::Invite(BoolCallback) { Log("TQSDKBase.Invite "); }
void TQSDKBase::QueryInviteData(InviteCallback) { Log("TQSDKBase.QueryInviteData"); }
void TQSDKBase::GetUserInfo(UserInfoCallback, TextCallback) { Log("SDK.GetUserInfo"); }
// Each call makes a new object that the caller owns.
std::unique_ptr<TQFileBase> TQSDKBase::GetFile() { return std::make_unique<TQFileBase>(); }
void TQSDKBase::SaveImageToAlbum(std::shared_ptr<engine::Texture>, Action, TextCallback) { Log("SDK.SaveImageToAlbum"); }

// The pointer leads into _loginData and goes stale when SetLoginData or a new login reply replaces
// it, so fetch it again for each use instead of keeping it. The same holds for the two getters
// below.
const DataStruct::GameConfig* TQSDKBase::GetGameConfig() const {
    return _loginData && _loginData->gameConfig ? &*_loginData->gameConfig : nullptr;
}

const DataStruct::ClassAscribeto* TQSDKBase::GetAscribeto() const {
    const DataStruct::GameConfig* config = GetGameConfig();
    return config && config->ascribeto ? &*config->ascribeto : nullptr;
}

const DataStruct::ABTestData* TQSDKBase::GetAbTestData() const {
    const DataStruct::GameConfig* config = GetGameConfig();
    return config && config->controlAB ? &*config->controlAB : nullptr;
}

void TQSDKBase::SetIsOpenVibrate(bool on) {
    _isOpenVibrate = on;
    // Stored inverted, on as 0 and off as 1, to match the way Init reads it.
    StoragerManager::Instance().SetInt(StoragerManager::switchVibrateKey, on ? 0 : 1, true);
}

// Built from the virtual getters, so a variant that overrides its identity changes the header as
// well. With the default GetUUID, uuid stays empty until CreateUID has run.
HttpManager::Dictionary TQSDKBase::GetHttpHeader() {
    return {{"Content-Type", "application/json"}, {"channel", GetPlatformString()}, {"platform", GetPlatform()},
            {"umid", GetUMID()},                  {"uuid", GetUUID()},              {"device", ""},
            {"openid", GetOpenId()}};
}

void TQSDKBase::CreateUID() { _uuid = DeviceId::LoadOrCreate(); }

}  // namespace TiravoSDK
