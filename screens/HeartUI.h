#pragma once
// One heart of the peel mechanic's hearts bar: it empties with a flash and a shake, and fills at
// once.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Sticker::UI {

class HeartUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.HeartUI";
    static constexpr float kFlashIntensity = 1, kFlashSeconds = 0.15f, kFlashHold = 0.025f;
    static constexpr float kShakeSeconds = 0.6f, kShakeStrength = 5, kShakeRandomness = 90;
    static constexpr int kShakeVibrato = 10;

    // Flashes the heart image (intensity, duration, hold, onComplete). Until the image flash is
    // wired, the heart waits as long as a flash lasts.
    using Flash = std::function<void(float intensity, float duration, float hold, std::function<void()> onComplete)>;

    engine::Ref<engine::RectTransform> rectHeartParent;
    engine::Ref<engine::GameObject> iconEmptyHeart, iconHeart;
    Flash flash;

    // The heart icon goes when the flash ends; the empty one shows when the shake starts;
    // onComplete runs when the shake ends.
    void EmptyHeartAnimation(std::function<void()> onComplete);
    void FillHeartAnimation();

    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Tween shake_;
};

}  // namespace Sticker::UI
