#pragma once
// A label that shows the Vemo::Localization text of its ID, with its placeholders filled from
// `data`, in a letter case, at the font size set on the label times the text's scale. Refreshes
// when it starts, whenever it becomes active, and when the language changes.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace Vemo {

class LocalizedText : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Vemo.LocalizedText";
    enum class TextCase { NormalCase = 0, UpperCase = 1, LowerCase = 2 };
    struct Data {
        std::string key;
        std::string value;
    };

    float lastScale = 0;  // 0 reads as 1
    engine::Ref<engine::Text> text;
    std::string ID;
    TextCase textCase = TextCase::NormalCase;
    std::vector<Data> data;

    static void RegisterTypes();

    // -1: the current language.
    void Refresh(int language = -1);

    void OnStarted() override;
    void OnActivated() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Vemo
