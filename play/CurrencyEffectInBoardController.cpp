/*
 * Flies currency icons over the board to a counter and settles the amount with that counter when
 * they land. SpawnCurrency finds the icon and sounds by the counter's id, Spawn announces the
 * amount in the counter's valueToBeAdded and launches a flight, and OnFrame moves the flights and
 * retires them. Whichever way a flight leaves the effect list, by landing, by losing its counter
 * or by being cut off on removal, its onComplete runs, so whatever waits on it can go on. Those
 * callbacks may start new flights, which shapes how the list is walked.
 */
#include "play/CurrencyEffectInBoardController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/helpers/CameraUtils.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/AudioManager.h"
#include "play/GameController.h"

namespace Sticker {

namespace {
void Taptic() {
    if (Kvt::KvtController* controller = Kvt::KvtController::Instance()) controller->TriggerTaptic(1);
}
void Complete(const std::function<void()>& onComplete) {
    if (onComplete) engine::Engine::Guard("board currency flight complete", onComplete);
}
}  // namespace

void CurrencyEffectInBoardController::ReadFields(engine::FieldReader& fields) {
    fields.Read("sortingLayerName", sortingLayerName);
    // Unless the field is present and an array, the currencies already held stay as they are.
    if (fields.Has("currencies") && fields.Json()["currencies"].is_array())
        currencies = Kvt::CurrencyEffectController::ReadCurrencies(fields);
}

void CurrencyEffectInBoardController::OnCreated() {
    SceneSingleton::OnCreated();
    Kvt::CurrencyEffectController::FindTemplates(currencies, transform());
}

void CurrencyEffectInBoardController::OnStarted() {
    canvas = gameObject().GetComponent<engine::Canvas>();
    if (canvas) canvas->worldCamera = engine::Camera::main();
    // Running a frame now sets scaleFactor from the screen width, so a flight launched before the
    // first regular frame already gets the right spread.
    OnFrame();
}

void CurrencyEffectInBoardController::OnRemoved() {
    // Flights are cut before the base class does its own teardown, because cutting them runs their
    // callbacks.
    UnspawnCurrencies();
    SceneSingleton::OnRemoved();
}

engine::Vector2 CurrencyEffectInBoardController::CanvasPoint(engine::Vector3 worldPosition) const {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the world x and y are returned unconverted.
    if (!camera) return worldPosition.xy();
    return CameraUtils::ConvertToScreenPoint(*camera, worldPosition, canvas.Get());
}

void CurrencyEffectInBoardController::SpawnCurrency(std::int32_t count, engine::Vector2 position, Kvt::PanelCurrency* target,
                                                    bool showText, const std::string& information, std::optional<engine::Color> color,
                                                    std::optional<engine::Vector2> positionModifier, std::function<void()> onComplete,
                                                    std::function<void()> onSequenceComplete, float spreadMultiplier,
                                                    float randomScaleFactor) {
    if (!target) return;
    const std::string id = target->Id();
    auto entry = std::find_if(currencies.begin(), currencies.end(), [&](const Currency& c) { return c.id == id; });
    // Nothing to fly: what the flight stood for is delivered at once rather than never.
    if (entry == currencies.end() || !entry->icon) {
        Complete(onComplete);
        return;
    }
    // The callbacks are moved into the flight here and must not be used further down.
    Spawn(*entry->icon, count, position, target, entry->soundReward, entry->soundFinished, std::move(onComplete),
          std::move(onSequenceComplete), spreadMultiplier, randomScaleFactor);
    if (!showText) return;
    const engine::Vector3 at = transform().TransformPoint({position.x, position.y, 0});
    // The modifier is an offset in this object's local space. Transforming it as a point and
    // subtracting the object's position leaves only scale and rotation: at (100, 50) with scale 2,
    // a modifier of (3, 4) becomes (106, 58) and then (6, 8).
    const engine::Vector3 offset = positionModifier
                                       ? transform().TransformPoint({positionModifier->x, positionModifier->y, 0}) - transform().position()
                                       : engine::Vector3{};
    Kvt::CurrencyEffectController::ShowInformation(*entry, transform(), information, at, offset);
    Kvt::CurrencyEffectController::ShowAmount(*entry, transform(), count, at, offset, color);
}

void CurrencyEffectInBoardController::Spawn(const engine::Image& icon, std::int32_t count, engine::Vector2 position,
                                            Kvt::PanelCurrency* target, const engine::AudioClipPtr& soundReward,
                                            const engine::AudioClipPtr& soundFinished, std::function<void()> onComplete,
                                            std::function<void()> onSequenceComplete, float spreadMultiplier,
                                            float randomScaleFactor) {
    // A count of zero or less starts no flight, and neither callback is run.
    if (count <= 0 || !target) return;
    // The whole amount is announced before any icon moves; OnFrame later takes off what the
    // flight's temp still holds, so the two must start from the same count.
    target->valueToBeAdded += count;
    if (soundReward) Vemo::AudioManager::Instance().Play(soundReward, false);
    Taptic();

    const std::int32_t n = std::min(count, kMaxIcons);
    auto flight = std::make_shared<CurrencyMove>();
    flight->target = target;
    // Each icon stands for an equal whole share. If 10 icons carried 25, the step would be 2 and 5
    // would be left over by the division; a single icon carries everything.
    flight->step = n < 2 ? count : count / n;
    flight->temp = count;
    flight->iconsCount = n;
    flight->onComplete = std::move(onComplete);
    flight->onSequenceComplete = std::move(onSequenceComplete);
    flight->soundFinished = soundFinished;

    // The spread follows the screen width: at 1242 pixels it is 36 times the multiplier, at 621 it
    // is 18 times.
    Kvt::CurrencyEffectController::LaunchIcons(flight, icon, transform(), {position.x, position.y, 0}, true, randomScaleFactor,
                                               scaleFactor * 36 * spreadMultiplier, random_);
    effect.push_back(std::move(flight));
}

void CurrencyEffectInBoardController::OnFrame() {
    scaleFactor = static_cast<float>(engine::Screen::width()) / 1242.0f;
    const float dt = engine::Time::deltaTime();
    // Walks by index because a callback can append to the list and invalidate iterators. After an
    // erase the index stays, as the next flight has moved into that place.
    for (std::size_t i = 0; i < effect.size();) {
        std::shared_ptr<CurrencyMove> flight = effect[i];  // callbacks may start flights
        if (!flight->target) {
            // The counter went before its icons: the amount is still the player's.
            Kvt::CurrencyEffectController::DropIcons(*flight);
            // The flight leaves the list before its callback runs, so a callback that clears or
            // extends the list cannot meet it again and complete it twice. The local shared
            // pointer keeps it alive for the call.
            effect.erase(effect.begin() + static_cast<std::ptrdiff_t>(i));
            Complete(flight->onComplete);
            continue;
        }
        // Read before the icons move, so a flight is retired on the frame after its last icon
        // arrived, not on the same one.
        const bool allArrivedBefore = flight->iconsCount == flight->arrivedCount;
        const Kvt::PanelCurrency& panel = *flight->target;
        // The goal is looked up anew each frame, so the icons follow a counter that moves. The
        // marker is preferred over the panel's own position.
        const engine::Vector3 goal = panel.marker ? panel.marker->position() : panel.transform().position();
        Kvt::CurrencyEffectController::MoveIcons(*flight, goal, dt);
        // The counter is tested again because MoveIcons ran in between; if it has gone, the branch
        // above ends the flight on the next frame.
        if (allArrivedBefore && flight->target) {
            flight->target->valueToBeAdded -= flight->temp;
            Taptic();
            effect.erase(effect.begin() + static_cast<std::ptrdiff_t>(i));
            Complete(flight->onComplete);
            continue;
        }
        ++i;
    }
}

void CurrencyEffectInBoardController::UpdateSortingLayer(bool isNestedBookActive) {
    if (canvas) canvas->sortingLayerName = isNestedBookActive ? GameController::SortingLayerNestedBook : sortingLayerName;
}

void CurrencyEffectInBoardController::UnspawnCurrencies() {
    std::vector<std::shared_ptr<CurrencyMove>> cut;
    // Swapping the list out first lets callbacks start flights in effect without disturbing the
    // loops here. All icons are dropped before the first callback runs.
    cut.swap(effect);
    for (auto& flight : cut) Kvt::CurrencyEffectController::DropIcons(*flight);
    for (auto& flight : cut) Complete(flight->onComplete);
}

}  // namespace Sticker
