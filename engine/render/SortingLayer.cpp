/*
 * Keeps the run's list of layer names, where a name's index is its sorting value. The list starts
 * as Default alone and can be replaced whole.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

struct SortingLayers {
    std::vector<std::string> names{SortingLayer::kDefault};
    std::set<std::string, std::less<>> reported;
};

SortingLayers& State() { return Engine::Current().RunLocal<SortingLayers>(); }

}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    // Given Back and Front, the list becomes Default, Back, Front, so Back has value 1.
    if (std::find(names.begin(), names.end(), kDefault) == names.end()) names.insert(names.begin(), kDefault);
    State().names = std::move(names);
}

std::vector<std::string> SortingLayer::layers() { return State().names; }

bool SortingLayer::Exists(std::string_view name) {
    auto& n = State().names;
    return std::find(n.begin(), n.end(), name) != n.end();
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto& s = State();
    auto it = std::find(s.names.begin(), s.names.end(), name);
    if (it != s.names.end()) return static_cast<int>(it - s.names.begin());
    if (s.reported.insert(std::string(name)).second)
        Log::Warning("Sorting layer " + std::string(name) + " is not defined; drawn as Default");
    // Ends after one step, because SetLayers and the starting list both guarantee that Default is
    // present.
    return GetLayerValueFromName(kDefault);
}

}  // namespace engine
