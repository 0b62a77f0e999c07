/*
 * Shows the marks for wrong and right placements, drawn from the default spawner's pools. A cross
 * times itself, fades, leaves the controller's list and goes back to its pool; a burst is listed
 * until the marks are cleared. A right placement also sends stars to the HUD counter, and its
 * completion callback either travels with them or runs at once when no stars fly. The current
 * sorting layer is stamped on each mark as it spawns.
 */
#include "play/MarkController.h"

#include <algorithm>

#include "app/LevelScreens.h"
#include "app/meta/FreePrizeController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/vemo/ParticleController.h"
#include "foundation/vemo/Spawnable.h"
#include "foundation/vemo/Spawner.h"
#include "play/CurrencyEffectInBoardController.h"

namespace Sticker {

namespace {
const Vemo::Spawnable* PoolOf(const engine::GameObject* go) { return go ? go->GetComponent<Vemo::Spawnable>() : nullptr; }

void Unspawn(engine::GameObject& go) {
    if (Vemo::Spawner* spawner = Vemo::Spawner::Default()) spawner->Unspawn(go);
}
}  // namespace

// ---- the cross

void XMark::ReadFields(engine::FieldReader& fields) {
    fields.Read("unspawnDelay", unspawnDelay);
    fields.ReadRef("sprite", sprite);
}

void XMark::OnCreated() {
    if (!sprite) sprite = gameObject().GetComponent<engine::SpriteRenderer>();
}

void XMark::KillTweens() {
    engine::DOKill(transform());
    if (sprite) engine::DOKill(*sprite);
}

// A pooled cross comes back with the alpha 0 its last fade left, so that is reset. Old tweens are
// killed before ScaleIn, as killing them afterwards would stop the new one as well.
void XMark::OnActivated() {
    if (sprite) sprite->color.a = 1;
    KillTweens();
    TweenPresets::ScaleIn(transform(), kScaleInSeconds, 0);
    StartRoutine(Lifetime());
}

// Back in the pool (or taken back by the controller): a fade still running must not return it
// a second time.
void XMark::OnDeactivated() { KillTweens(); }

// Waits `unspawnDelay` seconds of frame time, then starts the fade and ends; the tween's
// completion does the rest. A delay of 0 or less goes straight to the fade.
engine::Routine XMark::Lifetime() {
    float t = 0;
    while (t < unspawnDelay) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    engine::Ref<XMark> self(this);
    // Leaves the list before it goes back to the pool, so a later clear cannot return the same
    // cross again. The Ref covers a cross destroyed during the fade.
    auto done = [self] {
        if (!self) return;
        if (MarkController* marks = MarkController::Instance()) marks->RemoveIncorrectMark(*self);
        Unspawn(self->gameObject());
    };
    // With nothing to fade, the cross goes back at once.
    if (!sprite) {
        done();
        co_return;
    }
    engine::Ref<engine::SpriteRenderer> r = sprite;
    engine::DOFloat(r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, 0.0f, kFadeSeconds)
        .SetEase(engine::Ease::OutQuint)
        .SetUpdate(true)
        .OnComplete(done);
}

// ---- the controller

void MarkController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("incorrectMarkTemplate", incorrectMarkTemplate);
    fields.ReadRef("correctMarkTemplate", correctMarkTemplate);
}

void MarkController::OnStarted() {
    Vemo::Spawner* spawner = Vemo::Spawner::Default();
    if (!spawner) {
        engine::Log::Error("MarkController: no default spawner for the marks");
        return;
    }
    // A template that is unset or has no Spawnable gets no pool, and the spawn methods pass over
    // it in the same way.
    for (const engine::Ref<engine::GameObject>& t : {incorrectMarkTemplate, correctMarkTemplate})
        if (const Vemo::Spawnable* pool = PoolOf(t.Get())) spawner->AddPool(*pool);
}

void MarkController::OnRemoved() {
    ClearMarkList();
    MarkControllerBase::OnRemoved();
}

void MarkController::ClearMarkList() {
    ClearCorrectMarkList();
    ClearIncorrectMarkList();
}

void MarkController::ClearCorrectMarkList() {
    std::vector<engine::Ref<engine::GameObject>> marks;
    // The list is emptied before the first mark goes back, so nothing that Unspawn sets off can
    // change the vector being walked. Marks already destroyed are skipped.
    marks.swap(correctMarkList);
    for (auto& mark : marks)
        if (mark) Unspawn(*mark);
}

void MarkController::ClearIncorrectMarkList() {
    std::vector<engine::Ref<XMark>> marks;
    marks.swap(incorrectMarkList);
    for (auto& mark : marks)
        if (mark) Unspawn(mark->gameObject());
}

