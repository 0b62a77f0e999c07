// The picture's colour at the end: a book's reveal sweep with its layers, the level controller's
// fill of a book without one, and the win's reveal of the level's page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/render/ParticleSystem.h"
#include "play/RevealController.h"

using namespace play_test;
using engine::SpriteMaskInteraction;

namespace {

// A missing material and a missing property both give -1, which lies outside the 0 to 1 of a
// reveal and so cannot pass for an uncoloured picture.
float RevealOf(const engine::MaterialPtr& m) { return m ? m->GetFloat(Sticker::Items::Background::kReveal, -1) : -1; }

// The first particle system under `parent` (the reveal band made from a template).
engine::ParticleSystem* BandUnder(engine::Transform& parent) {
    // The search also returns a particle system on the parent itself, so that one is skipped.
    for (auto* ps : parent.gameObject().GetComponentsInChildren<engine::ParticleSystem>())
        if (&ps->transform() != &parent) return ps;
    // The tests read null as the band being gone, after it has scaled out.
    return nullptr;
}

// A book object with a RevealController and backgrounds of 8 units wide: the page of 10 units
// tall centred at (3, 0), then layers given by their centre y and height.
struct RevealBook {
    // Declaration order matters: members are initialized from top to bottom, and the controller is
    // added to this object.
    engine::GameObject& go = engine::GameObject::Create("Book");
    Sticker::RevealController& reveal = go.AddComponent<Sticker::RevealController>();
    std::vector<Sticker::Items::Background*> backgrounds;
    engine::GameObject& band = engine::GameObject::Create("Band");

    explicit RevealBook(const std::vector<std::pair<float, float>>& layers) {
        // The page goes in first and so becomes the main background. The layers follow, which
        // makes sub material i belong to backgrounds[i + 1].
        Add(3, 0, 10);
        for (auto [y, h] : layers) Add(0, y, h);
        band.AddComponent<engine::ParticleSystem>();
        // The band is only a template and stays inactive. The sweep shows a copy of it under the
        // book.
        band.SetActive(false);
    }
    void Add(float x, float y, float h) {
        auto& bg = engine::GameObject::Create("Background");
        bg.transform().SetParent(&go.transform(), false);
        bg.transform().SetLocalPosition({x, y, 0});
        bg.AddComponent<engine::SpriteRenderer>();
        auto& b = bg.AddComponent<Sticker::Items::Background>();
        b.SetBackgroundSprites(Square(8, h), Square(8, h));
        b.Initialize(false);
        backgrounds.push_back(&b);
    }
    // Sets the controller up again on each call, so a second sweep does not carry on from the
    // first. Starting the routine already makes one step with the current frame's time, which is
    // why the tests run a frame of the wanted length beforehand.
    engine::RoutineHandle Sweep(SpriteMaskInteraction mask, float duration) {
        reveal.SetupRevealControllerBasedOnBackgrounds(backgrounds);
        return reveal.StartRoutine(reveal.AnimateFill(&band, mask, duration));
    }
};

}  // namespace

