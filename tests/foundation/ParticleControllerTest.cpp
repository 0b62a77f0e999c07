// Pooled effects: lifetime on game time, back to the right spawner, the board's correct-mark list,
// following a transform; and particle systems advanced on real time.
#include "foundation/vemo/ParticleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/vemo/MarkControllerBase.h"
#include "foundation/vemo/Spawnable.h"
#include "foundation/vemo/Spawner.h"
#include "foundation/vemo/UnscaledTimeParticleSystem.h"
#include "support/TestEngine.h"

using engine::GameObject;
using Vemo::ParticleController;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so lifetimes end on a known frame

// Builds a template outside the scenes and gives it to the caller. The fixture keeps its templates
// in members declared before the spawners, so they outlive them.
std::unique_ptr<GameObject> MakeEffect(const std::string& poolId, float duration) {
    auto tpl = GameObject::CreateDetached(poolId);
    tpl->AddComponent<Vemo::Spawnable>().poolId = poolId;
    tpl->AddComponent<ParticleController>().duration = duration;
    return tpl;
}

struct ParticleControllerTest : ::testing::Test {
    testing_support::TestEngine t;
    GameObject& root = GameObject::Create("Effects");
    std::unique_ptr<GameObject> sparkle = MakeEffect("sparkle", 0.5f);
    std::unique_ptr<GameObject> flash = MakeEffect("flash", 0);
    // Both spawners get the same two templates but keep separate pools, so a test can tell which
    // one an effect went back to.
    Vemo::Spawner spawner{root.transform()};
    Vemo::Spawner custom{root.transform()};

    ParticleControllerTest() {
        for (Vemo::Spawner* s : {&spawner, &custom}) {
            s->AddPool(*sparkle->GetComponent<Vemo::Spawnable>());
            s->AddPool(*flash->GetComponent<Vemo::Spawnable>());
        }
        // Effects without a custom spawner go back to the default one.
        spawner.SetAsDefault();
        Frames(1);  // a frame of kDt has passed, as in a running game
    }
    void Frames(int n) { t.Frames(n, kDt); }
    ParticleController& Spawn(Vemo::Spawner& from, const char* id = "sparkle") {
        return *from.Spawn<ParticleController>(id);
    }
};

TEST_F(ParticleControllerTest, AnEffectGoesBackToItsPoolAfterItsDurationOfGameTime) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        // Runs one frame at the new scale, because an effect counts the last frame's time when it
        // is activated.
        Frames(1);
        ParticleController& fx = Spawn(spawner);
        // The last frame's time is counted at activation, then each frame's: back in the frame
        // in which the count reaches the duration.
        const int frames = static_cast<int>(std::ceil(0.5f / (kDt * scale)));
        // A duration of 0.5 takes 4 frames at scale 1 and 8 at scale 0.5, where a frame adds
        // 0.0625. One frame less must leave the effect active.
        Frames(frames - 1);
        EXPECT_TRUE(fx.gameObject().activeSelf());
        Frames(1);
        EXPECT_FALSE(fx.gameObject().activeSelf());
        EXPECT_EQ(&Spawn(spawner), &fx) << "the next spawn reuses it";
        // Lets the respawned effect run out as well, so the next round starts with it back in its
        // pool.
        Frames(frames + 1);
    }
    engine::Time::SetTimeScale(0);
    ParticleController& stopped = Spawn(spawner);
    // These frames cover 5 seconds of real time, ten times the duration, yet add no game time.
    Frames(40);
    EXPECT_TRUE(stopped.gameObject().activeSelf()) << "game time stands still";
}

TEST_F(ParticleControllerTest, AnEffectWithNoDurationGoesBackWithinItsActivation) {
    ParticleController& fx = Spawn(spawner, "flash");
    // No frame is run here: a duration of 0 is already over while Spawn activates the object, and
    // Spawn still returns it.
    EXPECT_FALSE(fx.gameObject().activeSelf());
}

TEST_F(ParticleControllerTest, ACustomSpawnerServesForOneUseOnly) {
    ParticleController& fx = Spawn(spawner);
    // The default spawner made this effect, but for this use it will go back to the custom one.
    fx.SetCustomSpawner(&custom);
    Frames(4);
    ASSERT_FALSE(fx.gameObject().activeSelf());
    EXPECT_NE(&Spawn(spawner), &fx) << "it went back to the custom spawner";
    ParticleController& again = Spawn(custom);
    EXPECT_EQ(&again, &fx);
    // Both running effects end within these frames. Getting fx from the default spawner afterwards
    // shows that the custom one no longer claims it.
    Frames(4);
    EXPECT_EQ(&Spawn(spawner), &fx) << "the custom spawner was forgotten when it was unspawned";
}

