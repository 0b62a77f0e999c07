/*
 * Plain value records for what a reward contains, nested from single items and currencies up to
 * the reward itself. Each record supplies ToJson, and the shared base derives the text form from
 * it. Records are held by value, so changing one after it was copied into a product does not
 * change the product.
 */
#pragma once
// What the player gained or spent since the last rewarded advertisement, as the records the
// reward callbacks hand on. Each record's text form is its JSON.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace StickerOther {

class SerializableObject {
public:
    virtual ~SerializableObject() = default;
    virtual nlohmann::ordered_json ToJson() const = 0;
    // The dump is compact, on a single line, and throws when a string is not valid UTF-8.
    std::string ToString() const { return ToJson().dump(); }
};

class Item : public SerializableObject {
public:
    // Name and type are both strings, so the compiler will not notice if a caller swaps them.
    Item(std::string name, std::string type, std::int32_t amount)
        : itemAmount(amount), itemName(std::move(name)), itemType(std::move(type)) {}
    std::int32_t itemAmount = 0;
    std::string itemName;
    std::string itemType;
    nlohmann::ordered_json ToJson() const override;
};

class VirtualCurrency : public SerializableObject {
public:
    VirtualCurrency(std::string name, std::string type, std::int32_t amount)
        : virtualCurrencyAmount(amount), virtualCurrencyName(std::move(name)), virtualCurrencyType(std::move(type)) {}
    std::int32_t virtualCurrencyAmount = 0;
    std::string virtualCurrencyName;
    std::string virtualCurrencyType;
    nlohmann::ordered_json ToJson() const override;
};

class Product : public SerializableObject {
public:
    std::vector<Item> items;
    std::vector<VirtualCurrency> virtualCurrencies;
    nlohmann::ordered_json ToJson() const override;
};

class Reward : public SerializableObject {
public:
    explicit Reward(Product product) : rewardProducts(std::move(product)) {}
    // The constructor leaves this empty; it has to be assigned afterwards to appear in the JSON.
    std::string rewardName;
    Product rewardProducts;
    nlohmann::ordered_json ToJson() const override;
};

}  // namespace StickerOther
