/*
 * Checks the framework's scene loader against the engine's scene list. The fixture registers two
 * scenes by name, and the tests load them through SceneManager::Instance(), then read back the
 * active scene's name and the engine's scene count. Mode 0 swaps out what is loaded and mode 1
 * adds to it.
 */
#include "foundation/framework/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/TestEngine.h"

namespace {

using TiravoFramework::SceneManager;

struct FrameworkSceneManagerTest : ::testing::Test {
    testing_support::TestEngine t;
    SceneManager& scenes = SceneManager::Instance();
    void SetUp() override {
        for (const char* name : {"Menu", "Game"})
            engine::SceneManager::Register(name, [](engine::Scene&) { engine::GameObject::Create("content"); });
    }
};

TEST_F(FrameworkSceneManagerTest, ModeZeroReplacesTheScenesAndOneAddsToThem) {
    EXPECT_TRUE(scenes.LoadScene("Menu", 0));
    EXPECT_EQ(scenes.GetCurSceneName(), "Menu");
    EXPECT_TRUE(scenes.LoadScene("Game", 1));
    EXPECT_EQ(scenes.GetCurSceneName(), "Menu");  // an added scene does not become the active one
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
    EXPECT_TRUE(scenes.LoadScene("Game", 0));
    EXPECT_EQ(scenes.GetCurSceneName(), "Game");
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    // An unregistered name returns false and leaves Game, loaded just before, as the active scene.
    EXPECT_FALSE(scenes.LoadScene("Nowhere", 0));
    EXPECT_EQ(scenes.GetCurSceneName(), "Game");
}

TEST_F(FrameworkSceneManagerTest, AnAsynchronousLoadIsDoneInALaterFrame) {
    auto op = scenes.LoadSceneAsync("Game", 1);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone);
    t.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(engine::SceneManager::GetSceneByName("Game"), nullptr);
    // The scene added with mode 1 is loaded, but the starting scene stays active.
    EXPECT_EQ(scenes.GetCurSceneName(), "Untitled");
}

}  // namespace
