#include "engine/render/PageFlipDeformer.h"

#include "engine/Resources.h"

namespace engine {

void PageFlipDeformer::ReadFields(FieldReader& fields) {
    fields.Read("turn", turn_);
    fields.Read("axisRotation", axisRotation_);
}

}  // namespace engine
