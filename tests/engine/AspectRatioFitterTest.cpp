// The aspect-ratio fitter: one side from the other, or the largest rect of the ratio inside the
// parent and the smallest around it, centred; laid out by the frame's layout pass, off when disabled.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace {

using engine::AspectRatioFitter;
using Mode = AspectRatioFitter::AspectMode;

TEST(AspectRatioFitter, SizesByModeInsideA400By200Parent) {
    testing_support::TestEngine t;
    auto& parentGo = engine::GameObject::Create("Parent");
    auto& parent = parentGo.AddComponent<engine::RectTransform>();
    parent.SetSizeDelta({400, 200});
    auto& childGo = engine::GameObject::Create("Child");
    childGo.transform().SetParent(&parentGo.transform(), false);
    auto& child = childGo.AddComponent<engine::RectTransform>();
    auto& fitter = childGo.AddComponent<AspectRatioFitter>();

    struct Case {
        Mode mode;
        float ratio;
        bool enabled;
        engine::Vector2 size;
    };
    const Case cases[] = {
        {Mode::FitInParent, 0.5f, true, {100, 200}},    // tall: the parent's height bounds it
        {Mode::FitInParent, 4, true, {400, 100}},       // wide: the parent's width bounds it
        {Mode::EnvelopeParent, 0.5f, true, {400, 800}},
        {Mode::EnvelopeParent, 4, true, {800, 200}},
        {Mode::WidthControlsHeight, 2, true, {120, 60}},
        {Mode::HeightControlsWidth, 2, true, {160, 80}},
        {Mode::FitInParent, 0.5f, false, {120, 80}},    // switched off: left as it is
        {Mode::FitInParent, 0, true, {120, 80}},        // no ratio: left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " ratio " + std::to_string(c.ratio));
        child.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        child.SetSizeDelta({120, 80});
        child.SetAnchoredPosition({30, 30});
        fitter.aspectMode = c.mode;
        fitter.aspectRatio = c.ratio;
        fitter.SetEnabled(c.enabled);
        engine::LayoutUtility::LayoutTree(parent);
        EXPECT_NEAR(child.size().x, c.size.x, 1e-3);
        EXPECT_NEAR(child.size().y, c.size.y, 1e-3);
        if (c.enabled && c.ratio > 0 && (c.mode == Mode::FitInParent || c.mode == Mode::EnvelopeParent))
            EXPECT_EQ(child.anchoredPosition(), (engine::Vector2{0, 0})) << "centred";
    }
}

}  // namespace