TEST(Reveal, EachLayerStartsAtItsLowerEdgeAndCatchesUpByItsUpperOne) {
    testing_support::TestEngine app;
    struct Layer {
        const char* name;
        float y, h;       // centre and height on the page of 10 units from -5 to 5
        // The layer from 0 to 5 shows the rule: at amount 0.75 the sweep stands at y = 2.5,
        // halfway up it, so its reveal is 0.5. At 0.5 the sweep has only reached its lower edge
        // and the reveal is 0.
        float r[5];       // its reveal at sweep amounts 0.25, 0.5, 0.75, 0.875, 1
        // Whether the controller marks the layer as done when the sweep is over. The layer above
        // the page ends at 0 and stays unmarked.
        bool revealed;
    };
    const Layer layers[] = {
        {"along the page's lower edge, as tall", 0, 10, {0.25f, 0.5f, 0.75f, 0.875f, 1}, true},
        {"from the middle, half as tall", 2.5f, 5, {0, 0, 0.5f, 0.75f, 1}, true},
        {"the top quarter", 3.75f, 2.5f, {0, 0, 0, 0.5f, 1}, true},
        // Its lower edge two pages down counts as one page down.
        {"below the page, twice as tall", -15, 20, {0.625f, 0.75f, 0.875f, 0.9375f, 1}, true},
        // Starting at the page's top, it never colours.
        {"above the page", 8, 4, {0, 0, 0, 0, 0}, false},
    };
    // Same order as the table, so index i means the same layer in layers, allSubMaterials and
    // allSubRevealed.
    std::vector<std::pair<float, float>> shapes;
    for (const Layer& l : layers) shapes.emplace_back(l.y, l.h);
    RevealBook book(shapes);
    const float amounts[] = {0.25f, 0.5f, 0.75f, 0.875f, 1};

    // With steps of 0.125 over a sweep of one second, the listed amounts are hit exactly and not
    // stepped over.
    app.Frames(1, 0.125f);
    book.Sweep(SpriteMaskInteraction::None, 1);
    int seen = 0;
    // Only the frames that land on a listed amount are compared, and the others, such as 0.125,
    // pass by. Ten frames are more than the eight the sweep needs.
    for (int frame = 0; frame < 10 && seen < 5; ++frame) {
        const float p = book.reveal.bgRevealAmount;
        if (std::abs(p - amounts[seen]) < 1e-4f) {
            SCOPED_TRACE(p);
            EXPECT_FLOAT_EQ(RevealOf(book.reveal.mainMaterial), p);
            for (std::size_t i = 0; i < std::size(layers); ++i)
                EXPECT_NEAR(RevealOf(book.reveal.allSubMaterials[i]), layers[i].r[seen], 1e-4f) << layers[i].name;
            ++seen;
        }
        app.Frames(1, 0.125f);
    }
    // Without this check a sweep that missed an amount would skip its comparisons and still pass.
    EXPECT_EQ(seen, 5) << "the sweep passed every amount";
    for (std::size_t i = 0; i < std::size(layers); ++i) EXPECT_EQ(book.reveal.allSubRevealed[i], layers[i].revealed) << layers[i].name;
}

TEST(Reveal, TheSweepEndsOnExactlyOneAndASecondSweepStartsAgain) {
    testing_support::TestEngine app;
    RevealBook book({{2.5f, 5}});
    // Sets the frame time that the first step inside Sweep uses, so the amount is already 0.3 when
    // it returns.
    app.Frames(1, 0.3f);
    for (int sweep = 0; sweep < 2; ++sweep) {
        SCOPED_TRACE(sweep);
        auto running = book.Sweep(SpriteMaskInteraction::VisibleInsideMask, 1);
        EXPECT_FLOAT_EQ(book.reveal.bgRevealAmount, 0.3f) << "from the start";
        EXPECT_FALSE(book.reveal.allSubRevealed[0]);
        // Brings the sweep to 0.9, just short of the end, where nothing may count as revealed yet.
        app.Frames(2, 0.3f);
        EXPECT_FALSE(book.reveal.IsAllBackgroundRevealed());
        app.Frames(1, 0.3f);  // 1.2 s: the frame that passes the duration
        // An exact comparison on purpose: 1.2 seconds over a duration of 1 has to be cut to 1, or
        // the material would be driven past its range.
        EXPECT_EQ(book.reveal.bgRevealAmount, 1.0f);
        EXPECT_TRUE(book.reveal.IsAllBackgroundRevealed());
        EXPECT_EQ(RevealOf(book.reveal.mainMaterial), 1.0f);
        EXPECT_EQ(RevealOf(book.reveal.allSubMaterials[0]), 1.0f);
        app.Frames(1, 0.3f);
        EXPECT_FALSE(running.IsRunning());
    }
    // The renderer draws the material the sweep moved.
    EXPECT_EQ(book.backgrounds[0]->Renderer()->sharedMaterial(), book.reveal.mainMaterial);
    // One material holds both pictures, the uncoloured one as its main texture and the coloured
    // one beside it, so the reveal amount alone decides how much of each is seen.
    EXPECT_EQ(book.reveal.mainMaterial->GetTexture(engine::Material::kMainTex), book.backgrounds[0]->SpriteNone()->texture);
    EXPECT_EQ(book.reveal.mainMaterial->GetTexture("_ColorAlbedo"), book.backgrounds[0]->SpriteFullColored()->texture);
}

