#pragma once
// Static helpers used across the board, the level screens and the menus: object and component
// search, int lists as text, short number texts, Roman numerals and small text helpers.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class Text;
}

class Core {
public:
    Core() = delete;

    // Objects that carry this tag keep their own components out of FindAllComponents.
    static constexpr std::string_view kIgnoreTag = "Ignore";

    // The first object named `name`, depth first, `parent` itself first; inactive ones count.
    static engine::GameObject* FindObject(engine::GameObject* parent, std::string_view name);

    // The first T depth first: `parent`'s own (when includeParent), then each child's subtree.
    template <typename T> static T* FindComponent(engine::GameObject* parent, bool includeParent) {
        if (!parent) return nullptr;
        if (includeParent)
            if (T* own = parent->GetComponent<T>()) return own;
        for (const auto& child : parent->children())
            if (T* found = FindComponent<T>(child.get(), true)) return found;
        return nullptr;
    }

    // Every T of `parent` and its subtree, depth first, except those on objects tagged "Ignore"
    // (whose children are still searched).
    template <typename T> static std::vector<T*> FindAllComponents(engine::GameObject* parent) {
        std::vector<T*> out;
        if (parent) Collect(*parent, out);
        return out;
    }

    template <typename T> static T* FindComponentUnder(engine::GameObject* parent, std::string_view name) {
        return FindComponent<T>(FindObject(parent, name), true);
    }

    template <typename T> static T* GetOrAddComponent(engine::GameObject* target) {
        if (!target) return nullptr;
        if (T* own = target->GetComponent<T>()) return own;
        return &target->AddComponent<T>();
    }

    // Kept for callers that log through Core; they write nothing.
    template <typename... Args> static void Log(std::string_view, const Args&...) {}
    template <typename... Args> static void LogWarning(std::string_view, const Args&...) {}
    template <typename... Args> static void LogError(std::string_view, const Args&...) {}

    // "#" + colorString read as a hexadecimal colour: RGB, RGBA, RRGGBB or RRGGBBAA. Text that is
    // not one of these gives transparent black.
    static engine::Color GetColor(std::string_view colorString);

    // Sets the text of every label / shows or hides every label's object; null entries are skipped.
    static void RenameLabelArray(std::span<engine::Text* const> labels, std::string_view text);
    static void ReActiveArray(std::span<engine::Text* const> labels, bool value);

    // Integers split at every ","; an empty or non-integer part throws engine::FormatError.
    static std::vector<std::int32_t> GetIntArrayFromString(std::string_view data);
    // The same, but an empty text is an empty list.
    static std::vector<std::int32_t> GetObscuredIntArrayFromString(std::string_view data);
    // Decimal integers joined by "," with no spaces.
    static std::string ConvertIntArrayToString(std::span<const std::int32_t> intArray);
    static std::string ConvertObscuredIntArrayToString(std::span<const std::int32_t> intArray);

    // 999 as is, 1500 as "1.5K" (or "1K"), 2500000 as "2.5M" (or "2M").
    static std::string ConvertIntToAbbreviatedString(std::int32_t number, bool showDecimal);
    // "K" with one decimal below 20000 and whole above; "M" likewise, with 1000000 exactly "1M".
    static std::string AbbreviateDamage(std::int32_t number);
    // Roman numerals with "|" for one (4 is "|V", 9 "|X"); "" for 0 or less.
    static std::string ToRoman(std::int32_t number);

    // The first character upper-cased by language-independent rules.
    static std::string ChangeFirstLetterToUppercase(std::string_view input);

private:
    template <typename T> static void Collect(engine::GameObject& go, std::vector<T*>& out) {
        if (go.tag() != kIgnoreTag)
            for (T* t : go.GetComponents<T>()) out.push_back(t);
        for (const auto& child : go.children()) Collect(*child, out);
    }
};
