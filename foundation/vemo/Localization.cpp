/*
 * Looks up texts and font scales by id in the run's active asset. Enable stores the asset and
 * selects language 0; ChangeLanguage copies one language into itemDict and then refreshes the
 * labels. GetText and GetScale without an index read itemDict, while the forms with an index build
 * a map of that language on each call. When there is no asset or no such id, GetText falls back to
 * the id and GetScale to 1.
 */
#include "foundation/vemo/Localization.h"

#include <regex>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/vemo/LocalizedText.h"

namespace Vemo {
namespace {

// The shared pointer keeps the active asset alive; the raw pointers from Current are borrowed from
// it and must not be kept past the next Enable.
struct Active {
    std::shared_ptr<Localization> asset;
};

// Null both when no engine is running and when no asset has been enabled, so callers need a single
// test.
Localization* Current() {
    engine::Engine* run = engine::Engine::TryCurrent();
    return run ? run->RunLocal<Active>().asset.get() : nullptr;
}

// Group 1 is the name between the braces, made of word characters only, so "{{ name }}" with
// spaces does not match. The pattern is static because regex iterators keep a pointer to it.
const std::regex& Placeholder() {
    static const std::regex pattern(R"(\{\{(\w+)\}\})");
    return pattern;
}

bool ValidIndex(const Localization& l, int index) {
    if (index >= 0 && index < static_cast<int>(l.languages.size())) return true;
    engine::Log::Warning("Localization: there is no language " + std::to_string(index));
    return false;
}

}  // namespace

std::map<std::string, Localization::Item, std::less<>> Localization::Language::Dictionary() const {
    std::map<std::string, Item, std::less<>> out;
    for (const Item& item : items) out[item.id] = item;
    return out;
}

std::shared_ptr<Localization> Localization::FromJson(const nlohmann::json& json) {
    auto asset = std::make_shared<Localization>();
    // Malformed input gives an asset without languages, never a null pointer.
    if (!json.is_object() || !json.contains("languages") || !json["languages"].is_array()) return asset;
    for (const auto& l : json["languages"]) {
        if (!l.is_object()) continue;
        Language language{l.value("name", ""), {}};
        // Entries that are not objects are skipped, and an absent field takes its default, such as
        // scale 1.
        for (const auto& i : l.value("items", nlohmann::json::array()))
            if (i.is_object()) language.items.push_back({i.value("id", ""), i.value("text", ""), i.value("scale", 1.0f)});
        asset->languages.push_back(std::move(language));
    }
    return asset;
}

void Localization::Enable(std::shared_ptr<Localization> asset) {
    engine::Engine::Current().RunLocal<Active>().asset = std::move(asset);
    Localization* l = Current();
    // Testing for languages first avoids the warning that ValidIndex would log for an empty asset.
    // Enabling a null asset leaves none active.
    if (l && !l->languages.empty()) ChangeLanguage(0);
}

bool Localization::IsReady() { return Current() != nullptr; }

std::optional<std::vector<std::string>> Localization::Languages() {
    Localization* l = Current();
    if (!l) return std::nullopt;
    std::vector<std::string> names;
    for (const Language& language : l->languages) names.push_back(language.name);
    return names;
}

void Localization::ChangeLanguage(int index) {
    Localization* l = Current();
    if (!l || !ValidIndex(*l, index)) return;
    // The map has to be replaced before the labels refresh, because Refresh(-1) reads its texts
    // and scales from it.
    l->itemDict = l->languages[static_cast<std::size_t>(index)].Dictionary();
    for (LocalizedText* text : engine::GameObject::FindObjectsOfType<LocalizedText>()) text->Refresh(-1);
}

void Localization::ChangeLanguage(std::string_view name) {
    Localization* l = Current();
    if (!l) return;
    // Stays 0 when no name matches, which selects the first language.
    int index = 0;
    for (std::size_t i = 0; i < l->languages.size(); ++i)
        if (l->languages[i].name == name) {
            index = static_cast<int>(i);
            break;
        }
    ChangeLanguage(index);
}

void Localization::NextLanguage() {
    Localization* l = Current();
    if (!l || l->languages.empty()) return;
    // Wraps round at the end: with three languages, 2 is followed by (2 + 1) % 3 = 0.
    l->currentLanguage = (l->currentLanguage + 1) % static_cast<int>(l->languages.size());
    ChangeLanguage(l->currentLanguage);
}

std::string Localization::GetCurrentLanguageName() {
    Localization* l = Current();
    if (!l || !ValidIndex(*l, l->currentLanguage)) return {};
    return l->languages[static_cast<std::size_t>(l->currentLanguage)].name;
}

bool Localization::HasID(std::string_view id) {
    Localization* l = Current();
    if (!l || l->languages.empty()) return false;
    // Builds the whole map for one lookup, so the cost grows with the number of texts in the
    // language.
    return l->languages.front().Dictionary().contains(id);
}

bool Localization::IsDataRequired(std::string_view id) {
    Localization* l = Current();
    if (!l || l->languages.empty()) return false;
    const auto dictionary = l->languages.front().Dictionary();
    auto it = dictionary.find(id);
    return it != dictionary.end() && std::regex_search(it->second.text, Placeholder());
}

// Copies the stretches between placeholders and puts the values in their place. For "Hi {{name}}!"
// with name = Ann, it appends "Hi ", then "Ann", sets last to 3 + 8 = 11 and finally appends "!".
// A name that data lacks is replaced by nothing, and inserted values are not searched for further
// placeholders.
std::string Localization::Fill(const std::string& text, const Data* data) {
    if (!data) return text;
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), Placeholder());
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out.append(text, last, static_cast<std::size_t>(it->position()) - last);
        if (auto value = data->find((*it)[1].str()); value != data->end()) out += value->second;
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    out.append(text, last);
    return out;
}

std::string Localization::GetText(std::string_view id, const Data* data) {
    Localization* l = Current();
    // The default iterator only gives both branches one type; the test of l comes first below, so
    // it is never compared.
    auto it = l ? l->itemDict.find(id) : decltype(l->itemDict)::iterator{};
    if (!l || it == l->itemDict.end()) {
        engine::Log::Warning("String with ID " + std::string(id) + " does not exist.");
        return std::string(id);
    }
    return Fill(it->second.text, data);
}

std::string Localization::GetText(std::string_view id, int languageIndex, const Data* data) {
    Localization* l = Current();
    // An index out of range is logged by ValidIndex; a missing asset returns the id without a
    // warning.
    if (!l || !ValidIndex(*l, languageIndex)) return std::string(id);
    const auto dictionary = l->languages[static_cast<std::size_t>(languageIndex)].Dictionary();
    auto it = dictionary.find(id);
    if (it == dictionary.end()) {
        engine::Log::Warning("String with ID " + std::string(id) + " does not exist.");
        return std::string(id);
    }
    return Fill(it->second.text, data);
}

float Localization::GetScale(std::string_view id) {
    Localization* l = Current();
    if (!l) return 1;
    auto it = l->itemDict.find(id);
    // A missing id is not logged here, unlike in GetText.
    return it == l->itemDict.end() ? 1.0f : it->second.scale;
}

float Localization::GetScale(std::string_view id, int languageIndex) {
    Localization* l = Current();
    if (!l || !ValidIndex(*l, languageIndex)) return 1;
    const auto dictionary = l->languages[static_cast<std::size_t>(languageIndex)].Dictionary();
    auto it = dictionary.find(id);
    return it == dictionary.end() ? 1.0f : it->second.scale;
}

}  // namespace Vemo
