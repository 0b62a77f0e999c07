/*
 * Checks how a sticker's peel effect drives the page flip deformer: the bend direction chosen from
 * the sprite's shape, the put and take-out animations, and what stops them. Make builds the sprite
 * and starts the effect, then a test starts an animation and steps the engine while callbacks note
 * when they ran. Times are measured on the unscaled clock, because the time scale is global and
 * one test changes it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/PageFlipDeformer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "play/PeelEffect.h"
#include "support/TestEngine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PeelEffectTest : ::testing::Test {
    // Declared first, so the engine is up before the piece and its components are created below,
    // and goes down after the other members.
    testing_support::TestEngine t;
    engine::GameObject& piece = engine::GameObject::Create("piece");
    engine::PageFlipDeformer& flip = piece.AddComponent<engine::PageFlipDeformer>();
    engine::SpriteRenderer& renderer = piece.AddComponent<engine::SpriteRenderer>();
    PeelEffect* effect = nullptr;

    // A piece showing a w x h sprite, its effect started.
    void Make(float w, float h) {
        // Ten pixels per unit turn the texture back into w x h units: 2 x 1 becomes 20 x 10
        // pixels.
        renderer.sprite = engine::Sprite::Create(engine::Texture::Create(int(w * 10), int(h * 10)), {0.5f, 0.5f}, 10);
        // Distinct x and z values show whether the effect changes anything besides y.
        flip.SetAxisRotation({5, 0, 7});
        effect = &piece.AddComponent<PeelEffect>();
        // The references must be in place before the first frame, in which the effect starts and
        // reads them.
        effect->pageFlip = &flip;
        effect->spriteRenderer = &renderer;
        t.Frames(1);
    }
    // Also restores the global time scale when a failed assertion leaves a test early.
    ~PeelEffectTest() override { engine::Time::SetTimeScale(1); }
};

TEST_F(PeelEffectTest, WideStickersBendSidewaysOthersDownwards) {
    struct Case {
        float w, h;
        int angle;
    };
    for (Case c : {Case{2, 1, 180}, Case{1, 1, -90}, Case{1, 2, -90}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Make adds a new effect to the same piece, so the previous one has to go first.
        if (effect) engine::DestroyImmediate(*effect);
        Make(c.w, c.h);
        EXPECT_EQ(effect->PeelAngle(), c.angle);
        EXPECT_EQ(flip.AxisRotation().y, c.angle);
        EXPECT_EQ(flip.AxisRotation().x, 5);
        EXPECT_EQ(flip.AxisRotation().z, 7);
    }
    effect->SetPeelAngle(90);
    EXPECT_EQ(flip.AxisRotation().y, 90);
}

// The completion follows unscaled time, the 98 % mark the scaled bend.
TEST_F(PeelEffectTest, PutCompletesOnUnscaledTimeAndMarksAlmostDoneOnScaledTime) {
    struct Case {
        float timeScale, almostAt, completeAt;
    };
    // The mark is due at 0.98 * 0.75 = 0.735 s. At half speed it takes 0.735 / 0.5 = 1.47 s and so
    // comes after the completion, which stays at 0.75 s.
    for (Case c : {Case{1, 0.735f, 0.75f}, Case{0.5f, 1.47f, 0.75f}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        if (effect) engine::DestroyImmediate(*effect);
        Make(1, 1);
        engine::Time::SetTimeScale(c.timeScale);
        float start = engine::Time::unscaledTime();
        std::optional<float> almost, complete;
        int almostCalls = 0;
        effect->AnimatePut([&] { complete = engine::Time::unscaledTime() - start; },
                           [&] {
                               ++almostCalls;
                               almost = engine::Time::unscaledTime() - start;
                           });
        t.Frames(1);
        EXPECT_EQ(flip.Turn(), effect->maxTurn);  // the bend starts from its steepest
        t.Seconds(2);
        ASSERT_TRUE(almost && complete);
        EXPECT_NEAR(*complete, c.completeAt, 2 * kFrame);
        EXPECT_NEAR(*almost, c.almostAt, 3 * kFrame);
        EXPECT_EQ(almostCalls, 1);
        EXPECT_EQ(flip.Turn(), 0);
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(PeelEffectTest, TakeOutMarksItsStartOnceAndEndsFullyCurled) {
    Make(1, 1);
    int started = 0;
    std::optional<float> startedAt;
    bool complete = false;
    float start = engine::Time::unscaledTime();
    effect->AnimateTakeOut([&] { complete = true; },
                           [&] {
                               ++started;
                               startedAt = engine::Time::unscaledTime() - start;
                           });
    t.Seconds(1);
    EXPECT_TRUE(complete);
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(startedAt);
    // The delay of 0.015 s is shorter than a frame, hence the extra frame in the expected time.
    EXPECT_NEAR(*startedAt, 0.015f + kFrame, 2 * kFrame);
    EXPECT_EQ(flip.Turn(), effect->maxPeelTurn);
}

// A second animation stops the first one's completion; destroying the effect stops everything.
TEST_F(PeelEffectTest, ANewAnimationOrDestructionStopsTheRunningSequence) {
    Make(1, 1);
    int firstDone = 0, secondDone = 0;
    effect->AnimatePut([&] { ++firstDone; });
    t.Seconds(0.3);
    // At 0.3 s the first put is still running; the following second would be long enough for it to
    // complete if it were not stopped.
    effect->AnimatePut([&] { ++secondDone; });
    t.Seconds(1);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);

    effect->AnimatePut([&] { ++secondDone; });
    t.Frames(3);
    // The effect pointer dangles from here on, so only the counter is checked.
    engine::DestroyImmediate(*effect);
    t.Seconds(1);
    EXPECT_EQ(secondDone, 1);
}

}  // namespace
