#pragma once
// The HUD's clock stock: the target of clock fly-ins.
#include <cstdint>
#include <string>

#include "app/UserData.h"
#include "foundation/kvt/PanelCurrency.h"

namespace Sticker {

class PanelClockCurrency : public Kvt::PanelCurrency {
public:
    static constexpr const char* kTypeName = "Sticker.PanelClockCurrency";
    std::string Id() const override { return "Clock"; }
    std::int64_t GetCurrentValue() const override { return UserData::Powerup(PowerupType::Clock); }
};

}  // namespace Sticker
