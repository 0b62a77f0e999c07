#pragma once
// The game base's own small localisation: texts of several languages by id, with {{name}}
// placeholders and a font scale per text. The app's screens take their texts from
// TiravoFramework::LanguageManager instead; this serves LocalizedText labels. One asset is active
// per run, the one enabled last; the static operations read it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Vemo {

class Localization {
public:
    struct Item {
        std::string id;
        std::string text;
        float scale = 1;
    };
    struct Language {
        std::string name;
        std::vector<Item> items;
        // A new map from id to item on every read; a later item replaces an earlier one.
        std::map<std::string, Item, std::less<>> Dictionary() const;
    };
    using Data = std::map<std::string, std::string, std::less<>>;

    std::vector<Language> languages;
    int currentLanguage = 0;

    // An asset from JSON: {"languages": [{"name", "items": [{"id", "text", "scale"}]}]}.
    static std::shared_ptr<Localization> FromJson(const nlohmann::json& json);

    // Makes the asset the run's active one and selects its first language.
    static void Enable(std::shared_ptr<Localization> asset);

    static bool IsReady();
    // The language names, or absent when not ready.
    static std::optional<std::vector<std::string>> Languages();
    // Selects a language's texts (refreshing every LocalizedText); currentLanguage stays.
    static void ChangeLanguage(int index);
    // The first language of that name, or language 0.
    static void ChangeLanguage(std::string_view name);
    static void NextLanguage();
    static std::string GetCurrentLanguageName();
    // Both look at the first language only.
    static bool HasID(std::string_view id);
    static bool IsDataRequired(std::string_view id);
    // The text with its placeholders filled from `data` (left as they are without data); the id
    // itself, with a warning, when it is missing.
    static std::string GetText(std::string_view id, const Data* data = nullptr);
    static std::string GetText(std::string_view id, int languageIndex, const Data* data);
    static float GetScale(std::string_view id);
    static float GetScale(std::string_view id, int languageIndex);

private:
    static std::string Fill(const std::string& text, const Data* data);

    std::map<std::string, Item, std::less<>> itemDict;
};

}  // namespace Vemo
