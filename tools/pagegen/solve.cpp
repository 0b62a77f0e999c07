// pagesolve: loads a level headless (Normal 1 unless told), as the game frames it, and writes the
// input script that solves it: for each sticker in the order the tray offers it, a drag from its
// tray cell to its slot, let go the drag's lift below the slot so that the piece lands on it. A
// sticker of a nested book is preceded by a tap on the book's placed trigger, which opens it.
// Frame pixels. With --count it stops after that many stickers; with --hold each drag is a press,
// one move onto the slot and a release; with --lessons-done it plays as a player who has had the
// nested-book lesson. With --peel it loads Daily 1 and writes one tap on the
// bare page (a miss), then a tap on each sticker the tray asks for, in its order.
//
//   pagesolve [--check] [--start SECONDS] [--level MODE:N] [--count K] [--hold] [--lessons-done] [--peel] SCRIPT
//
// With --check nothing is written; it fails when SCRIPT differs from what it would write.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "app/LevelMode.h"
#include "play/GameController.h"
#include "play/items/Book.h"
#include "play/HeadlessLevel.h"
#include "play/TutorialNestedBookUIController.h"
#include "foundation/vemo/SecurePrefs.h"
#include "play/items/StickerSlot.h"
#include "screens/InGameUIController.h"
#include "play/ui/StickerUI.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr double kDragSeconds = 0.5;
// Room for the put (0.75 s) and the next batch's pop before the next drag.
constexpr double kPitchSeconds = 1.5;
// A peel ends about 2 s after its tap, when its tray cell has revealed it and the tray refills.
constexpr double kPeelPitchSeconds = 2.5;

struct Frame {
    long x, y;
};

Frame ToFrame(engine::Vector2 screen) {
    engine::Vector2 f = engine::Screen::ToFrame(screen);
    return {std::lround(f.x), std::lround(f.y)};
}

struct Target {
    std::string mode = "main";
    long level = 1;
    int count = -1;  // every sticker
    // Press, one move onto the slot and a release a moment later, in place of a drag: the piece
    // rests on a small slot for a few physics steps before it is let go.
    bool hold = false;
    // As a player who has had the nested-book lesson, which holds play at the first trigger.
    bool lessonsDone = false;
    std::string Name() const { return mode + ":" + std::to_string(level); }
};

// `play` on a fresh headless engine on the simulated clock, with a data folder of its own; its
// script.
std::string RunHeadless(const std::function<std::string(engine::Engine&)>& play) {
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
        script = play(run);
        engine::SceneManager::UnloadScene("Game");
        run.Step(kStep);
    }
    std::filesystem::remove_all(dir);
    return script;
}

std::string Solve(double start, const Target& target) {
    return RunHeadless([start, &target](engine::Engine& run) {
        Sticker::GameController* gc = Sticker::StartHeadlessLevel(target.mode, target.level, kStep, true);
        if (!gc) throw std::runtime_error(target.Name() + " does not start");
        if (target.lessonsDone) Vemo::SecurePrefs::SetBool(Sticker::TutorialNestedBookUIController::kCompletedKey, true);
        // The app refills the tray one cell at a time; without the boot scene say so here.
        gc->currentSpawnMode = Sticker::SpawnMode::Immediate;
        // Play's start fills the tray; a scene without the frame loop gets it filled here.
        bool offered = false;
        for (auto& cell : gc->stickerUIList) offered = offered || (cell && cell->ShownInBoardUI());
        if (!offered) gc->SpawnStickersUI(gc->stickerUIList);

        std::ostringstream out;
        bool nested = false;
        for (const auto& set : gc->Book()->stickerSets) nested = nested || set.nestedBook;
        if (target.count < 0)
            out << "# Solves " << (target.mode == "main" ? "Normal " + std::to_string(target.level) : target.Name())
                << ": each sticker dragged from its tray cell onto its slot"
                << (nested ? ", a nested book opened first by a tap on its trigger" : "") << ". Written by pagesolve.\n";
        else
            out << "# Places the first " << target.count << " stickers of " << target.Name()
                << ", each dragged from its tray cell onto its slot. Written by pagesolve.\n";
        int placed = 0;
        engine::Camera* cam = engine::Camera::main();
        double at = start;
        for (int guard = 0; gc->PlacedStickersCount < gc->MaxPlacedStickersCount && placed != target.count && guard < 1000; ++guard) {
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
            char line[192];
            if (target.hold) {
                std::snprintf(line, sizeof line, "%.2f press %ld %ld  # sticker %d\n%.2f move %ld %ld\n%.2f release\n", at, a.x, a.y, i,
                              at + kDragSeconds / 2, b.x, b.y, at + kDragSeconds);
            } else {
                std::snprintf(line, sizeof line, "%.2f drag %ld %ld %ld %ld %.2f  # sticker %d\n", at, a.x, a.y, b.x, b.y, kDragSeconds, i);
            }
            out << line;
            // The same drag here, so the tray moves on as it will in the run.
            gc->OnStickerDragged(i, to, false);
            run.Step(kStep);
            gc->OnStickerReleased(i, k, to, false);
            if (!slot->IsFilled()) throw std::runtime_error("sticker " + std::to_string(i) + " does not land on its slot");
            for (int f = 0; f < 60; ++f) run.Step(kStep);
            at += kPitchSeconds;
            ++placed;
        }
        return out.str();
    });
}

