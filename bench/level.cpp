// One frame of a busy level without drawing: the 300-sticker bench page (content/resources/Items/
// Bench_300.json) in the "Game" scene, a sticker dragged across the slots and three put animations
// always running; the frame's update, trigger contacts and tweens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/Scene.h"
#include "engine/ui/UiSystem.h"
#include "play/GameController.h"
#include "play/HeadlessLevel.h"
#include "play/PeelEffect.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"
#include "play/ui/StickerUI.h"

namespace {

constexpr float kStep = 1.0f / 60;

void BM_LevelFrameWithDragAndThreePuts(benchmark::State& state) {
    engine::SimClock clock;
    char dir[] = "/tmp/glimmer-bench-level-XXXXXX";
    if (!mkdtemp(dir)) return state.SkipWithError("no temp folder");
    {
        engine::EngineOptions options;
        options.clock = &clock;
        options.dataDir = dir;
        engine::Engine run(options);
        // Normal 1's stage record builds the bench page.
        engine::RegisterUiTypes();
        Sticker::GameController::RegisterTypes();
        std::ifstream in(std::string(GLIMMER_CONTENT_DIR) + "/resources/Items/Bench_300.json");
        engine::Resources::RegisterTemplate("Items/Normal_1",
                                            engine::Resources::ReadTemplate(nlohmann::ordered_json::parse(in), "Items/Bench_300"));
        Sticker::GameController* gc = Sticker::StartHeadlessNormalLevel(1, kStep);
        if (!gc || gc->stickerSlotsList.size() != 300) return state.SkipWithError("the bench page did not load");
        gc->SpawnStickersUI(gc->stickerUIList);
        engine::Camera* cam = engine::Camera::main();
        auto screen = [cam](engine::Vector3 w) { return cam->WorldToScreenPoint(w).xy(); };

        // Three stickers placed by drags: their pieces press on again and again.
        std::vector<engine::Ref<Sticker::Items::StickerPiece>> pressed;
        for (int i = 0; i < 3; ++i) {
            gc->OnStickerClicked(i, i, screen({0, 0, 0}), false);
            auto* slot = gc->stickerSlotsList[static_cast<std::size_t>(i)].Get();
            engine::Vector2 to = screen(slot->transform().position() + gc->offsetPos);
            gc->OnStickerDragged(i, to, false);
            run.Step(kStep);
            gc->OnStickerReleased(i, i, to, false);
            pressed.emplace_back(slot->GetStickerPiece());
        }
        // The next batch's first sticker follows a finger across the slots.
        const int dragged = gc->stickerUIList[0]->StickerIndex;
        gc->OnStickerClicked(dragged, 0, screen({0, 0, 0}), false);
        long frame = 0;
        for (auto _ : state) {
            if (frame % 45 == 0)
                for (auto& piece : pressed)
                    if (piece && piece->PeelEffect()) piece->PeelEffect()->AnimatePut();
            const float t = static_cast<float>(frame % 240) / 240;
            gc->OnStickerDragged(dragged, screen({-12 + 24 * t, 8 - 16 * t, 0}), false);
            run.Step(kStep);
            ++frame;
        }
        engine::SceneManager::UnloadScene("Game");
        run.Step(kStep);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrameWithDragAndThreePuts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
