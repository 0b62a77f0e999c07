#pragma once
// A headless run for the framework's dialogs and alerts: the UI joined to the frame, the
// framework's types registered, a scene canvas under everything whose full-screen button counts
// the taps that get through, and templates written as JSON.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/RenderTestHelpers.h"  // tests/engine: canvases and images
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/FrameworkUiTypes.h"
#include "support/TestEngine.h"

namespace framework_ui_test {

struct FrameworkUiTest : ::testing::Test {
    testing_support::TestEngine t;
    int sceneTaps = 0;

    explicit FrameworkUiTest(int width = 360, int height = 640) {
        engine::RenderDeviceSettings s;
        s.width = width;
        s.height = height;
        EXPECT_TRUE(engine::UiSystem::Install(s));
        TiravoFramework::RegisterUiTypes();
        auto& canvas = render_test::MakeCanvas("SceneCanvas");
        auto& below = render_test::MakeImage(canvas, "Below", {1, 0, 0, 1}, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        below.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] { ++sceneTaps; });
    }
    ~FrameworkUiTest() override {
        TiravoFramework::FrameworkConfig::ReferenceResolution = {1920, 1080};
        TiravoFramework::FrameworkConfig::FMAlertOKPath = "";
        TiravoFramework::FrameworkConfig::DialogSortingOrder = 99;
        TiravoFramework::FrameworkConfig::AlertSortingOrder = 999;
    }

    static void Template(const std::string& path, const std::string& json) {
        engine::Resources::RegisterTemplate(path, engine::Resources::ReadTemplate(nlohmann::ordered_json::parse(json), path));
    }
    // A tap in the middle of the screen, and the frames the click needs.
    void Tap() {
        engine::Vector2 at{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
        engine::Input::InjectPress(at);
        engine::Input::InjectRelease(at);
        t.Frames(2);
    }
};

}  // namespace framework_ui_test
