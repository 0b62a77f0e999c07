#pragma once
// The star counter: the panel the fly-in effect finds by the id "Star". Its value is always 1,
// whatever the player has collected.
#include <cstdint>
#include <string>

#include "foundation/kvt/PanelCurrency.h"

class PanelStarCurrency : public Kvt::PanelCurrency {
public:
    static constexpr const char* kTypeName = "PanelStarCurrency";

    std::string Id() const override { return "Star"; }
    std::int64_t GetCurrentValue() const override { return 1; }
};
