#pragma once
// The preview board of the selected calendar day: its title, the uncoloured thumbnail, the reward
// line or the collected mark, an overlay over the picture and the download progress group.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace Sticker {

class BoardDailyChallenge : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.BoardDailyChallenge";

    // ---- scene data
    engine::Ref<engine::GameObject> goRewardInfo, goRewardCollected, goOverlay, rectDownload;
    engine::Ref<engine::Image> imageThumbnail;
    engine::Ref<engine::Text> textTitle, textRewardAmount, textDownloadPreparing, textDownloadPercent;
    engine::Ref<engine::Slider> sliderDownloadProgress;

    // True exactly while the download progress group is shown.
    bool IsShowingDownloadProgress() const { return isShowingDownladProgress; }

    void SetTitle(const std::string& title);
    void SetRewardAmount(int value);
    // At the picture's own size; null leaves the board without a picture.
    void SetThumbnail(const engine::SpritePtr& sprite);
    void ResetThumbnail() { SetThumbnail(nullptr); }
    // The reward line while not complete, the collected mark once complete.
    void SetCompleted(bool isComplete);
    void HideRewardInfo();
    void SetShowOverlay(bool value);
    void ShowDownloadProgress();
    void HideDownloadProgress();
    void SetDownloadProgress(float fractionOfOne);
    void PlayPreparingDownloadAnimation();
    void StopPreparingDownloadAnimation();

    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Sequence sequencePreparingDownload;
    bool isShowingDownladProgress = false;
};

}  // namespace Sticker
