#pragma once
// The free prize's button on the level's top bar: a bar towards the next tier of placed stickers
// (each tier's bar starts 5 ahead), a notification and a claim badge while a prize can be claimed,
// and the countdown to the next cycle once the third tier has been claimed. Each placement star
// that lands pulses its icon; a tap opens the free prize's popup.
#include <functional>

#include "app/meta/FreePrizeController.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Sticker::UI {

class FreePrizeButton : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.FreePrizeButton";
    static constexpr float minValue = 5.0f;
    static constexpr float kSeconds = 0.25f, kPulseScale = 1.5f;

    // The bar of the tier to claim next (0, 1, 2): its range and the counter value it starts at.
    struct TierBar {
        float minValue, maxValue;
        int tierStartValue;
    };
    static TierBar TierBarOf(int tier);

    // Scene values.
    engine::Ref<engine::Text> countdownTimeButtonText;
    engine::Ref<engine::GameObject> claimNotification;
    engine::Ref<engine::RectTransform> rectIcon, rectCountdown, rectClaimButton;
    engine::Ref<engine::Slider> progressBar;

    int currentTier = 0;
    int stickerCount = 0;
    int tierStartValue = 0;
    bool isShowingClaimNotification = false;
    bool isShowingTimer = false;
    engine::Ref<engine::Button> triggerPopupButton;
    engine::Ref<FreePrizeController> freePrizeController;
    engine::Sequence pulsateSequence;

    void Pulsate();
    void ShowPopUp();
    void UpdateProgressBar();
    void UpdateAfterClaim();
    void SetCountdownTimeText();
    void SetupProgressBar();
    void UpdateClaimButtonNotification();
    void ShowClaimNotification(bool withAnim);
    void HideClaimButtonNotification(bool withAnim);
    // The bar's animation towards the counter is running.
    bool IsBarMoving() const { return barRoutine_.IsRunning(); }

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine Delay_NextFrame(std::function<void()> callbackAction);
    engine::Routine MoveBar();
    engine::Routine RepeatCountdownText();
    void ScaleBar(float to);

    engine::RoutineHandle barRoutine_;
    bool listening_ = false;
};

}  // namespace Sticker::UI
