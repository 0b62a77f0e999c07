#pragma once
// GameObject: a named node of a scene with one Transform and any number of components. A
// GameObject owns its children; roots are owned by their scene. Detached objects (templates
// built in code or read from resources) belong to no scene and get no callbacks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

namespace engine {

class Scene;
class GameObject;
GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent);

class GameObject final : public Object {
public:
    // A new active object in the active scene of the running engine (under parent when given).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // A new object in no scene, for building templates.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    // A child of a detached object (building a template tree).
    GameObject& AddDetachedChild(std::string name);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    bool IsDetached() const { return scene() == nullptr; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        TypeRegistry::RegisterClone<T>();
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Adds a component made by the registry (templates name their types).
    Component* AddComponentByName(std::string_view typeName);

    template <typename T> T* GetComponent() const {
        if constexpr (std::is_base_of_v<Transform, T>)
            if (auto* t = dynamic_cast<T*>(const_cast<Transform*>(&transform_))) return t;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive()) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive()) out.push_back(t);
        return out;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy() || IsDetached())
            if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk([&](const GameObject& go) {
            if (!includeInactive && !go.IsDetached() && !go.activeInHierarchy()) return false;
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->parentObject())
            if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parentObject() const { return parent_; }

    // Visits this object and its descendants in hierarchy order; the visitor returns false to
    // skip an object's children.
    void Walk(const std::function<bool(const GameObject&)>& visit) const;

    // Active objects of the loaded scenes, in hierarchy order.
    static GameObject* Find(std::string_view name);
    template <typename T> static T* FindObjectOfType();
    template <typename T> static std::vector<T*> FindObjectsOfType();

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class CloneAccess;
    friend GameObject& Instantiate(const GameObject&, Transform*, bool);
    friend GameObject& Instantiate(const GameObject&, Vector3, Quaternion, Transform*);
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> component);
    // Moves ownership of `child` under this object at the given index (-1: last).
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> ReleaseChild(GameObject& child);
    void ActivateTree();    // runs OnCreated/OnActivated where the hierarchy became active
    void DeactivateTree();  // runs OnDeactivated where the hierarchy became inactive
    // The behaviours as they are now: a callback may remove components while they are called.
    std::vector<Ref<Behaviour>> BehaviourRefs() const;
    static void CollectAll(GameObject& root, std::vector<GameObject*>& out);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
};

// A detached copy of an object tree; Refs inside it that point into the original point at the copy.
std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }

}  // namespace engine

#include "engine/Scene.h"

namespace engine {
template <typename T> T* GameObject::FindObjectOfType() {
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& root : s->roots())
            if (auto* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
}
template <typename T> std::vector<T*> GameObject::FindObjectsOfType() {
    std::vector<T*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& root : s->roots())
            for (T* t : root->GetComponentsInChildren<T>(false)) out.push_back(t);
    return out;
}
}  // namespace engine
