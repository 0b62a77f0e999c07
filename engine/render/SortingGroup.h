#pragma once
// Sorts the renderers below it that ask for a group (MeshRenderer) by its own sorting layer and
// order, so a mesh can take the place of a sprite in the picture's 2D order.
#include <string>

#include "engine/Component.h"

namespace engine {

class SortingGroup : public Behaviour {
public:
    static constexpr const char* kTypeName = "SortingGroup";

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int sortingLayerValue() const;
    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
