#pragma once
// The HUD's compass stock: the target of compass fly-ins.
#include <cstdint>
#include <string>

#include "app/UserData.h"
#include "foundation/kvt/PanelCurrency.h"

namespace Sticker {

class PanelCompassCurrency : public Kvt::PanelCurrency {
public:
    static constexpr const char* kTypeName = "Sticker.PanelCompassCurrency";
    std::string Id() const override { return "Compass"; }
    std::int64_t GetCurrentValue() const override { return UserData::Powerup(PowerupType::Compass); }
};

}  // namespace Sticker
