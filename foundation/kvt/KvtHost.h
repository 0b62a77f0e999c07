#pragma once
// What the game base controller needs from the layers above the foundation: the start-up object's
// SDK-ready flag and save-blob names, the SDK's preference store (whose writes also reach the cloud
// archive) and the player data's rebuild of the level-progress store. The app installs one host
// for the run when it starts; until it does, the SDK counts as not ready and the boot waits.
#include <memory>
#include <string>

namespace Kvt {

class KvtHost {
public:
    virtual ~KvtHost() = default;

    // GeneralManager::IsOverSDK.
    virtual bool IsOverSDK() const = 0;
    // GeneralManager's blob names.
    virtual std::string UserMainServerDataName() const { return "UserMainServer"; }
    virtual std::string UserSecondServerDataName() const { return "UserSecondServer"; }
    virtual std::string UserLocalDataName() const { return "UserLocal"; }
    // The stored-settings key under which the SDK's store keeps `key` with the game-name prefix.
    virtual std::string PrefixedKey(const std::string& key) const = 0;
    // Writes through the SDK's store with the game-name prefix, so the cloud archive gets it too.
    virtual void SetPrefixedString(const std::string& key, const std::string& value) = 0;
    // The main or level-state blob (those the cloud archive keeps) was read at start-up; `corrupt`
    // when it could not be, so the store started empty.
    virtual void CloudBlobLoaded(const std::string& /*prefixedKey*/, bool /*corrupt*/) {}
    // UserData::TransfromLocal: fills the level-progress store from the level-state store.
    virtual void TransfromLocal() = 0;
    // GeneralManager::IsIAA (advertisements only) and the SDK's removed-ads flag.
    virtual bool IsIAA() const { return false; }
    virtual bool IsRemoveAd() const { return false; }
    // The platform's short and long vibration (TQ.SDK); nothing without a platform.
    virtual void VibrateShort() {}
    virtual void VibrateLong() {}

    // The host of the running engine, or null before the app installed one.
    static KvtHost* Current();
    static void Install(std::shared_ptr<KvtHost> host);
};

}  // namespace Kvt
