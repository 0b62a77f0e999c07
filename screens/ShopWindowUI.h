#pragma once
// The shop's content, the same object in the level's shop popup and on the menu's shop page: one
// object set for the ads-only build and one for the other, and the two sections callers scroll to.
// It tells its listeners whenever it becomes active or inactive (the shop plays its shines then).
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Sticker::UI {

class ShopWindowUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.ShopWindowUI";

    // No game manager (a test, a scene on its own) counts as the ads-only build.
    static bool IsAdsOnlyBuild();

    engine::Event<> OnWindowEnabled, OnWindowDisabled;
    engine::Ref<engine::RectTransform> sectionKeyPacks, sectionNoAdCardPacks;
    std::vector<engine::Ref<engine::GameObject>> adsOnlyObjects, otherBuildObjects;

    engine::RectTransform* SectionKeyPacks() const { return sectionKeyPacks.Get(); }
    engine::RectTransform* SectionNoAdCardPacks() const { return sectionNoAdCardPacks.Get(); }
    engine::ScrollRect* ScrollView() { return gameObject().GetComponent<engine::ScrollRect>(); }

    void OnCreated() override;
    void OnActivated() override { OnWindowEnabled.Invoke(); }
    void OnDeactivated() override { OnWindowDisabled.Invoke(); }
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::UI
