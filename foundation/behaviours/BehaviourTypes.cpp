/*
 * Registers the small game behaviours with the engine's TypeRegistry, each under the kTypeName of
 * its class, so a behaviour added later needs its own line here.
 */
#include "foundation/behaviours/BehaviourTypes.h"

#include "engine/TypeRegistry.h"
#include "foundation/behaviours/CameraInteraction.h"
#include "foundation/behaviours/ClickableSprite.h"
#include "foundation/behaviours/PanelStarCurrency.h"
#include "foundation/behaviours/Curve.h"
#include "foundation/behaviours/Pulsate.h"
#include "foundation/behaviours/PushNotificationController.h"
#include "foundation/behaviours/TabController.h"
#include "foundation/behaviours/UrlRedirector.h"
#include "foundation/behaviours/VibrationController.h"

void RegisterBehaviourTypes() {
    // The argument is null and unused; it lets T be deduced, since a template lambda cannot be
    // called as plain add<Curve>().
    auto add = []<typename T>(T*) { engine::TypeRegistry::Register<T>(T::kTypeName); };
    add(static_cast<Curve*>(nullptr));
    add(static_cast<Pulsate*>(nullptr));
    add(static_cast<ClickableSprite*>(nullptr));
    add(static_cast<CameraInteraction*>(nullptr));
    add(static_cast<TabController*>(nullptr));
    add(static_cast<VibrationController*>(nullptr));
    add(static_cast<UrlRedirector*>(nullptr));
    add(static_cast<PushNotificationController*>(nullptr));
    add(static_cast<PanelStarCurrency*>(nullptr));
}