TEST(Reveal, TheBandRisesOverThePageOnTopOfTheOverlaysThenScalesOut) {
    testing_support::TestEngine app;
    RevealBook book({});
    book.go.transform().SetLocalScale({1, 0.5f, 1});  // the band's path shrinks with the book
    app.Frames(1, 0.25f);
    // Two seconds in steps of 0.25 make 0.125 per frame. The step inside Sweep gives 0.125, three
    // frames more give 0.5, and another four give 1.
    book.Sweep(SpriteMaskInteraction::VisibleInsideMask, 2);
    engine::ParticleSystem* band = BandUnder(book.go.transform());
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->gameObject().activeInHierarchy());
    EXPECT_EQ(band->sortingLayerName, "NestedBook");
    EXPECT_EQ(band->sortingOrder, 9996 + 10);
    EXPECT_EQ(band->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_LT(band->transform().localScale().x, 0.5f) << "scaling in";
    app.Frames(3, 0.25f);  // amount 0.5
    EXPECT_EQ(band->transform().localScale(), (engine::Vector3{1, 1, 1}));
    const engine::Vector3 page = book.backgrounds[0]->transform().position();
    EXPECT_NEAR(band->transform().position().x, page.x, 1e-4f);
    EXPECT_NEAR(band->transform().position().y, page.y, 1e-4f) << "halfway up the page";
    app.Frames(4, 0.25f);  // amount 1
    // Half of the 10-unit page is 5, and the book's vertical scale of 0.5 makes that 2.5 in world
    // units above the page's centre.
    EXPECT_NEAR(band->transform().position().y, page.y + 5 * 0.5f, 1e-4f) << "at the page's upper edge";
    app.Frames(1, 0.1f);
    ASSERT_NE(BandUnder(book.go.transform()), nullptr) << "still scaling out";
    // The band is still there 0.1 seconds after the frame that filled the page and gone by 0.4, so
    // its scaling out is checked from both sides.
    app.Frames(3, 0.1f);
    EXPECT_EQ(BandUnder(book.go.transform()), nullptr);
}

namespace {

class LevelReveal : public PlayRun {
protected:
    Sticker::GameController& Load(bool withRevealController) {
        // The page is edited before the scene loads, so the controller is part of the page when
        // the level sets itself up. Without the flag the page is registered unchanged.
        RegisterPage("Items/Normal_1", [withRevealController](nlohmann::ordered_json& page) {
            if (withRevealController) page["components"].push_back({{"type", "Sticker.RevealController"}});
        });
        Select(Sticker::LevelMode::Normal, 1);
        auto& gc = LoadGame();
        app.Frames(2);
        return gc;
    }
};

}  // namespace

TEST_F(LevelReveal, TheLevelsFillRunsItsBandAlongTheMiddleAndCountsItself) {
    auto& gc = Load(false);
    ASSERT_NE(gc.Book(), nullptr);
    auto* bg = gc.Book()->Backgrounds().front();
    // Moves the picture to x = 2.5 so that the band's x of 0 below can be told apart from the
    // picture's own position.
    bg->transform().SetLocalPosition({2.5f, 0, bg->transform().localPosition().z});  // off the middle
    // The level may have counted fills of its own while loading. Starting from zero lets the test
    // expect exactly one.
    gc.completedFillAnimationCount = 0;
    app.Frames(1, 0.25f);
    // The first step runs here and brings the fill to 0.25. One frame more makes 0.5, and two
    // after that make 1.
    gc.StartRoutine(gc.AnimateFill(bg, gc.Book(), 1));
    engine::ParticleSystem* band = BandUnder(gc.transform());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->sortingLayerName, "NestedBook");
    EXPECT_EQ(band->sortingOrder, 9996 + 10);
    app.Frames(1, 0.25f);  // halfway
    EXPECT_FLOAT_EQ(RevealOf(bg->UsedMaterial()), 0.5f);
    const float bookY = gc.Book()->transform().localPosition().y;
    EXPECT_EQ(band->transform().position().x, 0);
    EXPECT_NEAR(band->transform().position().y, bookY, 1e-4f);  // start - 5 + 0.5 x 10 of the 10-unit picture
    EXPECT_EQ(gc.completedFillAnimationCount, 0);
    app.Frames(2, 0.25f);
    EXPECT_EQ(RevealOf(bg->UsedMaterial()), 1.0f);
    EXPECT_NEAR(band->transform().position().y, bookY + 5, 1e-4f);
    app.Frames(1, 0.25f);
    // The fill counts itself only when it is complete: the count was still 0 halfway.
    EXPECT_EQ(gc.completedFillAnimationCount, 1);
    app.Seconds(0.3);
    EXPECT_EQ(BandUnder(gc.transform()), nullptr) << "scaled out and gone";
}

