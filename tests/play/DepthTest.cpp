// Depth bands while a placed sticker's peel mesh bends: items behind its slot's order step back,
// those in front step forward, the nested book spreads over 0, -7 and -15; the put's end puts
// everything back.
#include "PlacementFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "play/items/Background.h"

namespace play_test {
namespace {

using Sticker::GameController;

float Z(engine::Component& c) { return c.transform().localPosition().z; }

TEST_F(TrayRun, PlacingASlotOfOrderFiveBandsThePageAroundItUntilThePutEnds) {
    // Slot orders 5 (placed), 3, 8, 5 (already filled); backgrounds 0, 2, 5, 9.
    Page(4, {}, [](nlohmann::ordered_json& j) {
        auto& slots = j["children"][1]["children"];
        const int orders[] = {5, 3, 8, 5};
        for (int i = 0; i < 4; ++i) slots[i]["components"][0]["sortingOrder"] = orders[i];
        auto bg = j["children"][0];
        auto& backgrounds = j["components"][0]["backgrounds"];
        for (int order : {2, 5, 9}) {
            auto b = bg;
            b["name"] = "Background" + std::to_string(order);
            b["components"][0]["sortingOrder"] = order;
            j["children"].push_back(b);
            backgrounds.push_back(b["name"]);
        }
    });
    Sticker::UserData::SaveLevel(Sticker::LevelMode::Normal, 1, {3}, {}, 0);
    GameController& gc = Start();
    auto backgrounds = gc.MainBook()->Backgrounds();
    ASSERT_EQ(backgrounds.size(), 4u);
    const float firstZ = Z(*backgrounds[0]);
    Place(gc, 0);

    EXPECT_FLOAT_EQ(Z(*Slot(0)), 0);
    EXPECT_FLOAT_EQ(Z(*Slot(1)), 7);
    EXPECT_TRUE(Slot(1)->IsShinePaused());
    EXPECT_FLOAT_EQ(Z(*Slot(2)), -7);
    EXPECT_FLOAT_EQ(Z(*Slot(3)), -7);  // filled, same order, not the placed one
    EXPECT_FALSE(Slot(2)->IsShinePaused());
    // The first background stays; an equal order keeps the band of the one before.
    EXPECT_FLOAT_EQ(Z(*backgrounds[0]), firstZ);
    EXPECT_FLOAT_EQ(Z(*backgrounds[1]), 7);
    EXPECT_FLOAT_EQ(Z(*backgrounds[2]), 7);
    EXPECT_FLOAT_EQ(Z(*backgrounds[3]), -7);

    app.Seconds(0.8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Z(*Slot(i)), 0) << i;
        EXPECT_FALSE(Slot(i)->IsShinePaused()) << i;
    }
    EXPECT_FLOAT_EQ(Z(*backgrounds[0]), firstZ);
    for (std::size_t k = 1; k < backgrounds.size(); ++k) EXPECT_FLOAT_EQ(Z(*backgrounds[k]), 0);
}

TEST_F(TrayRun, WithANestedBookOpenItsItemsSpreadOverThreeBandsAndTheMainPageStaysFlat) {
    // The plain fixture: stickers 4 and 5 in the nested book behind sticker 3.
    GameController& gc = Start();
    Sticker::Items::Book* nested = gc.Book()->stickerSets[3].nestedBook.Get();
    gc.currentNestedBook = nested;
    nested->gameObject().SetActive(true);
    Slot(5)->SpriteRenderer()->sortingOrder = Slot(4)->GetSortingOrder() + 1;
    auto* decoration = nested->nestedForeignStickers[0].Get();
    decoration->sortingOrder = Slot(4)->GetSortingOrder();
    Slot(0)->transform().SetLocalPosition({-2, 2, 7});

    gc.UpdateStickersZPosition(4);
    EXPECT_FLOAT_EQ(Z(*Slot(4)), -7);
    EXPECT_FLOAT_EQ(Z(*Slot(5)), -15);
    EXPECT_FLOAT_EQ(Z(*decoration), -7);
    for (int i : {0, 1, 3}) EXPECT_FLOAT_EQ(Z(*Slot(i)), 0) << i;

    // A main-page sticker while the book is open: every slot flat.
    gc.UpdateStickersZPosition(0);
    for (int i : {0, 1, 3, 4, 5}) EXPECT_FLOAT_EQ(Z(*Slot(i)), 0) << i;
}

TEST_F(TrayRun, CaptureColoursEverySlotAndTheHighOrderComesFromTheBook) {
    GameController& gc = Start();
    EXPECT_EQ(gc.GetHighSortingOrder(), gc.Book()->content.highSortingOrder);
    gc.SetStickerSlotsToColored(true);
    EXPECT_EQ(Slot(0)->SpriteRenderer()->sprite, gc.Book()->stickerSets[0].color);
    EXPECT_TRUE(Slot(0)->SpriteRenderer()->enabled());
    gc.SetStickerSlotsToColored(false);
    EXPECT_EQ(Slot(0)->SpriteRenderer()->sprite, gc.Book()->stickerSets[0].white);
    EXPECT_FALSE(Slot(0)->SpriteRenderer()->enabled());
}

}  // namespace
}  // namespace play_test
