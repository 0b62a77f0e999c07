#pragma once
// The placed card of a vip level: opened by rewarded advertisements (minRvCount of them) or by
// any placed sticker; an open card starts the level itself.
#include "engine/Object.h"
#include "menus/BookUI.h"
#include "menus/ProgressBarUI.h"

namespace Sticker {

class BookUIVip : public BookUI {
public:
    static constexpr const char* kTypeName = "Sticker.BookUIVip";

    int levelNumber = 0;
    engine::Ref<ProgressBarUI> progressBar;
    int minRvCount = 1;

    const Sticker::LevelMode& LevelMode() const override;
    void ButtonSelect_OnClick() override;
    void Initialize() override;

    void OnCreated() override;
    void OnFrame() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    // The bar shows exactly while locked, with the views against minRvCount.
    void ShowViews(int views);
};

}  // namespace Sticker
