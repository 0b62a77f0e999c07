/*
 * Sends a tappable gift blimp over the level in repeated visits. OnFrame is a two-state machine:
 * off stage it counts down to Visit, in stage it counts down to Leave and, between flights, to the
 * next hop through MoveOn. The flights share Move, which raises isMoving until the path is done,
 * and tweens passed to Keep follow Pause and Unpause. OnCreated must record the resting scales and
 * positions before any flight, since later visits are restored from them. A tap asks for a
 * rewarded ad, and its reward callback grants the gift and starts the cycle again.
 */
#include "screens/BlimpController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/CameraUtils.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/kvt/Level.h"
#include "play/GameController.h"
#include "play/items/Background.h"
#include "play/items/Book.h"
#include "screens/InGameUIController.h"
#include "screens/RewardPopupController.h"

namespace Sticker {

void BlimpController::ReadFields(engine::FieldReader& fields) {
    fields.Read("speedOffScreen", speedOffScreen);
    fields.Read("speedInScreen", speedInScreen);
    fields.Read("durationIdleMin", durationIdleMin);
    fields.Read("durationIdleMax", durationIdleMax);
    fields.Read("durationOffStage", durationOffStage);
    fields.Read("durationInStage", durationInStage);
    fields.Read("blimpPadding", blimpPadding);
    fields.Read("yMovementMultiplier", yMovementMultiplier);
    fields.Read("xMovementMultiplier", xMovementMultiplier);
    fields.Read("movementModifier", movementModifier);
    fields.Read("scaleMagnitude", scaleMagnitude);
    fields.Read("scaleSpeed", scaleSpeed);
    fields.Read("startAtLevel", startAtLevel);
    fields.ReadRef("blimp", blimp);
    fields.ReadRef("scaler", scaler);
    fields.ReadRef("blimpX", blimpX);
    fields.ReadRef("iconReward", iconReward);
    fields.ReadRef("iconBlimp", iconBlimp);
    fields.ReadRef("clickableBlimp", clickableBlimp);
    fields.ReadRef("curve", curve);
    fields.ReadRef("textRewardAmount", textRewardAmount);
    // The reward is given as an asset path. An empty path leaves the field as it was, and without
    // a reward a tap does nothing.
    if (std::string path; (fields.Read("reward", path), !path.empty())) reward = RewardSO::Load(path);
}

void BlimpController::OnCreated() {
    SceneSingleton::OnCreated();
    // A duplicate stops here, before it adds listeners; OnStarted and OnRemoved make the same
    // test.
    if (Instance() != this) return;
    speed = speedOffScreen;
    // Taken while everything is still at rest: FaceTo mirrors and swaps these parts, BobAndBreathe
    // rescales the icon, and both work from these stored values or are undone with them.
    if (iconBlimp) originalScale = iconBlimp->transform().localScale();
    if (iconReward) iconRewardOriginalScale = iconReward->transform().localScale();
    if (blimpX) blimpXOriginalPosition = blimpX->localPosition();
    if (textRewardAmount) rewardAmountOriginalPos = textRewardAmount->transform().localPosition();
    if (clickableBlimp) clickableBlimp->onClick.AddListener([this] { Blimp_OnClick(); }, this);
    if (iconBlimp) {
        iconBlimp->onBecameVisible.AddListener([this] { Blimp_OnVisible(); }, this);
        iconBlimp->onBecameInvisible.AddListener([this] { Blimp_OnInvisible(); }, this);
    }
    Restart();
}

void BlimpController::OnStarted() {
    if (Instance() != this) return;
    isEnabled = IsEnabled();
    if (reward) {
        const std::string& icon =
            !reward->IconRewardItemCh().empty() && GeneralManager::CheckIsChinese() ? reward->IconRewardItemCh() : reward->IconRewardItem();
        if (iconReward && !icon.empty()) iconReward->sprite = engine::Sprite::Load(icon);
        if (textRewardAmount) textRewardAmount->text = std::to_string(reward->Amount());
    }
    // The level's pause and its end reach the blimp through the level's hooks.
    if (GameController* level = GameController::Instance()) {
        // The hooks hold a Ref instead of this, so a call that comes after the blimp is gone
        // returns without touching it.
        engine::Ref<BlimpController> self(this);
        level->giftHooks.pauseBlimp = [self](bool paused) {
            if (!self) return;
            // The win and the loss hold it for good, whatever popup pauses play after them.
            const GameController* game = GameController::Instance();
            if (!paused && game && game->HasSimulationCompleted) return;
            if (paused) self->Pause();
            else self->Unpause();
        };
        // Set only when nobody has filled this hook; an existing handler stays in place. Pausing
        // comes before hiding, which ForceHide relies on.
        if (!level->endHooks.pauseAndHideBlimp)
            level->endHooks.pauseAndHideBlimp = [self] {
                if (!self) return;
                self->Pause();
                self->ForceHide();
            };
    }
}

void BlimpController::OnRemoved() {
    if (Instance() == this) {
        if (clickableBlimp) clickableBlimp->onClick.RemoveAll(this);
        if (iconBlimp) {
            iconBlimp->onBecameVisible.RemoveAll(this);
            iconBlimp->onBecameInvisible.RemoveAll(this);
        }
    }
    SceneSingleton::OnRemoved();
}

// Modes are compared by address, so an id that matches none of the four gives false. In Normal the
// limit is inclusive: with startAtLevel 10, level 9 has no blimp and level 10 has one. OnStarted
// stores the answer, and OnFrame reads only the stored one.
bool BlimpController::IsEnabled() const {
    if (const AppController* app = AppController::Instance(); app && app->HideBlimp()) return false;
    const LevelMode* mode = LevelMode::FindById(Kvt::Level::SelectedType());
    if (mode == &LevelMode::Hard || mode == &LevelMode::Premium || mode == &LevelMode::Vip) return true;
    if (mode == &LevelMode::Normal) return static_cast<double>(Kvt::Level::GetSelected(mode->id)) >= startAtLevel;
    return false;
}

engine::Vector2 BlimpController::BlimpSize() const {
    if (!iconBlimp) return {};
    const engine::Rect b = iconBlimp->bounds();
    return {b.width, b.height};
}

// Maps the value's place in the range to a scale between 1 and 2: for 4 to 8, a value of 6 gives t
// = 0.5 and scale 1.5, and 10 is clamped to 2. An empty range gives scale 1 instead of a division
// by zero.
void BlimpController::Rescale(float referenceMin, float referenceMax, float referenceValue) {
    if (!scaler) return;
    const float span = referenceMax - referenceMin;
    const float t = span != 0 ? std::clamp((referenceValue - referenceMin) / span, 0.0f, 1.0f) : 0.0f;
    scaler->SetLocalScale(engine::Vector3::One() * (1 + t));
}

// ---- pause, hide, restart

engine::Tween BlimpController::Keep(engine::Tween tween) {
    // Finished tweens are dropped on each call, so the list stays short. A tween made during a
    // pause is paused at once, otherwise it would run until the next Pause.
    std::erase_if(rootTweens_, [](const engine::Tween& t) { return !t.IsActive(); });
    if (isPaused) tween.Pause();
    rootTweens_.push_back(tween);
    return tween;
}

void BlimpController::Pause() {
    SetInteractable(false);
    isPaused = true;
    for (engine::Tween& t : rootTweens_) t.Pause();
}

void BlimpController::Unpause() {
    SetInteractable(true);
    isPaused = false;
    for (engine::Tween& t : rootTweens_) t.Play();
}

void BlimpController::ForceHide() {
    SetInteractable(false);
    if (!blimp) return;
    // Kills the flight or scaling in progress, so that nothing else writes to the root while it
    // shrinks.
    engine::DOKill(*blimp);
    rootTweens_.clear();
    // Not passed to Keep on purpose of order: the level's hook pauses first, and Keep would then
    // pause this shrink too and leave the blimp on screen.
    TweenPresets::ScaleOutDeactivate(*blimp, kScaleSeconds);
}

// Hides the blimp and refills both countdowns, but kills no tween. If a flight is still under way,
// OnFrame holds the off-stage countdown until that flight clears isMoving.
void BlimpController::Restart() {
    state = BlimpState::OffStage;
    isCountIdle = false;
    durationOffStageCount = static_cast<float>(durationOffStage);
    durationInStageCount = static_cast<float>(durationInStage);
    if (blimp) blimp->gameObject().SetActive(false);
}

// ---- the frame

void BlimpController::OnFrame() {
    const GameController* level = GameController::Instance();
    if ((level && level->IsFinished) || !isEnabled) return;
    // A paused blimp cannot be tapped, whatever the frame before left.
    SetInteractable(!(level && level->CurrentNestedBook()) && !isPaused);
    // Placed before the pause test, so a paused blimp stops travelling but keeps bobbing.
    if (blimp && blimp->gameObject().activeSelf()) BobAndBreathe();
    if (isPaused) return;
    const float dt = engine::Time::deltaTime();
    if (state == BlimpState::OffStage) {
        // The exit flight is not counted: the wait of durationOffStage begins only when the blimp
        // has arrived outside.
        if (isMoving) return;
        if (durationOffStageCount <= 0) {
            // Refilled before Visit, so if Visit gives up for want of a camera the state stays
            // OffStage and the next try comes after a full wait.
            durationOffStageCount = static_cast<float>(durationOffStage);
            Visit();
        } else {
            durationOffStageCount -= dt;
        }
        return;
    }
    // Runs during flights too, so the fly-in uses up part of the stay and Leave can cut a hop
    // short. Leave also clears isCountIdle, which ends this frame at the test below.
    if (durationInStageCount <= 0) {
        durationInStageCount = static_cast<float>(durationInStage);
        Leave();
    } else {
        durationInStageCount -= dt;
    }
    if (!isCountIdle || isMoving) return;
    // Idle time passes only while the blimp hovers; a hop's own duration is not taken from it.
    if (durationIdleCount <= 0) {
        durationIdleCount = static_cast<float>(RandomIdle());
        MoveOn();
    } else {
        durationIdleCount -= dt;
    }
}

void BlimpController::BobAndBreathe() {
    if (!iconBlimp) return;
    engine::Transform& sprite = iconBlimp->transform();
    const float t = engine::Time::time();
    // One sine drives both axes, so the icon swings along a straight line through its local
    // origin. The place is computed from the clock and not added to the last one, so it cannot
    // drift.
    const float wave = std::sin(movementModifier * t);
    const engine::Vector3 at = sprite.localPosition();
    sprite.SetLocalPosition({wave * xMovementMultiplier, wave * yMovementMultiplier, at.z});
    // The absolute value keeps the breath between 0 and the size of scaleMagnitude, so the icon
    // only grows from its original scale and never shrinks below it.
    const float breath = std::abs(scaleMagnitude * std::cos(scaleSpeed * t));
    sprite.SetLocalScale(originalScale + engine::Vector3::One() * breath);
}

int BlimpController::RandomIdle() const { return engine::Random::Range(durationIdleMin, durationIdleMax); }

// ---- places

engine::Vector3 BlimpController::GetTargetPosition(const engine::Camera& camera) const {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const engine::Vector2 size = BlimpSize();
    // The size in world units is taken as pixels here.
    const float x = engine::Random::Range(size.x + blimpPadding, w - size.x - blimpPadding);
    // Keeps the target in the last third of the screen's height. With h = 1800, padding 50 and a
    // size of 2 the range is 1250 to 1748.
    const float y = engine::Random::Range(h - h / 3 + blimpPadding, h - size.y - blimpPadding);
    engine::Vector3 p = camera.ScreenToWorldPoint({x, y, 0});
    // Takes the blimp's own depth, as the converted point's z belongs to the camera and not to the
    // plane the blimp flies in.
    p.z = blimp ? blimp->position().z : 0;
    return p;
}

engine::Vector3 BlimpController::GetOffScreenPosition(const engine::Camera& camera) const {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Half a screen past the right edge at mid height: a width of 1080 gives x = 1620. Visits
    // therefore enter from the right.
    engine::Vector3 p = camera.ScreenToWorldPoint({static_cast<float>(w + w / 2), static_cast<float>(h / 2), 0});
    p.z = blimp ? blimp->position().z : 0;
    return p;
}

engine::Vector3 BlimpController::GetOffStagePosition(const engine::Camera& camera) const {
    const GameController* level = GameController::Instance();
    const Items::Book* book = level ? level->MainBook() : nullptr;
    // The margin is half the book's border width, or the default without a usable border. With a
    // border of 4 and a background from -10 to 10, the exit is at -12 when the camera is left of 0
    // and at 12 otherwise. Without a background it is the margin itself, -2 or 2.
    const float a = book && book->bookData.borderWidth > 0 ? book->bookData.borderWidth / 2 : kDefaultExitMargin;
    const bool left = camera.transform().position().x < 0;
    float x = left ? -a : a;
    if (book) {
        const std::vector<Items::Background*> backgrounds = book->Backgrounds();
        if (!backgrounds.empty() && backgrounds.front())
            if (const engine::SpriteRenderer* r = backgrounds.front()->Renderer()) {
                const engine::Rect b = r->bounds();
                x = left ? b.x - a : b.xMax() + a;
            }
    }
    return {x, camera.transform().position().y, blimp ? blimp->position().z : 0};
}

// ---- flights

void BlimpController::Visit() {
    const engine::Camera* camera = engine::Camera::main();
    if (!blimp || !camera) return;
    state = BlimpState::InStage;
    isCountIdle = true;
    // The first hover gets its own random length here; later ones are drawn in OnFrame just before
    // MoveOn.
    durationIdleCount = static_cast<float>(RandomIdle());
    const engine::Vector3 target = GetTargetPosition(*camera);
    engine::Ref<BlimpController> self(this);
    // The blimp is switched on when the tween starts, not when it is created, and the same moment
    // undoes the mirroring left from the last visit.
    Keep(TweenPresets::ScaleIn(*blimp, kScaleSeconds, 0).OnStart([self] {
        if (!self || !self->blimp) return;
        self->blimp->gameObject().SetActive(true);
        self->ResetBlimpSettings();
    }));
    // No FaceTo is needed: the target lies left of the entry point, and the art already faces
    // left.
    Move(GetOffScreenPosition(*camera), target, nullptr);
}

void BlimpController::MoveOn() {
    const engine::Camera* camera = engine::Camera::main();
    if (!blimp || !camera) return;
    const engine::Vector3 target = GetTargetPosition(*camera);
    FaceTo(target);
    Move(blimp->position(), target, nullptr);
}

void BlimpController::Leave() {
    const engine::Camera* camera = engine::Camera::main();
    // Set before the early return, so the visit ends and the off-stage wait begins even without a
    // blimp or camera.
    state = BlimpState::OffStage;
    isCountIdle = false;
    if (!blimp || !camera) return;
    // Leave can interrupt a hop. The old path would otherwise go on writing the position and clear
    // isMoving while the exit flight is still running.
    engine::DOKill(*blimp);
    rootTweens_.clear();
    const engine::Vector3 exit = GetOffStagePosition(*camera);
    FaceTo(exit);
    engine::Ref<BlimpController> self(this);
    Move(blimp->position(), exit, [self] {
        if (self && self->blimp) self->Keep(TweenPresets::ScaleOutDeactivate(*self->blimp, kScaleSeconds));
    });
}

void BlimpController::Move(engine::Vector3 from, engine::Vector3 to, std::function<void()> onComplete) {
    if (!blimp) return;
    isMoving = true;
    blimp->SetPosition(from);
    // Keeps the whole flight at the starting depth, whatever z the caller passed.
    to.z = from.z;
    std::vector<engine::Vector3> path = curve ? curve->GeneratePositions(from, to) : std::vector<engine::Vector3>{from, to};
    if (path.empty()) path = {from, to};
    // Measured straight between the ends, not along the curve: 12 units at speed 3 take 4 s, and a
    // bent path is flown faster to fit the same time. A speed of 0 or less gives a duration of 0.
    const float distance = engine::Vector3::Distance(path.front(), path.back());
    const float duration = speed > 0 ? distance / speed : 0;
    engine::Ref<BlimpController> self(this);
    Keep(engine::DOPath(*blimp, std::move(path), duration).SetEase(engine::Ease::Linear).OnComplete([self, to, onComplete] {
        if (!self || !self->blimp) return;
        // Puts the blimp exactly on the target even if the curve's last point is elsewhere.
        // isMoving is cleared before the callback, so the callback already finds the flight ended.
        self->blimp->SetPosition(to);
        self->isMoving = false;
        if (onComplete) onComplete();
    }));
}

void BlimpController::FaceTo(engine::Vector3 target) {
    if (!blimp) return;
    // The art faces left at scale 1.
    const float dir = target.x <= blimp->position().x ? 1.0f : -1.0f;
    // More than a shortcut: the code below swaps the marker and the amount from where they are
    // now, so a second pass in the same direction would swap them back.
    if (blimp->localScale().x == dir) return;
    engine::Transform* root = blimp.Get();
    Keep(engine::DOFloat(blimp, [root] { return root->localScale().x; },
                         [root](float x) {
                             engine::Vector3 s = root->localScale();
                             s.x = x;
                             root->SetLocalScale(s);
                         },
                         dir, kFaceSeconds)
             .From(1.0f)
             .SetEase(engine::Ease::OutBack, kFaceOvershoot));
    // The icon keeps its own size and takes only the sign from dir: a resting x scale of 0.8 ends
    // at -0.8 when the blimp faces right.
    if (iconReward) {
        engine::Transform* icon = &iconReward->transform();
        const float from = iconRewardOriginalScale.x;
        engine::DOFloat(engine::Ref<engine::Transform>(*icon), [icon] { return icon->localScale().x; },
                        [icon](float x) {
                            engine::Vector3 s = icon->localScale();
                            s.x = x;
                            icon->SetLocalScale(s);
                        },
                        dir * from, kFaceSeconds)
            .From(from)
            .SetEase(engine::Ease::OutBack, kFaceOvershoot);
    }
    // The marker and the amount swap sides; the amount stays readable.
    if (blimpX && textRewardAmount) {
        engine::Transform& label = textRewardAmount->transform();
        engine::Vector3 marker = blimpX->localPosition(), amount = label.localPosition();
        // Only x is exchanged, so each keeps its own height: a marker at 0.5 and an amount at -0.3
        // trade those two values.
        std::swap(marker.x, amount.x);
        blimpX->SetLocalPosition(marker);
        label.SetLocalPosition(amount);
        label.SetLocalScale({dir, 1, 1});
    }
}

// Brings back the left-facing layout. A visit can end while the parts are mirrored, and FaceTo's
// swap works only from a known arrangement.
void BlimpController::ResetBlimpSettings() {
    if (textRewardAmount) {
        textRewardAmount->transform().SetLocalPosition(rewardAmountOriginalPos);
        textRewardAmount->transform().SetLocalScale({1, 1, 1});
    }
    if (blimpX) blimpX->SetLocalPosition(blimpXOriginalPosition);
    if (iconReward) iconReward->transform().SetLocalScale(iconRewardOriginalScale);
}

// ---- the tap

void BlimpController::Blimp_OnClick() {
    AppController* app = AppController::Instance();
    if (!app || isPaused || !reward) return;
    engine::Ref<BlimpController> self(this);
    app->ShowRewardedAd(kPlacement, [self] {
        if (self) {
            BlimpController& s = *self;
            // Only a power-up reward is added to the user's data here; for another type the cast
            // gives null and the popup is still shown.
            const auto* powerUp = dynamic_cast<const RewardPowerUpSO*>(s.reward.get());
            DataUpLoading& flow = DataUpLoading::GetInstance();
            // The source is set before the grant and cleared right after it, so the event is in
            // place just while the power-up is added.
            flow.SetEvent(DataUpLoading::ConsumeOutputSource::game_giftblimp, DataUpLoading::ConsumeOutputAction::video_get,
                          DataUpLoading::ConsumeOutputEventType::output);
            if (powerUp) UserData::AddPowerup(powerUp->Type(), powerUp->Amount());
            flow.ClearEvent();
            const int amount = s.reward->Amount();
            if (UI::RewardPopupController* popup = UI::RewardPopupController::Instance())
                popup->ShowWithAskMultiplier(kPlacement, UI::RewardPopupController::kDefaultMultiplier,
                                             UI::BlimpRewardPopupController::Instance(), nullptr,
                                             [self, amount](bool multiplied) {
                                                 if (!self) return;
                                                 const int flown = UI::RewardPopupController::Multiplied(
                                                     amount, multiplied ? UI::RewardPopupController::kDefaultMultiplier : 1);
                                                 // Stays at the zero point when there is no camera or
                                                 // reward icon; the effect is still requested from
                                                 // there.
                                                 engine::Vector2 from{};
                                                 const UI::InGameUIController* hud = UI::InGameUIController::Instance();
                                                 if (const engine::Camera* camera = engine::Camera::main(); camera && self->iconReward)
                                                     from = CameraUtils::ConvertToScreenPoint(
                                                         *camera, self->iconReward->transform().position(), hud ? hud->Canvas() : nullptr);
                                                 self->SpawnHintCurrencyEffect(flown, from);
                                             },
                                             {s.reward});
            // Hides the blimp and begins a new off-stage wait; the icon's transform stays
            // available to the popup's callback.
            s.Restart();
        }
        return UserData::GetAccumulatedRewards(kPlacement);
    });
}

void BlimpController::SpawnHintCurrencyEffect(int amount, engine::Vector2 position) {
    // The fly-in always goes to the hint panel, whatever the reward's type.
    UI::InGameUIController* hud = UI::InGameUIController::Instance();
    // Without a HUD or a fly-in handler this does nothing, and the gift itself was already added
    // in the ad's callback.
    if (hud && hud->powerupFlyIn) hud->powerupFlyIn(PowerupType::Hint, position, amount, {});
}

}  // namespace Sticker
