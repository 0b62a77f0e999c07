#pragma once
// A behaviour that reshapes how its object and everything below it look: while Reshapes() is
// true the UI draws that part of the canvas flat into a texture of the frame's size (same
// coordinates as the frame), then the effect draws the texture as a mesh of its own (a page
// turning over, say).
#include "engine/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiMeshEffect : public Behaviour {
public:
    virtual bool Reshapes() const = 0;
    // `flat` holds the object and what is below it as they would have been drawn; a pixel of the
    // frame at (x, y) is at (x / frame width, y / frame height) in it.
    virtual void DrawReshaped(const UiDrawContext& ctx, const Texture& flat) const = 0;

    // The texture the UI draws into, kept between frames.
    Texture& Capture(int width, int height) const;

private:
    mutable TexturePtr capture_;
};

}  // namespace engine
