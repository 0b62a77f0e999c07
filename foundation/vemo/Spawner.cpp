/*
 * Keeps one object pool per id and, beside it, a shared reference to the template its copies are
 * made from. AddPool builds the pool with callbacks that create, activate, deactivate and destroy
 * copies. Spawn takes a copy out, places it and tells the listener; Unspawn finds the pool again
 * through the copy's own poolId, so that id must not change while the copy is out.
 */
#include "foundation/vemo/Spawner.h"

#include <stdexcept>

#include "engine/Engine.h"

namespace Vemo {

Spawner::Spawner(engine::Transform& root) : root_(root) {}

Spawner::~Spawner() {
    // The check leaves the default alone when another spawner has since taken over.
    if (default_ == this) default_ = nullptr;
}

Spawner& Spawner::SetAsDefault() {
    default_ = this;
    return *this;
}

Spawner& Spawner::AddPool(const Spawnable& spawnable) {
    if (spawnable.poolId.empty()) throw std::invalid_argument("ID is required for Spawn Info.");
    if (auto known = sources_.find(spawnable.poolId); known != sources_.end()) {
        // A scene's template went with its scene: the same pool takes the next scene's copy.
        if (!*known->second) *known->second = &spawnable.gameObject();
        return *this;
    }
    // The pool's make callback shares this reference, so replacing the template above also changes
    // what an existing pool copies.
    auto source = std::make_shared<engine::Ref<engine::GameObject>>(&spawnable.gameObject());
    sources_.emplace(spawnable.poolId, source);
    // Captures this to read root_ at each call, so the pool relies on the spawner staying at its
    // address.
    auto make = [this, source]() -> engine::Ref<engine::GameObject> {
        if (!*source) throw std::runtime_error("Spawner: the template of a pool was destroyed");
        return &engine::Instantiate(**source, root_.Get(), false);
    };
    // Copies destroyed behind the pool's back are skipped, never touched.
    auto onGet = [](engine::Ref<engine::GameObject>& go) {
        if (go && !go->activeSelf()) go->SetActive(true);
    };
    auto onRecycle = [](engine::Ref<engine::GameObject>& go) {
        if (go && go->activeSelf()) go->SetActive(false);
    };
    auto onDispose = [](engine::Ref<engine::GameObject>& go) {
        if (go) engine::DestroyImmediate(*go);
    };
    poolDict_.emplace(spawnable.poolId, ObjectPool(make, onGet, onRecycle, onDispose));
    return *this;
}

Spawner& Spawner::AddSpawnListener(Listener listener) {
    onSpawn_ = std::move(listener);
    return *this;
}

engine::GameObject* Spawner::Spawn(std::string_view id, engine::Vector3 position, engine::Quaternion rotation,
                                   engine::Transform* parent) {
    auto it = poolDict_.find(id);
    if (it == poolDict_.end()) return nullptr;
    // A destroyed copy tests as empty and is passed over; make throws when the template is gone,
    // so it never feeds this loop empty references.
    engine::Ref<engine::GameObject> go;
    while (!go) go = it->second.Get();  // an empty pool makes a fresh copy
    go->transform().SetParent(parent, true);
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    // Runs last, so the listener sees the object already parented and placed.
    if (onSpawn_) onSpawn_(*go);
    return go.Get();
}

engine::GameObject* Spawner::Spawn(std::string_view id, engine::Vector3 position, engine::Quaternion rotation) {
    return Spawn(id, position, rotation, root_.Get());
}

engine::GameObject* Spawner::Spawn(std::string_view id, engine::Transform* parent) {
    // The zero position is in world space, so the copy lands at the world origin, not at the
    // parent's.
    return Spawn(id, engine::Vector3::Zero(), engine::Quaternion::Identity(), parent);
}

engine::GameObject* Spawner::Spawn(std::string_view id) {
    return Spawn(id, engine::Vector3::Zero(), engine::Quaternion::Identity(), root_.Get());
}

void Spawner::Unspawn(engine::GameObject& go) {
    auto* spawnable = go.GetComponent<Spawnable>();
    if (!spawnable) throw std::invalid_argument("Unspawn: " + go.name() + " has no Spawnable");
    Unspawn(*spawnable);
}

void Spawner::Unspawn(Spawnable& spawnable) {
    auto it = poolDict_.find(spawnable.poolId);
    if (it == poolDict_.end()) throw std::out_of_range("Unspawn: no pool with id " + spawnable.poolId);
    it->second.Recycle(engine::Ref<engine::GameObject>(&spawnable.gameObject()));
}

void Spawner::Dispose() {
    for (auto& [id, pool] : poolDict_) pool.Dispose();
    // Copies still out can no longer be unspawned here: Unspawn throws until their id is added
    // again.
    poolDict_.clear();
    sources_.clear();
    if (default_ == this) default_ = nullptr;
}

}  // namespace Vemo
