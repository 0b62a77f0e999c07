#pragma once
// Alpha, interactability and raycast blocking for a whole UI subtree. Groups multiply and
// combine down the hierarchy until one ignores its parents.
#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    static constexpr const char* kTypeName = "CanvasGroup";

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups from `go` up to its root allow.
    static float AlphaAt(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool BlocksRaycastsAt(const GameObject& go);

    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
