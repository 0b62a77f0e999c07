/*
 * Forwards the game base's questions and commands to the app's managers and the SDK. It holds no
 * state: each call looks up its target again, so answers change once GeneralManager or the SDK
 * object appears. Without GeneralManager its flags read false and the blob names fall back to the
 * KvtHost defaults; without the SDK object vibration does nothing.
 */
#include "app/GameBaseHost.h"

#include <memory>

#include "app/GeneralManager.h"
#include "app/UserData.h"
#include "app/storage/StorageMgr.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"

namespace Sticker {

using TiravoSDK::StoragerManager;

void GameBaseHost::Install() { Kvt::KvtHost::Install(std::make_shared<GameBaseHost>()); }

// False while GeneralManager does not exist yet, so a caller that polls this keeps waiting.
bool GameBaseHost::IsOverSDK() const {
    const GeneralManager* gm = GeneralManager::Instance();
    return gm && gm->IsOverSDK();
}

// The names are read only once the SDK is ready, so GeneralManager exists by then.
std::string GameBaseHost::UserMainServerDataName() const {
    const GeneralManager* gm = GeneralManager::Instance();
    return gm ? gm->UserMainServerDataName() : KvtHost::UserMainServerDataName();
}
std::string GameBaseHost::UserSecondServerDataName() const {
    const GeneralManager* gm = GeneralManager::Instance();
    return gm ? gm->UserSecondServerDataName() : KvtHost::UserSecondServerDataName();
}
std::string GameBaseHost::UserLocalDataName() const {
    const GeneralManager* gm = GeneralManager::Instance();
    return gm ? gm->UserLocalDataName() : KvtHost::UserLocalDataName();
}

// Passes the same true as SetPrefixedString below; the two must agree, so that the key named here
// is the one written there.
std::string GameBaseHost::PrefixedKey(const std::string& key) const { return StoragerManager::FullKey(key, true); }

void GameBaseHost::SetPrefixedString(const std::string& key, const std::string& value) {
    StoragerManager::Instance().SetString(key, value, true);
}

void GameBaseHost::CloudBlobLoaded(const std::string& prefixedKey, bool corrupt) {
    StorageMgr::Instance().BlobLoaded(prefixedKey, corrupt);
}

void GameBaseHost::TransfromLocal() { UserData::TransfromLocal(); }

bool GameBaseHost::IsIAA() const {
    const GeneralManager* gm = GeneralManager::Instance();
    return gm && gm->IsIAA;
}

bool GameBaseHost::IsRemoveAd() const { return TiravoSDK::TQ::API().IsRemoveAd(); }

void GameBaseHost::VibrateShort() {
    if (auto* sdk = TiravoSDK::TQ::SDK()) sdk->VibrateShort();
}

void GameBaseHost::VibrateLong() {
    if (auto* sdk = TiravoSDK::TQ::SDK()) sdk->VibrateLong();
}

}  // namespace Sticker
