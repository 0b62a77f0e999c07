#pragma once
// Base of the on-screen currency counters ("Star", "Hint", "Compass", "Clock", "Key",
// "NoAdCard"): shows the stored value minus what is still flying towards it, and writes its text
// only when that changes.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kvt {

class PanelCurrency : public engine::Behaviour {
public:
    std::int64_t lastValue = -1;  // the first refresh always writes
    engine::Ref<engine::Text> valueText;
    std::int64_t valueToBeAdded = 0;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Transform> marker;  // where the icons land; the panel itself when absent

    virtual std::string Id() const = 0;
    virtual std::int64_t GetCurrentValue() const { return 0; }

    void OnStarted() override;
    void OnFrame() override;
    void ReadFields(engine::FieldReader& fields) override;

    // 12345 as "12,345".
    static std::string Grouped(std::int64_t value);
};

}  // namespace Kvt
