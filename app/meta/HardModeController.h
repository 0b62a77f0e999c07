#pragma once
// Hard mode: Hard levels open in spans of 10 tied to Normal progress (winning Normal level 10
// opens Hard 1-10, level 20 opens 11-20, ...); the span only grows. The first win of each Hard
// level grants a reward taken in turn from the scene's list ("rewards", reward asset paths).
//
// NormalLevelsUnlocker: the Normal levels of its list ("normalLevelsUnlockableData", metadata
// asset paths) can be unlocked ahead of progress for one rewarded advertisement; the flag is
// saved at once and stays.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/LevelMetadata.h"
#include "app/meta/RewardSO.h"
#include "engine/Routine.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class LevelMode;

class HardModeController : public Vemo::SceneSingleton<HardModeController> {
public:
    static constexpr const char* kTypeName = "Sticker.HardModeController";
    static constexpr int LevelSpan = 10;
    static constexpr std::string_view PrefsLastNoticedIndex = "hardmode_last_index";
    static constexpr std::string_view PrefsSpanIndex = "hardmode_span_index";
    // Where the home page remembers the mode it opened last.
    static constexpr std::string_view PrefsLastLevelModeId = "last_levelmode_id";

    static void RegisterTypes();

    std::vector<std::shared_ptr<const RewardSO>> rewards;

    int SpanIndex() const;
    void SetSpanIndex(int span);
    int LastNoticedIndex() const;
    void SetLastNoticedIndex(int index);
    int UnlockedLevelCount() const;
    const Sticker::LevelMode& GetLevelMode() const;
    // The span reached by winning this Normal level; never lowers it.
    void SetCurrentSpanIndex(int normalLevel);
    static int GetRequiredLevelNumber(int hardLevel);
    bool IsUnlockedNewLevels() const { return LastNoticedIndex() < SpanIndex(); }
    void ActualizeLastIndex() { SetLastNoticedIndex(SpanIndex()); }
    // Null (logged) with an empty list.
    std::shared_ptr<const RewardSO> GetLevelReward(int hardLevel) const;
    void Play(int hardLevel);
    void Preview(int hardLevel) { Play(hardLevel); }
    // Normal levels 10, 20, ... -> their metadata, built a frame after the SDK is ready.
    const std::map<int, std::shared_ptr<const LevelMetadata>>& UnlockLevelRequiredDict() const { return unlockLevelRequiredDict_; }

    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine WaitForSDK();
    std::map<int, std::shared_ptr<const LevelMetadata>> unlockLevelRequiredDict_;
};

struct NormalLevelUnlockableData {
    static constexpr std::string_view PrefsNormalUnlockedRV = "normal_unlocked_rv_";
    std::shared_ptr<const LevelMetadata> Metadata;

    bool IsUnlockedViaRV() const;
    void SetIsUnlockedViaRV(bool value) const;
    // Sets the flag and saves the stores.
    void UnlockViaRV() const;
};

class NormalLevelsUnlocker : public Vemo::SceneSingleton<NormalLevelsUnlocker> {
public:
    static constexpr const char* kTypeName = "Sticker.NormalLevelsUnlocker";

    static void RegisterTypes();

    std::vector<NormalLevelUnlockableData> normalLevelsUnlockableData;
    const std::vector<NormalLevelUnlockableData>& NormalLevelsUnlockableData() const { return normalLevelsUnlockableData; }

    // Nothing for a level not in the list.
    void UnlockLevel(int normalLevel);
    bool IsUnlockedViaRV(int normalLevel) const;
    // Force-unlocks the card (index level - 1) of each listed level whose flag is set; any card
    // type with IsLocked and ForceUnlock() (the menus' book cards).
    template <typename Card> void SetupNormalLevelsUnlockerUI(const std::vector<Card*>& cards) const {
        for (const auto& entry : normalLevelsUnlockableData) {
            if (!entry.Metadata || entry.Metadata->levelNumber < 1) continue;
            const auto index = static_cast<std::size_t>(entry.Metadata->levelNumber - 1);
            if (index >= cards.size() || !cards[index]) continue;
            if (entry.IsUnlockedViaRV() && cards[index]->IsLocked) cards[index]->ForceUnlock();
        }
    }

    void ReadFields(engine::FieldReader& fields) override;

private:
    const NormalLevelUnlockableData* Find(int normalLevel) const;
};

}  // namespace Sticker
