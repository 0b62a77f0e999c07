/*
 * Builds the JSON of the reward records from the inside out: a reward nests its product, which
 * nests its items and currencies. The ordered JSON type keeps members in the order written here.
 */
#include "app/RewardPayload.h"

namespace StickerOther {

using Json = nlohmann::ordered_json;

Json Item::ToJson() const { return {{"itemAmount", itemAmount}, {"itemName", itemName}, {"itemType", itemType}}; }

Json VirtualCurrency::ToJson() const {
    return {{"virtualCurrencyAmount", virtualCurrencyAmount},
            {"virtualCurrencyName", virtualCurrencyName},
            {"virtualCurrencyType", virtualCurrencyType}};
}

Json Product::ToJson() const {
    // Both arrays exist from the start, so an empty product still writes [] for each.
    Json json{{"items", Json::array()}, {"virtualCurrencies", Json::array()}};
    for (const Item& item : items) json["items"].push_back(item.ToJson());
    for (const VirtualCurrency& currency : virtualCurrencies) json["virtualCurrencies"].push_back(currency.ToJson());
    return json;
}

Json Reward::ToJson() const { return {{"rewardName", rewardName}, {"rewardProducts", rewardProducts.ToJson()}}; }

}  // namespace StickerOther
