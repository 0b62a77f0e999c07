#pragma once
// The board's currency fly-in: icons burst out around a point of the board and home in on a HUD
// counter, on a canvas drawn by the board camera so that they sort with the board. It keeps the
// foundation fly-in's flight records and entries. Unlike that one, a flight always completes:
// one whose counter has no entry here completes at once, and one cut short by the end of the
// scene completes then, so what it stood for is still credited.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "foundation/kvt/CurrencyEffectController.h"
#include "foundation/kvt/CurrencyMove.h"
#include "foundation/kvt/PanelCurrency.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class CurrencyEffectInBoardController : public Vemo::SceneSingleton<CurrencyEffectInBoardController> {
public:
    static constexpr const char* kTypeName = "Sticker.CurrencyEffectInBoardController";
    static constexpr std::int32_t kMaxIcons = 25;

    using Currency = Kvt::CurrencyEffectController::Currency;
    using CurrencyMove = Kvt::CurrencyMove;
    using IconsMove = Kvt::IconsMove;

    std::string sortingLayerName = "Default";
    float scaleFactor = 0;
    engine::Ref<engine::Canvas> canvas;
    std::vector<std::shared_ptr<CurrencyMove>> effect;  // oldest first
    std::vector<Currency> currencies;

    // position: a point of this controller's canvas (see CanvasPoint).
    void SpawnCurrency(std::int32_t count, engine::Vector2 position, Kvt::PanelCurrency* target, bool showText = false,
                       const std::string& information = "", std::optional<engine::Color> color = {},
                       std::optional<engine::Vector2> positionModifier = {}, std::function<void()> onComplete = {},
                       std::function<void()> onSequenceComplete = {}, float spreadMultiplier = 1, float randomScaleFactor = 0);
    void Spawn(const engine::Image& icon, std::int32_t count, engine::Vector2 position, Kvt::PanelCurrency* target,
               const engine::AudioClipPtr& soundReward, const engine::AudioClipPtr& soundFinished, std::function<void()> onComplete,
               std::function<void()> onSequenceComplete, float spreadMultiplier, float randomScaleFactor);
    void UpdateSortingLayer(bool isNestedBookActive);
    // Drops every icon and completes every flight under way.
    void UnspawnCurrencies();
    // A world point of the board as a point of this canvas.
    engine::Vector2 CanvasPoint(engine::Vector3 worldPosition) const;

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;

private:
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace Sticker
