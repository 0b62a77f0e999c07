/*
 * Animates one pooled token with tweens. The moves hand control on through completion callbacks,
 * while the picture change started by Show runs on its own timeline beside them. Because tokens
 * are reused, OnCreated records the original picture and Show puts it back before each flight.
 */
#include "play/SpawnFollowCurve.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenMakers.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/vemo/Spawner.h"

namespace Sticker {

namespace {
// The lambdas hold their own copy of the material pointer, so a running tween does not depend on
// materialInstance, which Show replaces and OnRemoved resets.
engine::Tween OverlayTo(const engine::Ref<engine::SpriteRenderer>& r, const engine::MaterialPtr& m, engine::Color to, float duration) {
    return engine::TweenSystem::Current()
        .To([m] { return m->GetColor(SpawnFollowCurve::kOverlayColor, engine::Color{0, 0, 0, 1}); },
            [m](engine::Color c) { m->SetColor(SpawnFollowCurve::kOverlayColor, c); }, to, duration)
        .SetTarget(r.Get(), [r] { return r != nullptr; });
}

void Run(const std::function<void()>& fn, const char* what) {
    if (fn) engine::Engine::Guard(what, fn);
}
}  // namespace

void SpawnFollowCurve::ReadFields(engine::FieldReader& fields) {
    fields.Read("showDuration", showDuration);
    fields.ReadRef("sprite", sprite);
    fields.ReadRef("spriteRenderer", spriteRenderer);
}

// The renderer lookup must come before its sprite is read as originalSprite.
void SpawnFollowCurve::OnCreated() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (sprite) sprite->SetActive(false);
    if (spriteRenderer) originalSprite = spriteRenderer->sprite;
}

void SpawnFollowCurve::OnRemoved() { materialInstance.reset(); }

void SpawnFollowCurve::Show(const engine::SpritePtr& sp, std::function<void()>) {
    engine::SpriteRenderer* r = spriteRenderer.Get();
    // A reused token still carries the picture of its last flight.
    if (r) r->sprite = originalSprite;
    engine::Sequence seq = engine::TweenSystem::Current().NewSequence();
    if (sprite) seq.Insert(0, TweenPresets::ScaleIn(sprite->transform(), showDuration, 0));
    if (!sp || !r) return;
    materialInstance = r->material();
    engine::Ref<engine::SpriteRenderer> ref(r);
    engine::Transform& self = transform();
    // With showDuration 0.25 the flash, shrink and shake run from 0.25 to 0.5 s. The picture
    // changes at 0.75 s, while the overlay is still white, and the overlay then fades until 1.1 s.
    seq.Insert(showDuration, OverlayTo(ref, materialInstance, {1, 1, 1, 1}, 0.25f));
    seq.Insert(showDuration, engine::DOScale(self, 0.75f, 0.25f));
    seq.Insert(showDuration, engine::DOShakePosition(self, 0.25f, {0.15f, 0.15f, 0.15f}, 15, 90));
    seq.InsertCallback(showDuration + 0.5f, [ref, sp] {
        if (ref) ref->sprite = sp;
    });
    seq.Insert(showDuration + 0.5f, OverlayTo(ref, materialInstance, {0, 0, 0, 1}, 0.35f));
    seq.Insert(showDuration + 0.5f, engine::DOScale(r->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack, 3.0f));
}

// The token goes back to the spawner before onComplete runs. With no default spawner the callback
// still runs.
void SpawnFollowCurve::Hide(std::function<void()> onComplete) {
    if (sprite) sprite->SetActive(false);
    if (Vemo::Spawner* spawner = Vemo::Spawner::Default()) spawner->Unspawn(gameObject());
    Run(onComplete, "reveal token hidden");
}

void SpawnFollowCurve::MoveTo(engine::Vector3 targetPosition, float duration, std::function<void()> onComplete) {
    engine::DOMove(transform(), targetPosition, duration).SetEase(engine::Ease::OutSine).OnComplete([onComplete] {
        Run(onComplete, "reveal token moved");
    });
}

// Ends 4 apart at speed 2 take 4 / 2 x 0.25 = 0.5 s, however long the bends between them. Fewer
// than two points, or a speed that is not above zero, give 0.
float SpawnFollowCurve::PathSeconds(const std::vector<engine::Vector3>& path, float speed) {
    if (path.size() < 2 || !(speed > 0)) return 0;
    return engine::Vector3::Distance(path.front(), path.back()) / speed * 0.25f;
}

void SpawnFollowCurve::MoveAlong(std::vector<engine::Vector3> path, float speed, float delay, std::function<void()> onComplete) {
    // With nowhere to go the token counts as landed at once, so the caller's chain does not stall.
    if (path.empty()) {
        Run(onComplete, "reveal token landed");
        return;
    }
    // Lengths along the path, so that the token keeps an even pace over uneven segments.
    std::vector<float> along{0};
    // Points at x = 0, 1 and 4 give the running lengths 0, 1 and 4.
    for (std::size_t i = 1; i < path.size(); ++i) along.push_back(along.back() + engine::Vector3::Distance(path[i - 1], path[i]));
    const float total = along.back();
    engine::Ref<engine::Transform> t(&transform());
    // Maps progress u from 0 to 1 onto the path. For points at x = 0, 1 and 4, u = 0.5 gives s =
    // 2, which falls in the second segment: f = (2 - 1) / 3, so the token stands at x = 2.
    auto place = [t, path, along, total](float u) {
        if (!t) return;
        const float s = u * total;
        std::size_t i = 1;
        while (i + 1 < path.size() && along[i] < s) ++i;
        // Reached with a single point, which has no segment to interpolate.
        if (i >= path.size()) {
            t->SetPosition(path.back());
            return;
        }
        const float seg = along[i] - along[i - 1];
        // Two equal neighbouring points give a zero length; f = 1 avoids the division.
        const float f = seg > 0 ? (s - along[i - 1]) / seg : 1;
        t->SetPosition(path[i - 1] + (path[i] - path[i - 1]) * f);
    };
    // The easing works on the whole length: InCubic at half time gives u = 0.125, so the token
    // starts slowly and lands fast.
    engine::DOFloat(t, [] { return 0.0f; }, place, 1.0f, PathSeconds(path, speed))
        .SetEase(engine::Ease::InCubic)
        .SetDelay(delay)
        .OnComplete([onComplete] { Run(onComplete, "reveal token landed"); });
}

}  // namespace Sticker
