#pragma once
// A mask in the world made of a sprite's visible pixels. Sprite renderers and particle systems
// that ask for it (maskInteraction) show only inside the masks their camera sees, or only outside
// them; the mask itself draws nothing.
#include <functional>

#include "engine/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;
class RenderDevice;

// Whether the sprite masks (SpriteMask) its camera sees cut a renderer.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteMask : public Behaviour {
public:
    static constexpr const char* kTypeName = "SpriteMask";

    SpritePtr sprite;

    // The mask's shape into the device's mask (see RenderDevice::PushMask).
    void DrawShape(RenderDevice& device, const Camera& camera) const;

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;
};

// Runs `draw` cut by every sprite mask the camera sees, as the interaction asks (None: uncut).
void DrawMasked(RenderDevice& device, const Camera& camera, SpriteMaskInteraction interaction,
                const std::function<void()>& draw);
// A template's "maskInteraction" (0 none, 1 inside, 2 outside).
void ReadMaskInteraction(FieldReader& fields, SpriteMaskInteraction& interaction);

}  // namespace engine
