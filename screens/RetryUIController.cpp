/*
 * Sends a game-fail event with the running level's number and mode before the popup shows, or
 * nothing without a game controller.
 */
#include "screens/RetryUIController.h"

#include "play/GameController.h"
#include "sdk/DataAnalytics.h"

namespace Sticker::UI {

void RetryUIController::BeforeShow() {
    const GameController* level = GameController::Instance();
    if (!level) return;
    const auto [number, mode] = level->AnalyticsLevel();
    TiravoSDK::DataAnalytics::Instance().GameFail(number, mode);
}

}  // namespace Sticker::UI
