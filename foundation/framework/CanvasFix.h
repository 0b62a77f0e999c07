#pragma once
// Fits the canvas scaler on its object to the screen's shape once: scaling with the screen
// size from the framework's reference resolution, matching the height on squat screens (longer
// side under 1.7 times the shorter) and the width on slender ones. It does not follow later
// changes of the screen size or orientation.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/CanvasScaler.h"

namespace TiravoFramework {

class CanvasFix : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.CanvasFix";

    // When the fit runs by itself.
    enum class FixLifeCycle { WhenCreated = 0, WhenEnabled = 1, WhenStarted = 2 };

    FixLifeCycle _fixLifeCycle = FixLifeCycle::WhenCreated;
    engine::Ref<engine::CanvasScaler> _canvasScaler;

    void Fix();
    // 1 (match the height) when the longer side is under 1.7 times the shorter, else 0.
    static float MatchFor(int screenWidth, int screenHeight);

    void OnCreated() override;
    void OnActivated() override;
    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void FixAt(FixLifeCycle moment);
    bool fixed_ = false;
};

}  // namespace TiravoFramework
