#pragma once
// The HUD's hint stock: the target of hint fly-ins.
#include <cstdint>
#include <string>

#include "app/UserData.h"
#include "foundation/kvt/PanelCurrency.h"

namespace Sticker {

class PanelHintCurrency : public Kvt::PanelCurrency {
public:
    static constexpr const char* kTypeName = "Sticker.PanelHintCurrency";
    std::string Id() const override { return "Hint"; }
    std::int64_t GetCurrentValue() const override { return UserData::Powerup(PowerupType::Hint); }
};

}  // namespace Sticker
