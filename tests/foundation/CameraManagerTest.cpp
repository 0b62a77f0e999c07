/*
 * Checks the UI camera that CameraManager builds: its settings, and the size it derives from the
 * framework's static reference resolution. Each test sets that resolution before it first calls
 * Instance, since the size is worked out when the camera is made. The fixture saves the old value
 * and puts it back, so other tests are not affected.
 */
#include "foundation/framework/CameraManager.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "foundation/framework/FrameworkConfig.h"
#include "support/TestEngine.h"

namespace {

using TiravoFramework::CameraManager;
using TiravoFramework::FrameworkConfig;

struct CameraManagerTest : ::testing::Test {
    testing_support::TestEngine t;
    engine::Vector2 saved = FrameworkConfig::ReferenceResolution;
    void TearDown() override { FrameworkConfig::ReferenceResolution = saved; }
};

TEST_F(CameraManagerTest, TheFrameworkCameraDrawsOnlyTheUiLayerAboveTheSceneCameras) {
    FrameworkConfig::ReferenceResolution = {1242, 2208};
    CameraManager& manager = CameraManager::Instance();
    engine::Camera* camera = manager.Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(manager.FMCamera(), &camera->gameObject());
    EXPECT_EQ(camera->gameObject().name(), "FMCamera");
    EXPECT_TRUE(camera->gameObject().scene()->IsPersistentScene());
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Depth);
    // 32 is 1 << 5, the bit of the UI layer alone.
    EXPECT_EQ(camera->cullingMask, 32);
    EXPECT_TRUE(camera->orthographic);
    // Half the reference height at 100 pixels a unit: 2208 / 200 = 11.04.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 11.04f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300);
    EXPECT_FLOAT_EQ(camera->depth, 10);
    EXPECT_EQ(camera->transform().position(), (engine::Vector3{0, 1, -10}));
}

TEST_F(CameraManagerTest, TheSizeFollowsTheReferenceHeightWhenTheCameraIsMade) {
    FrameworkConfig::ReferenceResolution = {1920, 1080};
    EXPECT_FLOAT_EQ(CameraManager::Instance().Camera()->orthographicSize, 5.4f);
}

}  // namespace
