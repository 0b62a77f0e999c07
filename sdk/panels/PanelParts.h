#pragma once
// What the SDK's compliance panels share: binding a template's button, the long-text label's
// scroll height, and the templates' types for the registry.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/framework/BaseBehaviour.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace TiravoSDK {

// Registers every panel type and the age widget (and the framework's UI types they are built of).
void RegisterPanelTypes();

namespace panel_parts {
// Binds the click of a button found in a template; a missing one was logged by the lookup.
void Bind(engine::Button* button, std::function<void()> click, const void* owner);
// The long-text label "ContentText" under the scroll view's content, or null (logged).
engine::Ref<engine::Text> ContentText(const TiravoFramework::BaseBehaviour& panel, const engine::Ref<engine::ScrollRect>& view);
// After 0.1 s of scaled time the scroll content takes the label's height + 20 (the label's own
// size fitter has laid it out by then); nothing happens once either is gone.
void FitContentToLabelLater(engine::Ref<engine::ScrollRect> scroll, engine::Ref<engine::Text> label);
}  // namespace panel_parts

}  // namespace TiravoSDK
