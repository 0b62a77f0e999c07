/*
 * Brings a level up from nothing but a running engine: registers types, installs a UI system,
 * selects the level and steps the loaded scene until play has started and settled.
 */
#include "play/HeadlessLevel.h"

#include <optional>

#include "app/LevelMode.h"
#include "app/Tuning.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "foundation/corvel/CorvelTypes.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"
#include "play/GameController.h"

namespace Sticker {

GameController* StartHeadlessNormalLevel(std::int64_t level, float step, bool draw) {
    return StartHeadlessLevel(LevelMode::Normal, "Chapters/Normal", level, step, draw);
}

// Creates no engine of its own, so one must already be current. The scene takes no level number,
// so the mode's chapter and the level are set before it loads.
GameController* StartHeadlessLevel(const LevelMode& mode, const char* chapter, std::int64_t level, float step, bool draw) {
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    Corvel::RegisterTypes();
    GameController::RegisterTypes();
    GameController::SetSortingLayers();
    // Without `draw`, or when the drawing UI system fails to install, the one without a render
    // device is installed instead.
    if (!draw || !engine::UiSystem::Install(engine::RenderDeviceSettings{1242, 2208, true}))
        engine::UiSystem::Install(std::nullopt);
    Vemo::SecurePrefs::Init();
    mode.AssignChapter(Kvt::Chapter::Load(chapter));
    Kvt::Level::SetSelectedType(mode.id);
    Kvt::Level::Select(mode.id, level);
    if (!engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Single)) return nullptr;
    GameController* gc = GameController::Instance();
    engine::Engine& run = engine::Engine::Current();
    // The limit counts steps, not seconds: 600 steps are ten seconds at a step of 1/60, but twenty
    // at 1/30.
    for (int i = 0; i < 600 && gc && !gc->HasSimulationStarted; ++i) run.Step(step);
    if (!gc || !gc->HasSimulationStarted) return nullptr;
    // The board camera frames the page once the display's bars are known, a moment after start.
    for (int i = 0; i < 120; ++i) run.Step(step);
    // Nothing draws here: lay the canvases out as a drawn frame would.
    engine::Canvas::ForceUpdateCanvases();
    return gc;
}

}  // namespace Sticker
