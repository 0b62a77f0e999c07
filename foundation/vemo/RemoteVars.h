#pragma once
// Named tuning variables with defaults, held as text for the run. A variable that is not locked
// to its default takes the value stored earlier under "RemoteVarsV2_" + id in the main save
// store; a loader can fill the unlocked variables from an outside source and store what it got.
//
// Registering an id a second time is logged and skipped: the first registration stays.
// Reading a stored text that is not a value of the asked type throws engine::FormatError.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/NumberText.h"

namespace Vemo {

class RemoteVars {
public:
    RemoteVars() = delete;

    static constexpr std::string_view PrefsRemoteVarsFormat = "RemoteVarsV2_{0}";

    template <typename T> static void Add(std::string_view id, const T& defaultValue, bool lockToDefault) {
        AddText(id, ToText(defaultValue), lockToDefault);
    }
    // The value as T; T's zero value ("" for text), with an error in the log, when the id is unknown.
    template <typename T> static T Get(std::string_view id) {
        const std::string* text = Find(id);
        return text ? FromText<T>(*text) : T{};
    }
    // Sets and stores the value even when the variable is locked; unknown ids are only logged.
    template <typename T> static void ForceSet(std::string_view id, const T& value) { ForceSetText(id, ToText(value)); }

    static bool Has(std::string_view id);
    // Forgets every value; the locks stay.
    static void Clear();
    static std::string GetSecurePrefsKey(std::string_view id);
    // For each unlocked id that `validation` accepts: value = read(id, current text), stored.
    static void Load(const std::function<bool(const std::string&)>& validation,
                     const std::function<std::string(const std::string&, const std::string&)>& read);

    // A fresh run: no variables, no locks. The game never calls it; tests do.
    static void ResetRun();

private:
    static void AddText(std::string_view id, std::string text, bool lockToDefault);
    static void ForceSetText(std::string_view id, std::string text);
    // The value's text; null (logged) when the id is not registered.
    static const std::string* Find(std::string_view id);

    template <typename T> static std::string ToText(const T& value) {
        using engine::NumberText;
        if constexpr (std::is_same_v<T, bool>) return NumberText::FromBool(value);
        else if constexpr (std::is_same_v<T, std::int32_t>) return NumberText::FromInt(value);
        else if constexpr (std::is_same_v<T, std::int64_t>) return NumberText::FromLong(value);
        else if constexpr (std::is_same_v<T, float>) return NumberText::FromFloat(value);
        else if constexpr (std::is_same_v<T, double>) return NumberText::FromDouble(value);
        else return std::string(value);
    }
    template <typename T> static T FromText(const std::string& text) {
        using engine::NumberText;
        if constexpr (std::is_same_v<T, bool>) return NumberText::ParseBool(text);
        else if constexpr (std::is_same_v<T, std::int32_t>) return NumberText::ParseInt(text);
        else if constexpr (std::is_same_v<T, std::int64_t>) return NumberText::ParseLong(text);
        else if constexpr (std::is_same_v<T, float>) return NumberText::ParseFloat(text);
        else if constexpr (std::is_same_v<T, double>) return NumberText::ParseDouble(text);
        else return T(text);
    }
};

}  // namespace Vemo
