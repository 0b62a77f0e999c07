/*
 * Holds the type registration and the small helpers that the panels build on. Registration makes
 * the panel classes known by their type names, and the helpers accept missing template parts, so a
 * panel can pass on lookup results unchecked. The height fit runs later than the call that asks
 * for it.
 */
#include "sdk/panels/PanelParts.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/framework/FrameworkUiTypes.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/RoutineManager.h"
#include "foundation/framework/Utility.h"
#include "foundation/framework/UtilityRectUI.h"
#include "sdk/panels/AgePanel.h"
#include "sdk/panels/AgeWidget.h"
#include "sdk/panels/PrivacyConfirmPPanel.h"
#include "sdk/panels/PrivacyDetailPPanel.h"
#include "sdk/panels/PrivacyPanel.h"
#include "sdk/panels/RealNamePanel.h"
#include "sdk/panels/TermsDetailPanel.h"

namespace TiravoSDK {

void RegisterPanelTypes() {
    TiravoFramework::RegisterUiTypes();
    TiravoFramework::RegisterLanguageTypes();
    // The null pointer only carries the type into the lambda and is never read. A new panel type
    // needs its own line below.
    auto add = []<typename T>(T*) { engine::TypeRegistry::Register<T>(T::kTypeName); };
    add(static_cast<PrivacyPanel*>(nullptr));
    add(static_cast<PrivacyConfirmPPanel*>(nullptr));
    add(static_cast<PrivacyDetailPPanel*>(nullptr));
    add(static_cast<TermsDetailPanel*>(nullptr));
    add(static_cast<AgePanel*>(nullptr));
    add(static_cast<AgeWidget*>(nullptr));
    add(static_cast<RealNamePanel*>(nullptr));
}

namespace panel_parts {

void Bind(engine::Button* button, std::function<void()> click, const void* owner) {
    if (button) button->onClick.AddListener(std::move(click), owner);
}

engine::Ref<engine::Text> ContentText(const TiravoFramework::BaseBehaviour& panel, const engine::Ref<engine::ScrollRect>& view) {
    // An empty result is passed on to the panel, which has to test it before setting text.
    if (!view || !view->content) return {};
    return panel.GetCompoentWithParent<engine::Text>(view->content->transform(), "ContentText");
}

void FitContentToLabelLater(engine::Ref<engine::ScrollRect> scroll, engine::Ref<engine::Text> label) {
    // The references are captured and looked up again when the delay ends, because the panel may
    // have been closed by then.
    TiravoFramework::RoutineManager::Instance().Delay(0.1f, [scroll, label] {
        engine::ScrollRect* view = scroll.Get();
        engine::Text* text = label.Get();
        if (!view || !text || !view->content) return;
        using Rect = TiravoFramework::Utility::RectUI;
        // A label 480 high gives a content height of 500.
        Rect::SetHeight(view->content->gameObject(), Rect::GetHeight(text->gameObject()) + 20);
    });
}

}  // namespace panel_parts

}  // namespace TiravoSDK
