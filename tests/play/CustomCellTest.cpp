// A sticker with its own tray cell: the page hides the cell, the tray shows the sticker with that
// cell's picture and number badge (not in Hard and Daily levels), and both cells size a picture
// by whether it fits: centred and smaller, or fitted with its aspect kept.
#include "PlacementFixture.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/AspectRatioFitter.h"
#include "play/ui/CustomStickerUI.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::UI::CustomStickerUI;
using Sticker::UI::StickerUI;
using Json = nlohmann::ordered_json;

Json Rect(Json extra = Json::object()) {
    Json r{{"type", "RectTransform"}};
    r.update(extra);
    return r;
}

// Sticker 0's own cell, 300 x 300, its badge in the top-left corner showing 7.
void AddCustomCell(Json& page) {
    const std::string path = "CustomCells/Cell_0";
    Json icon{{"name", "Icon"},
              {"components",
               Json::array({Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}), Json{{"type", "Image"}},
                            Json{{"type", "AspectRatioFitter"}, {"aspectMode", 3}}})}};
    Json number{{"name", "Number"}, {"components", Json::array({Rect(), Json{{"type", "Text"}, {"text", "7"}, {"fontSize", 61}}})}};
    Json badge{{"name", "Badge"},
               {"components", Json::array({Rect({{"anchoredPosition", {-105, 105}}, {"sizeDelta", {90, 90}}}), Json{{"type", "Image"}}})},
               {"children", Json::array({number})}};
    Json cell{{"name", "Cell_0"},
              {"components", Json::array({Rect({{"sizeDelta", {300, 300}}}), Json{{"type", "Canvas"}, {"renderMode", 2}},
                                          Json{{"type", "Sticker.UI.CustomStickerUI"},
                                               {"rectCustomButton", path},
                                               {"iconSticker", path + "/Icon"},
                                               {"iconNumber", path + "/Badge"},
                                               {"textNumber", path + "/Badge/Number"}}})},
              {"children", Json::array({icon, badge})}};
    page["children"].push_back(Json{{"name", "CustomCells"}, {"children", Json::array({cell})}});
    page["components"][0]["stickerSets"][0]["customStickerUI"] = path;
}

class CustomCells : public TrayRun {
protected:
    GameController& StartWithCustomCell() {
        Page(4, {}, AddCustomCell);
        GameController& gc = Start();
        custom = gc.Book()->stickerSets[0].customStickerUI.Get();
        return gc;
    }
    CustomStickerUI* custom = nullptr;
};

TEST_F(CustomCells, ThePageHidesTheCellAndTheTrayTakesItsPictureAndBadgeButNotInHardAndDaily) {
    GameController& gc = StartWithCustomCell();
    ASSERT_NE(custom, nullptr);
    EXPECT_FALSE(custom->gameObject().activeSelf());
    EXPECT_FALSE(custom->gameObject().GetComponent<engine::Canvas>()->enabled());
    custom->GetIconSticker()->sprite = Square(6, 3);  // wider than the tray cell: fitted, aspect 2

    struct Case {
        const LevelMode* mode;
        bool badge;
    };
    for (Case c : {Case{&LevelMode::Normal, true}, Case{&LevelMode::Premium, true}, Case{&LevelMode::Collection, true},
                   Case{&LevelMode::Vip, true}, Case{&LevelMode::Hard, false}, Case{&LevelMode::Daily, false}}) {
        SCOPED_TRACE(c.mode->id);
        gc.CurrentLevelMode = c.mode;
        gc.SpawnStickersUI(gc.stickerUIList);
        StickerUI& cell = *gc.stickerUIList[0];
        ASSERT_EQ(cell.StickerIndex, 0);
        EXPECT_EQ(cell.iconSticker->sprite, custom->GetIconSticker()->sprite);
        EXPECT_EQ(cell.outlineSprite, custom->GetIconSticker()->sprite);
        EXPECT_TRUE(cell.iconSticker->gameObject().GetComponent<engine::AspectRatioFitter>()->enabled());
        const engine::Vector2 size = cell.iconSticker->rectTransform().size();
        EXPECT_NEAR(size.x / size.y, 2, 1e-3);
        EXPECT_EQ(cell.finalStickerSize, (engine::Vector3{1, 1, 1}));
        EXPECT_EQ(cell.isIconNumberActive, c.badge);
        EXPECT_EQ(cell.iconNumber->gameObject().activeSelf(), c.badge);
        if (c.badge) {
            EXPECT_EQ(cell.textNumber->text, "7");
            EXPECT_EQ(cell.textNumber->fontSize, 61);
            EXPECT_EQ(cell.iconNumber->rectTransform().sizeDelta(), (engine::Vector2{90, 90}));
            // It pops with the icon, then goes back under the cell where the page's cell has it.
            EXPECT_EQ(cell.iconNumber->transform().parent(), &cell.iconSticker->transform());
            app.Seconds(0.25);
            EXPECT_EQ(cell.iconNumber->transform().parent(), &cell.transform());
            const engine::Vector3 at = cell.iconNumber->transform().localPosition();
            const engine::Vector3 want = custom->GetIconNumber()->transform().localPosition();
            EXPECT_NEAR(at.x, want.x, 1e-3);
            EXPECT_NEAR(at.y, want.y, 1e-3);
        }
        EXPECT_NE(cell.iconNumber->transform().parent(), &cell.iconSticker->transform()) << "after the pop";
        app.Seconds(0.25);
    }
}

