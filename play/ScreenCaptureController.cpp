#include "play/ScreenCaptureController.h"

namespace Sticker {

void ScreenCaptureController::OnCreated() { SceneSingleton::OnCreated(); }
void ScreenCaptureController::OnRemoved() { SceneSingleton::OnRemoved(); }
void ScreenCaptureController::Capture(bool) {}
std::string ScreenCaptureController::fileName(const std::string& levelName) const { return levelName + ".png"; }
ScreenCaptureController::PixelRect ScreenCaptureController::ReadRect(engine::Vector2, engine::Vector2, bool, bool) {
    return {};
}
engine::TexturePtr ScreenCaptureController::RotateTexture(const engine::Texture&) { return nullptr; }

}  // namespace Sticker
