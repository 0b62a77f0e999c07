/*
 * Flattens the collectibles of the Normal levels into one list and cuts it into numbered groups.
 * SetupCollections builds the map, then raises the event, so listeners find it complete. The
 * per-collection queries go through Find, which covers both "not built yet" and "no such number".
 * Collected state is not kept in the map but read from the saved scores at query time, so winning
 * a level needs no rebuild.
 */
#include "app/meta/CollectionController.h"

#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/kvt/Level.h"

namespace Sticker {

namespace {
// A level's collectibles are collected together: one score above 0 turns them all.
bool Collected(const CollectibleData& entry) { return Kvt::Level::GetScore(LevelMode::Normal.id, entry.level) > 0; }
}  // namespace

void CollectionController::RegisterTypes() { engine::TypeRegistry::Register<CollectionController>(kTypeName); }

void CollectionController::OnStarted() { StartRoutine(WaitForSDK()); }

engine::Routine CollectionController::WaitForSDK() {
    co_await GeneralManager::WaitOverSDK();
    SetupCollections();
}

void CollectionController::OnRemoved() {
    onSetupCollectionsFinished.Clear();
    SceneSingleton::OnRemoved();
}

void CollectionController::SetupCollections() {
    std::vector<std::shared_ptr<const LevelMetadata>> levels;
    const Kvt::Chapter* chapter = LevelMode::Normal.Chapter();
    // Without a chapter the count is 0; the map is still created, empty, and the event still
    // fires.
    const int count = chapter ? chapter->levelCount : 0;
    for (int level = 1; level <= count; ++level) levels.push_back(LevelMode::Normal.LoadMetadata(level));
    SetupCollections(levels);
}

void CollectionController::SetupCollections(const std::vector<std::shared_ptr<const LevelMetadata>>& normalLevels) {
    std::vector<CollectibleData> all;
    for (std::size_t n = 0; n < normalLevels.size(); ++n) {
        const auto& metadata = normalLevels[n];
        // The slot is skipped but still counted: with {A, null, B}, B stays level 3.
        if (!metadata) continue;
        const int level = static_cast<int>(n) + 1;
        for (std::size_t i = 0; i < metadata->collectibles.size(); ++i) {
            // Picture names from metadata become resource paths: nothing that could leave the folder.
            if (!engine::Resources::IsSafePath(metadata->collectibles[i])) {
                engine::Log::Error("CollectionController: Normal level " + std::to_string(level) + " names the collectible picture \"" +
                                   metadata->collectibles[i] + "\"; it is left out");
                continue;
            }
            // i is the position in the metadata's own list, not in all. From {a, rejected, c}, c
            // is stored with index 2 though it fills the second place, so its picture is still
            // found.
            all.push_back({metadata, level, static_cast<int>(i)});
        }
    }
    // Replaces any earlier map, so a second setup does not append to old groups. Pointers returned
    // by Find before this are no longer valid.
    collectionsDict_.emplace();
    // Integer division makes the groups: of ten collectibles, k 0-3 go to collection 1, 4-7 to 2,
    // and 8-9 to 3.
    for (std::size_t k = 0; k < all.size(); ++k)
        (*collectionsDict_)[static_cast<int>(k / collectiblesAmountPerCollection) + 1].push_back(all[k]);
    onSetupCollectionsFinished.Invoke();
}

const std::vector<CollectibleData>* CollectionController::Find(int collection) const {
    if (!collectionsDict_) return nullptr;
    auto it = collectionsDict_->find(collection);
    return it == collectionsDict_->end() ? nullptr : &it->second;
}

bool CollectionController::HasCollectiblesOnLevel(int collection) const { return Find(collection) != nullptr; }

// A present collection has at least one entry, because a key is created only when something is
// pushed under it; nullopt therefore marks a missing one.
std::optional<std::vector<Collectible>> CollectionController::GetCollectiblesOnLevel(int collection) const {
    const auto* entries = Find(collection);
    if (!entries) return std::nullopt;
    std::vector<Collectible> result;
    for (const CollectibleData& e : *entries)
        result.push_back({e.metadata->collectibles[static_cast<std::size_t>(e.collectibleIndex)], Collected(e)});
    return result;
}

bool CollectionController::IsCompleted(int collection) const {
    const auto* entries = Find(collection);
    if (!entries) return false;
    for (const CollectibleData& e : *entries)
        if (!Collected(e)) return false;
    return true;
}

int CollectionController::CollectiblesCountOnLevel(int collection) const {
    const auto* entries = Find(collection);
    return entries ? static_cast<int>(entries->size()) : 0;
}

int CollectionController::CurrentCollectibleCountOnLevel(int collection) const {
    const auto* entries = Find(collection);
    if (!entries) return 0;
    int n = 0;
    for (const CollectibleData& e : *entries) n += Collected(e);
    return n;
}

// A count above the number of built collections does no harm, since IsCompleted is false for a
// missing one.
bool CollectionController::IsNewCollectionAvailable(int collectionCount) const {
    for (int n = 1; n <= collectionCount; ++n)
        if (IsCompleted(n) && !UserData::HasNoticedCollectionBook(n)) return true;
    return false;
}

}  // namespace Sticker
