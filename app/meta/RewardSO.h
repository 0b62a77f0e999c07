#pragma once
// A designer-made reward: keys, no-ad cards, one power-up, all power-ups at once, or a bundle of
// other rewards. Claim hands it to the player data under whatever currency-flow context the
// claiming code has set. Multiply makes the doubled or tripled copy that the reward popups offer
// for an advertisement; it multiplies every amount the copy will grant (the four amounts of an
// all-power-ups reward, bundle elements at every depth) and leaves the source as it is.
//
// Rewards are data assets (content/resources/Rewards/<name>.json): {"kind": "RewardKeySO",
// "amount": 15, "iconRewardItem": ...}. A bundle's "rewards" array holds asset paths or inline
// rewards of any kind, bundles included. Loaded assets are shared and never changed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PowerupType.h"

namespace engine {
class FieldReader;
}

namespace Sticker {

class RewardSO {
public:
    virtual ~RewardSO() = default;

    int Amount() const { return amount; }
    const std::string& IconRewardItem() const { return iconRewardItem; }
    const std::string& IconRewardItemCh() const { return iconRewardItemCh; }
    const std::string& IconRewardPopUp() const { return iconRewardPopUp; }
    const std::string& IconRewardPopUpCh() const { return iconRewardPopUpCh; }

    virtual void Claim() const = 0;
    // A new copy with the same field values (a bundle's copy shares its unchanging elements).
    virtual std::shared_ptr<RewardSO> Copy() const = 0;

    static std::shared_ptr<RewardSO> Multiply(const RewardSO& reward, int value);

    // The asset at a resource path, or null (logged when it is missing or unreadable).
    static std::shared_ptr<const RewardSO> Load(std::string_view path);
    // A scene field holding an array of reward asset paths; a path with no readable asset gives null.
    static void ReadList(engine::FieldReader& fields, std::string_view key, std::vector<std::shared_ptr<const RewardSO>>& rewards);
    // Throws std::runtime_error or nlohmann::json::exception on an unknown kind or a bad field.
    static std::shared_ptr<RewardSO> FromJson(const nlohmann::json& json);

    int amount = 1;
    // Picture resource names; which pair a screen shows depends on the system language.
    std::string iconRewardItem, iconRewardItemCh, iconRewardPopUp, iconRewardPopUpCh;

protected:
    // Multiplies what this copy grants.
    virtual void MultiplyAmounts(int value);
    static int Times(int amount, int value);

private:
    static std::shared_ptr<RewardSO> FromJson(const nlohmann::json& json, int depth);
};

// Keys, added silently and saved.
class RewardKeySO : public RewardSO {
public:
    void Claim() const override;
    std::shared_ptr<RewardSO> Copy() const override { return std::make_shared<RewardKeySO>(*this); }
};

// No-ad cards, added silently and saved.
class RewardNoAdSO : public RewardSO {
public:
    void Claim() const override;
    std::shared_ptr<RewardSO> Copy() const override { return std::make_shared<RewardNoAdSO>(*this); }
};

// One power-up (nothing for None); not saved by itself.
class RewardPowerUpSO : public RewardSO {
public:
    PowerupType Type() const { return type; }
    PowerupType GetPowerupType() const { return type; }
    void Claim() const override;
    std::shared_ptr<RewardSO> Copy() const override { return std::make_shared<RewardPowerUpSO>(*this); }

    PowerupType type = PowerupType::None;
};

// Keys (saved), then hints, compasses and clocks; its own amount is not used.
class RewardAllPropSO : public RewardSO {
public:
    void Claim() const override;
    std::shared_ptr<RewardSO> Copy() const override { return std::make_shared<RewardAllPropSO>(*this); }

    int hintAmount = 0, compressAmount = 0, clockAmount = 0, keyAmount = 0;

protected:
    void MultiplyAmounts(int value) override;
};

// Claims its elements in order.
class RewardBundleSO : public RewardSO {
public:
    void Claim() const override;
    std::shared_ptr<RewardSO> Copy() const override;

    std::vector<std::shared_ptr<const RewardSO>> rewards;

protected:
    void MultiplyAmounts(int value) override;
};

}  // namespace Sticker
