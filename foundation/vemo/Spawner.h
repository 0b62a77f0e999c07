#pragma once
// Hands out pooled copies of templates by pool id: new copies are made under a root transform,
// spawned ones are placed and parented, and unspawned ones go back inactive to their pool.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/vemo/Pool.h"
#include "foundation/vemo/Spawnable.h"

namespace Vemo {

class Spawner {
public:
    using Listener = std::function<void(engine::GameObject&)>;

    explicit Spawner(engine::Transform& root);
    ~Spawner();
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    // Not owned; a spawner that is destroyed stops being the default.
    static Spawner* Default() { return default_; }
    static void SetDefault(Spawner* spawner) { default_ = spawner; }
    Spawner& SetAsDefault();

    // The first template registered under an id wins while it lives; once it is destroyed (its
    // scene ended) the next one registered under the id takes its place. Throws on an empty pool id.
    Spawner& AddPool(const Spawnable& spawnable);
    // One listener: a second call replaces the first.
    Spawner& AddSpawnListener(Listener listener);

    // World-space placement; null when no pool has that id.
    engine::GameObject* Spawn(std::string_view id, engine::Vector3 position, engine::Quaternion rotation,
                              engine::Transform* parent);
    engine::GameObject* Spawn(std::string_view id, engine::Vector3 position, engine::Quaternion rotation);
    engine::GameObject* Spawn(std::string_view id, engine::Transform* parent);
    engine::GameObject* Spawn(std::string_view id);

    template <typename T, typename... Args>
    T* Spawn(std::string_view id, Args&&... args) {
        engine::GameObject* go = Spawn(id, std::forward<Args>(args)...);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // The object keeps its parent and placement. Throws when it has no Spawnable or its pool id
    // was never added.
    void Unspawn(engine::GameObject& go);
    void Unspawn(Spawnable& spawnable);

    // Destroys every free copy and forgets the pools; copies that are out stay.
    void Dispose();

private:
    using ObjectPool = Pool<engine::Ref<engine::GameObject>>;

    static inline Spawner* default_ = nullptr;
    std::map<std::string, ObjectPool, std::less<>> poolDict_;
    std::map<std::string, std::shared_ptr<engine::Ref<engine::GameObject>>, std::less<>> sources_;
    engine::Ref<engine::Transform> root_;
    Listener onSpawn_;
};

}  // namespace Vemo
