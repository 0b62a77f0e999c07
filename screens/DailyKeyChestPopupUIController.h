#pragma once
// The chest popup of the shop's daily keys ("UI/DailyKeyChestPopupUI", made under "UICanvas"): the
// chest pops in, shakes and opens, and the prize panel shows the entries given to Init (the key
// entry with the key sprite). The keys were granted before it opened; its cancel button, shown
// after the app's no-thanks delay, closes it, flies the keys to the key counter and destroys it.
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/vemo/SceneSingleton.h"
#include "screens/RewardPopupController.h"

namespace Sticker::UI {

class DailyKeyChestPopupUIController : public Vemo::SceneSingleton<DailyKeyChestPopupUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.DailyKeyChestPopupUIController";
    static constexpr const char* kTemplate = "UI/DailyKeyChestPopupUI";
    static constexpr const char* kShakeId = "shake";
    static constexpr float kOverlaySeconds = 0.25f, kChestSeconds = 0.65f, kChestAmplitude = 0.25f;
    static constexpr float kShakeDegrees = 17, kShakeSeconds = 1, kOpenAt = 0.75f, kPunchScale = 0.5f, kPunchSeconds = 0.2f;
    static constexpr float kConfettiDelay = 0.35f, kPrizeDelay = 0.5f, kPrizeShowAt = 0.25f, kPrizeInSeconds = 0.25f;
    static constexpr float kCancelInSeconds = 0.25f;

    // A copy of the template under "UICanvas"; null (logged) without either.
    static DailyKeyChestPopupUIController* Create();

    std::string openChestSprite, closedChestSprite, keySprite;
    engine::Ref<engine::Image> imageOverlay, chestImage;
    engine::Ref<engine::GameObject> chest, chestOpenedAddons, confettiParticle;
    engine::Ref<engine::RectTransform> resultPrize;
    engine::Ref<engine::Button> cancelButton;
    std::vector<engine::Ref<PopupPrizeUI>> popupPrizeUIs;
    // Currency key text to count, in the order given.
    std::vector<std::pair<std::string, int>> powerUpDict;

    void Show();
    void Init(const std::vector<std::pair<std::string, int>>& prizes) { powerUpDict = prizes; }
    void Hide();
    bool IsPrizeShown() const { return prizeShown_; }

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine Opening();
    engine::Routine ShowCancel();
    void FillPrizeCells();
    float overlayAlpha_ = 1;
    bool prizeShown_ = false, hiding_ = false;
};

}  // namespace Sticker::UI
