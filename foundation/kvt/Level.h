#pragma once
// Which level of each level type the player has selected, how far the player has completed, and
// the best score of every completed level. Level types are the level mode ids ("main", "hard"...)
// but any text works. Values live in the save store: the selection and the completed count in the
// main store, the best scores in the level-state store under the type.
//
// A stored text that is not a number throws engine::FormatError to the caller, as every typed
// read of the save store does. The selected type and the events belong to the run.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace Kvt {

class Level {
public:
    using OnGainScoreEvent = engine::Event<const std::string&, float>;
    using OnUnlockLevelEvent = engine::Event<const std::string&, std::int64_t>;
    using OnCompleteEvent = engine::Event<const std::string&, std::int64_t, float, float>;

    Level() = delete;

    // The type last selected during this run; "main" at start.
    static const std::string& SelectedType();
    static void SetSelectedType(std::string type);

    // A level's best score rose (type, gain).
    static OnGainScoreEvent& OnGainScore();
    // A level was completed for the first time (type, the next level's number).
    static OnUnlockLevelEvent& OnUnlockLevel();
    // A level was completed (type, level, score, time).
    static OnCompleteEvent& OnComplete();

    // "level_" + type, then "_" + sub-key when there is one.
    static std::string GetPrefsKey(std::string_view type, std::string_view subKey = {});
    // The stored selection; 1 (stored at once) when none is stored or it is 0.
    static std::int64_t GetSelected(std::string_view type);
    static void Select(std::string_view type, std::int64_t level);
    static std::int64_t GetCompletedLevels(std::string_view type);
    // 0 when the level was never completed.
    static float GetScore(std::string_view type, std::int64_t level);
    static void Complete(std::string_view type, std::int64_t level, float score, float time);
    // Forgets the best scores of levels 1 to the completed count; keeps the count and the selection.
    static void Reset(std::string_view type);

private:
    static std::string ScoreKey(std::string_view type, std::int64_t level);
};

}  // namespace Kvt