// With the page's own RevealController and without.
class PageReveal : public LevelReveal, public testing::WithParamInterface<bool> {};

TEST_P(PageReveal, TheWinColoursThePageInTwoAndAHalfSeconds) {
    const bool withRevealController = GetParam();
    auto& gc = Load(withRevealController);
    ASSERT_TRUE(gc.endHooks.revealPicture) << "the level fills the hook itself";
    ASSERT_NE(gc.Book(), nullptr);
    auto* reveal = gc.Book()->gameObject().GetComponent<Sticker::RevealController>();
    EXPECT_EQ(reveal != nullptr, withRevealController);
    // As the win sets them.
    gc.completedFillAnimationCount = 0;
    // One fill is expected for each background, while the completed count above starts at zero.
    gc.fillAnimationCount = static_cast<int>(gc.Book()->Backgrounds().size());
    auto running = gc.StartRoutine(gc.endHooks.revealPicture());
    // The sweep's band is cut to the outside of the masks; the fill's keeps its template's.
    engine::Transform& bandParent = withRevealController ? gc.Book()->transform() : gc.transform();
    engine::ParticleSystem* band = BandUnder(bandParent);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->maskInteraction, withRevealController ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::None);
    // 2.4 and then 0.2 seconds bracket the 2.5 of the reveal: still running just before, finished
    // just after.
    app.Seconds(2.4);
    EXPECT_TRUE(running.IsRunning());
    app.Seconds(0.2);
    EXPECT_FALSE(running.IsRunning());
    // Reads the material on the renderer and not the controller's field, so the check holds for
    // both variants and for what is really drawn.
    engine::SpriteRenderer* page = gc.Book()->Backgrounds().front()->Renderer();
    EXPECT_EQ(RevealOf(page->sharedMaterial()), 1.0f) << "the picture drawn is coloured";
}

TEST_P(PageReveal, AFinishedLevelsPreviewIsColouredAtOnce) {
    // Saved before the load because progress is restored at set-up. These are the five stickers
    // the player places. Sticker 2 is placed by the level itself, so the level counts as finished.
    Sticker::UserData::SaveLevel(Sticker::LevelMode::Normal, 1, {0, 1, 3, 4, 5}, {0, 0, -20}, 6);
    auto& gc = Load(GetParam());
    ASSERT_TRUE(gc.isPreview);
    engine::SpriteRenderer* page = gc.Book()->Backgrounds().front()->Renderer();
    EXPECT_EQ(RevealOf(page->sharedMaterial()), 1.0f);
    if (auto* reveal = gc.Book()->gameObject().GetComponent<Sticker::RevealController>()) {
        EXPECT_EQ(reveal->mainMaterial, page->sharedMaterial()) << "through the page's controller";
        // The material is at 1 while the sweep's own amount was never moved, which shows that the
        // preview does not play the animation.
        EXPECT_EQ(reveal->bgRevealAmount, 0) << "a fill at once is no sweep";
    }
}

// Runs each PageReveal test twice, with false and with true as the parameter.
INSTANTIATE_TEST_SUITE_P(WithOrWithoutRevealController, PageReveal, testing::Bool());
