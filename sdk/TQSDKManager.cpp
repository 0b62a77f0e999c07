/*
 * Runs the SDK's start-up and stands between the game and the platform variant. The start-up is a
 * chain of steps, online data, privacy consent, real name, archive and end, where each step either
 * calls the next one directly or leaves that to a callback. A step that is not needed is skipped,
 * and a refused consent stops the chain. After it the manager gates advertisements by SDKConfig
 * and the removed-ads flag, counts them in the preference store and passes them to the platform in
 * _SDK.
 */
#include "sdk/TQSDKManager.h"

#include <any>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Saturating.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/GameLoader.h"
#include "foundation/framework/Utility.h"
#include "sdk/JsonRecord.h"
#include "sdk/SDKConfig.h"
#include "sdk/SDKEvent.h"
#include "sdk/ServerTime.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQFileBase.h"
#include "sdk/TQSDKBase.h"
#include "sdk/panels/PanelParts.h"
#include "sdk/platform/TQAndroid.h"
#include "sdk/platform/TQEditor.h"

namespace TiravoSDK {

using TiravoFramework::Utility;

namespace {
const char* Flag(bool on) { return on ? "True" : "False"; }
StoragerManager& Store() { return StoragerManager::Instance(); }
// Every key of the manager is stored behind the game-name prefix and reaches the archive pool.
constexpr bool kPrefix = true;
// The interstitial gates; a refusal writes its line and never calls the completion.
bool IntersAllowed(const std::string& gate, bool removedAd) {
    if (!SDKConfig::EnableInterAd) {
        Utility::Debug::LogSDK(gate + " fail, SDKConfig.EnableInterAd = false");
        return false;
    }
    if (removedAd) {
        Utility::Debug::LogSDK(std::string("ShowInters fail, _removedAd = ") + Flag(removedAd));
        return false;
    }
    return true;
}
// Stored counters come from the archive too: they stop at the top instead of overflowing.
std::int32_t OneMore(std::int32_t count) { return engine::SaturatingAdd<std::int32_t>(count, 1); }
void Count(const std::string& key) { Store().SetInt(key, OneMore(Store().GetInt(key, 0, kPrefix)), kPrefix); }

// Opens a compliance panel as a framework dialog and tells whether it closed with OK. A missing
// template counts as closed without a result (what a panel closed by its close button gives),
// and the log says why.
void OpenPanel(SDKPanel panel, const std::function<void(bool)>& closedWithOk) {
    const std::string path = SDKConfig::PanelPath(panel);
    try {
        TiravoFramework::GI::DialogMgr().Create(path, [closedWithOk](const std::any& result) {
            // The pointer form of any_cast gives null for an empty result or another type, so
            // these count as not OK instead of throwing.
            const auto* r = std::any_cast<TiravoFramework::UIResult>(&result);
            closedWithOk(r && *r == TiravoFramework::UIResult::OK);
        });
    } catch (const std::exception& e) {
        engine::Log::Error("TQSDKManager: the panel " + path + " cannot be shown: " + e.what());
        closedWithOk(false);
    }
}
}  // namespace

TQSDKManager& TQSDKManager::Instance() { return engine::Engine::Current().RunLocal<TQSDKManager>(); }

TQSDKManager::TQSDKManager() : StartShowRewardAdTime(TimeText::LocalNow()) {}

TQSDKManager::~TQSDKManager() = default;

// ---- start-up

void TQSDKManager::Init() {
    RegisterPanelTypes();  // the chain may open the compliance panels
    InitGameLoder();
    // The host object doubles as the mark that the SDK has started: a second Init finds it and
    // returns, so the chain is not started twice.
    if (engine::GameObject::Find(kHostName)) return;
    engine::GameObject& host = engine::GameObject::Create(kHostName);
    Utility::Debug::LogSDK("TQSDKManager.Init version = " + SDKConfig::Version + " GameName:" + SDKConfig::GameName);
    engine::Log::SetEnabled(IsLog());
    InitSDK(host);
}

void TQSDKManager::InitGameLoder() {
    // Guarded by an object of its own, so the loader is not made twice even when this is called
    // apart from Init.
    if (engine::GameObject::Find(kLoaderName)) return;
    // Before the framework starts: its audio player keeps its settings in the SDK's store.
    TiravoFramework::FrameworkPrefs::Install(std::make_shared<StoragerFrameworkPrefs>());
    engine::GameObject::Create(kLoaderName).AddComponent<TiravoFramework::GameLoader>();
    ServerTime::Instance().Init();
}

void TQSDKManager::InitSDK(engine::GameObject& host) {
    if (SDKConfig::AddEditorComponent)
        _SDK = &host.AddComponent<TQEditor>();
    else
        _SDK = &host.AddComponent<TQAndroid>();
    // The platform comes first because its Init loads the device id that the login request sends.
    // The archive store follows before the chain starts, since the chain can run through to the
    // archive step within this very call.
    _SDK->Init();
    if (_archives) _archives->Init();
    InitOnlineData();
}

void TQSDKManager::SetSDK(TQSDKBase& sdk) { _SDK = engine::Ref<TQSDKBase>(&sdk); }

// Without a platform, or when it uses no online data, the chain goes straight to the privacy step.
void TQSDKManager::InitOnlineData() {
    TQSDKBase* sdk = GetSDK();
    if (!sdk || !sdk->IsUseOnlineData()) {
        InitPrivacy();
        return;
    }
    sdk->GetOnLineData([this] { InitPrivacy(); },
                       [this](const std::string& message) {
                           TQSDKBase* sdk = GetSDK();
                           // When IsEnterGameNoData is false the chain goes on without online
                           // data. When it is true the chain stops here and the failure event
                           // carries the message to its listeners.
                           if (!sdk || !sdk->IsEnterGameNoData()) {
                               InitPrivacy();
                               return;
                           }
                           Utility::Debug::LogSDK("InitOnlineData.fail " + message);
                           SDKEvent::GetOnlineDataFail().Invoke(message);
                       });
}

// Goes on at once when no consent is needed. Otherwise the chain waits for the panels, and only an
// acceptance leads to the next step; a refusal asks the platform to quit.
void TQSDKManager::InitPrivacy() {
    TQSDKBase* sdk = GetSDK();
    if (!sdk || !sdk->IsPrivacy()) {
        InitRealName();
        return;
    }
    ShowPrivacy([this](bool accepted) {
        if (accepted) {
            InitRealName();
        } else if (TQSDKBase* sdk = GetSDK()) {
            Utility::Debug::LogSDK("TQSDKManager: the privacy consent was refused; the start-up stops and the game quits");
            sdk->QuitGame();
        }
    });
}

void TQSDKManager::InitRealName() {
    TQSDKBase* sdk = GetSDK();
    if (!sdk || !sdk->IsRealName()) {
        InitArchive();
        return;
    }
    // The chain goes on however the panel closes, because ShowRealName does not pass its result
    // on.
    ShowRealName([this] { InitArchive(); });
}

void TQSDKManager::InitArchive() {
    TQSDKBase* sdk = GetSDK();
    // The download needs an attached store and a reason: either the platform uses archives or the
    // store waits for its cloud copy.
    if (!sdk || !_archives || !(sdk->IsArchive() || _archives->WaitsForCloudCopy())) {
        InitEnd();
        return;
    }
    // Both outcomes end the start-up, so a failed download does not keep the player out.
    _archives->GetOnlineData([this](TiravoSDKGetArchivesStatue, const std::string&) { InitEnd(); });
}

void TQSDKManager::InitEnd() {
    // Listeners run before the removed-ads flag is loaded.
    SDKEvent::InitComplete().Invoke();

    // Counts every completed start-up, while the day counter below moves only when the date
    // changes. Three starts on one day add 3 to the times and 1 to the days.
    const std::int32_t times = Store().GetInt(StoragerManager::tq_login_times, 0, kPrefix);
    Store().SetInt(StoragerManager::tq_login_times, OneMore(times), kPrefix);

    const std::string lastDate = Store().GetString(StoragerManager::tq_cur_login_date, "", kPrefix);
    const std::int32_t days = Store().GetInt(StoragerManager::tq_login_days, 0, kPrefix);
    const std::string today = TimeText::Date(Now());
    // Any different date counts as a new day, an earlier one included. The date is stored together
    // with the count, so the next start on the same day leaves both alone.
    if (lastDate != today) {
        Store().SetInt(StoragerManager::tq_login_days, OneMore(days), kPrefix);
        Store().SetString(StoragerManager::tq_cur_login_date, today, kPrefix);
    }

    // Read after the archive step, so that a flag brought by the cloud copy takes effect in this
    // run. Until here _removedAd does not reflect the stored value.
    _removedAd = Store().GetInt(StoragerManager::tq_removedad, 0, kPrefix) == 1;
    Utility::Debug::LogSDK("TQSDKManager.InitEnd.times " + std::to_string(times));
}

// ---- consent panels

void TQSDKManager::ShowPrivacy(BoolCallback result) {
    // Closing the first panel without OK is not yet a refusal: the confirm panel asks once more,
    // and its answer is final. A missing template also counts as not OK, so with both missing the
    // result is false.
    OpenPanel(SDKPanel::Privacy, [this, result](bool ok) {
        if (ok) {
            if (result) result(true);
        } else {
            ShowPrivacyConfirm(result);
        }
    });
}

void TQSDKManager::ShowPrivacyConfirm(BoolCallback result) {
    OpenPanel(SDKPanel::PrivacyConfirm, [result](bool ok) {
        if (result) result(ok);
    });
}

void TQSDKManager::ShowRealName(Action success) {
    // The panel's result is ignored: success is called when it closes, and also when it cannot be
    // shown.
    OpenPanel(SDKPanel::RealName, [success](bool) {
        if (success) success();
    });
}

// ---- settings

const DataStruct::BuildParameter* TQSDKManager::GetBuildParameter() {
    // Only a successful parse is kept. A missing or unreadable resource is looked up again on the
    // next call, and the callers fall back to SDKConfig meanwhile.
    if (_buildParameter) return &*_buildParameter;
    const std::optional<std::string> text = engine::Resources::LoadText("BuildParameter");
    if (!text) return nullptr;
    try {
        _buildParameter = ParseRecord<DataStruct::BuildParameter>(*text);
    } catch (const RecordError& e) {
        engine::Log::Error(std::string("TQSDKManager.GetBuildParameter: \"BuildParameter\" is unreadable: ") + e.what());
        return nullptr;
    }
    return _buildParameter ? &*_buildParameter : nullptr;
}

bool TQSDKManager::IsLog() {
    const DataStruct::BuildParameter* parameter = GetBuildParameter();
    // When the build parameter exists it decides alone: isLog 0 turns logging off even where
    // SDKConfig::IsLog is true.
    return parameter ? parameter->isLog == 1 : SDKConfig::IsLog;
}

bool TQSDKManager::IsAbroad() {
    const DataStruct::BuildParameter* parameter = GetBuildParameter();
    return parameter ? parameter->abroad == 1 : SDKConfig::IsAbroad;
}

TQFileBase* TQSDKManager::GetFile() {
    // Made on the first request and kept; the manager owns it and callers only borrow the pointer.
    // A null answer is not remembered, so a call made before the platform exists does no harm to
    // later ones.
    if (!_File) {
        TQSDKBase* sdk = GetSDK();
        if (!sdk) return nullptr;
        _File = sdk->GetFile();
    }
    return _File.get();
}

// ---- advertisements

void TQSDKManager::ShowBanner(engine::Rect rect) {
    if (!SDKConfig::EnableBanner) {
        Utility::Debug::LogSDK("ShowBanner fail, SDKConfig.EnableBanner = false");
        return;
    }
    if (_removedAd) {
        Utility::Debug::LogSDK(std::string("ShowBanner fail, _removedAd = ") + Flag(_removedAd));
        return;
    }
    // Counts requests that passed both gates, before the platform is asked, so the number says
    // nothing about whether a banner appeared.
    Count(StoragerManager::bannerTime);
    if (TQSDKBase* sdk = GetSDK()) sdk->ShowBanner(rect);
}

// Does not look at _removedAd, because RemoveAD sets that flag first and then relies on this
// method to take down a banner already on screen.
void TQSDKManager::HideBanner() {
    if (!SDKConfig::EnableBanner) {
        Utility::Debug::LogSDK("ShowBanner fail, SDKConfig.EnableBanner = false");
        return;
    }
    if (TQSDKBase* sdk = GetSDK()) sdk->HideBanner();
}

void TQSDKManager::ShowInters(BoolCallback completion, const std::string& scene) {
    if (!IntersAllowed("ShowInters", _removedAd)) return;
    // Only this entry point adds to intersTime; the pause and finish requests below pass through
    // the same gates without counting.
    Count(StoragerManager::intersTime);
    if (TQSDKBase* sdk = GetSDK()) sdk->ShowInters(std::move(completion), scene);
}

void TQSDKManager::ShowIntersByPause(std::int32_t level, BoolCallback completion, const std::string& scene) {
    if (!IntersAllowed("ShowIntersByPause", _removedAd)) return;
    if (TQSDKBase* sdk = GetSDK()) sdk->ShowIntersByPause(level, std::move(completion), scene);
}

void TQSDKManager::ShowIntersByFinish(std::int32_t level, BoolCallback completion, const std::string& scene) {
    if (!IntersAllowed("ShowIntersByFinish", _removedAd)) return;
    if (TQSDKBase* sdk = GetSDK()) sdk->ShowIntersByFinish(level, std::move(completion), scene);
}

void TQSDKManager::ShowReward(Action success, Action failure) { ShowReward("", std::move(success), std::move(failure)); }

void TQSDKManager::ShowReward(const std::string& scene, Action success, Action failure) {
    // The free path grants the reward at once: success runs first, then the close event reports
    // true. No advertisement is counted, the start time stays as it was and the platform never
    // opens a request, so no FinishReward follows.
    if (SDKConfig::IsFreeReward || (_removedAd && SDKConfig::CanFreeGetRewardRemoveAd)) {
        if (success) success();
        SDKEvent::RewardClose().Invoke(true);
        return;
    }
    Count(StoragerManager::rewardTime);
    // Set before the platform is called, so an outcome that arrives within that call already finds
    // the new start time.
    StartShowRewardAdTime = TimeText::LocalNow();
    if (TQSDKBase* sdk = GetSDK()) sdk->ShowReward(scene, std::move(success), std::move(failure));
}

void TQSDKManager::RemoveAD() {
    // Blocks banners and interstitials from now on. The stored 1 is what InitEnd reads at the next
    // start, so the purchase outlasts this run.
    _removedAd = true;
    Store().SetInt(StoragerManager::tq_removedad, 1, kPrefix);
    HideBanner();
}

// ---- other services

TQSDKManager::Local TQSDKManager::Now() { return ServerTime::Instance().Now(); }

void TQSDKManager::SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure) {
    // A null texture is answered through failure and never reaches the platform.
    if (!texture) {
        if (failure) failure("texture is null");
        return;
    }
    TQSDKBase* sdk = GetSDK();
    // Without a platform nothing would ever answer: the caller waits for one.
    if (!sdk) {
        if (failure) failure("no platform to save to");
        return;
    }
    sdk->SaveImageToAlbum(std::move(texture), std::move(success), std::move(failure));
}

// Level and mode are stored under two keys and read back separately by the getters below; before
// the first SetLevel these give level 1 and an empty mode.
void TQSDKManager::SetLevel(std::int32_t level, const std::string& mode) {
    Store().SetInt(StoragerManager::tq_cur_level, level, kPrefix);
    Store().SetString(StoragerManager::tq_cur_level_model, mode, kPrefix);
}

std::int32_t TQSDKManager::GetCurLevel() { return Store().GetInt(StoragerManager::tq_cur_level, 1, kPrefix); }

std::string TQSDKManager::GetLevelModel() { return Store().GetString(StoragerManager::tq_cur_level_model, "", kPrefix); }

}  // namespace TiravoSDK
