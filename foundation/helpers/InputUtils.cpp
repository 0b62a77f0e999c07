/*
 * Asks the event system what lies under a point, keeps the answer in one shared list, and tests
 * that list for a layer or a tag. The pointer queries run a new hit test on each call, while the
 * IsRaycastOver pair only reads the list it is given. To test one point for several things, fetch
 * the list once and pass it to that pair.
 */
#include "foundation/helpers/InputUtils.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace {
// A type private to this file, so no other file can ask RunLocal for the same entry.
struct Cached {
    InputUtils::Results results;
};
}  // namespace

InputUtils::Results& InputUtils::raycastResult() { return engine::Engine::Current().RunLocal<Cached>().results; }

const InputUtils::Results& InputUtils::GetEventSystemRaycastResults() {
    return GetCustomEventSystemRaycastResults(engine::Input::mousePosition());
}

const InputUtils::Results& InputUtils::GetCustomEventSystemRaycastResults(engine::Vector3 customPointerPosition) {
    Results& results = raycastResult();
    results.clear();
    results = engine::EventSystem::current().RaycastAll(customPointerPosition.xy());
    return results;
}

bool InputUtils::IsRaycastOverLayer(const Results& results, int layerIndex) {
    // A hit anywhere in the list counts, not only the topmost; entries without an object are
    // skipped.
    return std::any_of(results.begin(), results.end(),
                       [&](const engine::RaycastResult& r) { return r.gameObject && r.gameObject->layer() == layerIndex; });
}

bool InputUtils::IsRaycastOverTag(const Results& results, std::string_view tag) {
    return std::any_of(results.begin(), results.end(),
                       [&](const engine::RaycastResult& r) { return r.gameObject && r.gameObject->tag() == tag; });
}

bool InputUtils::IsPointerOverLayer(int layerIndex) { return IsRaycastOverLayer(GetEventSystemRaycastResults(), layerIndex); }

bool InputUtils::IsCustomPointerOverLayer(int layerIndex, engine::Vector3 customPointerPosition) {
    return IsRaycastOverLayer(GetCustomEventSystemRaycastResults(customPointerPosition), layerIndex);
}

bool InputUtils::IsPointerOverLayer(std::string_view layerName) {
    int layer = engine::LayerMask::NameToLayer(layerName);
    // A negative layer returns before the hit test, so the shared list then keeps its earlier
    // contents.
    return layer >= 0 && IsPointerOverLayer(layer);
}

bool InputUtils::IsCustomPointerOverLayer(std::string_view layerName, engine::Vector3 customPointerPosition) {
    int layer = engine::LayerMask::NameToLayer(layerName);
    return layer >= 0 && IsCustomPointerOverLayer(layer, customPointerPosition);
}

bool InputUtils::IsPointerOverTag(std::string_view tag) { return IsRaycastOverTag(GetEventSystemRaycastResults(), tag); }
