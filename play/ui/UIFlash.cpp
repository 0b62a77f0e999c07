/*
 * Tweens one float of a cloned material up and back down, so other users of the shared material
 * keep their look. Flash clones on demand and builds the sequence; its completion drops the clone
 * and puts back the material that OnCreated captured.
 */
#include "play/ui/UIFlash.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenSequences.h"

namespace Sticker::UI {

void UIFlash::OnCreated() {
    image = gameObject().GetComponent<engine::Image>();
    if (image) sharedMaterial = image->material;
}

void UIFlash::OnRemoved() {
    material.reset();
    TweenSequences::Clear(sequence);
}

void UIFlash::Flash(float insertAt, float duration, float waitDuration, float intensity, std::function<void()> onComplete) {
    if (!material) {
        material = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<engine::Material>();
        if (image) image->material = material;
    }
    if (sequence.IsActive()) {
        sequence.Restart();
        return;
    }
    engine::Ref<UIFlash> self(this);
    auto get = [self] { return self && self->material ? self->material->GetFloat(self->propertyId) : 0.0f; };
    auto set = [self](float v) {
        if (self && self->material) self->material->SetFloat(self->propertyId, v);
    };
    engine::Sequence& s = TweenSequences::Initialize(sequence);
    s.SetAutoKill(false);
    // With the defaults (duration 0.15, wait 0.025, insertAt 0) the value rises for 0.075 s, holds
    // for 0.025 s and falls for 0.075 s: 0.175 s in all, since the wait is not part of the
    // duration.
    s.Insert(insertAt, engine::DOFloat(self, get, set, intensity, duration / 2));
    s.AppendInterval(waitDuration);
    s.Append(engine::DOFloat(self, get, set, 0, duration / 2));
    s.OnComplete([self, onComplete = std::move(onComplete)] {
        if (UIFlash* f = self.Get()) {
            TweenSequences::Clear(f->sequence);
            f->material.reset();
            if (f->image) f->image->material = f->sharedMaterial;
        }
        if (onComplete) onComplete();
    });
}

}  // namespace Sticker::UI
