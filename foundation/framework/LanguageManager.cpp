/*
 * Keeps one table of texts for the current language and pushes language changes to the components
 * that show them. A switch empties the table, fills it from the SDK's file and then the game's,
 * and only then raises the event on which each started component fetches its text or picture
 * again. The JSON is read through SAX callbacks, so repeated keys and members that are not texts
 * can be reported one by one. Pictures are not in the table; their path is built from the language
 * name on each request.
 */
#include "foundation/framework/LanguageManager.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

LanguageManager& LanguageManager::Instance() { return engine::Engine::Current().RunLocal<LanguageManager>(); }

// The event raised by this first load reaches nobody, since nothing can subscribe before the
// manager exists. Components refresh themselves when they start instead.
LanguageManager::LanguageManager() { SetLanguage(engine::Device::systemLanguage()); }

std::string LanguageManager::CurLanguageName() const {
    return _curLanguage == engine::SystemLanguage::ChineseSimplified ? "ChineseSimplified" : "English";
}

void LanguageManager::SetLanguage(engine::SystemLanguage language) {
    // Loading keeps the first text of a key, so texts left from the previous language would win
    // over the new ones.
    _languagesText.clear();
    using L = engine::SystemLanguage;
    // All three Chinese settings, traditional included, lead to the simplified texts; every other
    // language, such as French, leads to English.
    _curLanguage = (language == L::Chinese || language == L::ChineseSimplified || language == L::ChineseTraditional)
                       ? L::ChineseSimplified
                       : L::English;
    // The order decides conflicts: a key in both files keeps the SDK's text.
    LoadLanguageText("SDKLanguage/" + CurLanguageName());
    LoadLanguageText(FrameworkConfig::GameLanguageTextPath + CurLanguageName());
    // Raised last, because subscribers read the table straight away and need both files in it.
    ChangeLanguageAction.Invoke();
}

namespace {

// The members of a JSON object in file order, repeats included (a parsed object would keep only
// one of them). Members that are not texts are counted as such.
struct TextMembers : nlohmann::json_sax<nlohmann::json> {
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::string> others;
    bool isObject = false;
    // 0 outside the document's top value and 1 directly inside it; only members seen at 1 are
    // collected.
    int depth = 0;
    std::string member;

