#pragma once
// What the pointer is over: the UI event system's hit test of everything raycast-enabled under a
// screen point, topmost first. Every query refills one shared result list and returns it, so a
// result list is only good until the next query.
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/PointerEventData.h"

class InputUtils {
public:
    InputUtils() = delete;

    using Results = std::vector<engine::RaycastResult>;

    // At the mouse or first touch.
    static const Results& GetEventSystemRaycastResults();
    // At a given screen point (x and y are used).
    static const Results& GetCustomEventSystemRaycastResults(engine::Vector3 customPointerPosition);

    static bool IsRaycastOverLayer(const Results& results, int layerIndex);
    static bool IsRaycastOverTag(const Results& results, std::string_view tag);
    static bool IsPointerOverLayer(int layerIndex);
    static bool IsCustomPointerOverLayer(int layerIndex, engine::Vector3 customPointerPosition);
    // By the engine's layer name; a name it does not know is over nothing.
    static bool IsPointerOverLayer(std::string_view layerName);
    static bool IsCustomPointerOverLayer(std::string_view layerName, engine::Vector3 customPointerPosition);
    static bool IsPointerOverTag(std::string_view tag);

private:
    static Results& raycastResult();
};
