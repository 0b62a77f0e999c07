#pragma once
// A level with the tray: a page of n main-page stickers (some of them build stickers) in the
// shipped "Game" scene with its "BoardUI", the UI system on, sounds on the recording device, and
// a stand-in HUD that records the counter.
#include <optional>
#include <set>

#include "PlayFixture.h"
#include "app/LevelScreens.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/vemo/AudioManager.h"
#include "play/CameraController.h"
#include "play/items/StickerPiece.h"
#include "play/ui/StickerUI.h"

namespace play_test {

class RecordingHud : public Sticker::InGameUIController {
public:
    std::vector<std::string>* log = nullptr;
    float topBoardY = -1000;
    void GameOver(bool, bool) override {}
    void SetCurrentPlacedSticker(int amount) override {
        if (log) log->push_back("hud " + std::to_string(amount));
    }
    float GetTopBoardYPosition() override { return topBoardY; }
};

class TrayRun : public PlayRun {
protected:
    void SetUp() override {
        engine::AudioDevice::SetCurrent(&device);
        PlayRun::SetUp();
        Vemo::AudioManager::RegisterTypes();
        engine::UiSystem::Install(std::nullopt);
    }
    void TearDown() override { engine::AudioDevice::SetCurrent(nullptr); }

    // n stickers in a row of slots at y = 3, 1, -1 ... (four a row), `build` of them built by the level.
    void Page(int n, std::set<int> build = {}, const std::function<void(nlohmann::ordered_json&)>& more = {},
              const std::string& path = "Items/Normal_1") {
        RegisterPage(path, [&](nlohmann::ordered_json& j) {
            auto slot = j["children"][1]["children"][0];
            auto& sets = j["components"][0]["stickerSets"];
            auto set = sets[0];
            sets = nlohmann::ordered_json::array();
            auto& slots = j["children"][1]["children"];
            slots = nlohmann::ordered_json::array();
            for (int i = 0; i < n; ++i) {
                auto s = slot;
                s["name"] = "Slot_" + std::to_string(i);
                s["position"] = {-3 + 2 * (i % 4), 3 - 2 * (i / 4), 0};
                slots.push_back(s);
                auto st = set;
                st["stickerSlot"] = st["collider"] = "Slots/Slot_" + std::to_string(i);
                st["isBuildSticker"] = build.contains(i);
                sets.push_back(st);
            }
            j["children"].erase(2);  // no nested book
            if (more) more(j);
        });
    }

    // Loads the level and fills the tray as play's start does.
    Sticker::GameController& Start(Sticker::SpawnMode mode = Sticker::SpawnMode::Normal,
                                   const Sticker::LevelMode& level = Sticker::LevelMode::Normal) {
        Select(level, 1);
        Sticker::GameController& gc = LoadGame();
        app.Frames(2);
        // The start framing the geometry below counts with, held still.
        if (auto* camera = Sticker::CameraController::Instance()) camera->SetEnabled(false);
        engine::Camera::main()->orthographicSize = 9;
        engine::Camera::main()->transform().SetPosition({0, 0, -20});
        // No renderer here: lay the canvases out as a drawn frame would.
        engine::Canvas::ForceUpdateCanvases();
        gc.currentSpawnMode = mode;
        if (mode == Sticker::SpawnMode::Normal) gc.SpawnStickersUI(gc.stickerUIList);
        else gc.SpawnStickersUIImmediate(true);
        app.Frames(1);
        return gc;
    }

    // What the tray shows, cell by cell: the sticker index, or -1 for an empty cell.
    std::vector<int> Tray(Sticker::GameController& gc) {
        std::vector<int> out;
        for (auto& cell : gc.stickerUIList) out.push_back(cell->ShownInBoardUI() ? cell->StickerIndex : -1);
        return out;
    }
    int CellOf(Sticker::GameController& gc, int i) {
        for (std::size_t k = 0; k < gc.stickerUIList.size(); ++k)
            if (gc.stickerUIList[k]->StickerIndex == i && !gc.stickerUIList[k]->IsFilled) return static_cast<int>(k);
        return -1;
    }
    static engine::Vector2 ScreenOf(engine::Vector3 world) { return engine::Camera::main()->WorldToScreenPoint(world).xy(); }

    // Takes sticker i from its cell and lets go once the piece's centre is at `target` (a frame
    // later, so the trigger contacts are current).
    void Drop(Sticker::GameController& gc, int i, engine::Vector3 target) {
        const int k = CellOf(gc, i);
        ASSERT_GE(k, 0) << "sticker " << i << " is not in the tray";
        gc.OnStickerClicked(i, k, ScreenOf({0, -7, 0}), false);
        const engine::Vector2 finger = ScreenOf(target + gc.offsetPos);
        gc.OnStickerDragged(i, finger, false);
        app.Frames(1);
        gc.OnStickerReleased(i, k, finger, false);
    }
    void Place(Sticker::GameController& gc, int i) { Drop(gc, i, Slot(i)->transform().position()); }

    std::vector<std::string> Effects() {
        std::vector<std::string> out;
        for (const auto& e : device.Events("Effects", engine::VoiceChange::Play)) out.push_back(e.clip);
        return out;
    }

    engine::RecordingAudioDevice device;
};

}  // namespace play_test
