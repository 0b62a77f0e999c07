/*
 * Computes world placement from local values and moves objects within the hierarchy. Only local
 * position, rotation and scale are stored; world values are worked out by walking up the parents
 * on each read, so a moved parent needs no update of its children. Parent links and child lists
 * live in GameObject and Scene, and reparenting passes the owning pointer from one list to
 * another.
 */
#include "engine/Transform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

Transform* Transform::parent() const {
    GameObject* p = gameObject().parentObject();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPosition_;
    return p->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplied axis by axis up the chain; rotations between the levels are not taken into account.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

// Scale first, then rotation, then offset: with position (10,0,0), scale 2 and no rotation, local
// (1,0,0) gives (12,0,0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order, so (12,0,0) gives (1,0,0) again. An axis with scale 0
// yields 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 v = rotation().Inverse() * (world - position());
    Vector3 s = lossyScale();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quaternion world) {
    Transform* p = parent();
    localRotation_ = p ? p->rotation().Inverse() * world : world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    if (newParent == parent()) return;
    // Parenting to itself or a descendant would close a loop, and the walks up the parents would
    // never end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Transform.SetParent: cannot parent " + go.name() + " under itself");
        return;
    }
    Scene* scene = go.scene();
    GameObject* oldParent = go.parentObject();
    if (!newParent && !scene) {
        Log::Error("Transform.SetParent: a detached object cannot become a root");
        return;
    }
    if (!oldParent && !scene) {
        Log::Error("Transform.SetParent: " + go.name() + " is a detached root; whoever holds it owns it");
        return;
    }
    // World values must be taken before the move, since afterwards parent() gives the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool was = go.activeInHierarchy();

    // Holds the object alive between leaving the old list and entering the new one.
    std::unique_ptr<GameObject> owned;
    if (oldParent) {
        owned = oldParent->ReleaseChild(go);
    } else {
        auto& roots = scene->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == &go) {
                owned = std::move(*it);
                roots.erase(it);
                break;
            }
    }
    if (!owned) return;
    if (newParent) {
        newParent->gameObject().AdoptChild(std::move(owned));
    } else {
        go.scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    // Without this the local values stay as they are and the object shifts with its new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // World scale 2 under a parent of scale 4 becomes local 0.5.
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    bool now = go.activeInHierarchy();
    // Callbacks come last, when the placement is final, and only if the active state changed, as
    // when an active object moves under an inactive parent.
    if (!was && now) go.ActivateTree();
    if (was && !now) go.DeactivateTree();
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }
// An index out of range, negative ones included, throws std::out_of_range.
Transform& Transform::GetChild(int index) const { return gameObject().children().at(index)->transform(); }

int Transform::GetSiblingIndex() const {
    GameObject* p = gameObject().parentObject();
    const auto& list = p ? p->children() : gameObject().scene()->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& go = gameObject();
    GameObject* p = go.parentObject();
    // Roots keep their place; only children can be reordered.
    if (!p) return;
    auto owned = p->ReleaseChild(go);
    // The object is already out of the list, so size() counts its siblings: of three children two
    // remain, and 0 to 2 are valid, 2 being the end.
    index = std::max(0, std::min(index, static_cast<int>(p->children().size())));
    p->AdoptChild(std::move(owned), index);
}
// Any index past the end is clamped to it.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// For "Panel/Title" the first step looks for "Panel", the second for "Title" below it. The first
// child with a matching name is taken, without trying later namesakes; an empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : at->gameObject().children())
            if (c->name() == head) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// Starts at the object itself, so it is true for a transform and itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

}  // namespace engine
