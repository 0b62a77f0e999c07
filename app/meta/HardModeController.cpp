/*
 * Keeps Hard mode progress as one span index in the preferences; the open level count follows from
 * that index, while the required Normal level and the reward follow from the Hard level number
 * alone. Once the SDK wait is over, a routine maps each span's last Normal level to its metadata.
 * The second component ties a scene list of Normal levels to stored flags keyed by level number.
 * Numbers and flags are read through StoredValue, which tolerates bad text, and written through
 * SecurePrefs.
 */
#include "app/meta/HardModeController.h"

#include <algorithm>

#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/LoadingController.h"
#include "app/meta/StoredValue.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker {

using Vemo::SecurePrefs;

namespace {
// Rounds down where C++ division cuts toward zero: one is taken off when there is a remainder and
// the signs differ. FloorDiv(-1, 10) is 0 - 1 = -1, and FloorDiv(19, 10) is 1.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::string FlagKey(int level) { return std::string(NormalLevelUnlockableData::PrefsNormalUnlockedRV) + engine::NumberText::FromInt(level); }
}  // namespace

void HardModeController::RegisterTypes() { engine::TypeRegistry::Register<HardModeController>(kTypeName); }

void HardModeController::ReadFields(engine::FieldReader& fields) { RewardSO::ReadList(fields, "rewards", rewards); }

int HardModeController::SpanIndex() const { return StoredValue::Int(PrefsSpanIndex); }
void HardModeController::SetSpanIndex(int span) { SecurePrefs::SetInt(PrefsSpanIndex, span); }
int HardModeController::LastNoticedIndex() const { return StoredValue::Int(PrefsLastNoticedIndex); }
void HardModeController::SetLastNoticedIndex(int index) { SecurePrefs::SetInt(PrefsLastNoticedIndex, index); }
// Span 3 gives 30 open levels; a negative stored span counts as 0.
int HardModeController::UnlockedLevelCount() const {
    // A stored span from outside must not overflow the product.
    return std::clamp(SpanIndex(), 0, 100'000'000) * LevelSpan;
}
const LevelMode& HardModeController::GetLevelMode() const { return LevelMode::Hard; }

void HardModeController::SetCurrentSpanIndex(int normalLevel) {
    // Level 19 reaches span 1 and level 20 span 2. Replaying level 5 gives 0, and the max then
    // keeps the stored span.
    SetSpanIndex(std::max(SpanIndex(), FloorDiv(normalLevel, LevelSpan)));
}

int HardModeController::GetRequiredLevelNumber(int hardLevel) {
    // Gives the last Normal level of the same span: Hard 10 gives 0 * 10 + 10 = 10, and Hard 11
    // gives 20. Numbers below 1 count as 1.
    return FloorDiv(std::max(hardLevel, 1) - 1, LevelSpan) * LevelSpan + LevelSpan;
}

std::shared_ptr<const RewardSO> HardModeController::GetLevelReward(int hardLevel) const {
    if (rewards.empty()) {
        engine::Log::Error("HardModeController: no Hard level rewards to give");
        return nullptr;
    }
    const int count = static_cast<int>(rewards.size());
    // Levels start at 1 and the list repeats: with 3 rewards, level 4 gives index 0. The second
    // remainder keeps the index in range for low numbers: level 0 gives -1, then 2.
    const int index = ((hardLevel - 1) % count + count) % count;
    // Can still be null, because ReadList keeps a null for an asset that did not load.
    return rewards[static_cast<std::size_t>(index)];
}

void HardModeController::Play(int hardLevel) {
    // Mode and level are stored before the transition starts, so the next scene can read them.
    // Without a loading controller the selection stands but the scene stays.
    SecurePrefs::SetString(PrefsLastLevelModeId, "hard");
    Kvt::Level::Select(LevelMode::Hard.id, hardLevel);
    if (LoadingController* loading = LoadingController::Instance()) loading->SceneTransition("Menu", "Game", false, nullptr);
}

void HardModeController::OnStarted() { StartRoutine(WaitForSDK()); }

engine::Routine HardModeController::WaitForSDK() {
    co_await GeneralManager::WaitOverSDK();
    unlockLevelRequiredDict_.clear();
    const Kvt::Chapter* chapter = LevelMode::Normal.Chapter();
    const int count = chapter ? chapter->levelCount : 0;
    // Only full spans get an entry: 25 levels give the keys 10 and 20. A missing chapter leaves
    // the map empty.
    for (int level = LevelSpan; level <= count; level += LevelSpan) unlockLevelRequiredDict_[level] = LevelMode::Normal.LoadMetadata(level);
}

bool NormalLevelUnlockableData::IsUnlockedViaRV() const { return Metadata && StoredValue::Bool(FlagKey(Metadata->levelNumber)); }
void NormalLevelUnlockableData::SetIsUnlockedViaRV(bool value) const {
    if (Metadata) SecurePrefs::SetBool(FlagKey(Metadata->levelNumber), value);
}
void NormalLevelUnlockableData::UnlockViaRV() const {
    SetIsUnlockedViaRV(true);
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->SaveProgress();
}

void NormalLevelsUnlocker::RegisterTypes() { engine::TypeRegistry::Register<NormalLevelsUnlocker>(kTypeName); }

void NormalLevelsUnlocker::ReadFields(engine::FieldReader& fields) {
    if (!fields.Has("normalLevelsUnlockableData")) return;
    std::vector<std::string> paths;
    fields.Read("normalLevelsUnlockableData", paths);
    normalLevelsUnlockableData.clear();
    for (const std::string& path : paths) {
        NormalLevelUnlockableData data{LevelMetadata::Load(path)};
        // The entry is kept without metadata; Find and the flag methods pass over it.
        if (!data.Metadata) engine::Log::Error("NormalLevelsUnlocker: no level metadata at " + path);
        normalLevelsUnlockableData.push_back(std::move(data));
    }
}

// The result points into the list, so it must not be kept across a ReadFields call.
const NormalLevelUnlockableData* NormalLevelsUnlocker::Find(int normalLevel) const {
    for (const auto& entry : normalLevelsUnlockableData)
        if (entry.Metadata && entry.Metadata->levelNumber == normalLevel) return &entry;
    return nullptr;
}

void NormalLevelsUnlocker::UnlockLevel(int normalLevel) {
    if (const NormalLevelUnlockableData* entry = Find(normalLevel)) entry->UnlockViaRV();
}

bool NormalLevelsUnlocker::IsUnlockedViaRV(int normalLevel) const {
    const NormalLevelUnlockableData* entry = Find(normalLevel);
    return entry && entry->IsUnlockedViaRV();
}

}  // namespace Sticker
