#include "screens/RewardPopupController.h"

namespace Sticker::UI {

void PopupPrizeUI::Show(const engine::SpritePtr&, int) {}
void PopupPrizeUI::UpdateQuantity(int) {}
void PopupPrizeUI::Hide() {}
void PopupPrizeUI::ReadFields(engine::FieldReader&) {}

void RewardPopupController::ShowWithAskMultiplier(std::string_view, int, IRewardPopupMultiplyClaim*, std::function<void()>,
                                                  HideCallback, Rewards) {}
void RewardPopupController::ShowAutoDouble(std::string_view, std::function<void()>, HideCallback, Rewards) {}
void RewardPopupController::Hide() {}
void RewardPopupController::OnCompleteShowRewardedAd() {}
void RewardPopupController::SetCanvasSortOrder(int) {}
void RewardPopupController::ResetCanvasSettings() {}
void RewardPopupController::OnCreated() { SceneSingleton::OnCreated(); }
void RewardPopupController::OnStarted() {}
void RewardPopupController::OnRemoved() { SceneSingleton::OnRemoved(); }
void RewardPopupController::ReadFields(engine::FieldReader&) {}

namespace detail {
void RunMultiplierClaim(RewardPopupController*, const char*) {}
}  // namespace detail

}  // namespace Sticker::UI
