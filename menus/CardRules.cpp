/*
 * Holds rules for the menu's cards as free functions that keep no state of their own. The lock
 * checks read saved scores and the scene's controllers and return an answer, while
 * CollectionComplete also stores that a notice was given. The display functions write straight
 * into the bar, label or slider they are handed. Controllers are looked up on each call and may be
 * absent: a Hard level then stays locked and a collection counts as incomplete.
 */
#include "menus/CardRules.h"

#include <algorithm>
#include <cmath>

#include "app/LevelMode.h"
#include "app/UserData.h"
#include "app/meta/CollectionController.h"
#include "app/meta/HardModeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenSequences.h"
#include "foundation/kvt/Level.h"
#include "menus/MenuText.h"
#include "menus/ReplayUIController.h"

namespace Sticker::CardRules {

bool NormalLevelLocked(const LevelMode& mode, int level) {
    const std::string& id = mode.id;
    bool locked = level > 1 && Kvt::Level::GetScore(id, level - 1) == 0;
    NormalLevelsUnlocker* unlocker = NormalLevelsUnlocker::Instance();
    // The modes are compared by address, so only the LevelMode::Normal object itself gets this
    // rule. If level 4 was opened by an advertisement, level 5 needs a score on both 4 and 3.
    if (&mode == &LevelMode::Normal && unlocker && unlocker->IsUnlockedViaRV(level - 1))
        locked = Kvt::Level::GetScore(id, level - 1) == 0 || Kvt::Level::GetScore(id, level - 2) == 0;
    return locked;
}

HardLock HardLevelLock(int hardLevel, const char* who) {
    std::string title;
    HardModeController* hard = HardModeController::Instance();
    const int required = HardModeController::GetRequiredLevelNumber(hardLevel);
    if (hard) {
        const auto& dict = hard->UnlockLevelRequiredDict();
        if (auto it = dict.find(required); it != dict.end() && it->second) title = MenuText::Lang(it->second->title);
        else engine::Log::Warning(std::string(who) + ": no Normal level " + std::to_string(required) + " opens Hard level " + std::to_string(hardLevel));
    }
    // With 3 unlocked levels, Hard level 3 is open and 4 is locked. A missing title leaves the
    // text without a name but does not change the lock.
    return {!hard || hard->UnlockedLevelCount() < hardLevel, MenuText::Format1(MenuText::Lang("CompleteLevelUnlock"), title)};
}

bool CollectionComplete(int collection, bool comingSoon, bool& noticeNow) {
    CollectionController* collections = CollectionController::Instance();
    const bool completed = collections && collections->IsCompleted(collection);
    noticeNow = completed && !comingSoon && !UserData::HasNoticedCollectionBook(collection);
    // Stored at once, so a later call leaves noticeNow false. A coming-soon set is not stored,
    // which keeps its notice for later.
    if (noticeNow) UserData::SetHasNoticedCollectionBook(collection);
    return completed;
}

engine::Routine CollectionProgress(engine::Ref<ProgressBarUI> bar, int collection, std::function<bool()> stillLocked) {
    if (!bar) co_return;
    bar->transform().SetLocalScale({0, 0, 0});
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    CollectionController* collections = CollectionController::Instance();
    // The bar may have been removed or the card unlocked during the two frames, so both are
    // checked again.
    if (!bar || !collections || !stillLocked()) co_return;
    const int collected = collections->CurrentCollectibleCountOnLevel(collection);
    const int total = collections->CollectiblesCountOnLevel(collection);
    bar->SetProgress(static_cast<float>(collected), static_cast<float>(std::max(1, total)));
    if (collected < total) {
        bar->gameObject().SetActive(true);
        engine::DOScale(bar->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
}

void OpenReplay(const LevelMode& mode, int level, const char* who) {
    if (ReplayUIController* dialog = ReplayUIController::Instance()) dialog->Show(mode, level);
    else engine::Log::Warning(std::string(who) + ": no replay dialog in this scene");
}

void StartPreparingLoop(engine::Sequence& sequence, engine::Text* label) {
    if (!label) return;
    label->color.a = 0;
    engine::Ref<engine::Text> text(label);
    auto fade = [text](float to, float seconds, engine::Ease ease) {
        return engine::DOFloat<engine::Text>(
                   text, [text] { return text ? text->color.a : 0.0f; },
                   [text](float a) {
                       if (text) text->color.a = a;
                   },
                   to, seconds)
            .SetEase(ease);
    };
    // The label fades in until 0.75 s, holds until 1.25 s and is gone at 2 s, so the loop restarts
    // from the alpha it ended on.
    TweenSequences::Loop(sequence)
        .Insert(0, fade(1, 0.75f, engine::Ease::InQuint))
        .Insert(1.25f, fade(0, 0.75f, engine::Ease::OutQuint));
    sequence.SetUpdate(true);
}

void ShowDownloadFraction(engine::Slider* slider, engine::Text* percent, float f) {
    // NaN would pass through clamp, and casting it to int is undefined, so it becomes 0. The cast
    // below cuts: 0.999 shows 99%, and 100% needs a full 1.
    f = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
    if (slider) slider->SetValueWithoutNotify(f);
    if (percent) percent->text = std::to_string(static_cast<int>(f * 100)) + "%";
}

}  // namespace Sticker::CardRules
