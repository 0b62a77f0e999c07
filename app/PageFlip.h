#pragma once
// The loading screen's page: it turns over about its left edge (the spine), its free edge lifting
// towards the viewer and curling as it goes. Turn 0 lays it flat over the screen; fullTurn and
// beyond has it turned away, edge-on and invisible. The page and everything on it is drawn flat
// into a texture by the UI and then as a bent mesh.
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiMeshEffect.h"

namespace Sticker {

class PageFlip : public engine::UiMeshEffect {
public:
    static constexpr const char* kTypeName = "Sticker.PageFlip";

    float fullTurn = 45;

    float turn() const { return turn_; }
    void SetTurn(float turn) { turn_ = turn; }

    // One column of the bent page at `u` (0 at the spine, 1 at the free edge) for a turn: where it
    // is in page widths across the screen from the spine (x) and towards the viewer (z, both
    // before perspective), and how lit it is (1 facing the viewer).
    struct Column {
        float x, z, light;
    };
    static std::vector<Column> Fold(float turn, float fullTurn, int columns);

    bool Reshapes() const override { return turn_ > 0; }
    void DrawReshaped(const engine::UiDrawContext& ctx, const engine::Texture& flat) const override;

    void ReadFields(engine::FieldReader& fields) override;

private:
    float turn_ = 0;
};

}  // namespace Sticker
