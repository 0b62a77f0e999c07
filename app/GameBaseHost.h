#pragma once
// What the game base controller (foundation) reaches above it, filled in by the app:
// GeneralManager's SDK-ready flag and blob names, the SDK's preference store (so the main and
// level-state blobs reach the cloud archive), the player data's rebuild of the level progress, and
// the advertisement flags of GeneralManager and the SDK.
// Installed once per run, before the boot scene's KvtController passes its wait for the SDK.
#include <string>

#include "foundation/kvt/KvtHost.h"

namespace Sticker {

class GameBaseHost final : public Kvt::KvtHost {
public:
    static void Install();

    bool IsOverSDK() const override;
    std::string UserMainServerDataName() const override;
    std::string UserSecondServerDataName() const override;
    std::string UserLocalDataName() const override;
    std::string PrefixedKey(const std::string& key) const override;
    void SetPrefixedString(const std::string& key, const std::string& value) override;
    void CloudBlobLoaded(const std::string& prefixedKey, bool corrupt) override;
    void TransfromLocal() override;
    bool IsIAA() const override;
    bool IsRemoveAd() const override;
    void VibrateShort() override;
    void VibrateLong() override;
};

}  // namespace Sticker
