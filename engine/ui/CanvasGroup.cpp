/*
 * Folds the canvas groups on an object and its ancestors into one alpha or one yes or no,
 * recomputed on each call, with 1 and true where there are no groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace engine {

namespace {
// Visits the enabled groups from `go` upwards, stopping after one that ignores its parents or
// when the visitor returns false.
template <typename Fn> void ForGroups(const GameObject& go, Fn fn) {
    for (const GameObject* o = &go; o; o = o->parentObject())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g) || g->ignoreParentGroups) return;
        }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& go) {
    float a = 1;
    // The comma makes the visitor return true even at alpha 0; groups of 0.5 and 0.5 give 0.25.
    ForGroups(go, [&](CanvasGroup& g) { return a *= g.alpha, true; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    // Returning ok ends the walk at the first group that refuses.
    ForGroups(go, [&](CanvasGroup& g) { return ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
    bool ok = true;
    ForGroups(go, [&](CanvasGroup& g) { return ok = ok && g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::ReadFields(FieldReader& f) {
    f.Read("alpha", alpha);
    f.Read("interactable", interactable);
    f.Read("blocksRaycasts", blocksRaycasts);
    f.Read("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
