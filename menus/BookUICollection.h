#pragma once
// The placed card of a collection set (the level number is the collection's): open only once the
// whole set is collected; a completed set seen for the first time shows its notification.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "menus/BookUI.h"
#include "menus/ProgressBarUI.h"

namespace Sticker {

class BookUICollection : public BookUI {
public:
    static constexpr const char* kTypeName = "Sticker.BookUICollection";

    bool isComingSoon = false;
    engine::Ref<engine::GameObject> rectComingSoon;
    engine::Ref<engine::GameObject> rectNotification;
    engine::Ref<ProgressBarUI> progressCollection;

    const Sticker::LevelMode& LevelMode() const override;
    void ButtonSelect_OnClick() override;
    void Initialize() override;
    void UpdateUI() override;

    void OnCreated() override;
    void OnFrame() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
