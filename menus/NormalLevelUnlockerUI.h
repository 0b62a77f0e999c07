#pragma once
// A button on a Normal card that opens the card's level for a rewarded advertisement. It does
// nothing until it is given a level.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace Sticker {

class NormalLevelUnlockerUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.NormalLevelUnlockerUI";

    int levelNumber = -1;
    engine::Ref<engine::Button> buttonUnlock;

    void InitializeUnlockerUI(int level);
    void UnlockLevel();

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
