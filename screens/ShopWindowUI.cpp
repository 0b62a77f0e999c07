/*
 * Picks which of two object sets is active by the build kind, a choice the tiles and the video
 * item also read through IsAdsOnlyBuild.
 */
#include "screens/ShopWindowUI.h"

#include "app/GeneralManager.h"
#include "engine/Resources.h"

namespace Sticker::UI {

bool ShopWindowUI::IsAdsOnlyBuild() {
    const GeneralManager* general = GeneralManager::Instance();
    return !general || general->IsIAA;
}

void ShopWindowUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("sectionKeyPacks", sectionKeyPacks);
    fields.ReadRef("sectionNoAdCardPacks", sectionNoAdCardPacks);
    fields.ReadRefs("adsOnlyObjects", adsOnlyObjects);
    fields.ReadRefs("otherBuildObjects", otherBuildObjects);
}

void ShopWindowUI::OnCreated() {
    const bool adsOnly = IsAdsOnlyBuild();
    // Both sets are written, so the active states saved in the scene do not matter.
    for (auto& o : adsOnlyObjects)
        if (o) o->SetActive(adsOnly);
    for (auto& o : otherBuildObjects)
        if (o) o->SetActive(!adsOnly);
}

}  // namespace Sticker::UI
