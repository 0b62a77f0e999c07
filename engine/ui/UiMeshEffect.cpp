/*
 * Creates an effect's capture texture on first use and again only when the asked size differs.
 */
#include "engine/ui/UiMeshEffect.h"

namespace engine {

Texture& UiMeshEffect::Capture(int width, int height) const {
    if (!capture_ || capture_->Width() != width || capture_->Height() != height) {
        capture_ = Texture::Create(width, height);
        capture_->SetName("UiMeshEffect");
    }
    return *capture_;
}

}  // namespace engine
