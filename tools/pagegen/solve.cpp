// pagesolve: loads a Normal level (1 unless told) headless, as the game frames it, and writes the
// input script that solves it: for each sticker in the order the tray offers it, a drag from its
// tray cell to its slot, let go the drag's lift below the slot so that the piece lands on it. A
// sticker of a nested book is preceded by a tap on the book's placed trigger, which opens it.
// Frame pixels.
//
//   pagesolve [--check] [--start SECONDS] [--level N] SCRIPT
//
// With --check nothing is written; it fails when SCRIPT differs from what it would write.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "play/GameController.h"
#include "play/HeadlessLevel.h"
#include "play/items/Book.h"
#include "play/items/StickerSlot.h"
#include "screens/InGameUIController.h"
#include "play/ui/StickerUI.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr double kDragSeconds = 0.5;
// Room for the put (0.75 s) and the next batch's pop before the next drag.
constexpr double kPitchSeconds = 1.5;

struct Frame {
    long x, y;
};

Frame ToFrame(engine::Vector2 screen) {
    engine::Vector2 f = engine::Screen::ToFrame(screen);
    return {std::lround(f.x), std::lround(f.y)};
}

std::string Solve(double start, int level) {
    engine::SimClock clock;
    char dir[] = "/tmp/pagesolve-XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("no temp folder");
    std::string script;
    {
        engine::EngineOptions options;
        options.clock = &clock;
        options.dataDir = dir;
        options.headless = true;
        engine::Engine run(options);
        // The level's display decides how much of the screen the board gets.
        Sticker::UI::InGameUIController::RegisterTypes();
        Sticker::GameController* gc = Sticker::StartHeadlessNormalLevel(level, kStep, true);
        if (!gc) throw std::runtime_error("Normal " + std::to_string(level) + " does not start");
        // The app refills the tray one cell at a time; without the boot scene say so here.
        gc->currentSpawnMode = Sticker::SpawnMode::Immediate;
        // Play's start fills the tray; a scene without the frame loop gets it filled here.
        bool offered = false;
        for (auto& cell : gc->stickerUIList) offered = offered || (cell && cell->ShownInBoardUI());
        if (!offered) gc->SpawnStickersUI(gc->stickerUIList);

        std::ostringstream out;
        out << "# Solves Normal " << level << ": each sticker dragged from its tray cell onto its slot";
        out << (level == 1 ? "" : ", a nested book opened first by a tap on its trigger") << ". Written by pagesolve.\n";
        engine::Camera* cam = engine::Camera::main();
        double at = start;
        for (int guard = 0; gc->PlacedStickersCount < gc->MaxPlacedStickersCount && guard < 1000; ++guard) {
            int k = -1;
            for (std::size_t c = 0; c < gc->stickerUIList.size() && k < 0; ++c)
                if (auto* cell = gc->stickerUIList[c].Get(); cell && !cell->IsFilled && cell->ShownInBoardUI()) k = static_cast<int>(c);
            if (k < 0) throw std::runtime_error("the tray offers nothing with stickers left");
            Sticker::UI::StickerUI& cell = *gc->stickerUIList[static_cast<std::size_t>(k)];
            const int i = cell.StickerIndex;
            Sticker::Items::StickerSlot* slot = gc->stickerSlotsList[static_cast<std::size_t>(i)].Get();
            Sticker::Items::Book* own = slot->BookParent();
            if (own && own != gc->MainBook() && gc->CurrentNestedBook() != own) {
                Sticker::Items::StickerSlot* trigger = own->StickerTrigger();
                if (!trigger || !trigger->IsFilled()) throw std::runtime_error("sticker " + std::to_string(i) + "'s book has no placed trigger");
                const Frame t = ToFrame(cam->WorldToScreenPoint(trigger->transform().position()).xy());
                char line[128];
                std::snprintf(line, sizeof line, "%.2f tap %ld %ld  # opens the book of sticker %d\n", at, t.x, t.y, trigger->StickerIndex());
                out << line;
                gc->OpenNestedBook(trigger->StickerIndex());
                for (int f = 0; f < 60; ++f) run.Step(kStep);
                if (gc->CurrentNestedBook() != own) throw std::runtime_error("the book of sticker " + std::to_string(i) + " does not open");
                at += kPitchSeconds;
            }
            auto* canvas = cell.gameObject().GetComponentInParent<engine::Canvas>();
            const engine::Vector2 from = canvas->WorldToScreen(cell.transform().position());
            gc->OnStickerClicked(i, k, from, false);
            const engine::Vector2 to = cam->WorldToScreenPoint(slot->transform().position() + gc->offsetPos).xy();
            const Frame a = ToFrame(from), b = ToFrame(to);
            char line[128];
            std::snprintf(line, sizeof line, "%.2f drag %ld %ld %ld %ld %.2f  # sticker %d\n", at, a.x, a.y, b.x, b.y, kDragSeconds, i);
            out << line;
            // The same drag here, so the tray moves on as it will in the run.
            gc->OnStickerDragged(i, to, false);
            run.Step(kStep);
            gc->OnStickerReleased(i, k, to, false);
            if (!slot->IsFilled()) throw std::runtime_error("sticker " + std::to_string(i) + " does not land on its slot");
            for (int f = 0; f < 60; ++f) run.Step(kStep);
            at += kPitchSeconds;
        }
        script = out.str();
        engine::SceneManager::UnloadScene("Game");
        run.Step(kStep);
    }
    std::filesystem::remove_all(dir);
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    double start = 8;
    int level = 1;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--start" && i + 1 < argc) start = std::atof(argv[++i]);
        else if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        else path = a;
    }
    if (path.empty()) {
        std::cerr << "usage: pagesolve [--check] [--start SECONDS] [--level N] SCRIPT\n";
        return 2;
    }
    engine::Log::SetStderr(false);
    std::string script;
    try {
        script = Solve(start, level);
    } catch (const std::exception& e) {
        std::cerr << "pagesolve: " << e.what() << "\n";
        return 1;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (check) {
        if (old.str() == script) return 0;
        std::cerr << "pagesolve: " << path << " differs from Normal " << level << "; run content/stages-src/regenerate.sh\n";
        return 1;
    }
    std::ofstream(path, std::ios::binary) << script;
    return 0;
}
