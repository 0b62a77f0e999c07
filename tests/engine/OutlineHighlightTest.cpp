// The outline highlight drawn headless: a band of its colour around the sprite's visible pixels,
// behind the sprite, only while highlighted and only through a camera with the manager.
#include <gtest/gtest.h>

#include "RenderTestHelpers.h"
#include "engine/render/OutlineHighlight.h"

using namespace engine;
using namespace render_test;

namespace {

TEST(OutlineHighlightTest, ABandOfItsColourSurroundsTheSilhouetteWhileHighlighted) {
    UiRun ui(200, 200);
    // 100 pixels a unit, the world origin at the frame's centre.
    auto& camGo = GameObject::Create("Main Camera");
    camGo.transform().SetPosition({0, 0, -10});
    auto& cam = camGo.AddComponent<Camera>();
    cam.orthographicSize = 1;
    cam.backgroundColor = Color::Black();
    auto& manager = camGo.AddComponent<OutlineHighlightManager>();

    auto& go = GameObject::Create("Sticker");
    auto& sr = go.AddComponent<SpriteRenderer>();
    // A green disc one unit across: the band takes the outline's colour, not the picture's.
    auto disc = Disc(100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (disc->GetPixel(x, y).a) disc->SetPixel(x, y, kGreen);
    sr.sprite = Sprite::Create(disc);
    auto& outline = go.AddComponent<OutlineHighlight>();
    outline.color = {1, 0, 0, 1};
    outline.width = 0.1f;

    EXPECT_TRUE(PixelIs(*ui.Frame(), 155, 100, kBlack));  // not highlighted yet
    outline.SetHighlighted(true);
    auto frame = ui.Frame();
    EXPECT_TRUE(PixelIs(*frame, 100, 100, kGreen));  // the sprite stays on top
    EXPECT_TRUE(PixelIs(*frame, 155, 100, kRed));
    EXPECT_TRUE(PixelIs(*frame, 100, 44, kRed));
    EXPECT_TRUE(PixelIs(*frame, 165, 100, kBlack));  // beyond the band
    // The band follows the disc, not its square picture.
    EXPECT_TRUE(PixelIs(*frame, 53, 53, kBlack));

    manager.ResetHighlights();
    EXPECT_FALSE(outline.highlighted());
    EXPECT_TRUE(PixelIs(*ui.Frame(), 155, 100, kBlack));

    // A camera without the manager shows the sprite alone.
    outline.SetHighlighted(true);
    DestroyImmediate(manager);
    EXPECT_TRUE(PixelIs(*ui.Frame(), 155, 100, kBlack));
    EXPECT_TRUE(PixelIs(*ui.Frame(), 100, 100, kGreen));
}

}  // namespace
