#pragma once
// The user-visible texts and pictures of one language: simplified Chinese or English, chosen once
// from the system language when the manager is made (GI makes it in its fixed order). Texts come
// from two resources that share one table, "SDKLanguage/<lang>" and "Language/<lang>", each a JSON
// object of texts; a key present twice keeps its first text (the repeat is logged). A missing key
// reads as the key itself.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/device/Device.h"
#include "engine/render/Sprite.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace TiravoFramework {

class LanguageManager {
public:
    // The run's manager, made on first use.
    static LanguageManager& Instance();

    LanguageManager();  // writes no start-up line

    // The current language's text of the key, or the key itself (logged).
    std::string GetText(std::string_view key) const;
    // A new copy of the key's picture in the current language (the SDK's pictures when `sdk`), or
    // null (logged) when there is none.
    engine::SpritePtr GetSprite(std::string_view key, bool sdk) const;
    // Switches the language and reloads both files; only the constructor calls it.
    void SetLanguage(engine::SystemLanguage language);
    // ChineseSimplified or English.
    engine::SystemLanguage CurLanguage() const { return _curLanguage; }
    // "ChineseSimplified" or "English", as the resources are named.
    std::string CurLanguageName() const;

    // Raised after every language switch.
    engine::Event<> ChangeLanguageAction;

private:
    void LoadLanguageText(const std::string& path);

    engine::SystemLanguage _curLanguage = engine::SystemLanguage::English;
    std::unordered_map<std::string, std::string> _languagesText;
};

// What the three components share: a key, a refresh on their first frame and on every language
// switch, and leaving the switch's list when they are destroyed.
class LanguageBehaviour : public engine::Behaviour {
public:
    std::string _key;

    virtual void Refresh() = 0;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

protected:
    // Takes the element's label or image.
    virtual void FindElement() = 0;

private:
    bool subscribed_ = false;
};

// A plain label showing the text of `_key`.
class LanguageText : public LanguageBehaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.LanguageText";
    void Refresh() override;

protected:
    void FindElement() override { _text = GetComponent<engine::Text>(); }
    engine::Ref<engine::Text> _text;
};

// The same for a rich-text label.
class LanguageRichTextUI : public LanguageText {
public:
    static constexpr const char* kTypeName = "TiravoFramework.LanguageRichTextUI";
};

// An image showing the game picture of `_key`, at the picture's own size when `_nativeSize`.
class LanguageImage : public LanguageBehaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.LanguageImage";
    bool _nativeSize = true;

    void Refresh() override;
    void ReadFields(engine::FieldReader& fields) override;

protected:
    void FindElement() override { _image = GetComponent<engine::Image>(); }

private:
    engine::Ref<engine::Image> _image;
};

// Makes the three components known to templates.
void RegisterLanguageTypes();

}  // namespace TiravoFramework
