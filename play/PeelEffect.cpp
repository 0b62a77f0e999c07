/*
 * Bends a sticker's mesh between flat and curled by driving the turn of its deformer. Both public
 * animations go through one helper, which builds a sequence whose first callback starts a separate
 * bend tween; the sequence times the completion, while the tween writes the turn and watches for
 * the early mark. The bend's direction is chosen from the sprite's shape at start and can be set
 * again later.
 */
#include "play/PeelEffect.h"

#include <memory>

#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/PageFlipDeformer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenSequences.h"

void PeelEffect::SetPeelAngle(int angle) {
    peelAngle = angle;
    if (auto* flip = pageFlip.Get()) {
        engine::Vector3 axis = flip->AxisRotation();
        flip->SetAxisRotation({axis.x, static_cast<float>(angle), axis.z});
    }
}

void PeelEffect::AnimatePut(std::function<void()> onComplete, std::function<void()> onAlmostComplete) {
    Animate(maxTurn, 0, false, 0.98f, std::move(onComplete), std::move(onAlmostComplete));
}

void PeelEffect::AnimateTakeOut(std::function<void()> onComplete, std::function<void()> onAlreadyStarted) {
    Animate(0, maxPeelTurn, true, 0.02f, std::move(onComplete), std::move(onAlreadyStarted));
}

void PeelEffect::Animate(float from, float to, bool easeIn, float markFraction, std::function<void()> onComplete,
                         std::function<void()> onMark) {
    // A new animation stops the old sequence, not its bend: that one finishes on its own, so
    // each bend keeps its own clock and flag.
    struct Bend {
        float value = 0;
        float elapsed = 0;
        bool marked = false;
    };
    engine::Sequence& sequence = TweenSequences::Initialize(sequenceEffect);
    engine::Ref<PeelEffect> self(this);
    float length = duration;
    sequence.InsertCallback(0, [self, from, to, easeIn, markFraction, length, onMark = std::move(onMark)] {
        auto* effect = self.Get();
        if (!effect) return;
        auto bend = std::make_shared<Bend>();
        // The tween reads its start through the getter, so the value must be set before the tween
        // is made.
        bend->value = from;
        if (auto* flip = effect->pageFlip.Get()) flip->SetTurn(from);
        engine::DOFloat(
            self, [bend] { return bend->value; },
            [self, bend](float v) {
                bend->value = v;
                if (auto* e = self.Get(); e && e->pageFlip) e->pageFlip->SetTurn(v);
            },
            to, length)
            .SetEase(easeIn ? engine::Ease::InQuart : engine::Ease::OutQuart)
            .OnUpdate([bend, markFraction, length, onMark] {
                bend->elapsed += engine::Time::deltaTime();
                // The flag lets the mark fire once, on the first update that reaches it. At 0.75 s
                // a put marks at 0.98 x 0.75 = 0.735 s, a take-out at 0.02 x 0.75 = 0.015 s.
                if (!bend->marked && bend->elapsed >= markFraction * length) {
                    bend->marked = true;
                    if (onMark) onMark();
                }
            });
    });
    // Without this interval the sequence would end right after its callback, and onComplete would
    // run before the bend is seen.
    sequence.AppendInterval(length);
    if (onComplete) sequence.OnComplete(std::move(onComplete));
}

void PeelEffect::OnActivated() {
    if (auto* flip = pageFlip.Get()) flip->SetTurn(0);
}

void PeelEffect::OnStarted() {
    if (auto* renderer = spriteRenderer.Get(); renderer && renderer->sprite) {
        engine::Vector2 size = renderer->sprite->WorldSize();
        // A 3 x 2 sprite at threshold 1 gives 3 > 2, so 180; a square one gives -90. Without a
        // sprite the field's own angle stays.
        peelAngle = size.x > size.y * horizontalThreshold ? 180 : -90;
    }
    if (pageFlip) SetPeelAngle(peelAngle);
}

void PeelEffect::OnRemoved() { TweenSequences::Clear(sequenceEffect); }

void PeelEffect::ReadFields(engine::FieldReader& fields) {
    fields.Read("peelAngle", peelAngle);
    fields.ReadRef("pageFlip", pageFlip);
    fields.ReadRef("spriteRenderer", spriteRenderer);
    fields.Read("maxTurn", maxTurn);
    fields.Read("maxPeelTurn", maxPeelTurn);
    fields.Read("duration", duration);
    fields.Read("horizontalThreshold", horizontalThreshold);
}
