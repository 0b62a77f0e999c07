#pragma once
// The shipped "Game" scene on the simulated clock with the hand-made page fixture standing in for
// a level's page template: six stickers, sticker 2 placed by the level itself, sticker 3 opening
// a nested book that holds stickers 4 and 5.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/LevelMode.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "foundation/corvel/CorvelTypes.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"
#include "play/GameController.h"
#include "play/items/Background.h"
#include "play/items/Book.h"
#include "play/items/StickerSlot.h"
#include "support/TestEngine.h"

namespace play_test {

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(GLIMMER_TEST_FIXTURES) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A sprite of w x h world units (10 pixels a unit).
inline engine::SpritePtr Square(float w, float h) {
    return engine::Sprite::Create(engine::Texture::Create(static_cast<int>(w * 10), static_cast<int>(h * 10)), {0.5f, 0.5f}, 10);
}

class PlayRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUiTypes();
        engine::RegisterAudioTypes();
        Corvel::RegisterTypes();
        Sticker::GameController::RegisterTypes();
        Sticker::GameController::SetSortingLayers();
        Vemo::SecurePrefs::Init();
        // A player who has had the first-time lessons; the lessons' own tests start without.
        for (const char* done : {"TutorialBook", "TutorialBuildSticker", "TutorialNestedBook"}) Vemo::SecurePrefs::SetBool(done, true);
        Sticker::LevelMode::Normal.AssignChapter(Kvt::Chapter::Load("Chapters/Normal"));
        Sticker::LevelMode::Daily.AssignChapter(Kvt::Chapter::Load("Chapters/Daily"));
        for (const char* name : {"Normal_1", "Normal_2", "Normal_3", "Normal_4"}) RegisterPage(std::string("Items/") + name);
    }

    // The fixture page as the template at path, with its pictures made here; `edit` may change
    // the page data first.
    void RegisterPage(const std::string& path, const std::function<void(nlohmann::ordered_json&)>& edit = {}) {
        auto json = nlohmann::ordered_json::parse(ReadFixture("Items/Fixture.json"));
        if (edit) edit(json);
        auto root = engine::Resources::ReadTemplate(json, path);
        auto* page = root->GetComponent<Sticker::Items::Book>();
        // Every picture layer, the books' and any other (a comic strip's cover and picture).
        for (Sticker::Items::Background* bg : root->GetComponentsInChildren<Sticker::Items::Background>(true)) {
            bg->SetBackgroundSprites(Square(8, 10), Square(8, 10));
            bg->gameObject().GetComponent<engine::SpriteRenderer>()->sprite = bg->SpriteNone();
        }
        if (page)
            for (auto& set : page->stickerSets) {
                set.outline = Square(1, 1);
                set.color = Square(1, 1);
                set.final = Square(1, 1);
            }
        engine::Resources::RegisterTemplate(path, std::move(root));
    }

    // Draws headless into a frame of a third of the game's 1242 x 2208.
    static bool DrawThirdSizeFrames() {
        engine::RenderDeviceSettings s;
        s.width = 414;
        s.height = 736;
        return engine::UiSystem::Install(s);
    }
    void Select(const Sticker::LevelMode& mode, std::int64_t level) {
        Kvt::Level::SetSelectedType(mode.id);
        Kvt::Level::Select(mode.id, level);
    }
    Sticker::GameController& LoadGame() {
        EXPECT_TRUE(engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive));
        auto* gc = Sticker::GameController::Instance();
        EXPECT_NE(gc, nullptr);
        return *gc;
    }
    // The level once play has started; Leave unloads it again.
    Sticker::GameController& Play(const Sticker::LevelMode& mode = Sticker::LevelMode::Normal, std::int64_t level = 1) {
        Select(mode, level);
        Sticker::GameController& gc = LoadGame();
        app.Frames(3);
        EXPECT_TRUE(gc.HasSimulationStarted);
        return gc;
    }
    void Leave() {
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
    Sticker::Items::StickerSlot* Slot(int i) {
        auto* gc = Sticker::GameController::Instance();
        return gc && gc->Book() ? gc->Book()->GetRelatedStickerSlot(i) : nullptr;
    }

    testing_support::TestEngine app;
};

}  // namespace play_test
