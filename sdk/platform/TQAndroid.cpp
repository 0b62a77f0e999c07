/*
 * Passes the game's platform requests on to the host through AndroidUtil, in most cases after the
 * base class has handled the same call. Identity and login text are read back directly, while the
 * receiver object made in Init takes the host's later messages. Init therefore has to run before a
 * request whose answer comes as a message.
 */
#include "sdk/platform/TQAndroid.h"

#include "engine/GameObject.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/platform/AndroidConfig.h"
#include "sdk/platform/AndroidReceiver.h"
#include "sdk/platform/AndroidSaveToAlbum.h"
#include "sdk/platform/AndroidUtil.h"

namespace TiravoSDK {

using TiravoFramework::Utility;

void TQAndroid::Init() {
    TQSDKBase::Init();
    // The object's name is the address that host messages carry, so under another name they would
    // find no target and be dropped.
    auto& receiver = engine::GameObject::Create(AndroidReceiver::kObjectName).AddComponent<AndroidReceiver>();
    receiver.SetPlatform(*this);
}

std::string TQAndroid::GetUMID() { return AndroidConfig::UMID; }
std::string TQAndroid::GetPlatformString() { return AndroidUtil::Instance().GetPlatformString(); }
std::string TQAndroid::GetPlatform() { return AndroidConfig::Platform; }
std::string TQAndroid::GetUUID() { return AndroidUtil::Instance().GetUUID(); }
std::string TQAndroid::GetOpenId() { return AndroidUtil::Instance().GetOpenId(); }
// The build's switch and the base's answer must both be true; with the switch off, the base is not
// asked.
bool TQAndroid::IsPrivacy() { return AndroidConfig::IsPrivacy && TQSDKBase::IsPrivacy(); }
bool TQAndroid::IsRealName() { return AndroidConfig::IsRealName && TQSDKBase::IsRealName(); }

void TQAndroid::ShowBanner(engine::Rect rect) {
    TQSDKBase::ShowBanner(rect);
    AndroidUtil::Instance().ShowBanner();
}

void TQAndroid::HideBanner() {
    TQSDKBase::HideBanner();
    AndroidUtil::Instance().HideBanner();
}

void TQAndroid::ShowInters(BoolCallback completion, const std::string& scene) {
    // The completion is copied here because AndroidUtil is given it as well.
    TQSDKBase::ShowInters(completion, scene);
    AndroidUtil::Instance().ShowInters(completion, scene);
}

void TQAndroid::ShowReward(const std::string& scene, Action success, Action failure) {
    // The callbacks go to the base before the host is asked, so that a refusal has an open request
    // for FinishReward(false) to end.
    TQSDKBase::ShowReward(scene, std::move(success), std::move(failure));
    // A host that cannot show the video ends the request at once, without the close event.
    if (!AndroidUtil::Instance().ShowReward()) FinishReward(false);
}

void TQAndroid::ShowCustomAd(std::int32_t sizeX, std::int32_t sizeY, std::int32_t posX, std::int32_t posY) {
    TQSDKBase::ShowCustomAd(sizeX, sizeY, posX, posY);
    AndroidUtil::Instance().ShowCustomAd(sizeX, sizeY, posX, posY);
}

void TQAndroid::HideCustomAd() {
    TQSDKBase::HideCustomAd();
    AndroidUtil::Instance().HideCustomAd();
}

void TQAndroid::GetOnLineDataSuc(Action success, TextCallback failure) {
    // success is copied because the next line still needs it; failure can be moved, as it is not
    // used again here.
    TQSDKBase::GetOnLineDataSuc(success, std::move(failure));
    if (success) success();
}

// Maps the configured age code to an age: 1 gives 8, 2 gives 12 and 100 gives 0. Every other code
// gives 16, and so does a config that is not there yet, so a caller cannot tell these cases apart.
std::int32_t TQAndroid::GetAge() {
    const DataStruct::GameConfig* config = GetGameConfig();
    if (!config) return 16;
    switch (config->isAgeApp) {
        case 1: return 8;
        case 2: return 12;
        case 100: return 0;
        default: return 16;
    }
}

// Without a login text only failure is called, within this call. Otherwise both callbacks pass to
// HandleLoginReply, which takes over the outcome.
void TQAndroid::GetOnLineData(Action success, TextCallback failure) {
    const std::string text = AndroidUtil::Instance().GetLoginData();
    if (text.empty()) {
        if (failure) failure("AndroidUtil.GetLoginData == null");
        return;
    }
    Utility::Debug::LogSDK("TQAndroid.GetOnLineData.loginStr" + TiravoFramework::HttpManager::LogBody(text));
    HandleLoginReply(text, std::move(success), std::move(failure));
}

void TQAndroid::VibrateShort() {
    TQSDKBase::VibrateShort();
    AndroidUtil::Instance().Vibrate(50);
}

void TQAndroid::VibrateLong() {
    TQSDKBase::VibrateLong();
    AndroidUtil::Instance().Vibrate(80);
}

void TQAndroid::SaveImageToAlbum(std::shared_ptr<engine::Texture> texture, Action success, TextCallback failure) {
    // The base gets copies and must come first: the next line moves all three away, and in the
    // opposite order the base would receive emptied ones.
    TQSDKBase::SaveImageToAlbum(texture, success, failure);
    AndroidSaveToAlbum::GetInstance().SaveImageToAlbum(std::move(texture), std::move(success), std::move(failure));
}

}  // namespace TiravoSDK
