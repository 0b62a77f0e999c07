#pragma once
// Position, rotation and scale relative to the parent, and the place in the hierarchy. The
// children themselves are owned by the GameObject tree; Transform reads them from there.
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& o)
        : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    void SetLocalEulerZ(float degrees) { localRotation_ = Quaternion::Euler(0, 0, degrees); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const;
    // Keeping the world placement when asked; a null parent makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Direct child by name, or a path of names joined by "/".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

private:
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
