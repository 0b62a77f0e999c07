/*
 * Writes the localised text and the scaled font size into a Text component. Starting, activation
 * and a language change all lead to Refresh, which collects the placeholder values, fetches text
 * and scale, applies the letter case and then writes the result. lastScale carries the applied
 * scale from one refresh to the next, so the unscaled size can be worked out again.
 */
#include "foundation/vemo/LocalizedText.h"

#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/vemo/Localization.h"

namespace Vemo {

void LocalizedText::RegisterTypes() { engine::TypeRegistry::Register<LocalizedText>(kTypeName); }

void LocalizedText::OnStarted() { Refresh(); }
void LocalizedText::OnActivated() { Refresh(); }

void LocalizedText::Refresh(int language) {
    // The font size is divided by lastScale below, so it must not be 0.
    if (lastScale == 0) lastScale = 1;
    if (ID.empty()) return;
    if (!text) text = GetComponent<engine::Text>();
    Localization::Data map;
    for (const Data& d : data) map.emplace(d.key, d.value);  // the first of a repeated key counts
    // Null and an empty map differ: with null the placeholders stay visible in the text, with an
    // empty map they would be removed.
    const Localization::Data* values = data.empty() ? nullptr : &map;
    if (!Localization::IsReady()) {
        engine::Log::Warning("Localization instance does not exist, please put assign one to an object in the scene.");
        return;
    }
    std::string shown = language == -1 ? Localization::GetText(ID, values) : Localization::GetText(ID, language, values);
    const float scale = language == -1 ? Localization::GetScale(ID) : Localization::GetScale(ID, language);
    if (textCase != TextCase::NormalCase)
        for (char& c : shown) {
            const auto u = static_cast<unsigned char>(c);
            // Only ASCII letters change case; bytes from 0x80 up are left alone so that multi-byte
            // UTF-8 characters stay whole.
            if (u < 0x80) c = static_cast<char>(textCase == TextCase::UpperCase ? std::toupper(u) : std::tolower(u));
        }
    // Leaving before lastScale is set keeps it equal to the scale that the font size really
    // carries.
    if (!text) return;
    text->text = shown;
    // Always the size set on the label times the current scale, halves rounding to even.
    const float base = std::nearbyint(static_cast<float>(text->fontSize) / lastScale);
    // Size 40 at scale 0.8 becomes 32; at the next refresh 32 / 0.8 gives 40 again, and scale 1.5
    // makes it 60.
    text->fontSize = static_cast<int>(std::nearbyint(base * scale));
    lastScale = scale;
}

void LocalizedText::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("text", text);
    fields.Read("ID", ID);
    int textCaseValue = static_cast<int>(textCase);
    fields.Read("textCase", textCaseValue);
    // A number outside the enum leaves the present letter case as it was.
    if (textCaseValue >= 0 && textCaseValue <= 2) textCase = static_cast<TextCase>(textCaseValue);
    if (fields.Has("data") && fields.Json()["data"].is_array())
        for (const auto& d : fields.Json()["data"])
            if (d.is_object()) data.push_back({d.value("key", ""), d.value("value", "")});
}

}  // namespace Vemo
