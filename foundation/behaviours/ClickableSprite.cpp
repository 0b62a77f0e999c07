/*
 * Turns a press into a click unless a check stops it: the object must be interactable and, when
 * the layer check is on, the pointer must be over none of the masked layers.
 */
#include "foundation/behaviours/ClickableSprite.h"

#include <string>
#include <vector>

#include "engine/LayerMask.h"
#include "engine/Resources.h"
#include "foundation/helpers/BitIterator.h"
#include "foundation/helpers/InputUtils.h"

void ClickableSprite::Press() {
    if (!interactable) return;
    if (isCheckOverLayerMask)
        for (int layer : BitIteratorExtension::IterateBitIndices(layerMask))
            if (InputUtils::IsPointerOverLayer(layer)) return;
    OnClick();
}

void ClickableSprite::ReadFields(engine::FieldReader& fields) {
    fields.Read("interactable", interactable);
    fields.Read("isCheckOverLayerMask", isCheckOverLayerMask);
    // A number, or the layers' names.
    if (fields.Has("layerMask") && fields.Json().at("layerMask").is_array()) {
        std::uint32_t mask = 0;
        // Entries that are not strings, or whose lookup is negative, add no bit; layers 3 and 5
        // give 8 + 32 = 40.
        for (const auto& name : fields.Json().at("layerMask"))
            if (int l = name.is_string() ? engine::LayerMask::NameToLayer(name.get<std::string>()) : -1; l >= 0) mask |= 1u << l;
        layerMask = static_cast<std::int32_t>(mask);
    } else {
        fields.Read("layerMask", layerMask);
    }
}
