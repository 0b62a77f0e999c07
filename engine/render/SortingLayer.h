#pragma once
// Sorting layers by name, in drawing order: a renderer on a later layer draws above every
// renderer on an earlier one, whatever their orders in layer.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    static constexpr const char* kDefault = "Default";
    // The layers of this run, first drawn first; "Default" is added at the front when missing.
    static void SetLayers(std::vector<std::string> namesInDrawOrder);
    static std::vector<std::string> layers();
    // The layer's place in the drawing order; an unknown name draws as "Default" (logged once).
    static int GetLayerValueFromName(std::string_view name);
    static bool Exists(std::string_view name);
};

}  // namespace engine
