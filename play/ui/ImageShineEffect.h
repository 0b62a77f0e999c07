#pragma once
// Sweeps a shine across a UI image: "_ShineLocation" runs from 0 to 1 on a private copy of the
// shine material, after a pause, again and again while it loops.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Sticker {

class ImageShineEffect : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.ImageShineEffect";
    static constexpr const char* kProperty = "_ShineLocation";

    bool isPlaying = false;
    float shineEffectT = 0;
    float shineInterval = 0;
    float shineVal = 0;
    engine::MaterialPtr mat;
    bool playOnAwake = false;
    bool isLoop = true;
    bool isInsideMask = false;
    float speed = 1;
    float interval = 0.75f;
    engine::Ref<engine::Image> targetImage;
    engine::MaterialPtr shineMaterial;

    const engine::MaterialPtr& Mat() const { return mat; }
    void Play();
    void Stop();

    void OnCreated() override;
    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void Write(float value);
};

}  // namespace Sticker
