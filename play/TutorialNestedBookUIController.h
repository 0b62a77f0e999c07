#pragma once
// The lesson on the first placed sticker that opens a nested book: play pauses, the camera goes
// to the sticker and a hand and a label ask for a tap, which opens the book and completes the
// lesson.
#include "engine/Routine.h"
#include "play/TutorialBase.h"

namespace Sticker {

class TutorialNestedBookUIController : public TutorialTapSticker {
public:
    static constexpr const char* kTypeName = "Sticker.TutorialNestedBookUIController";
    static constexpr const char* kCompletedKey = "TutorialNestedBook";
    static constexpr const char* kCompletedAtKey = "TutorialNestedBookCompletedAt";
    static constexpr float kCameraSeconds = 1;
    static constexpr int kPieceOrder = 9997;

    TutorialNestedBookUIController() : TutorialTapSticker(kCompletedKey, kCompletedAtKey) {}

    void PlayTutorial() override;
    void StopTutorial() override;

    void OnStarted() override;

private:
    engine::Routine PlayRoutine();
};

}  // namespace Sticker
