#pragma once
// The fly-in of gained currency: small icons spread from the place of the gain, then fly into
// their counter, each lowering the counter's in-flight amount as it lands; the rest of the amount
// is delivered one frame after the last icon. A persistent singleton from its template
// "Singletons/Kvt.CurrencyEffectController", which holds one entry per currency id. Flights run on
// scaled frame time. A flight whose counter is destroyed (a scene change, a closed popup) is
// dropped with its icons, and its onComplete does not run; a flight of 0, to no counter or to a
// counter without an entry flies nothing and completes at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/kvt/CurrencyMove.h"
#include "foundation/kvt/PanelCurrency.h"
#include "foundation/vemo/Singleton.h"

namespace Kvt {

class CurrencyEffectController : public Vemo::Singleton<CurrencyEffectController> {
public:
    static constexpr const char* kTypeName = "Kvt.CurrencyEffectController";

    struct Currency {
        std::string id;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> textInformation;
        engine::Ref<engine::CanvasGroup> panel;
        engine::AudioClipPtr soundReward;
        engine::AudioClipPtr soundFinished;
        // Where the template's objects lie below the controller.
        std::string iconPath, textInformationPath, panelPath;
    };

    float scaleFactor = 1;
    std::vector<std::shared_ptr<CurrencyMove>> effect;  // oldest first
    std::vector<Currency> currencies;

    static void RegisterTypes();

    // The icon count of a flight of `count` units.
    static std::int32_t IconsFor(std::int32_t count);

    void SpawnCurrency(std::int32_t count, engine::Vector2 position, PanelCurrency* target, bool showText = false,
                       const std::string& information = "", std::optional<engine::Color> color = {},
                       std::optional<engine::Vector2> positionModifier = {}, std::function<void()> onComplete = {},
                       std::function<void()> onSequenceComplete = {}, float spreadMultiplier = 1, float randomScaleFactor = 0);

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

    // What the board's own fly-in shares with this one.
    // The entries of a "currencies" field; they name their templates by path below the controller.
    static std::vector<Currency> ReadCurrencies(engine::FieldReader& fields);
    static void FindTemplates(std::vector<Currency>& currencies, engine::Transform& root);
    // The caption and the "+N" label of a gain at a world point, made under parent.
    static void ShowInformation(const Currency& currency, engine::Transform& parent, const std::string& information,
                                engine::Vector3 position, engine::Vector3 offset);
    static void ShowAmount(const Currency& currency, engine::Transform& parent, std::int32_t count, engine::Vector3 position,
                           engine::Vector3 offset, std::optional<engine::Color> color);
    // The flight's icons as copies of the icon under parent at start (world, or local to parent),
    // each spreading out up to `reach` around it.
    static void LaunchIcons(const std::shared_ptr<CurrencyMove>& flight, const engine::Image& icon, engine::Transform& parent,
                            engine::Vector3 start, bool localStart, float randomScaleFactor, float reach, std::mt19937& random);
    // The icon's spread move of `reach` around where it is; it joins the flight's icons at the end.
    static void Spread(const std::shared_ptr<CurrencyMove>& flight, engine::Image& icon, engine::Vector2 unitCircle, float reach,
                       float duration);
    // One frame of the flight's icons towards goal (in the icons' space): each that lands
    // delivers the flight's step and is destroyed.
    static void MoveIcons(CurrencyMove& flight, engine::Vector3 goal, float dt);
    static void DropIcons(CurrencyMove& flight);

private:
    void Spawn(const engine::Image& icon, std::int32_t count, engine::Vector2 position, PanelCurrency& target,
               const engine::AudioClipPtr& soundReward, const engine::AudioClipPtr& soundFinished, std::function<void()> onComplete,
               std::function<void()> onSequenceComplete, float spreadMultiplier, float randomScaleFactor);
    // Where the icons of a flight land, in the icons' space.
    engine::Vector3 TargetPoint(const PanelCurrency& panel) const;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace Kvt
