// Animator controllers read from JSON: triggers move between states, keys are sampled on the
// engine's scaled time, and controllers that cannot be used are refused with a log line.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace {

using engine::Animator;
using engine::AnimatorController;

constexpr const char* kPop = R"({"states": [
  {"name": "Idle", "transitions": {"Play": "Pop"}},
  {"name": "Pop", "keys": {
     "localScale": [[0.2, 1, 1, 1], [0, 0.5, 0.5, 1]],
     "localRotation": [[0, 0, 0, 0], [0.2, 0, 0, 40]],
     "color": [[0, 1, 1, 1, 0], [0.2, 1, 0, 0, 1]]},
   "transitions": {"Back": "Idle"}},
  {"name": "Spin", "loop": true, "keys": {"localPosition": [[0, 0, 0, 0], [1, 4, 0, 0]]}}
]})";

struct AnimatorTest : ::testing::Test {
    void SetUp() override { engine::Resources::RegisterText("Animations/Pop", kPop); }
    Animator& Make() {
        auto& go = engine::GameObject::Create("Sticker");
        go.AddComponent<engine::SpriteRenderer>();
        go.transform().SetLocalPosition({3, 0, 0});
        auto& a = go.AddComponent<Animator>();
        a.SetController(AnimatorController::Load("Pop"));
        return a;
    }
    static float Scale(Animator& a) { return a.transform().localScale().x; }
    testing_support::TestEngine t;
};

TEST_F(AnimatorTest, PlayMovesToTheNextStateWhoseKeysAreSampledOnScaledTime) {
    Animator& a = Make();
    EXPECT_EQ(a.currentState(), "Idle");
    t.Frames(3, 0.05f);
    EXPECT_FLOAT_EQ(Scale(a), 1);  // a state without keys leaves the object alone
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 3);

    a.SetTrigger("Play");
    t.Frames(1, 0.05f);
    EXPECT_EQ(a.currentState(), "Pop");
    EXPECT_FLOAT_EQ(Scale(a), 0.5f);  // keys in any order: the one at time 0 first
    auto* sprite = a.gameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_FLOAT_EQ(sprite->color.a, 0);

    engine::Time::SetTimeScale(0.5f);
    t.Frames(2, 0.1f);  // 0.1 s of scaled time: halfway
    EXPECT_NEAR(Scale(a), 0.75f, 1e-4);
    EXPECT_NEAR(a.transform().localRotation().EulerZ(), 20, 1e-3);
    EXPECT_NEAR(sprite->color.g, 0.5f, 1e-4);
    engine::Time::SetTimeScale(1);
    t.Frames(10, 0.1f);  // past the end: the last key holds
    EXPECT_FLOAT_EQ(Scale(a), 1);
    EXPECT_NEAR(a.transform().localRotation().EulerZ(), 40, 1e-3);
    EXPECT_EQ(sprite->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 3);
    // Once ended it leaves the object to others.
    a.transform().SetLocalScale({2, 2, 2});
    t.Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(Scale(a), 2);
    a.SetTrigger("Back");
    t.Frames(1);
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, PlayRestartsAStateALoopWrapsAndADisabledAnimatorHolds) {
    Animator& a = Make();
    a.Play("Spin", 0.5f);
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 2);
    t.Frames(6, 0.25f);  // 0.5 + 1.5 s: wrapped once, at 0 again
    EXPECT_NEAR(a.transform().localPosition().x, 0, 1e-4);
    a.SetEnabled(false);
    t.Frames(2, 0.25f);
    EXPECT_NEAR(a.transform().localPosition().x, 0, 1e-4);
    a.Play("Missing");  // logged, nothing changes
    EXPECT_EQ(a.currentState(), "Spin");
    EXPECT_TRUE(t.log().Contains("no state Missing"));

    // A trigger the state has no way out for waits for one that has.
    a.SetEnabled(true);
    a.SetTrigger("Play");
    t.Frames(2);
    EXPECT_EQ(a.currentState(), "Spin");
    a.Play("Idle");
    t.Frames(1);
    EXPECT_EQ(a.currentState(), "Pop");
}

TEST_F(AnimatorTest, ControllersThatCannotBeUsedAreRefusedAndLogged) {
    const char* bad[][2] = {
        {"NoStates", R"({"states": []})"},
        {"NotJson", "{"},
        {"LostTarget", R"({"states": [{"name": "A", "transitions": {"Play": "B"}}]})"},
        {"BadKey", R"({"states": [{"name": "A", "keys": {"localScale": [1, 2]}}]})"},
        {"HugeTime", R"({"states": [{"name": "A", "keys": {"localScale": [[1e300, 1, 1, 1]]}}]})"},
    };
    for (auto [name, text] : bad) {
        SCOPED_TRACE(name);
        engine::Resources::RegisterText(std::string("Animations/") + name, text);
        EXPECT_EQ(AnimatorController::Load(name), nullptr);
        EXPECT_TRUE(t.log().Contains(std::string("AnimatorController ") + name));
    }
    EXPECT_EQ(AnimatorController::Load("Nowhere"), nullptr);
    EXPECT_EQ(AnimatorController::Load("../Pop"), nullptr);
    // An animator without a controller does nothing at all.
    auto& a = engine::GameObject::Create("Empty").AddComponent<Animator>();
    a.SetController(AnimatorController::Load("Nowhere"));
    a.SetTrigger("Play");
    t.Frames(2);
    EXPECT_EQ(a.currentState(), "");
}

}  // namespace
