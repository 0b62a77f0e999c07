/*
 * Reads a layer name and order from fields; the name is looked up at each call, so later changes
 * count.
 */
#include "engine/render/SortingGroup.h"

#include "engine/Resources.h"
#include "engine/render/SortingLayer.h"

namespace engine {

int SortingGroup::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

void SortingGroup::ReadFields(FieldReader& f) {
    f.Read("sortingLayerName", sortingLayerName);
    f.Read("sortingOrder", sortingOrder);
}

}  // namespace engine
