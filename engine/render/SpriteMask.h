#pragma once
// A mask in the world made of a sprite's visible pixels. Sprite renderers that ask for it
// (maskInteraction) show only inside the masks their camera sees, or only outside them; the mask
// itself draws nothing.
#include "engine/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;
class RenderDevice;

class SpriteMask : public Behaviour {
public:
    static constexpr const char* kTypeName = "SpriteMask";

    SpritePtr sprite;

    // The mask's shape into the device's mask (see RenderDevice::PushMask).
    void DrawShape(RenderDevice& device, const Camera& camera) const;

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
