/*
 * Builds, switches and copies trees of game objects. A parent owns its children and a scene owns
 * its roots, and just the root carries the scene pointer, so a tree without a scene is inactive
 * and can be put together without callbacks. Once it is attached, ActivateTree sends OnCreated and
 * OnActivated, and DeactivateTree later stops routines and sends OnDeactivated. Both work on lists
 * of Refs, because a callback may destroy anything in the tree. Copying makes a detached tree
 * first, then points references within the original at their copies.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace detail {
// Notes of one copy run: slots lists the copied references with their old targets, and copies maps
// each original object, transform and component to its copy.
struct CloneFixups {
    struct Slot { void* slot; void (*retarget)(void*, Object*); Object* target; };
    std::vector<Slot> slots;
    std::unordered_map<Object*, Object*> copies;
};
namespace {
// Set just while CloneDetached copies a tree, null otherwise.
CloneFixups* g_fixups = nullptr;
}
CloneFixups* ActiveCloneFixups() { return g_fixups; }
// The function pointer hides the reference's type, so one list serves them all. The slot must keep
// its address until CloneDetached has walked the list.
void RecordRefCopy(CloneFixups* fixups, void* refSlot, void (*retarget)(void*, Object*), Object* target) {
    fixups->slots.push_back({refSlot, retarget, target});
}
}  // namespace detail

// The transform is a member and not an entry of components_, so it gets its owner here instead of
// in Attach.
GameObject::GameObject(std::string name) : name_(std::move(name)) { transform_.gameObject_ = this; }

GameObject::~GameObject() {
    // Children first, then our own components; every Ref reads null from here on.
    children_.clear();
    components_.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    // Needs a running engine even when a parent is given, since Current throws without one.
    Engine& e = Engine::Current();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& go = *owned;
    if (parent) {
        parent->gameObject().AdoptChild(std::move(owned));
    } else {
        Scene* scene = &e.SceneForNewObjects();
        go.scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    if (go.activeInHierarchy()) go.ActivateTree();
    return go;
}

// With no scene the object counts as inactive, so components added to it get no callbacks until it
// is adopted and ActivateTree runs.
std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject& GameObject::AddDetachedChild(std::string name) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& go = *owned;
    AdoptChild(std::move(owned));
    if (go.activeInHierarchy()) go.ActivateTree();
    return go;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

bool GameObject::activeInHierarchy() const {
    if (!activeSelf_) return false;
    if (parent_) return parent_->activeInHierarchy();
    return scene_ != nullptr && scene_->loaded_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // The state is compared before and after, because the own flag may change nothing: switching
    // on a child of an inactive parent runs no callbacks until the parent comes on.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (!was && now) ActivateTree();
    if (was && !now) DeactivateTree();
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    auto c = TypeRegistry::Create(typeName);
    if (!c) {
        Log::Error("AddComponent: unknown component type " + std::string(typeName));
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    auto* b = dynamic_cast<Behaviour*>(raw);
    // On an inactive object the component is just stored. ActivateTree sends its callbacks later.
    if (!b || !activeInHierarchy()) return;
    Ref<Behaviour> ref(b);
    if (!b->created_) {
        b->created_ = true;
        Engine::Current().RegisterBehaviour(*b);
        Engine::Guard("OnCreated", [&] { b->OnCreated(); });
    }
    // OnCreated may have destroyed the component, switched off the object or already caused
    // OnActivated through SetEnabled, so everything is tested again.
    if (ref && b->enabled_ && !b->active_ && activeInHierarchy()) {
        b->active_ = true;
        Engine::Guard("OnActivated", [&] { b->OnActivated(); });
    }
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->scene_ = nullptr;
    // An index that is negative or past the end appends: with three children, -1 and 3 both add at
    // the end, while 1 makes the child the second.
    if (index < 0 || index >= static_cast<int>(children_.size())) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    // Null when the object is not a direct child. No callbacks run here, so the caller sees to
    // them.
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

std::vector<Ref<Behaviour>> GameObject::BehaviourRefs() const {
    std::vector<Ref<Behaviour>> out;
    for (auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->Alive()) out.emplace_back(b);
    return out;
}

void GameObject::CollectAll(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (auto& c : root.children_) CollectAll(*c, out);
}

void GameObject::Walk(const std::function<bool(const GameObject&)>& visit) const {
    // Returning false skips the children of this object, but not its siblings.
    if (!visit(*this)) return;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
}

void GameObject::ActivateTree() {
    // Collect first: callbacks may add or remove objects.
    std::vector<Ref<GameObject>> objects;
    Walk([&](const GameObject& go) {
        // A branch that is switched off is left out whole. Its behaviours get their callbacks when
        // its own SetActive turns it on.
        if (!go.activeSelf_) return false;
        objects.emplace_back(const_cast<GameObject*>(&go));
        return true;
    });
    Engine& e = Engine::Current();
    for (auto& ref : objects) {
        if (!ref) continue;
        for (auto& bref : ref->BehaviourRefs()) {
            // Tested before each behaviour, since an earlier callback may have destroyed the
            // object or switched it off.
            if (!ref || !ref->activeInHierarchy()) break;
            Behaviour* b = bref.Get();
            if (!b) continue;
            if (!b->created_) {
                // OnCreated comes once in a behaviour's life, even to a disabled one, while
                // OnActivated follows each time it comes on.
                b->created_ = true;
                e.RegisterBehaviour(*b);
                Engine::Guard("OnCreated", [&] { b->OnCreated(); });
            }
            if (bref && b->enabled_ && !b->active_ && ref && ref->activeInHierarchy()) {
                b->active_ = true;
                Engine::Guard("OnActivated", [&] { b->OnActivated(); });
            }
        }
    }
}

void GameObject::DeactivateTree() {
    std::vector<Ref<GameObject>> objects;
    Walk([&](const GameObject& go) {
        // SetActive has already cleared the flag of the starting object, so that one is exempt
        // from the test. Branches that were off before were not active and are skipped.
        if (&go != this && !go.activeSelf_) return false;
        objects.emplace_back(const_cast<GameObject*>(&go));
        return true;
    });
    Engine& e = Engine::Current();
    for (auto& ref : objects) {
        if (!ref) continue;
        for (auto& bref : ref->BehaviourRefs()) {
            Behaviour* b = bref.Get();
            if (!b) continue;
            // Done for disabled behaviours too, because SetEnabled leaves their routines running.
            e.routines().StopOwnedBy(b);
            if (b->active_) {
                b->active_ = false;
                Engine::Guard("OnDeactivated", [&] { b->OnDeactivated(); });
            }
        }
    }
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* s : SceneManager::LoadedScenes()) {
        for (auto& root : s->roots()) {
            if (!root->activeInHierarchy()) continue;
            if (name.find('/') != std::string_view::npos) {
                // For "A/B/C" a root must be named A, and its transform then looks for "B/C". A
                // plain name may match at any depth.
                auto slash = name.find('/');
                if (root->name() == name.substr(0, slash))
                    if (Transform* t = root->transform().Find(name.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
                        return &t->gameObject();
                continue;
            }
            GameObject* found = nullptr;
            root->Walk([&](const GameObject& go) {
                // After a match each further visit returns false, which winds the walk up quickly.
                if (found || !go.activeSelf_) return false;
                if (go.name() == name) found = const_cast<GameObject*>(&go);
                return !found;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// --- copies ---

class CloneAccess {
public:
    static std::unique_ptr<GameObject> Clone(const GameObject& original, detail::CloneFixups& fx) {
        auto copy = GameObject::CreateDetached(original.name());
        copy->SetTag(original.tag());
        copy->SetLayer(original.layer());
        copy->activeSelf_ = original.activeSelf();
        Transform& t = copy->transform();
        t.SetLocalPosition(original.transform().localPosition());
        t.SetLocalRotation(original.transform().localRotation());
        t.SetLocalScale(original.transform().localScale());
        fx.copies[const_cast<GameObject*>(&original)] = copy.get();
        fx.copies[const_cast<Transform*>(&original.transform())] = &copy->transform();
        for (auto& c : original.components()) {
            if (!c->Alive()) continue;
            auto cc = TypeRegistry::Clone(*c);
            if (!cc) continue;
            fx.copies[c.get()] = cc.get();
            // The copy has no scene yet, so attaching runs no callbacks.
            copy->Attach(std::move(cc));
        }
        for (auto& child : original.children()) copy->AdoptChild(Clone(*child, fx));
        return copy;
    }
};

namespace {
std::unique_ptr<GameObject> CloneTree(const GameObject& original, detail::CloneFixups& fx) {
    return CloneAccess::Clone(original, fx);
}
}  // namespace

std::unique_ptr<GameObject> CloneDetached(const GameObject& original) {
    detail::CloneFixups fx;
    detail::g_fixups = &fx;
    std::unique_ptr<GameObject> copy;
    try {
        copy = CloneTree(original, fx);
    } catch (...) {
        // Cleared on failure too, or later reference copies would be recorded in a list that no
        // longer exists.
        detail::g_fixups = nullptr;
        throw;
    }
    detail::g_fixups = nullptr;
    // Waits for the whole tree, since a reference may point to an object copied later. A reference
    // to a child ends up at the child's copy, while one to an object outside the tree is not in
    // the map and keeps its target.
    for (auto& s : fx.slots)
        if (auto it = fx.copies.find(s.target); it != fx.copies.end()) s.retarget(s.slot, it->second);
    return copy;
}

}  // namespace engine
