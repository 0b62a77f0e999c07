/*
 * Derives the scaler's width-or-height match from the screen's side ratio and applies it at a
 * configurable moment of the component's life. The three life-cycle hooks all lead to FixAt, which
 * lets through only the moment read into _fixLifeCycle, and that once.
 */
#include "foundation/framework/CanvasFix.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/framework/FrameworkConfig.h"

namespace TiravoFramework {

float CanvasFix::MatchFor(int screenWidth, int screenHeight) {
    const float longer = static_cast<float>(std::max(screenWidth, screenHeight));
    const float shorter = static_cast<float>(std::min(screenWidth, screenHeight));
    // The ratio ignores orientation: 1920 x 1080 and 1080 x 1920 both give 1.78 and so 0, while
    // 2048 x 1536 gives 1.33 and so 1.
    return longer / shorter < 1.7f ? 1.0f : 0.0f;
}

void CanvasFix::Fix() {
    _canvasScaler = gameObject().GetComponent<engine::CanvasScaler>();
    if (!_canvasScaler) {
        engine::Log::Error("CanvasFix: " + gameObject().name() + " has no canvas scaler");
        return;
    }
    _canvasScaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    _canvasScaler->referenceResolution = FrameworkConfig::ReferenceResolution;
    _canvasScaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    _canvasScaler->matchWidthOrHeight = MatchFor(engine::Screen::width(), engine::Screen::height());
}

void CanvasFix::FixAt(FixLifeCycle moment) {
    // A direct call of Fix goes past this guard and fits again.
    if (fixed_ || moment != _fixLifeCycle) return;
    fixed_ = true;
    Fix();
}

void CanvasFix::OnCreated() { FixAt(FixLifeCycle::WhenCreated); }
void CanvasFix::OnActivated() { FixAt(FixLifeCycle::WhenEnabled); }
void CanvasFix::OnStarted() { FixAt(FixLifeCycle::WhenStarted); }

void CanvasFix::ReadFields(engine::FieldReader& fields) {
    int moment = static_cast<int>(_fixLifeCycle);
    fields.Read("_fixLifeCycle", moment);
    // Clamped before the cast, so a stored 7 becomes WhenStarted instead of a value that no hook
    // would match.
    _fixLifeCycle = static_cast<FixLifeCycle>(std::clamp(moment, 0, 2));
}

}  // namespace TiravoFramework
