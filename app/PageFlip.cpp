/*
 * Bends a flat picture of the page about its left edge and draws it as a shaded grid. Fold works
 * out the page's profile, seen from its lower edge, for a given turn. DrawReshaped lays that
 * profile over the page's rectangle, adds perspective and takes the picture from where each point
 * lay before bending.
 */
#include "app/PageFlip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

namespace Sticker {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCurl = 0.9f;          // extra bend of the free edge mid-turn, radians
constexpr float kViewDistance = 2.5f;  // of the eye from the page, in page widths
constexpr int kColumns = 32, kRows = 8;
}  // namespace

std::vector<PageFlip::Column> PageFlip::Fold(float turn, float fullTurn, int columns) {
    // A fullTurn of zero or less would break the division, so any positive turn then counts as
    // complete. Example: turn 22.5 of 45 gives t = 0.5, so the spine stands at 45 degrees and the
    // free edge at pi/4 + 0.9 = 1.69 radians, about 97 degrees, already folded past upright.
    const float t = fullTurn > 0 ? std::clamp(turn / fullTurn, 0.0f, 1.0f) : (turn > 0 ? 1.0f : 0.0f);
    // The bend grows from the spine outwards; it is gone again when the page stands edge-on.
    auto angle = [t](float s) { return kPi / 2 * t + kCurl * std::sin(kPi * t) * s * s; };
    std::vector<Column> out;
    out.reserve(static_cast<std::size_t>(columns) + 1);
    float x = 0, z = 0;
    const float step = 1.0f / static_cast<float>(columns);
    for (int i = 0; i <= columns; ++i) {
        const float s = static_cast<float>(i) * step;
        const float a = angle(s);
        const float facing = std::cos(a);
        // The back of the page, once it folds over, is in its own shadow.
        out.push_back({x, z, facing >= 0 ? 0.6f + 0.4f * facing : 0.5f + 0.2f * -facing});
        // Each strip advances along the angle at its middle, which follows the curve more closely
        // than the angle at its start. Every step has the same length, so the page bends without
        // stretching.
        const float mid = angle(s + step / 2);
        x += step * std::cos(mid);
        z += step * std::sin(mid);
    }
    return out;
}

void PageFlip::DrawReshaped(const engine::UiDrawContext& ctx, const engine::Texture& flat) const {
    if (turn_ >= fullTurn) return;  // turned away, edge-on
    auto cols = Fold(turn_, fullTurn, kColumns);
    const auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 1, 2 and 0 are top left, top right and bottom left; the two edge vectors from the
    // top left are enough to place any point of the page.
    const engine::Vector2 tl = ctx.ToFrame(c[1]), tr = ctx.ToFrame(c[2]), bl = ctx.ToFrame(c[0]);
    const engine::Vector2 across = tr - tl, down = bl - tl;
    auto at = [&](float u, float v) { return tl + across * u + down * v; };
    const float fw = static_cast<float>(ctx.device.Width()), fh = static_cast<float>(ctx.device.Height());
    std::vector<engine::MeshVertex> verts;
    verts.reserve(static_cast<std::size_t>((kColumns + 1) * (kRows + 1)));
    for (int i = 0; i <= kColumns; ++i) {
        const Column& col = cols[static_cast<std::size_t>(i)];
        const float u = static_cast<float>(i) / kColumns;
        // Nearer the eye looks bigger, about the page's middle row.
        const float grow = kViewDistance / std::max(kViewDistance - col.z, 0.1f);
        const float shade = col.light;
        for (int j = 0; j <= kRows; ++j) {
            const float v = static_cast<float>(j) / kRows;
            // The flat picture is addressed by position in the whole frame, so the texture
            // coordinates come from the unbent point divided by the frame size.
            const engine::Vector2 from = at(u, v);
            // Growth is about the spine across and the middle row down. Example: z = 0.5 gives
            // grow = 2.5 / 2 = 1.25, so the top row moves from v = 0 to 0.5 - 0.625 = -0.125, just
            // above the page's rectangle.
            verts.push_back({at(col.x * grow, 0.5f + (v - 0.5f) * grow),
                             {from.x / fw, from.y / fh},
                             {shade, shade, shade, ctx.alpha}});
        }
    }
    std::vector<std::uint32_t> idx;
    idx.reserve(static_cast<std::size_t>(kColumns * kRows * 6));
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            // Vertices are stored column by column, 9 to a column, so b is the same row in the
            // next column. For i = 1, j = 0 the triangles are 9, 18, 19 and 9, 19, 10.
            const auto a = static_cast<std::uint32_t>(i * (kRows + 1) + j), b = a + kRows + 1;
            idx.insert(idx.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    ctx.device.DrawMesh(&flat, verts, idx);
}

void PageFlip::ReadFields(engine::FieldReader& fields) {
    fields.Read("fullTurn", fullTurn);
    fields.Read("turn", turn_);
}

}  // namespace Sticker