// Matches by address. A cross no longer listed, as after a clear, is simply not found.
void MarkController::RemoveIncorrectMark(const XMark& mark) {
    auto it = std::find_if(incorrectMarkList.begin(), incorrectMarkList.end(), [&](const engine::Ref<XMark>& m) { return m.Get() == &mark; });
    if (it != incorrectMarkList.end()) incorrectMarkList.erase(it);
}

// Changes the templates only; marks already on the board keep their order.
void MarkController::SetSortingOrder(int order) {
    if (incorrectMarkTemplate)
        if (XMark* x = incorrectMarkTemplate->GetComponent<XMark>(); x && x->Sprite()) x->Sprite()->sortingOrder = order;
    if (correctMarkTemplate && correctMarkTemplate->GetComponent<Vemo::ParticleController>())
        if (auto* particles = correctMarkTemplate->GetComponent<engine::ParticleSystem>()) particles->sortingOrder = order;
}

void MarkController::UpdateSortingLayer(const std::string& sortingLayerName) {
    // Marks on the board still carry the old layer, so they are taken back; later ones get the new
    // name as they spawn.
    ClearMarkList();
    currentSortingLayerName = sortingLayerName;
}

void MarkController::SpawnIncorrect(engine::Vector3 worldPosition) {
    Vemo::Spawner* spawner = Vemo::Spawner::Default();
    const Vemo::Spawnable* pool = PoolOf(incorrectMarkTemplate.Get());
    if (!spawner || !pool) return;
    XMark* mark = spawner->Spawn<XMark>(pool->poolId, worldPosition, engine::Quaternion::Identity());
    if (!mark) return;
    // Set at each spawn, since a reused copy can still have the layer of its last use.
    if (mark->Sprite()) mark->Sprite()->sortingLayerName = currentSortingLayerName;
    incorrectMarkList.emplace_back(mark);
}

// `onComplete` must be settled on each path, even when no burst can be spawned: it runs here if
// the stars are not sent, otherwise it goes along with them.
void MarkController::SpawnCorrect(engine::Vector3 worldPosition, int multiplier, std::function<void()> onComplete) {
    CurrencyEffectInBoardController* flights = CurrencyEffectInBoardController::Instance();
    const engine::Vector2 canvasPoint = flights ? flights->CanvasPoint(worldPosition) : worldPosition.xy();

    Vemo::Spawner* spawner = Vemo::Spawner::Default();
    const Vemo::Spawnable* pool = PoolOf(correctMarkTemplate.Get());
    engine::ParticleSystem* main = nullptr;
    if (spawner && pool)
        // Unturned: our particles already leave in the picture's plane.
        if (engine::GameObject* burst = spawner->Spawn(pool->poolId, worldPosition, engine::Quaternion::Identity())) {
            main = burst->GetComponent<engine::ParticleSystem>();
            if (main) {
                main->sortingLayerName = currentSortingLayerName;
                main->Play();  // a copy from the pool plays again
            }
            // The layer is set per particle system, so the burst's direct children need it too;
            // deeper ones are not reached.
            for (int i = 0; i < burst->transform().childCount(); ++i)
                if (auto* child = burst->transform().GetChild(i).gameObject().GetComponent<engine::ParticleSystem>())
                    child->sortingLayerName = currentSortingLayerName;
            if (auto* life = burst->GetComponent<Vemo::ParticleController>()) life->SetThisAsCorrectMark();
            correctMarkList.emplace_back(burst);
        }

    FreePrizeController* prize = FreePrizeController::Instance();
    // Once tier 3 is claimed no stars fly, and the placement counts at once.
    if (prize && prize->HasClaimedTier3()) {
        if (main) main->SetEnabled(true);
        if (onComplete) engine::Engine::Guard("placement mark complete", onComplete);
        return;
    }
    InGameUIController* hud = InGameUIController::Instance();
    Kvt::PanelCurrency* starPanel = hud ? hud->PanelCurrencyStar() : nullptr;
    // Without the flight or its counter the stars cannot land: what they stand for counts at once.
    if (!flights || !starPanel) {
        if (onComplete) engine::Engine::Guard("placement mark complete", onComplete);
        return;
    }
    // Looks the HUD up when it fires, not now, because the HUD may be gone by the time the stars
    // arrive.
    auto pulse = [] {
        if (InGameUIController* h = InGameUIController::Instance()) h->PulsateFreePrizeButton();
    };
    // The star count scales with the multiplier, so 2 sends twice kStarsPerStep. `onComplete` is
    // moved from here and must not be used afterwards.
    flights->SpawnCurrency(kStarsPerStep * multiplier, canvasPoint, starPanel, false, "", {}, {}, std::move(onComplete), pulse,
                           kStarSpread, kStarRandomScale);
}

}  // namespace Sticker
