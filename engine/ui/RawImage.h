#pragma once
// Shows a whole texture stretched over its rect, tinted by its colour: a picture that arrives at
// run time (a downloaded avatar) rather than a sprite of the resources. With no texture it is a
// plain rectangle of its colour.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    static constexpr const char* kTypeName = "RawImage";

    TexturePtr texture;

    void Draw(const UiDrawContext& ctx) const override;
    // "texture": the resource path of a picture.
    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
