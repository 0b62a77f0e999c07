#pragma once
// The lesson on a sticker the level placed itself: the board dims, the camera frames that sticker
// and a hand and a label ask for a tap, which opens its nested book and completes the lesson.
// It plays only in a level with such a sticker.
#include "engine/Routine.h"
#include "play/TutorialBase.h"

namespace Sticker {

class TutorialBuildStickerUIController : public TutorialTapSticker {
public:
    static constexpr const char* kTypeName = "Sticker.TutorialBuildStickerUIController";
    static constexpr const char* kCompletedKey = "TutorialBuildSticker";
    static constexpr const char* kCompletedAtKey = "TutorialBuildStickerCompletedAt";
    static constexpr float kFramingDelay = 0.5f;

    engine::Vector3 handContainerOffset{};

    TutorialBuildStickerUIController() : TutorialTapSticker(kCompletedKey, kCompletedAtKey) {}

    // A build sticker of the level opens a nested book.
    static bool LevelHasBuildStickerToTeach(const GameController& gc);

    void PlayTutorial() override;
    void StopTutorial() override;

    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine PlayRoutine();
};

}  // namespace Sticker
