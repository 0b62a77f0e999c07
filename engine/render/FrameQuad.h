#pragma once
// A rectangle as it lands on the frame buffer: its top-left corner, size and turn, found from
// three of its corners. Parts of it (fills, the nine cells of a sliced sprite) are drawn in its
// own unturned pixels and turned with it.
#include "engine/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;
class Transform;

struct FrameQuad {
    Vector2 origin;  // frame pixels; the quad's top-left corner before mirroring
    float width = 0, height = 0;
    float rotation = 0;  // degrees counter-clockwise about origin
    bool mirrored = false;  // drawn upside down (a negative scale on one axis)

    // Corners in frame pixels (y down).
    static FrameQuad FromCorners(Vector2 bottomLeft, Vector2 bottomRight, Vector2 topLeft);
    // A rect in an object's space (x, y its lower-left corner) as a camera sees it.
    static FrameQuad InWorld(const Camera& camera, const Transform& transform, Rect local);

    // The whole quad, or the part at `local` (pixels from the unturned top-left corner).
    QuadDraw Draw() const { return Part({0, 0, width, height}); }
    QuadDraw Part(Rect local) const;
    // Corner of the unturned quad (u right, v down, in pixels) on the frame.
    Vector2 At(float u, float v) const;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// A sprite stretched over the quad with its borders kept at `borderScale` frame pixels per
// sprite pixel; `style` gives colour, material and flips.
void DrawSliced(RenderDevice& device, const FrameQuad& quad, const Sprite& sprite, float borderScale, const QuadDraw& style);

}  // namespace engine
