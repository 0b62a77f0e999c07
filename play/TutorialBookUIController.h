#pragma once
// The first lesson: on an empty picture the hand drags the first tray sticker to its place, only
// that cell can be dragged and the power-ups wait; placing it completes the lesson.
#include "engine/Routine.h"
#include "engine/tween/Sequence.h"
#include "play/TutorialBase.h"

namespace Sticker {

namespace UI {
class StickerUI;
}

class TutorialBookUIController : public TutorialBase {
public:
    static constexpr const char* kTypeName = "Sticker.TutorialBookUIController";
    static constexpr const char* kCompletedKey = "TutorialBook";
    static constexpr const char* kCompletedAtKey = "TutorialBookCompletedAt";
    static constexpr float kCameraSeconds = 0.5f;

    engine::Sequence sequencePlaceSticker;

    TutorialBookUIController() : TutorialBase(kCompletedKey, kCompletedAtKey) {}

    void PlayTutorial() override;
    void StopTutorial() override;

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;

private:
    engine::Routine PlayRoutine();
    void AnimatePlaceSticker(UI::StickerUI& cell, engine::Vector3 target);
    void SetHandAlpha(float alpha);
};

}  // namespace Sticker
