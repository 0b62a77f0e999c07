/*
 * Keeps level progress in the save store under keys built by GetPrefsKey, and holds the selected
 * type and the three events per engine run. Complete ties them together: it reads the old best
 * score, writes what improved and tells the listeners. Reset walks the completed count that
 * Complete maintains, so both rely on the same score keys.
 */
#include "foundation/kvt/Level.h"

#include "engine/Engine.h"
#include "engine/NumberText.h"
#include "engine/Saturating.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Kvt {

using Vemo::SecurePrefs;

namespace {
struct RunState {
    std::string selectedType = "main";
    Level::OnGainScoreEvent onGainScore;
    Level::OnUnlockLevelEvent onUnlockLevel;
    Level::OnCompleteEvent onComplete;
};
RunState& Run() { return engine::Engine::Current().RunLocal<RunState>(); }
}  // namespace

const std::string& Level::SelectedType() { return Run().selectedType; }
void Level::SetSelectedType(std::string type) { Run().selectedType = std::move(type); }
Level::OnGainScoreEvent& Level::OnGainScore() { return Run().onGainScore; }
Level::OnUnlockLevelEvent& Level::OnUnlockLevel() { return Run().onUnlockLevel; }
Level::OnCompleteEvent& Level::OnComplete() { return Run().onComplete; }

std::string Level::GetPrefsKey(std::string_view type, std::string_view subKey) {
    // The selection, the completed count and the scores share this form: "level_main",
    // "level_main_completed", "level_main_12". Changing it would cut players off from their saved
    // values.
    std::string key = "level_";
    key += type;
    if (!subKey.empty()) {
        key += '_';
        key += subKey;
    }
    return key;
}

std::string Level::ScoreKey(std::string_view type, std::int64_t level) {
    return GetPrefsKey(type, engine::NumberText::FromLong(level));
}

std::int64_t Level::GetSelected(std::string_view type) {
    const std::string key = GetPrefsKey(type);
    std::int64_t selected = SecurePrefs::GetLong(key);
    if (selected == 0) {
        selected = 1;
        SecurePrefs::SetLong(key, selected);
    }
    return selected;
}

void Level::Select(std::string_view type, std::int64_t level) {
    SetSelectedType(std::string(type));
    SecurePrefs::SetLong(GetPrefsKey(type), level);
}

std::int64_t Level::GetCompletedLevels(std::string_view type) {
    return SecurePrefs::GetLong(GetPrefsKey(type, "completed"));
}

float Level::GetScore(std::string_view type, std::int64_t level) {
    return SecurePrefs::GetFloatForLevelState(type, ScoreKey(type, level));
}

void Level::Complete(std::string_view type, std::int64_t level, float score, float time) {
    const std::string typeText(type);
    // Read before the write below, because the gain and the unlock test both need the earlier
    // score: 2 followed by 3.5 reports a gain of 1.5.
    const float old = GetScore(type, level);
    if (score > old) {
        SecurePrefs::SetFloatForLevelState(type, ScoreKey(type, level), score);
        OnGainScore()(typeText, score - old);
    }
    // Complete never lowers the count: replaying level 3 after reaching 10 leaves it at 10.
    if (GetCompletedLevels(type) < level) SecurePrefs::SetLong(GetPrefsKey(type, "completed"), level);
    // The addition saturates, so the largest level number does not overflow.
    if (old == 0) OnUnlockLevel()(typeText, engine::SaturatingAdd<std::int64_t>(level, 1));
    OnComplete()(typeText, level, score, time);
}

void Level::Reset(std::string_view type) {
    const std::int64_t completed = GetCompletedLevels(type);
    for (std::int64_t i = 1; i <= completed; ++i) SecurePrefs::DeleteKeyForLevelState(type, ScoreKey(type, i));
}

}  // namespace Kvt
