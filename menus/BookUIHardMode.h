#pragma once
// The placed card of a Hard level: open once its span of ten is unlocked, and until then naming
// the Normal level that opens it.
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "menus/BookUI.h"

namespace Sticker {

class BookUIHardMode : public BookUI {
public:
    static constexpr const char* kTypeName = "Sticker.BookUIHardMode";

    int levelNumber = 0;
    engine::Ref<engine::Text> textRequirement;

    const Sticker::LevelMode& LevelMode() const override;
    void ButtonSelect_OnClick() override;
    void Initialize() override;

    void OnCreated() override;
    void OnFrame() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
