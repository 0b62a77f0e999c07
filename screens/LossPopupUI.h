#pragma once
// What the revive and the retry popups of a lost peel level share: an overlay that dims the board,
// the popup's board (a canvas group) and its accept and decline buttons. Accept runs the level's
// callback and leaves the popup up (the advertisement's reward hides it); decline runs its
// callback, then hides. Every opening asks for an interstitial.
#include <functional>

#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Sticker::UI {

namespace loss_popup {
constexpr float kOverlayAlpha = 0.95f, kFadeSeconds = 0.25f;
constexpr float kBoardDelay = 0.15f, kBoardInSeconds = 0.25f, kBoardOutSeconds = 0.15f;

using Board = engine::Ref<engine::CanvasGroup>;
using Overlay = engine::Ref<engine::Image>;
void SetBoardEnabled(const Board& board, bool value);
// Hidden, as the popup is made.
void Conceal(const Board& board, const Overlay& overlay);
// The interstitial, the overlay's fade and the board's scale-in; boardShown runs as the board starts in.
void Show(const Board& board, const Overlay& overlay, std::function<void()> boardShown);
void Hide(const Board& board, const Overlay& overlay);
}  // namespace loss_popup

template <typename Base>
class LossPopupUI : public Base {
public:
    bool isShowing = false;
    std::function<void()> onAccept, onDecline;
    engine::Ref<engine::CanvasGroup> canvasGroupBoard;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::Button> buttonAccept, buttonDecline;

    void Show(std::function<void()> accept, std::function<void()> decline) override {
        if (isShowing) return;
        BeforeShow();
        isShowing = true;
        onAccept = std::move(accept);
        onDecline = std::move(decline);
        engine::Ref<LossPopupUI> self(this);
        loss_popup::Show(canvasGroupBoard, imageOverlay, [self] {
            if (self) self->OnBoardShown();
        });
    }
    void Hide() override {
        if (!isShowing) return;
        isShowing = false;
        loss_popup::Hide(canvasGroupBoard, imageOverlay);
    }
    void ButtonAccept_OnClicked() {
        if (onAccept) onAccept();
    }
    void ButtonDecline_OnClicked() {
        if (onDecline) onDecline();
        Hide();
    }
    void SetBoardEnabled(bool value) { loss_popup::SetBoardEnabled(canvasGroupBoard, value); }

    void OnCreated() override {
        if (buttonAccept) buttonAccept->onClick.AddListener([this] { ButtonAccept_OnClicked(); }, this);
        if (buttonDecline) buttonDecline->onClick.AddListener([this] { ButtonDecline_OnClicked(); }, this);
        loss_popup::Conceal(canvasGroupBoard, imageOverlay);
        Base::OnCreated();
    }
    void OnRemoved() override {
        if (buttonAccept) buttonAccept->onClick.RemoveAll(this);
        if (buttonDecline) buttonDecline->onClick.RemoveAll(this);
        Base::OnRemoved();
    }
    void ReadFields(engine::FieldReader& fields) override {
        fields.ReadRef("canvasGroupBoard", canvasGroupBoard);
        fields.ReadRef("imageOverlay", imageOverlay);
        fields.ReadRef("buttonAccept", buttonAccept);
        fields.ReadRef("buttonDecline", buttonDecline);
    }

protected:
    // Before the popup counts as showing (the retry's fail report).
    virtual void BeforeShow() {}
    // As the board starts to scale in.
    virtual void OnBoardShown() { SetBoardEnabled(true); }
};

}  // namespace Sticker::UI
