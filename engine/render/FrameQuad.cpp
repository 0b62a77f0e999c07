#include "engine/render/FrameQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

FrameQuad FrameQuad::FromCorners(Vector2 bl, Vector2 br, Vector2 tl) {
    Vector2 ex = br - bl, ey = tl - bl;
    FrameQuad q;
    q.width = ex.Length();
    q.height = ey.Length();
    // On a y-down frame an unmirrored quad has its "up" edge turned a quarter counter-clockwise
    // from its "right" edge, which makes the cross product negative.
    q.mirrored = ex.x * ey.y - ex.y * ey.x > 0;
    q.origin = q.mirrored ? bl : tl;
    float deg = std::atan2(-ex.y, ex.x) * 57.2957795f;
    q.rotation = std::abs(deg) < 1e-3f ? 0 : deg;
    return q;
}

FrameQuad FrameQuad::InWorld(const Camera& camera, const Transform& t, Rect l) {
    auto frame = [&](float x, float y) { return RenderSystem::WorldToFrame(camera, t.TransformPoint({x, y, 0})); };
    return FromCorners(frame(l.x, l.y), frame(l.xMax(), l.y), frame(l.x, l.yMax()));
}

Vector2 FrameQuad::At(float u, float v) const {
    float rad = rotation / 57.2957795f, c = std::cos(rad), s = std::sin(rad);
    return {origin.x + u * c + v * s, origin.y - u * s + v * c};
}

QuadDraw FrameQuad::Part(Rect local) const {
    QuadDraw d;
    d.dest = {origin.x + local.x, origin.y + local.y, local.width, local.height};
    d.pivot = {-local.x, -local.y};
    d.rotation = rotation;
    d.flipY = mirrored;
    return d;
}

void DrawSliced(RenderDevice& device, const FrameQuad& quad, const Sprite& sprite, float borderScale, const QuadDraw& style) {
    const Rect& r = sprite.rect;
    const SpriteBorder& b = sprite.border;
    // Source columns and rows (texture rows run top-down, so the top border comes first).
    float sx[4] = {r.x, r.x + b.left, r.xMax() - b.right, r.xMax()};
    float sy[4] = {r.y, r.y + b.top, r.yMax() - b.bottom, r.yMax()};
    // Borders shrink together when the quad is smaller than they are.
    float fitX = std::min(1.0f, quad.width / std::max((b.left + b.right) * borderScale, 1e-6f));
    float fitY = std::min(1.0f, quad.height / std::max((b.top + b.bottom) * borderScale, 1e-6f));
    float dx[4] = {0, b.left * borderScale * fitX, quad.width - b.right * borderScale * fitX, quad.width};
    // Mirrored quads run from their visual bottom edge, so their rows come in reverse.
    float first = quad.mirrored ? b.bottom : b.top, last = quad.mirrored ? b.top : b.bottom;
    float dy[4] = {0, first * borderScale * fitY, quad.height - last * borderScale * fitY, quad.height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            int drow = quad.mirrored ? 2 - row : row;
            Rect dst{dx[col], dy[drow], dx[col + 1] - dx[col], dy[drow + 1] - dy[drow]};
            if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) continue;
            QuadDraw d = quad.Part(dst);
            d.texture = sprite.texture.get();
            d.source = src;
            d.color = style.color;
            d.material = style.material;
            device.Draw(d);
        }
}

}  // namespace engine