TEST_F(CustomCells, ATouchEndsThePopAndPutsTheBadgeBackUnderTheCell) {
    GameController& gc = StartWithCustomCell();
    gc.SpawnStickersUI(gc.stickerUIList);
    StickerUI& cell = *gc.stickerUIList[0];
    ASSERT_EQ(cell.iconNumber->transform().parent(), &cell.iconSticker->transform());
    cell.CompleteSpawnScaleAnimation();
    EXPECT_EQ(cell.iconNumber->transform().parent(), &cell.transform());
    // A plain sticker in the same cell shows no badge.
    cell.Initialize(Square(1, 1), Square(1, 1), 1);
    cell.Show();
    EXPECT_FALSE(cell.iconNumber->gameObject().activeSelf());
}

// Native size 100 units a world unit of the test sprites; the cells are 300 x 300.
TEST_F(CustomCells, APictureThatFitsIsCentredSmallerAndALargerOneIsFittedWithItsAspect) {
    GameController& gc = StartWithCustomCell();
    StickerUI& cell = *gc.stickerUIList[1];
    ASSERT_EQ(cell.stickerUIRect.width, 300);
    struct Case {
        float w, h;
        bool fromCompiler;
        bool fitted;
    };
    for (Case c : {Case{1, 2, false, false}, Case{3, 3, false, false}, Case{4, 2, false, true}, Case{1.5f, 3.5f, false, true},
                   Case{1, 2, true, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (c.fromCompiler ? " from the compiler" : ""));
        // Fitted: the fitter on, the cell's 300 filled along the longer side, the aspect kept.
        // Otherwise: native size, centred at 0.7.
        auto expectSized = [&c](engine::Image& icon) {
            EXPECT_EQ(icon.gameObject().GetComponent<engine::AspectRatioFitter>()->enabled(), c.fitted);
            const engine::Vector2 size = icon.rectTransform().size();
            if (c.fitted) {
                EXPECT_NEAR(size.x / size.y, c.w / c.h, 1e-3);
                EXPECT_NEAR(std::max(size.x, size.y), 300, 1e-3);
            } else {
                EXPECT_EQ(size, (engine::Vector2{c.w * 100, c.h * 100}));
                EXPECT_EQ(icon.rectTransform().anchorMin(), (engine::Vector2{0.5f, 0.5f}));
                EXPECT_EQ(icon.rectTransform().anchoredPosition(), (engine::Vector2{0, 0}));
                EXPECT_EQ(icon.transform().localScale(), (engine::Vector3{0.7f, 0.7f, 1}));
            }
        };
        if (!c.fromCompiler) {
            cell.Initialize(Square(c.w, c.h), Square(c.w, c.h), 1);
            cell.CompleteSpawnScaleAnimation();
            expectSized(*cell.iconSticker);
            // The tray cell fits at its default scale; finalStickerSize is where its looks return.
            const engine::Vector3 scale = c.fitted ? engine::Vector3{0.9f, 0.9f, 0} : engine::Vector3{0.7f, 0.7f, 1};
            EXPECT_EQ(cell.iconSticker->transform().localScale(), scale);
            EXPECT_EQ(cell.finalStickerSize, scale);
        }
        custom->Initialize(Square(c.w, c.h), 12, c.fromCompiler);
        EXPECT_EQ(custom->GetTextNumber()->text, "12");
        expectSized(*custom->GetIconSticker());
    }
}

}  // namespace
}  // namespace play_test
