#pragma once
// The loading screen's page: a UI picture that turns away about its pivot (the scene puts the pivot
// on the left edge). Turn 0 lays it flat over the screen; fullTurn and beyond has it turned away,
// edge-on and invisible.
#include "engine/Component.h"

namespace Sticker {

class PageFlip : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.PageFlip";

    float fullTurn = 45;

    float turn() const { return turn_; }
    void SetTurn(float turn);

    // How much of the page's width still shows at a turn: 1 flat, 0 turned away.
    static float VisibleWidth(float turn, float fullTurn);

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void Apply();
    float turn_ = 0;
};

}  // namespace Sticker
