#include "app/PageFlip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace Sticker {

float PageFlip::VisibleWidth(float turn, float fullTurn) {
    if (fullTurn <= 0) return turn > 0 ? 0.0f : 1.0f;
    const float t = std::clamp(turn / fullTurn, 0.0f, 1.0f);
    // The page swings through a quarter circle; what shows is its shadow on the screen.
    return std::cos(t * std::numbers::pi_v<float> / 2);
}

void PageFlip::SetTurn(float turn) {
    turn_ = turn;
    Apply();
}

void PageFlip::OnCreated() { Apply(); }

void PageFlip::Apply() {
    engine::Vector3 scale = transform().localScale();
    scale.x = VisibleWidth(turn_, fullTurn);
    transform().SetLocalScale(scale);
}

void PageFlip::ReadFields(engine::FieldReader& fields) {
    fields.Read("fullTurn", fullTurn);
    fields.Read("turn", turn_);
}

}  // namespace Sticker
