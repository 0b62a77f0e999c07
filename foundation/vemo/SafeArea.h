#pragma once
// Anchors a UI rectangle to the device's safe area (the part no notch or rounded corner covers),
// widened by a padding that every fitter shares. The game base resets the padding to zeros every
// frame, so in the game the fitters follow the safe area exactly.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace Vemo {

class SafeArea : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Vemo.SafeArea";

    // Shared by every fitter of the run.
    static engine::Rect globalSafeAreaPadding();
    static void SetGlobalSafeAreaPadding(engine::Rect padding);

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Rect lastSafeArea{0, 0, 0, 0};
    bool simulateInEditor = false;
    int safeAreaSimulation = 0;  // an editor choice; not used at run time

    // The device's safe area plus the shared padding; applied when it differs from the last one.
    void ResetSafeArea();

    void OnStarted() override;
    void OnFrame() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Rect GetSafeArea();
    void ApplySafeArea(engine::Rect area);
};

}  // namespace Vemo
