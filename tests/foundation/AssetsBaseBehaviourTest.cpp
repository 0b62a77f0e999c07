// The lookups by child path that the framework's dialogs and loading panel inherit.
#include "foundation/framework/BaseBehaviour.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "support/TestEngine.h"

using engine::GameObject;

namespace {

// An empty component that serves only as something to look for. Panel likewise adds nothing, so
// the lookups under test are the inherited ones.
struct Label : engine::Behaviour {};
struct Panel : TiravoFramework::BaseBehaviour {};

// Builds Alert / TitleBg / TitleText with a Label only on the last. Members are initialised in the
// order of declaration, so the engine has to stay first, ahead of the objects created in it.
struct BaseBehaviourTest : ::testing::Test {
    testing_support::TestEngine t;
    GameObject& root = GameObject::Create("Alert");
    Panel& panel = root.AddComponent<Panel>();
    GameObject& bg = GameObject::Create("TitleBg", &root.transform());
    GameObject& title = GameObject::Create("TitleText", &bg.transform());
    Label& label = title.AddComponent<Label>();
};

TEST_F(BaseBehaviourTest, ComponentsAreFoundOnChildrenByPath) {
    EXPECT_EQ(panel.GetCompoentWithPath<Label>("TitleBg/TitleText"), &label);
    EXPECT_EQ(panel.GetCompoentWithPath<Label>("TitleBg"), nullptr);  // the child has none
    // Here the path starts at the given transform and not at the panel's own object.
    EXPECT_EQ(panel.GetCompoentWithParent<Label>(bg.transform(), "TitleText"), &label);
    // A child that exists but lacks the component gives null without a log line. Only a path that
    // names no child is logged.
    EXPECT_FALSE(t.log().Contains("BaseBehaviour"));
}

TEST_F(BaseBehaviourTest, GetOrAddAddsOnlyWhereTheChildHasNone) {
    Label* added = panel.GetOrAndCompoentWithPath<Label>("TitleBg");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->gameObject(), &bg);
    // The second request must return the component added by the first, not add another.
    EXPECT_EQ(panel.GetOrAndCompoentWithPath<Label>("TitleBg"), added);
    EXPECT_EQ(panel.GetOrAndCompoentWithPath<Label>("TitleBg/TitleText"), &label);
}

TEST_F(BaseBehaviourTest, APathThatNamesNoChildIsLoggedAndGivesNull) {
    EXPECT_EQ(panel.GetCompoentWithPath<Label>("OkBtn"), nullptr);
    // Only a component is ever added, not a missing child.
    EXPECT_EQ(panel.GetOrAndCompoentWithPath<Label>("TitleBg/Missing"), nullptr);
    EXPECT_EQ(t.log().Count("BaseBehaviour: no child"), 2);
}

}  // namespace
