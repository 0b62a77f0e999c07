#pragma once
// The one look of the app's small popups (pause, fail, energy, debug): a dark overlay fades in to
// 0.8 over 0.25 s while the window scales in over 0.25 s; then the close button, when there is
// one, scales in and becomes clickable. Hiding fades the overlay out over 0.25 s and scales the
// window out over 0.15 s; `hidden` runs when the overlay is out.
#include <functional>

#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace Sticker::PopupMotion {

constexpr float kOverlayAlpha = 0.8f;
constexpr float kShowSeconds = 0.25f;
constexpr float kHideWindowSeconds = 0.15f;

// A copy of the popup template under the loaded scenes' "UICanvas" (logged null without either).
engine::GameObject* OpenUnderCanvas(const char* templatePath);

// Window and overlay hidden, as a popup is made.
void Conceal(const engine::Ref<engine::RectTransform>& window, const engine::Ref<engine::Image>& overlay);
void Show(const engine::Ref<engine::RectTransform>& window, const engine::Ref<engine::Image>& overlay,
          const engine::Ref<engine::Button>& close = {});
void Hide(const engine::Ref<engine::RectTransform>& window, const engine::Ref<engine::Image>& overlay,
          const engine::Ref<engine::Button>& close, std::function<void()> hidden);

}  // namespace Sticker::PopupMotion
