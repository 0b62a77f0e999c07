/*
 * Shows a message popup and takes it down again. OnCreated conceals the parts and binds the close
 * button, Init supplies the text and callbacks, and OnStarted calls Show, so Init has to come
 * before OnStarted for the show callback to run. Hide animates the popup out, then runs the hide
 * callback and destroys the object.
 */
#include "menus/MessageUIController.h"

#include <utility>

#include "app/leveltime/PopupMotion.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/TweenPresets.h"

namespace Sticker {

void MessageUIController::RegisterTypes() { engine::TypeRegistry::Register<MessageUIController>(kTypeName); }

void MessageUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("info", info);
    fields.ReadRef("buttonClose", buttonClose);
}

void MessageUIController::OnCreated() {
    MessagePopup::OnCreated();
    // An object that is not the current instance gets no listener here, and OnStarted does not
    // show it.
    if (Instance() != this) return;
    PopupMotion::Conceal(window, imageOverlay);
    if (buttonClose) buttonClose->onClick.AddListener([this] { Hide(); }, this);
}

void MessageUIController::Init(const std::string& message, Kvt::PopupAction showCallBack, Kvt::PopupAction hideCallBack) {
    if (info) info->text = message;
    _showCallBack = std::move(showCallBack);
    _hideCallBack = std::move(hideCallBack);
}

void MessageUIController::OnStarted() {
    if (Instance() == this) Show();
}

void MessageUIController::Show() {
    if (_showCallBack) _showCallBack();
    if (imageOverlay) {
        imageOverlay->gameObject().SetActive(true);
        TweenPresets::FadeIn(*imageOverlay, PopupMotion::kOverlayAlpha, PopupMotion::kShowSeconds).SetUpdate(true);
    }
    if (window) TweenPresets::ScaleIn(window->transform(), PopupMotion::kShowSeconds, 0).SetUpdate(true);
}

void MessageUIController::Hide() {
    if (_hiding) return;  // one close destroys the popup once
    _hiding = true;
    if (window) TweenPresets::ScaleOutDeactivate(window->transform(), PopupMotion::kHideWindowSeconds).SetUpdate(true);
    // The popup may be destroyed by other means during the fade; the reference is then null and
    // done does nothing.
    engine::Ref<MessageUIController> self(this);
    auto done = [self] {
        MessageUIController* popup = self.Get();
        if (!popup) return;
        // Held in a local copy, so the function stays alive while it runs even if it replaces
        // _hideCallBack through Init.
        if (Kvt::PopupAction hidden = popup->_hideCallBack) hidden();
        if (popup->imageOverlay) popup->imageOverlay->gameObject().SetActive(false);
        engine::Destroy(popup->gameObject());
    };
    // With no overlay there is no fade to wait for, so the popup ends at once.
    if (!imageOverlay) {
        done();
        return;
    }
    // The overlay's fade, not the window's scaling, decides when the popup is destroyed.
    TweenPresets::FadeOut(*imageOverlay, PopupMotion::kShowSeconds).SetUpdate(true).OnComplete(done);
}

}  // namespace Sticker
