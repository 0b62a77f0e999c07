/*
 * Puts values into the widgets of a preview board through the scene references bound in
 * ReadFields; the writes made directly here are skipped while a reference is unset. The download
 * group works as a pair: showing it starts the looping preparing text, hiding it ends the loop,
 * and isShowingDownladProgress makes a repeated call of either do nothing. Removing the board ends
 * the loop as well.
 */
#include "menus/BoardDailyChallenge.h"

#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/TweenSequences.h"
#include "menus/CardRules.h"

namespace Sticker {

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}
}  // namespace

void BoardDailyChallenge::SetTitle(const std::string& title) {
    if (engine::Text* text = textTitle.Get()) text->text = title;
}

void BoardDailyChallenge::SetRewardAmount(int value) {
    if (engine::Text* text = textRewardAmount.Get()) text->text = engine::NumberText::FromInt(value);
}

void BoardDailyChallenge::SetThumbnail(const engine::SpritePtr& sprite) {
    engine::Image* image = imageThumbnail.Get();
    if (!image) return;
    image->sprite = sprite;
    // Without a picture the image would draw a plain box.
    image->SetEnabled(sprite != nullptr);
    // With no picture nothing resizes the image here, so it keeps its last size until a new sprite
    // arrives.
    if (sprite) image->SetNativeSize();
}

void BoardDailyChallenge::SetCompleted(bool isComplete) {
    // With both objects bound, exactly one of them is active after this; HideRewardInfo is the way
    // to have neither.
    Show(goRewardInfo, !isComplete);
    Show(goRewardCollected, isComplete);
}

void BoardDailyChallenge::HideRewardInfo() {
    Show(goRewardInfo, false);
    Show(goRewardCollected, false);
}

void BoardDailyChallenge::SetShowOverlay(bool value) { Show(goOverlay, value); }

void BoardDailyChallenge::ShowDownloadProgress() {
    // Callers may repeat this while a download runs: the flag keeps the text loop from being
    // started again each time.
    if (isShowingDownladProgress) return;
    isShowingDownladProgress = true;
    Show(rectDownload, true);
    PlayPreparingDownloadAnimation();
}

void BoardDailyChallenge::HideDownloadProgress() {
    if (!isShowingDownladProgress) return;
    isShowingDownladProgress = false;
    StopPreparingDownloadAnimation();
    Show(rectDownload, false);
}

// Passes the fraction on whether or not the group is shown; it neither reads nor sets the flag.
void BoardDailyChallenge::SetDownloadProgress(float fractionOfOne) {
    CardRules::ShowDownloadFraction(sliderDownloadProgress.Get(), textDownloadPercent.Get(), fractionOfOne);
}

void BoardDailyChallenge::PlayPreparingDownloadAnimation() {
    CardRules::StartPreparingLoop(sequencePreparingDownload, textDownloadPreparing.Get());
}

void BoardDailyChallenge::StopPreparingDownloadAnimation() { TweenSequences::Clear(sequencePreparingDownload); }

void BoardDailyChallenge::OnRemoved() { StopPreparingDownloadAnimation(); }

void BoardDailyChallenge::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("goRewardInfo", goRewardInfo);
    fields.ReadRef("goRewardCollected", goRewardCollected);
    fields.ReadRef("goOverlay", goOverlay);
    fields.ReadRef("rectDownload", rectDownload);
    fields.ReadRef("imageThumbnail", imageThumbnail);
    fields.ReadRef("textTitle", textTitle);
    fields.ReadRef("textRewardAmount", textRewardAmount);
    fields.ReadRef("textDownloadPreparing", textDownloadPreparing);
    fields.ReadRef("textDownloadPercent", textDownloadPercent);
    fields.ReadRef("sliderDownloadProgress", sliderDownloadProgress);
}

}  // namespace Sticker