TEST_F(ParticleControllerTest, ACorrectMarkLeavesTheBoardsListOnlyOnTheDefaultPath) {
    auto& marks = GameObject::Create("Board").AddComponent<Vemo::MarkControllerBase>();
    ASSERT_EQ(Vemo::MarkControllerBase::Instance(), &marks);
    struct Case { bool custom; bool flagged; bool listed; };
    // Only the first case, flagged and without a custom spawner, takes the effect off the list. A
    // custom spawner or a missing flag leaves it there.
    for (Case c : {Case{false, true, false}, Case{true, true, true}, Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "custom " << c.custom << " flagged " << c.flagged);
        ParticleController& fx = Spawn(spawner);
        if (c.custom) fx.SetCustomSpawner(&custom);
        if (c.flagged) fx.SetThisAsCorrectMark();
        // The test fills the list by hand; the effect only ever has to take itself off when it
        // ends.
        marks.correctMarkList.emplace_back(&fx.gameObject());
        Frames(4);
        ASSERT_FALSE(fx.gameObject().activeSelf());
        EXPECT_EQ(marks.correctMarkList.size(), c.listed ? 1u : 0u);
        marks.correctMarkList.clear();
        // Destroys the effect so that the next case does not get this one back from a pool.
        engine::DestroyImmediate(fx.gameObject());
    }
    // Without a registered mark controller a correct mark just goes back.
    engine::DestroyImmediate(marks.gameObject());
    ParticleController& fx = Spawn(spawner);
    fx.SetThisAsCorrectMark();
    Frames(4);
    EXPECT_FALSE(fx.gameObject().activeSelf());
}

TEST_F(ParticleControllerTest, AnEffectFollowsItsTargetUntilTheTargetIsDeactivated) {
    GameObject& star = GameObject::Create("Star");
    ParticleController& fx = Spawn(spawner);
    // The test runs 5 frames, or 0.625 seconds, which is more than the template's 0.5. The longer
    // duration keeps the effect from ending midway.
    fx.duration = 10;
    fx.SetFollowTransform(&star.transform());
    star.transform().SetPosition({3, 4, 0});
    Frames(1);
    EXPECT_EQ(fx.transform().position(), engine::Vector3(3, 4, 0));
    star.transform().SetPosition({5, 1, 0});
    Frames(1);
    EXPECT_EQ(fx.transform().position(), engine::Vector3(5, 1, 0));

    star.SetActive(false);
    // The effect needs a frame with the target inactive to notice it and let go. The move below
    // then no longer reaches it.
    Frames(1);
    star.transform().SetPosition({9, 9, 0});
    Frames(2);
    EXPECT_EQ(fx.transform().position(), engine::Vector3(5, 1, 0)) << "stays where it was";
    EXPECT_EQ(fx.FollowTransform(), nullptr);
}

TEST_F(ParticleControllerTest, TheFollowTargetLastsForOneUse) {
    GameObject& star = GameObject::Create("Star");
    ParticleController& fx = Spawn(spawner);
    fx.SetFollowTransform(&star.transform());
    Frames(4);
    ASSERT_FALSE(fx.gameObject().activeSelf());
    EXPECT_EQ(fx.FollowTransform(), nullptr);
    EXPECT_EQ(&Spawn(spawner), &fx);
    // The same effect is in use again, but the target of its earlier use must not move it.
    star.transform().SetPosition({7, 7, 0});
    Frames(1);
    EXPECT_NE(fx.transform().position(), engine::Vector3(7, 7, 0));
}

TEST(UnscaledTimeParticleSystemTest, ItAdvancesTheSystemAndItsChildrenOnRealTimeOnly) {
    for (float scale : {0.0f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // Each scale gets an engine of its own, so no time or objects carry over from the round
        // before.
        testing_support::TestEngine t;
        engine::Time::SetTimeScale(scale);
        auto& go = GameObject::Create("Confetti");
        // The object is off while it is put together, so the component is first activated when
        // both the parent's and the child's particle systems are in place.
        go.SetActive(false);
        auto& parent = go.AddComponent<engine::ParticleSystem>();
        auto& child = GameObject::Create("Sparks", &go.transform()).AddComponent<engine::ParticleSystem>();
        go.AddComponent<Vemo::UnscaledTimeParticleSystem>();
        go.SetActive(true);
        parent.Play();
        t.Frames(10, 0.05f);
        // 10 frames of 0.05 make 0.5 seconds at each scale, even at 0, where game time stands
        // still, and at 2, where it runs double.
        EXPECT_NEAR(parent.time(), 0.5f, 1e-4f);
        EXPECT_NEAR(child.time(), 0.5f, 1e-4f);

        go.SetActive(false);
        go.SetActive(true);  // a new activation: no double speed
        const float before = parent.time();
        t.Frames(4, 0.05f);
        // 4 frames of 0.05 add 0.2. A system advanced twice per frame after the second activation
        // would show 0.4.
        EXPECT_NEAR(parent.time() - before, 0.2f, 1e-4f);
    }
}

}  // namespace
