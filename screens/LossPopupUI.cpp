/*
 * Shared show and hide steps for a popup made of a board and a dimming overlay, either of which
 * may be unset. The functions keep no state: callers pass both parts each time, and the tween
 * callbacks hold references that they check before use.
 */
#include "screens/LossPopupUI.h"

#include "engine/GameObject.h"
#include "foundation/helpers/TweenPresets.h"
#include "sdk/TQSDKManager.h"

namespace Sticker::UI::loss_popup {

void SetBoardEnabled(const Board& board, bool value) {
    if (!board) return;
    board->alpha = value ? 1 : 0;
    board->interactable = value;
    board->blocksRaycasts = value;
}

void Conceal(const Board& board, const Overlay& overlay) {
    SetBoardEnabled(board, false);
    if (overlay) overlay->gameObject().SetActive(false);
}

void Show(const Board& board, const Overlay& overlay, std::function<void()> boardShown) {
    TiravoSDK::TQSDKManager::Instance().ShowInters(nullptr, "");
    if (overlay) {
        overlay->gameObject().SetActive(true);
        TweenPresets::FadeIn(*overlay, kOverlayAlpha, kFadeSeconds);
    }
    // With no board to animate, the callback runs before Show returns; otherwise it waits until
    // the delayed scale-in starts.
    if (!board) {
        if (boardShown) boardShown();
        return;
    }
    engine::Ref<engine::Transform> t(board->transform());
    TweenPresets::ScaleIn(board->transform(), kBoardInSeconds, 0).SetDelay(kBoardDelay).OnStart([t, boardShown] {
        if (t) t->gameObject().SetActive(true);
        if (boardShown) boardShown();
    });
}

void Hide(const Board& board, const Overlay& overlay) {
    // Only input stops here. Alpha and raycast blocking stay until the shrink ends, so the board
    // remains visible and still catches clicks meanwhile.
    if (board) board->interactable = false;
    if (overlay) {
        engine::Ref<engine::Image> image = overlay;
        TweenPresets::FadeOut(*overlay, kFadeSeconds).OnComplete([image] {
            if (image) image->gameObject().SetActive(false);
        });
    }
    if (board) {
        engine::Ref<engine::CanvasGroup> group = board;
        TweenPresets::ScaleOut(board->transform(), kBoardOutSeconds).OnComplete([group] { SetBoardEnabled(group, false); });
    }
}

}  // namespace Sticker::UI::loss_popup
