/*
 * Keeps the timer label in step with the countdown through three events: one carries the seconds
 * to print, one punches the label when time is added, and one turns the blink on or off. OnCreated
 * subscribes with this object as owner, and OnRemoved takes the subscriptions off by that same
 * owner and clears the blink.
 */
#include "app/leveltime/GameTimeUIController.h"

#include <cstdio>

#include "app/Events.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/TweenSequences.h"

namespace Sticker {

void GameTimeUIController::RegisterTypes() { engine::TypeRegistry::Register<GameTimeUIController>(kTypeName); }

// Negative input prints as 0. Minutes do not roll over into hours: 125 gives "02:05" or "2:05",
// and 3600 gives "60:00".
std::string GameTimeUIController::MinutesSeconds(int seconds, bool twoDigitMinutes) {
    if (seconds < 0) seconds = 0;
    char text[24];
    std::snprintf(text, sizeof text, twoDigitMinutes ? "%02d:%02d" : "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void GameTimeUIController::ReadFields(engine::FieldReader& fields) { fields.ReadRef("_timeLabel", _timeLabel); }

void GameTimeUIController::OnCreated() {
    if (!_timeLabel) _timeLabel = GetComponent<engine::Text>();
    Events::GAMETIMEREFLASH().Add([this](int s) { SetTimeLabel(s); }, this);
    Events::ADDGAMETIME().Add([this](int s) { Animation(s); }, this);
    Events::GAMETIMEACTION().Add([this](bool on) { TimeColorAnimation(on); }, this);
}

void GameTimeUIController::OnRemoved() {
    Events::GAMETIMEREFLASH().RemoveAll(this);
    Events::ADDGAMETIME().RemoveAll(this);
    Events::GAMETIMEACTION().RemoveAll(this);
    TweenSequences::Clear(colorAction);
}

void GameTimeUIController::SetTimeLabel(int seconds) {
    if (_timeLabel) _timeLabel->text = TimeText(seconds);
}

void GameTimeUIController::Animation(int) {
    engine::Text* label = _timeLabel.Get();
    if (!label) return;
    // Ends a punch still in progress and puts the scale back to one, so quick additions do not
    // build on a half-punched size.
    engine::DOKill(*label, true);
    engine::DOKill(label->transform(), true);
    label->transform().SetLocalScale({1, 1, 1});
    engine::DOPunchScale(label->transform(), {0.4f, 0.4f, 0.4f}, 0.3f, 1, 1);
}

void GameTimeUIController::TimeColorAnimation(bool isShow) {
    // A repeat of the current state is ignored, so a running blink is not restarted.
    if (isShow == IsStart) return;
    IsStart = isShow;
    if (!isShow) {
        // An endless loop has no end to complete to: stop it and leave the label as a cycle ends.
        TweenSequences::Clear(colorAction);
        if (_timeLabel) _timeLabel->color = engine::Color{1, 1, 1, 1};
        return;
    }
    // The callbacks hold their own reference and test it, so they do not depend on the label still
    // existing.
    engine::Ref<engine::Text> label = _timeLabel;
    auto paint = [label](engine::Color color) {
        return [label, color] {
            if (label) label->color = color;
        };
    };
    // One cycle lasts 0.6 s: red for 0.1 s, then white for 0.5 s.
    TweenSequences::Loop(colorAction)
        .AppendCallback(paint({1, 0, 0, 1}))
        .AppendInterval(0.1f)
        .AppendCallback(paint({1, 1, 1, 1}))
        .AppendInterval(0.5f);
    // Game time: the blink stops with the level.
    colorAction.SetUpdate(false);
}

}  // namespace Sticker
