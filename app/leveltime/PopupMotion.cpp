/*
 * Plays the opening and closing motion that popups share, working on the parts handed in and
 * keeping no state of its own. A popup is opened under the canvas, concealed, shown, and finally
 * hidden with a callback in which its owner can resume or destroy things. Each part may be empty
 * and is then skipped.
 */
#include "app/leveltime/PopupMotion.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/TweenPresets.h"

namespace Sticker::PopupMotion {

engine::GameObject* OpenUnderCanvas(const char* templatePath) {
    engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
    const engine::GameObject* tmpl = engine::Resources::LoadTemplate(templatePath);
    if (!canvas || !tmpl) {
        // When both are missing, the message names the canvas.
        engine::Log::Error(std::string("cannot open ") + templatePath + (canvas ? ": no such template" : ": no UICanvas"));
        return nullptr;
    }
    return &engine::Instantiate(*tmpl, &canvas->transform(), false);
}

void Conceal(const engine::Ref<engine::RectTransform>& window, const engine::Ref<engine::Image>& overlay) {
    if (window) window->gameObject().SetActive(false);
    if (overlay) overlay->gameObject().SetActive(false);
}

void Show(const engine::Ref<engine::RectTransform>& window, const engine::Ref<engine::Image>& overlay,
          const engine::Ref<engine::Button>& close) {
    // The button stays away until the window has scaled in, so the popup cannot be closed halfway
    // through opening.
    if (close) close->gameObject().SetActive(false);
    if (overlay) {
        overlay->gameObject().SetActive(true);
        TweenPresets::FadeIn(*overlay, kOverlayAlpha, kShowSeconds);
    }
    if (!window) return;
    engine::Tween in = TweenPresets::ScaleIn(window->transform(), kShowSeconds, 0);
    if (!close) return;
    // The parameter is a reference that may be gone when the tween ends, so the callback takes a
    // copy.
    engine::Ref<engine::Button> button = close;
    in.OnComplete([button] {
        if (!button) return;
        button->gameObject().SetActive(true);
        // Undoes the lock that Hide puts on the button, which lets the same popup be shown again.
        button->SetInteractable(true);
        TweenPresets::ScaleIn(button->transform(), kShowSeconds, 0);
    });
}

void Hide(const engine::Ref<engine::RectTransform>& window, const engine::Ref<engine::Image>& overlay,
          const engine::Ref<engine::Button>& close, std::function<void()> hidden) {
    // Keeps a second press from starting another hide.
    if (close) close->SetInteractable(false);
    if (window) TweenPresets::ScaleOutDeactivate(window->transform(), kHideWindowSeconds);
    // With no fade to wait for, the callback runs immediately, while the window may still be
    // scaling out.
    if (!overlay) {
        if (hidden) hidden();
        return;
    }
    engine::Ref<engine::Image> image = overlay;
    TweenPresets::FadeOut(*overlay, kShowSeconds).OnComplete([image, hidden] {
        // The overlay is switched off first, since the callback may destroy the whole popup.
        if (image) image->gameObject().SetActive(false);
        if (hidden) hidden();
    });
}

}  // namespace Sticker::PopupMotion
