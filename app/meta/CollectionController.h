#pragma once
// Collections: the collectibles of the Normal levels' metadata, taken in level order, form
// numbered collections of 4 across level borders (the last may be shorter). A collectible counts
// as collected once its Normal level has a best score; collection n belongs to Collection book n.
// Built once, one frame after the SDK is ready; until then every collection reads as missing.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelMetadata.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

struct CollectibleData {
    std::shared_ptr<const LevelMetadata> metadata;
    int level = 0;
    int collectibleIndex = 0;
};

// What the screens show: the collectible's picture (a resource name) and whether it is collected.
struct Collectible {
    std::string sprite;
    bool isCollected = false;
};

class CollectionController : public Vemo::SceneSingleton<CollectionController> {
public:
    static constexpr const char* kTypeName = "Sticker.CollectionController";
    static constexpr int collectiblesAmountPerCollection = 4;

    static void RegisterTypes();

    // From the Normal levels 1 .. the Normal chapter's count.
    void SetupCollections();
    // From these metadata, level 1 first (null entries hold no collectibles).
    void SetupCollections(const std::vector<std::shared_ptr<const LevelMetadata>>& normalLevels);
    bool HasCollectiblesOnLevel(int collection) const;
    std::optional<std::vector<Collectible>> GetCollectiblesOnLevel(int collection) const;
    bool IsCompleted(int collection) const;
    int CollectiblesCountOnLevel(int collection) const;
    int CurrentCollectibleCountOnLevel(int collection) const;
    // Some collection 1 .. count is completed and not yet noticed.
    bool IsNewCollectionAvailable(int collectionCount) const;

    engine::Event<> onSetupCollectionsFinished;

    void OnStarted() override;
    void OnRemoved() override;

private:
    engine::Routine WaitForSDK();
    const std::vector<CollectibleData>* Find(int collection) const;

    std::optional<std::map<int, std::vector<CollectibleData>>> collectionsDict_;
};

}  // namespace Sticker
