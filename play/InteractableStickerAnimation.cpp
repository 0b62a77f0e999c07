/*
 * Builds the looping hint on a sticker when the component is created and takes it down when it is
 * removed. The pulse, wobble and echoes are timed on one sequence of fixed length; the arrow bobs
 * on a tween of its own. Echoes and arrow hang under a separate container, which is registered
 * with the camera on start and must be unregistered and destroyed by hand.
 */
#include "play/InteractableStickerAnimation.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenMakers.h"
#include "engine/tween/TweenSystem.h"
#include "play/CameraController.h"
#include "play/GameController.h"
#include "play/items/StickerSlot.h"

namespace Sticker {

namespace {
// The wobble: a punch of the local z angle around where it is.
engine::Tween PunchRotationZ(engine::Transform& t, float degrees, float duration, int vibrato, float elasticity) {
    // The getter and setter keep a bare pointer, so the tween must not outlive the transform; the
    // Ref passed to Own names it as the owner.
    engine::Transform* p = &t;
    return engine::detail::Own(engine::TweenSystem::Current().Punch([p] { return engine::Vector3{0, 0, p->localRotation().EulerZ()}; },
                                                                    [p](engine::Vector3 v) { p->SetLocalEulerZ(v.z); }, {0, 0, degrees},
                                                                    duration, vibrato, elasticity),
                               engine::Ref<engine::Transform>(t));
}
}  // namespace

void InteractableStickerAnimation::OnCreated() {
    // Created without a parent, so the sticker's own pulse and wobble do not carry over to the
    // echoes and the arrow.
    nestedIndicatorContainer = &engine::GameObject::Create("NestedIndicator");
    // Read before Animate starts the pulse, which ends on this scale; the echoes grow from it too.
    originalScale = transform().localScale();
    stickerSlot = gameObject().GetComponent<Items::StickerSlot>();
    Animate();
}

void InteractableStickerAnimation::OnStarted() {
    if (CameraController* camera = CameraController::Instance()) camera->RegisterIndicatorContainer(nestedIndicatorContainer.Get());
}

void InteractableStickerAnimation::OnRemoved() {
    // Without a slot the sequence was never built and the transform is left alone. Otherwise
    // rotation and scale are set outright, so the sticker does not stay wherever the pulse
    // stopped.
    if (sequence.IsActive()) {
        sequence.Kill(true);
        transform().SetLocalRotation(engine::Quaternion::Identity());
        transform().SetLocalScale({1, 1, 1});
    }
    // The camera lets go of the container before it is destroyed.
    if (CameraController* camera = CameraController::Instance()) camera->RegisterIndicatorContainer(nullptr);
    if (nestedIndicatorContainer) engine::Destroy(*nestedIndicatorContainer);
}

void InteractableStickerAnimation::Animate() {
    Items::StickerSlot* slot = stickerSlot.Get();
    if (!slot) return;
    // One below the slot here and one more below in AnimateShakeEcho: a slot at order 10 gets
    // echoes at 8.
    AnimateShakeEcho(slot->transform().position(), slot->ColoredSprite(), slot->GetSortingOrder() - 1, GameController::SortingLayerDefault);
    AnimateArrow();
}

void InteractableStickerAnimation::AnimateShakeEcho(engine::Vector3 position, const engine::SpritePtr& sprite, int sortingOrder,
                                                    const std::string& sortingLayerName) {
    if (!nestedIndicatorContainer) return;
    engine::Transform& container = nestedIndicatorContainer->transform();
    container.SetLocalPosition({position.x, position.y, 0});

    engine::Transform& self = transform();
    sequence = engine::TweenSystem::Current().NewSequence();
    // The pulse takes 0.2 + 0.1 + 0.2 + 0.2 = 0.7 seconds, and the wobble inserted at 0 runs
    // beside it for 0.8.
    sequence.Append(engine::DOScale(self, 1.1f, 0.2f).SetEase(engine::Ease::Linear))
        .Append(engine::DOScale(self, 0.99f, 0.1f).SetEase(engine::Ease::Linear))
        .Append(engine::DOScale(self, 1.1f, 0.2f).SetEase(engine::Ease::Linear))
        .Append(engine::DOScale(self, originalScale, 0.2f).SetEase(engine::Ease::Linear));
    // Drawn once while building, so each loop wobbles by the same angle.
    const float degrees = engine::Random::Range(1.0f, 5.0f);
    sequence.Insert(0, PunchRotationZ(self, degrees, 0.8f, 3, 1));

    const engine::Vector3 from = originalScale;
    for (int k = 0; k < 2; ++k) {
        engine::GameObject& echo = engine::GameObject::Create("Echo" + std::to_string(k), &container);
        auto& r = echo.AddComponent<engine::SpriteRenderer>();
        r.sprite = sprite;
        r.sortingLayerName = sortingLayerName;
        r.sortingOrder = sortingOrder - 1;
        echo.transform().SetLocalPosition({0, 0, kEchoZ});
        engine::Ref<engine::SpriteRenderer> ref(&r);
        // The second echo runs 0.4 seconds behind: the first grows from 0.6 to 1.6 and fades from
        // 1.1, the second grows from 1.0 to 2.0 and fades from 1.5.
        const float lag = 0.4f * static_cast<float>(k);
        // Scale 0 hides the echo at the start of each loop until its growth begins.
        sequence.InsertCallback(0, [ref] {
            if (ref) ref->transform().SetLocalScale({0, 0, 0});
        });
        // The last loop's fade left alpha at 0, so it is restored before the echo grows again.
        sequence.InsertCallback(0.6f, [ref] {
            if (ref) ref->color.a = kEchoAlpha;
        });
        sequence.Insert(0.6f + lag, engine::DOFloat(ref, [] { return 0.0f; },
                                                    [ref, from](float u) {
                                                        // Grows to kEchoScale itself, not to a multiple of
                                                        // the sticker's scale: from 1, halfway is 1 + 0.3 *
                                                        // 0.5 = 1.15.
                                                        ref->transform().SetLocalScale(from + (engine::Vector3{kEchoScale, kEchoScale, kEchoScale} - from) * u);
                                                    },
                                                    1.0f, 1.0f)
                                         .SetEase(engine::Ease::Linear));
        sequence.Insert(1.1f + lag, engine::DOFloat(ref, [] { return kEchoAlpha; }, [ref](float a) { ref->color.a = a; }, 0.0f, 0.5f)
                                        .SetEase(engine::Ease::Linear));
    }
    // Does nothing but stretch the loop to four seconds. The last echo is gone at 2.0, so the
    // sticker rests for the other two.
    sequence.InsertCallback(kLoopSeconds, [] {});
    sequence.SetLoops(-1);
}

void InteractableStickerAnimation::AnimateArrow() {
    GameController* gc = GameController::Instance();
    Items::StickerSlot* slot = stickerSlot.Get();
    if (!gc || !gc->nestedArrowTemplate || !slot || !nestedIndicatorContainer) return;
    const engine::Vector3 at = slot->transform().position();
    engine::GameObject& arrow = engine::Instantiate(*gc->nestedArrowTemplate, &nestedIndicatorContainer->transform(), false);
    // Switched on explicitly, so the template itself can be kept inactive.
    arrow.SetActive(true);
    arrow.transform().SetPosition({at.x + slot->ArrowXOffset(), at.y + slot->ArrowYOffset(), at.z - kArrowNearer});
    arrow.transform().SetRotation(engine::Quaternion::Identity());
    arrowNested = &arrow;
    engine::Transform& t = arrow.transform();
    // Starts from the local position, so the arrow must be placed first. It goes down 0.2 in a
    // quarter second and back up in the next, apart from the four-second loop.
    engine::DOLocalMove(t, t.localPosition() + engine::Vector3{0, -kArrowBob, 0}, kArrowBobSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Sticker