void StepSeconds(engine::Engine& run, double seconds) {
    for (int f = 0; f < static_cast<int>(seconds / kStep + 0.5); ++f) run.Step(kStep);
}

// A point of the page that no takeable sticker covers, from a grid over the page's bounds.
engine::Vector2 BarePagePoint(const Sticker::GameController& gc) {
    const engine::Rect page = gc.Book()->GetCollider()->bounds();
    std::array<engine::Collider2D*, Sticker::GameController::kOverlapResults> hits{};
    for (int row = 1; row < 20; ++row)
        for (int col = 1; col < 10; ++col) {
            const engine::Vector2 p{page.x + page.width * static_cast<float>(col) / 10, page.y + page.height * static_cast<float>(row) / 20};
            const int n = engine::Physics2D::OverlapPoint(p, hits);
            bool onPage = false, onSticker = false;
            for (int k = 0; k < n; ++k) {
                onPage = onPage || hits[static_cast<std::size_t>(k)]->gameObject().GetComponent<Sticker::Items::Book>();
                onSticker = onSticker || hits[static_cast<std::size_t>(k)]->gameObject().tag() == Sticker::GameController::StickerTag;
            }
            // Clear of the HUD's bars, which take taps before the board.
            if (onPage && !onSticker && n < static_cast<int>(hits.size()) && row > 3 && row < 17) return p;
        }
    throw std::runtime_error("the page has no bare point");
}

std::string SolvePeel(double start) {
    return RunHeadless([start](engine::Engine& run) {
        Sticker::GameController* gc = Sticker::StartHeadlessLevel(Sticker::LevelMode::Daily.id, 1, kStep, true);
        if (!gc) throw std::runtime_error("Daily 1 does not start");
        gc->currentSpawnMode = Sticker::SpawnMode::Immediate;
        int misses = 0;
        gc->onIncorrectPeel.Add([&misses] { ++misses; });
        engine::Camera* cam = engine::Camera::main();
        std::ostringstream out;
        out << "# Peels Daily 1: a miss on the bare page, then each sticker the tray asks for. Written by pagesolve.\n";
        char line[128];
        auto tap = [&](engine::Vector2 world, double at, const std::string& what) {
            const engine::Vector3 screen = cam->WorldToScreenPoint({world.x, world.y, 0});
            const Frame f = ToFrame(screen.xy());
            std::snprintf(line, sizeof line, "%.2f tap %ld %ld  # %s\n", at, f.x, f.y, what.c_str());
            out << line;
            gc->GetTouchedSticker(screen);
            StepSeconds(run, kPeelPitchSeconds);
        };
        double at = start;
        tap(BarePagePoint(*gc), at, "a miss on the bare page");
        if (misses != 1) throw std::runtime_error("the tap on the bare page costs no heart");
        for (int guard = 0; gc->PlacedStickersCount < gc->MaxPlacedStickersCount && guard < 1000; ++guard) {
            int i = -1;
            for (const auto& cell : gc->stickerUIList)
                if (cell && !cell->IsFilled && cell->ShownInBoardUI()) {
                    i = cell->StickerIndex;
                    break;
                }
            if (i < 0) throw std::runtime_error("the tray asks for nothing with stickers left");
            at += kPeelPitchSeconds;
            const std::size_t peeled = gc->placedStickersIndex.size();
            tap(gc->stickerSlotsList[static_cast<std::size_t>(i)]->transform().position().xy(), at, "sticker " + std::to_string(i));
            if (gc->placedStickersIndex.size() != peeled + 1 || gc->placedStickersIndex.back() != i)
                throw std::runtime_error("the tap on sticker " + std::to_string(i) + " does not peel it");
        }
        if (!gc->HasSimulationCompleted) throw std::runtime_error("Daily 1 is not won");
        return out.str();
    });
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false, peel = false;
    double start = 8;
    std::string path;
    Target target;
    bool bad = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--start" && i + 1 < argc) start = std::atof(argv[++i]);
        else if (a == "--count" && i + 1 < argc) target.count = std::atoi(argv[++i]);
        else if (a == "--hold") target.hold = true;
        else if (a == "--lessons-done") target.lessonsDone = true;
        else if (a == "--level" && i + 1 < argc) {
            const std::string v = argv[++i];
            const auto colon = v.find(':');
            target.mode = v.substr(0, colon);
            target.level = colon == std::string::npos ? 0 : std::atol(v.c_str() + colon + 1);
            bad = bad || target.level < 1;
        } else if (a == "--peel") peel = true;
        else path = a;
    }
    if (path.empty() || bad || target.count == 0 || target.count < -1) {
        std::cerr << "usage: pagesolve [--check] [--start SECONDS] [--level MODE:N] [--count K] [--hold] [--lessons-done] [--peel] SCRIPT\n";
        return 2;
    }
    engine::Log::SetStderr(false);
    std::string script;
    try {
        script = peel ? SolvePeel(start) : Solve(start, target);
    } catch (const std::exception& e) {
        std::cerr << "pagesolve: " << e.what() << "\n";
        return 1;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (check) {
        if (old.str() == script) return 0;
        std::cerr << "pagesolve: " << path << " differs from " << (peel ? std::string("Daily 1") : target.Name()) << "; run content/stages-src/regenerate.sh\n";
        return 1;
    }
    std::ofstream(path, std::ios::binary) << script;
    return 0;
}