    // Given {"a":"x","b":{"c":"y"},"d":3}, texts holds a, and others holds b and d; c lies at
    // depth 2 and is ignored.
    void Other() {
        if (depth == 1) others.push_back(member);
    }
    bool null() override { return Other(), true; }
    bool boolean(bool) override { return Other(), true; }
    bool number_integer(number_integer_t) override { return Other(), true; }
    bool number_unsigned(number_unsigned_t) override { return Other(), true; }
    bool number_float(number_float_t, const string_t&) override { return Other(), true; }
    bool binary(binary_t&) override { return Other(), true; }
    bool string(string_t& value) override {
        if (depth == 1) texts.emplace_back(member, value);
        return true;
    }
    bool start_object(std::size_t) override {
        // A nested object is noted under its own member name, which must happen before depth
        // grows, or Other would skip it.
        if (depth == 0) isObject = true;
        else Other();
        ++depth;
        return true;
    }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override {
        // A top-level array also brings its strings to depth 1, but isObject stays false and
        // LoadLanguageText then discards them.
        Other();
        ++depth;
        return true;
    }
    bool end_array() override { return --depth, true; }
    bool key(string_t& k) override {
        if (depth == 1) member = k;
        return true;
    }
    // Returning false makes sax_parse fail, so the texts gathered before a syntax error are not
    // used either.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace

void LanguageManager::LoadLanguageText(const std::string& path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    TextMembers members;
    // The tests run left to right, so the text is dereferenced only when it was loaded. Nothing
    // reaches the table unless the whole file parsed as an object.
    const bool read = text && !text->empty() && nlohmann::json::sax_parse(*text, &members) && members.isObject;
    if (!read) {
        Utility::Debug::LogSDK("LanguageManager.LoadLanguageText.error path = " + path);
        return;
    }
    for (const std::string& key : members.others)
        Utility::Debug::LogSDK("LanguageManager.LoadLanguageText.error not a text: " + key + " in " + path);
    for (auto& [key, value] : members.texts) {
        // A key both files (or one file twice) hold keeps its first text; the rest still loads.
        if (!_languagesText.emplace(key, std::move(value)).second)
            Utility::Debug::LogSDK("LanguageManager.LoadLanguageText.error repeated key " + key + " in " + path);
    }
}

std::string LanguageManager::GetText(std::string_view key) const {
    auto it = _languagesText.find(std::string(key));
    if (it != _languagesText.end()) return it->second;
    Utility::Debug::LogSDK("LanguageManager.GetText.error not exit key " + std::string(key));
    // Returning the key leaves a visible label where a text is missing, not an empty one.
    return std::string(key);
}

engine::SpritePtr LanguageManager::GetSprite(std::string_view key, bool sdk) const {
    // The game picture "ok" in English has the path GameLanguageImagePath + "English/ok"; the
    // extension is added only for the file check below.
    const std::string path = (sdk ? std::string("SDKTextures/Language/") : FrameworkConfig::GameLanguageImagePath) +
                             CurLanguageName() + "/" + std::string(key);
    engine::SpritePtr loaded;
    const std::string file = engine::Resources::FilePath(path + ".png");
    std::error_code error;
    // The file is looked for first, so a missing picture ends in the log line below without a load
    // being tried.
    if (!file.empty() && std::filesystem::is_regular_file(file, error)) loaded = engine::Sprite::Load(path);
    if (!loaded) {
        Utility::Debug::LogSDK("LanguageManager.GetSprite.error path = " + path);
        return nullptr;
    }
    // The caller gets a Sprite object of its own, so changing it does not alter the one that was
    // loaded.
    return std::make_shared<engine::Sprite>(*loaded);
}

void LanguageBehaviour::OnStarted() {
    // Must precede Refresh, which works on the element found here.
    FindElement();
    // The lambda holds a bare pointer to this component; the second argument is the tag by which
    // OnRemoved takes it off the list again.
    LanguageManager::Instance().ChangeLanguageAction.Add([this] { Refresh(); }, this);
    subscribed_ = true;
    Refresh();
}

void LanguageBehaviour::OnRemoved() {
    // A component removed before it started has nothing to take off, and the check avoids making
    // the manager just for that.
    if (subscribed_) LanguageManager::Instance().ChangeLanguageAction.RemoveAll(this);
}

void LanguageBehaviour::ReadFields(engine::FieldReader& fields) { fields.Read("_key", _key); }

void LanguageText::Refresh() {
    if (!_text) {
        Utility::Debug::LogSDK("LanguageText.SetData.error Text = null");
        return;
    }
    _text->text = LanguageManager::Instance().GetText(_key);
}

void LanguageImage::Refresh() {
    if (!_image) {
        Utility::Debug::LogSDK("LanguageImage.SetData.error Image = null");
        return;
    }
    engine::SpritePtr sprite = LanguageManager::Instance().GetSprite(_key, false);
    if (!sprite) {
        Utility::Debug::LogSDK("LanguageImage.SetData.error sp = null");
        // The image keeps the sprite it had before.
        return;
    }
    _image->sprite = std::move(sprite);
    // Only after the new sprite is set, since the size is taken from it.
    if (_nativeSize) _image->SetNativeSize();
}

void LanguageImage::ReadFields(engine::FieldReader& fields) {
    // The override replaces the base version, so without this call `_key` would stay empty.
    LanguageBehaviour::ReadFields(fields);
    fields.Read("_nativeSize", _nativeSize);
}

// Has to run before a template that names one of these types is built. The rich-text type adds
// only its name but still needs its own entry.
void RegisterLanguageTypes() {
    engine::TypeRegistry::Register<LanguageText>(LanguageText::kTypeName);
    engine::TypeRegistry::Register<LanguageRichTextUI>(LanguageRichTextUI::kTypeName);
    engine::TypeRegistry::Register<LanguageImage>(LanguageImage::kTypeName);
}

}  // namespace TiravoFramework
