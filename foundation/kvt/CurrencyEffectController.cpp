/*
 * Flies copies of a currency's icon from the place of a gain to its counter and settles the
 * counter's in-flight amount as they land. SpawnCurrency finds the entry, Spawn adds the full
 * count to the target's valueToBeAdded, and LaunchIcons scatters the copies with tweens. As each
 * tween ends, its icon passes from the flight's spreading list to its icons list, which OnFrame
 * advances through MoveIcons. When arrivedCount has reached iconsCount, OnFrame subtracts the rest
 * held in temp and runs onComplete. FindTemplates has to resolve the entries' paths before a
 * flight can start.
 */
#include "foundation/kvt/CurrencyEffectController.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Canvas.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/AudioManager.h"

namespace Kvt {
namespace {

// An entry without a sound has a null clip and stays silent.
void PlayEffect(const engine::AudioClipPtr& clip) {
    if (clip) Vemo::AudioManager::Instance().Play(clip, false);
}

void Taptic() {
    if (KvtController* controller = KvtController::Instance()) controller->TriggerTaptic(1);
}

// The copy of a template object as a child of `parent`, active.
template <typename T>
T* CopyUnder(const T& original, engine::Transform& parent) {
    engine::GameObject& copy = engine::Instantiate(original.gameObject(), &parent, false);
    copy.SetActive(true);
    return copy.template GetComponent<T>();
}

}  // namespace

// An icon is in spreading while its tween runs and in icons afterwards, so both lists have to be
// emptied to leave none on screen. The counter's amount is not touched here.
void CurrencyEffectController::DropIcons(CurrencyMove& flight) {
    for (IconsMove& record : flight.icons)
        if (record.icon) engine::Destroy(record.icon->gameObject());
    for (auto& icon : flight.spreading)
        if (icon) engine::Destroy(icon->gameObject());
    flight.icons.clear();
    flight.spreading.clear();
}

void CurrencyEffectController::RegisterTypes() {
    engine::TypeRegistry::Register<CurrencyEffectController>(kTypeName);
}

// Small gains fly one icon per unit, larger ones a fixed number per band, so the count is not
// monotonic: 10 units give 10 icons, 11 give 5, 60 give 9 and 1000 give 25.
std::int32_t CurrencyEffectController::IconsFor(std::int32_t count) {
    if (count <= 10) return count;
    if (count <= 50) return 5;
    if (count <= 90) return 9;
    if (count <= 150) return 15;
    if (count <= 200) return 20;
    return 25;
}

// Fills in ids, paths and sounds only; the object references stay empty until FindTemplates runs.
// Entries that are not objects are skipped, and a missing or malformed field gives an empty list.
std::vector<CurrencyEffectController::Currency> CurrencyEffectController::ReadCurrencies(engine::FieldReader& fields) {
    std::vector<Currency> list;
    if (!fields.Has("currencies") || !fields.Json()["currencies"].is_array()) return list;
    for (const auto& entry : fields.Json()["currencies"]) {
        if (!entry.is_object()) continue;
        Currency c;
        c.id = entry.value("id", "");
        c.iconPath = entry.value("icon", "");
        c.textInformationPath = entry.value("textInformation", "");
        c.panelPath = entry.value("panel", "");
        if (entry.contains("soundReward")) c.soundReward = engine::AudioClip::Load(entry.value("soundReward", ""));
        if (entry.contains("soundFinished")) c.soundFinished = engine::AudioClip::Load(entry.value("soundFinished", ""));
        list.push_back(std::move(c));
    }
    return list;
}

// An empty path, or one that leads nowhere, leaves its reference unset. Without an icon
// SpawnCurrency completes at once; without a panel or caption template that text is left out.
void CurrencyEffectController::FindTemplates(std::vector<Currency>& currencies, engine::Transform& root) {
    for (Currency& c : currencies) {
        auto find = [&](const std::string& path) -> engine::GameObject* {
            engine::Transform* t = path.empty() ? nullptr : root.Find(path);
            return t ? &t->gameObject() : nullptr;
        };
        if (auto* go = find(c.iconPath)) c.icon = go->GetComponent<engine::Image>();
        if (auto* go = find(c.textInformationPath)) c.textInformation = go->GetComponent<engine::Text>();
        if (auto* go = find(c.panelPath)) c.panel = go->GetComponent<engine::CanvasGroup>();
    }
}

void CurrencyEffectController::ReadFields(engine::FieldReader& fields) {
    // The check is repeated here because ReadCurrencies returns an empty list for a missing field,
    // and assigning that would wipe the entries already held.
    if (fields.Has("currencies") && fields.Json()["currencies"].is_array()) currencies = ReadCurrencies(fields);
}

void CurrencyEffectController::OnCreated() {
    Singleton::OnCreated();
    // The entries name their templates by path below the controller; point them at this copy.
    FindTemplates(currencies, transform());
}

// Runs a frame at once so that scaleFactor follows the screen width before the first regular
// frame; Spawn uses it for the spread distance.
void CurrencyEffectController::OnStarted() { OnFrame(); }

// ---- starting a flight

void CurrencyEffectController::SpawnCurrency(std::int32_t count, engine::Vector2 position, PanelCurrency* target, bool showText,
                                             const std::string& information, std::optional<engine::Color> color,
                                             std::optional<engine::Vector2> positionModifier, std::function<void()> onComplete,
                                             std::function<void()> onSequenceComplete, float spreadMultiplier,
                                             float randomScaleFactor) {
    // A flight of nothing, or to no counter, flies nothing: its completion runs at once, so a
    // counter frozen for it is not left waiting.
    if (!target || count == 0) {
        if (onComplete) engine::Engine::Guard("currency flight complete", onComplete);
        return;
    }
    const std::string id = target->Id();
    // The first entry with the counter's id wins; a later duplicate is never reached.
    const Currency* entry = nullptr;
    for (const Currency& c : currencies)
        if (c.id == id) {
            entry = &c;
            break;
        }
    // Nothing can fly: what the flight stood for is delivered at once rather than never.
    if (!entry || !entry->icon) {
        if (onComplete) engine::Engine::Guard("currency flight complete", onComplete);
        return;
    }
    Spawn(*entry->icon, count, position, *target, entry->soundReward, entry->soundFinished, std::move(onComplete),
          std::move(onSequenceComplete), spreadMultiplier, randomScaleFactor);
    if (!showText) return;
    // The offset is how far the texts drift after they appear, not where they start.
    const engine::Vector3 offset = positionModifier ? engine::Vector3{positionModifier->x, positionModifier->y, 0} : engine::Vector3{};
    ShowInformation(*entry, transform(), information, {position.x, position.y, 0}, offset);
    ShowAmount(*entry, transform(), count, {position.x, position.y, 0}, offset, color);
}

void CurrencyEffectController::Spawn(const engine::Image& icon, std::int32_t count, engine::Vector2 position, PanelCurrency& target,
                                     const engine::AudioClipPtr& soundReward, const engine::AudioClipPtr& soundFinished,
                                     std::function<void()> onComplete, std::function<void()> onSequenceComplete,
                                     float spreadMultiplier, float randomScaleFactor) {
    if (count == 0) return;
    const std::int32_t icons = IconsFor(count);
    // The whole amount goes in flight up front. The landings and the final settlement in OnFrame
    // take the same total off again.
    target.valueToBeAdded += count;
    PlayEffect(soundReward);
    Taptic();

    auto flight = std::make_shared<CurrencyMove>();
    flight->target = &target;
    // Integer division leaves a remainder: 37 units fly as 5 icons with a step of 7, and the 2
    // left in temp after 35 are delivered at completion. The check on icons keeps a count below
    // zero from being divided.
    flight->step = icons > 0 ? count / icons : 0;
    flight->temp = count;
    flight->iconsCount = icons;
    flight->onComplete = std::move(onComplete);
    flight->onSequenceComplete = std::move(onSequenceComplete);
    flight->soundFinished = soundFinished;

    // At the gain's point in the icons' space (screen pixels on the overlay canvas), where the
    // "+N" panel appears too.
    LaunchIcons(flight, icon, transform(), {position.x, position.y, 0}, false, randomScaleFactor, 36 * scaleFactor * spreadMultiplier,
                random_);
    effect.push_back(std::move(flight));
}

void CurrencyEffectController::LaunchIcons(const std::shared_ptr<CurrencyMove>& flight, const engine::Image& icon, engine::Transform& parent,
                                           engine::Vector3 start, bool localStart, float randomScaleFactor, float reach,
                                           std::mt19937& random) {
    auto uniform = [&](float from, float to) { return std::uniform_real_distribution<float>(from, to)(random); };
    for (std::int32_t i = 0; i < flight->iconsCount; ++i) {
        engine::Image* copy = CopyUnder(icon, parent);
        if (localStart) copy->transform().SetLocalPosition(start);
        else copy->transform().SetPosition(start);
        copy->preserveAspect = true;
        if (randomScaleFactor > 0) {
            // A factor of 0.5 gives scales from 0.5 to 1.1. The floor of 0.1 takes over for
            // factors above 0.9, so an icon cannot shrink to nothing or flip.
            const float s = uniform(std::max(1 - randomScaleFactor, 0.1f), 1 + 0.2f * randomScaleFactor);
            copy->transform().SetLocalScale({s, s, s});
        }
        engine::Vector2 u;
        // Points are drawn in a square until one falls inside the unit circle, which spreads the
        // icons evenly over the disc. A draw of (0.9, 0.9) has a squared length of 1.62 and is
        // thrown away.
        do {
            u = {uniform(-1, 1), uniform(-1, 1)};
        } while (u.x * u.x + u.y * u.y > 1);
        // Each icon spreads 0.02 s longer than the one before, from 0.3 s for the first to 0.78 s
        // for the 25th, so they set off for the counter one after another.
        Spread(flight, *copy, u, reach, 0.3f + 0.02f * static_cast<float>(i));
    }
}

void CurrencyEffectController::Spread(const std::shared_ptr<CurrencyMove>& flight, engine::Image& icon, engine::Vector2 u, float reach,
                                      float duration) {
    // The tween holds the flight weakly, so it does not keep alive a flight that OnFrame has
    // dropped; the callback then finds nothing to lock and returns.
    std::weak_ptr<CurrencyMove> weak = flight;
    engine::Ref<engine::Image> ref(&icon);
    flight->spreading.push_back(ref);
    engine::DOLocalMove(icon.transform(), icon.transform().localPosition() + engine::Vector3{u.x * reach, u.y * reach, 0}, duration)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([weak, ref] {
            auto live = weak.lock();
            if (!live || !ref) return;
            std::erase(live->spreading, ref);
            // The 0 is the starting speed, which MoveIcons replaces on the icon's first frame
            // there.
            live->icons.push_back({ref, 0});
        });
}

// ---- the "+N" panel and the information text

void CurrencyEffectController::ShowInformation(const Currency& currency, engine::Transform& parent, const std::string& information,
                                               engine::Vector3 position, engine::Vector3 offset) {
    if (!currency.textInformation) return;
    if (information.empty()) {
        // This switches off the template itself, not a copy; CopyUnder activates each later copy
        // explicitly.
        currency.textInformation->gameObject().SetActive(false);
        return;
    }
    engine::Text* text = CopyUnder(*currency.textInformation, parent);
    text->text = information;
    engine::Transform& t = text->transform();
    t.SetLocalScale({0, 0, 0});
    t.SetPosition(position);
    // The template's own local position serves as the caption's displacement from the point of the
    // gain.
    t.SetLocalPosition(t.localPosition() + currency.textInformation->transform().localPosition());
    engine::DOScale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
    engine::DOMove(t, t.position() + offset, 0.5f);
    engine::Ref<engine::Text> ref(text);
    // The fade waits 1 s and lasts 0.5 s, so the caption is destroyed about 1.5 s after it
    // appears, well after its growth and drift have ended.
    engine::DOFloat(ref, [ref] { return ref->color.a; }, [ref](float a) { ref->color.a = a; }, 0.0f, 0.5f)
        .SetDelay(1.0f)
        .OnComplete([ref] {
            if (ref) engine::Destroy(ref->gameObject());
        });
}

void CurrencyEffectController::ShowAmount(const Currency& currency, engine::Transform& parent, std::int32_t count, engine::Vector3 position,
                                          engine::Vector3 offset, std::optional<engine::Color> color) {
    if (!currency.panel) return;
    engine::CanvasGroup* group = CopyUnder(*currency.panel, parent);
    engine::Transform& t = group->transform();
    t.SetLocalScale({0, 0, 0});
    t.SetPosition(position);
    // Setting the position in world space can leave a depth relative to the parent; zeroing it
    // puts the panel back in the parent's plane.
    t.SetLocalPosition({t.localPosition().x, t.localPosition().y, 0});
    if (engine::Text* label = group->gameObject().GetComponentInChildren<engine::Text>()) {
        label->text = "+" + std::to_string(count);
        label->color = color.value_or(engine::Color::White());
    }
    engine::DOScale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
    // Here the offset applies in the parent's space, whereas ShowInformation applies it in world
    // space, so the two drift differently under a scaled or rotated parent.
    engine::DOLocalMove(t, t.localPosition() + offset, 0.5f);
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::DOFloat(ref, [ref] { return ref->alpha; }, [ref](float a) { ref->alpha = a; }, 0.0f, 0.5f)
        .SetDelay(1.0f)
        .OnComplete([ref] {
            if (ref) engine::Destroy(ref->gameObject());
        });
}

// ---- flights

engine::Vector3 CurrencyEffectController::TargetPoint(const PanelCurrency& panel) const {
    // The marker, when there is one, takes precedence over the panel's own position. Positions on
    // an overlay canvas are already screen pixels; for another render mode the point is projected
    // through the main camera to match the icons. Without a camera it stays unprojected.
    engine::Vector3 point = panel.marker ? panel.marker->position() : panel.transform().position();
    const engine::Canvas* canvas = panel.gameObject().GetComponentInParent<engine::Canvas>();
    const engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (root && root->renderMode != engine::RenderMode::ScreenSpaceOverlay)
        if (engine::Camera* camera = engine::Camera::main()) point = camera->WorldToScreenPoint(point);
    return point;
}

// The caller must pass a flight whose target is alive, since a landing writes to it at once. The
// index moves on only when an icon stays, because an erase shifts the next one into its place.
void CurrencyEffectController::MoveIcons(CurrencyMove& flight, engine::Vector3 goal, float dt) {
    for (std::size_t j = 0; j < flight.icons.size();) {
        IconsMove& record = flight.icons[j];
        if (!record.icon) {  // destroyed from outside: its share comes with the rest at completion
            ++flight.arrivedCount;
            flight.icons.erase(flight.icons.begin() + static_cast<std::ptrdiff_t>(j));
            continue;
        }
        engine::Transform& icon = record.icon->transform();
        const float speed = record.time;
        const engine::Vector3 from = icon.position();
        const float d = engine::Vector3::Distance(goal, from);
        // Despite its name, time holds a speed in units per second. At a distance of 400 it is set
        // to 1000, enough to arrive in 0.4 s, but this frame still uses the old value, so a new
        // icon stands still for one frame. It is raised again if the goal moves further away than
        // the speed.
        if (speed < d) record.time = d / 0.4f;
        if (d < 0.1f) {
            PlayEffect(flight.soundFinished);
            flight.target->valueToBeAdded -= flight.step;
            flight.temp -= flight.step;
            ++flight.arrivedCount;
            if (flight.onSequenceComplete) engine::Engine::Guard("currency arrival", flight.onSequenceComplete);
            engine::Destroy(icon.gameObject());
            flight.icons.erase(flight.icons.begin() + static_cast<std::ptrdiff_t>(j));
            if (!flight.target) return;  // the callback closed the panel
            continue;
        }
        const float stepLength = speed * dt;
        // A step that would overshoot is clamped to the goal, and the landing is then noticed on
        // the next frame, when the distance is below 0.1.
        icon.SetPosition(d <= stepLength ? goal : from + (goal - from) * (stepLength / d));
        ++j;
    }
}

void CurrencyEffectController::OnFrame() {
    scaleFactor = static_cast<float>(engine::Screen::width()) / 1242.0f;
    const float dt = engine::Time::deltaTime();
    for (std::size_t i = 0; i < effect.size();) {
        std::shared_ptr<CurrencyMove> flight = effect[i];  // callbacks may start flights
        if (!flight->target) {
            DropIcons(*flight);
            effect.erase(effect.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Taken before MoveIcons: with 5 icons, the frame that lands the fifth still sees 4
        // arrivals here, and the next frame completes the flight.
        const bool allArrivedBefore = flight->iconsCount == flight->arrivedCount;
        MoveIcons(*flight, TargetPoint(*flight->target), dt);
        if (allArrivedBefore && flight->target) {
            // By now temp holds the division remainder plus the shares of icons that were
            // destroyed from outside.
            flight->target->valueToBeAdded -= flight->temp;
            Taptic();
            // The flight leaves the list before onComplete runs, so flights started by the
            // callback are appended to a settled list, and the local pointer keeps this one alive
            // until the call returns.
            effect.erase(effect.begin() + static_cast<std::ptrdiff_t>(i));
            if (flight->onComplete) engine::Engine::Guard("currency flight complete", flight->onComplete);
            continue;
        }
        ++i;
    }
}

}  // namespace Kvt
