/*
 * Drives a timed shine on a UI image through a material made for this component. Play attaches the
 * material and starts a pause; OnFrame counts the pause down, then sweeps the value to 1 and
 * either pauses again or stops.
 */
#include "play/ui/ImageShineEffect.h"

#include <algorithm>

#include "engine/Resources.h"
#include "engine/Time.h"

namespace Sticker {

void ImageShineEffect::OnCreated() {
    // Made once and kept, so shineMaterial has to be set before this point to take effect.
    if (!mat) mat = shineMaterial ? shineMaterial->Clone() : std::make_shared<engine::Material>();
    if (playOnAwake) Play();
}

void ImageShineEffect::OnRemoved() { mat.reset(); }

void ImageShineEffect::Play() {
    // A repeated call does not restart a running sweep.
    if (isPlaying) return;
    if (!mat) mat = shineMaterial ? shineMaterial->Clone() : std::make_shared<engine::Material>();
    if (targetImage) targetImage->material = mat;
    isPlaying = true;
    shineInterval = interval;
    shineVal = 0;
    shineEffectT = 0;
    Write(0);
}

void ImageShineEffect::Stop() {
    isPlaying = false;
    shineEffectT = 0;
    shineVal = 0;
    Write(0);
}

void ImageShineEffect::OnFrame() {
    if (!isPlaying) return;
    const float dt = engine::Time::deltaTime();
    if (shineInterval > 0) {
        shineInterval -= dt;
        // The frame that ends the pause does not sweep yet; the sweep starts on the next one.
        return;
    }
    shineEffectT += dt;
    // Speed is sweeps per second: at 2 a sweep takes half a second. With the defaults, speed 1 and
    // interval 0.75, a loop lasts about 1.75 seconds.
    shineVal = std::clamp(shineEffectT * speed, 0.0f, 1.0f);
    Write(shineVal);
    if (shineVal < 1) return;
    if (isLoop) {
        shineEffectT = 0;
        shineInterval = interval;
    } else {
        Stop();
    }
}

void ImageShineEffect::Write(float value) {
    // An image that was given another material is left alone. A masked image draws with its own
    // material here, so both cases write the same one.
    if (!targetImage || !mat || targetImage->material != mat) return;
    targetImage->material->SetFloat(kProperty, value);
}

void ImageShineEffect::ReadFields(engine::FieldReader& fields) {
    fields.Read("playOnAwake", playOnAwake);
    fields.Read("isLoop", isLoop);
    fields.Read("isInsideMask", isInsideMask);
    fields.Read("speed", speed);
    fields.Read("interval", interval);
    fields.ReadRef("targetImage", targetImage);
    std::string shader = fields.Get<std::string>("shineMaterial", "");
    if (!shader.empty()) shineMaterial = std::make_shared<engine::Material>(shader);
}

}  // namespace Sticker
