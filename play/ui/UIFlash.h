#pragma once
// Flashes a UI image white and back through "_FlashOpacity" on a private copy of its material;
// the image gets its own material back when the flash ends. A flash asked for while one runs
// restarts that one and keeps its values and callback.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace Sticker::UI {

class UIFlash : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.UIFlash";
    static constexpr const char* kProperty = "_FlashOpacity";

    engine::MaterialPtr sharedMaterial;
    engine::MaterialPtr material;
    engine::Ref<engine::Image> image;
    engine::Sequence sequence;
    std::string propertyId = kProperty;

    void Flash(float insertAt, float duration, float waitDuration, float intensity, std::function<void()> onComplete);
    void Flash(std::function<void()> onComplete = {}) { Flash(0, 0.15f, 0.025f, 1, std::move(onComplete)); }
    void Flash(float intensity, std::function<void()> onComplete) { Flash(0, 0.15f, 0.025f, intensity, std::move(onComplete)); }
    void Flash(float insertAt, float intensity, std::function<void()> onComplete) {
        Flash(insertAt, 0.15f, 0.025f, intensity, std::move(onComplete));
    }
    // The flash's current opacity (0 without a flash).
    float Opacity() const { return material ? material->GetFloat(propertyId) : 0; }

    void OnCreated() override;
    void OnRemoved() override;
};

}  // namespace Sticker::UI
