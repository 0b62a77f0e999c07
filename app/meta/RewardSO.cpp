/*
 * Builds rewards from JSON assets, pays them out through UserData and makes multiplied copies.
 * FromJson picks the class by "kind" and recurses through bundles with a depth count; Load wraps
 * it and turns its exceptions into a logged null, and ReadList fills a scene list through Load.
 * Loaded rewards are shared as const, so Multiply copies first and changes only the copy.
 */
#include "app/meta/RewardSO.h"

#include <limits>
#include <stdexcept>

#include "app/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Sticker {

namespace {
// Bundles name other assets; a chain this deep can only be a loop.
constexpr int kMaxDepth = 8;

// The match is exact and covers only the values listed here, so a new power-up must join the list
// before an asset can name it.
PowerupType ParsePowerup(const std::string& name) {
    for (PowerupType t : {PowerupType::None, PowerupType::Compass, PowerupType::Hint, PowerupType::Clock})
        if (PowerupName(t) == name) return t;
    throw std::runtime_error("unknown power-up \"" + name + "\"");
}
}  // namespace

// Saturates instead of overflowing: the product of two ints fits in 64 bits and is clamped from
// there. 2,000,000,000 times 2 gives 2,147,483,647.
int RewardSO::Times(int amount, int value) {
    const std::int64_t product = static_cast<std::int64_t>(amount) * value;
    if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

void RewardSO::MultiplyAmounts(int value) { amount = Times(amount, value); }

std::shared_ptr<RewardSO> RewardSO::Multiply(const RewardSO& reward, int value) {
    // Copy keeps the concrete class, so the virtual MultiplyAmounts then scales the fields that
    // this kind of reward really grants.
    std::shared_ptr<RewardSO> copy = reward.Copy();
    copy->MultiplyAmounts(value);
    return copy;
}

void RewardKeySO::Claim() const { UserData::AddKeys(amount, true, true); }

void RewardNoAdSO::Claim() const { UserData::AddNoAds(amount, true, true); }

void RewardPowerUpSO::Claim() const {
    // None is also what an asset without a "type" reads as, so such a reward loads normally and
    // grants nothing.
    if (type != PowerupType::None) UserData::AddPowerup(type, amount);
}

void RewardAllPropSO::Claim() const {
    UserData::AddKeys(keyAmount, true, true);
    UserData::AddPowerup(PowerupType::Hint, hintAmount);
    UserData::AddPowerup(PowerupType::Compass, compressAmount);
    UserData::AddPowerup(PowerupType::Clock, clockAmount);
}

void RewardAllPropSO::MultiplyAmounts(int value) {
    // The base call scales only the inherited amount, which Claim does not read here, so the four
    // counts need their own lines. A count added to Claim must be added here too.
    RewardSO::MultiplyAmounts(value);
    hintAmount = Times(hintAmount, value);
    compressAmount = Times(compressAmount, value);
    clockAmount = Times(clockAmount, value);
    keyAmount = Times(keyAmount, value);
}

void RewardBundleSO::Claim() const {
    for (const auto& reward : rewards)
        if (reward) reward->Claim();
}

// Copies the vector of pointers, not the elements. MultiplyAmounts can then swap pointers in the
// copy while the source bundle keeps its own.
std::shared_ptr<RewardSO> RewardBundleSO::Copy() const { return std::make_shared<RewardBundleSO>(*this); }

void RewardBundleSO::MultiplyAmounts(int value) {
    // The elements are shared and never changed, so each multiplied one is a new copy; the bundle's
    // own amount grants nothing.
    for (auto& reward : rewards) {
        if (!reward) continue;
        // Going back through Multiply lets a nested bundle replace its own elements in the same
        // way, down to the leaves.
        reward = Multiply(*reward, value);
    }
}

std::shared_ptr<RewardSO> RewardSO::FromJson(const nlohmann::json& json) { return FromJson(json, 0); }

std::shared_ptr<RewardSO> RewardSO::FromJson(const nlohmann::json& json, int depth) {
    // The outermost reward has depth 0, so depth 8 still loads and depth 9 throws. Without this an
    // asset that names itself would be loaded again and again until the stack ran out.
    if (depth > kMaxDepth) throw std::runtime_error("bundles nested too deep (a bundle that holds itself?)");
    const std::string kind = json.at("kind").get<std::string>();
    std::shared_ptr<RewardSO> reward;
    if (kind == "RewardKeySO") {
        reward = std::make_shared<RewardKeySO>();
    } else if (kind == "RewardNoAdSO") {
        reward = std::make_shared<RewardNoAdSO>();
    } else if (kind == "RewardPowerUpSO") {
        auto p = std::make_shared<RewardPowerUpSO>();
        p->type = ParsePowerup(json.value("type", std::string("None")));
        reward = p;
    } else if (kind == "RewardAllPropSO") {
        auto a = std::make_shared<RewardAllPropSO>();
        // A missing count grants nothing, unlike the common amount below, which is 1 when absent.
        a->hintAmount = json.value("hintAmount", 0);
        a->compressAmount = json.value("compressAmount", 0);
        a->clockAmount = json.value("clockAmount", 0);
        a->keyAmount = json.value("keyAmount", 0);
        reward = a;
    } else if (kind == "RewardBundleSO") {
        auto b = std::make_shared<RewardBundleSO>();
        for (const nlohmann::json& element : json.value("rewards", nlohmann::json::array())) {
            if (element.is_string()) {
                const std::string path = element.get<std::string>();
                // Read here and not through Load, which would start the depth again at 0 and hide
                // a failure as null. A throw rejects the whole outer asset instead.
                auto text = engine::Resources::LoadText(path);
                if (!text) throw std::runtime_error("no reward asset \"" + path + "\"");
                b->rewards.push_back(FromJson(nlohmann::json::parse(*text), depth + 1));
            } else {
                b->rewards.push_back(FromJson(element, depth + 1));
            }
        }
        reward = b;
    } else {
        throw std::runtime_error("unknown reward kind \"" + kind + "\"");
    }
    // The default stands in only for an absent key; a present value of an unfitting type throws.
    reward->amount = json.value("amount", 1);
    reward->iconRewardItem = json.value("iconRewardItem", std::string());
    reward->iconRewardItemCh = json.value("iconRewardItemCh", std::string());
    reward->iconRewardPopUp = json.value("iconRewardPopUp", std::string());
    reward->iconRewardPopUpCh = json.value("iconRewardPopUpCh", std::string());
    return reward;
}

void RewardSO::ReadList(engine::FieldReader& fields, std::string_view key, std::vector<std::shared_ptr<const RewardSO>>& rewards) {
    if (!fields.Has(key)) return;
    std::vector<std::string> paths;
    fields.Read(key, paths);
    rewards.clear();
    // A failed path still takes its place as null, so positions match the scene's array and users
    // must test each element.
    for (const std::string& path : paths) rewards.push_back(Load(path));
}

std::shared_ptr<const RewardSO> RewardSO::Load(std::string_view path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("RewardSO.Load: no reward asset \"" + std::string(path) + "\"");
        return nullptr;
    }
    try {
        // Parse errors and the errors thrown by FromJson all derive from std::exception, so a bad
        // asset at any depth ends in the one handler below.
        return FromJson(nlohmann::json::parse(*text));
    } catch (const std::exception& e) {
        engine::Log::Error("RewardSO.Load: \"" + std::string(path) + "\" is unreadable: " + e.what());
        return nullptr;
    }
}

}  // namespace Sticker
