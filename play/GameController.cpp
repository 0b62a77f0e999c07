/*
 * Takes a level from its selection to a playable board. OnStarted runs StartLevel, which waits for
 * InitializeLevel to build the stage's items, shipped or downloaded, then finds the pages,
 * restores saved stickers and binds the level's end and the powerups. Two mechanics share the
 * slots and counters: in Normal, stickers are put into slots; in Reverse, used by daily levels,
 * they start in place and are peeled. The order of set-up matters, because later steps read the
 * sticker list, counters and sorting orders that earlier ones fill. A level that yields no main
 * page is left for another scene.
 */
#include "play/GameController.h"

#include <algorithm>
#include <limits>
#include <set>

#include "app/LevelScreens.h"
#include "app/DownloadController.h"
#include "app/Events.h"
#include "app/LevelMode.h"
#include "app/LoadingController.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/Tuning.h"
#include "app/meta/DailyChallengesController.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/content/DownloadableContent.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/behaviours/Curve.h"
#include "foundation/behaviours/PanelStarCurrency.h"
#include "foundation/corvel/Stage.h"
#include "foundation/corvel/StageErrors.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/ParticleController.h"
#include "foundation/vemo/Spawnable.h"
#include "play/AuthoringComponents.h"
#include "play/CameraController.h"
#include "play/ComicStripController.h"
#include "play/CameraTriggerUI.h"
#include "play/CompassController.h"
#include "play/HandGestureController.h"
#include "play/CurrencyEffectInBoardController.h"
#include "play/CustomNestedCompleteController.h"
#include "play/InteractableStickerAnimation.h"
#include "play/MarkController.h"
#include "play/MovingStickerController.h"
#include "play/SpawnFollowCurve.h"
#include "play/SpawnFollowCurveController.h"
#include "play/ScreenCaptureController.h"
#include "play/SoundController.h"
#include "play/TutorialBookUIController.h"
#include "play/TutorialBuildStickerUIController.h"
#include "play/TutorialNestedBookUIController.h"
#include "play/items/Background.h"
#include "play/items/Book.h"
#include "play/items/NestedBookCloseButton.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"
#include "play/PeelEffect.h"
#include "play/RevealController.h"
#include "play/ui/ImageShineEffect.h"
#include "play/ui/PanelClockCurrency.h"
#include "play/ui/PanelCompassCurrency.h"
#include "play/ui/PanelHintCurrency.h"
#include "play/ui/StickerUI.h"
#include "play/ui/UIFlash.h"
#include "play/ui/UITouchBlocker.h"
#include "sdk/DataAnalytics.h"
#include "sdk/SDKEvent.h"

namespace Sticker {

using Items::Background;
using Items::StickerPiece;
using Items::StickerSlot;

// Ties the type names found in scene data and templates to their classes. A component used by a
// scene object or template has to be registered before that data is read, so a new component of
// the board needs its entry here or in RegisterAuthoringTypes.
void GameController::RegisterTypes() {
    engine::TypeRegistry::Register<GameController>(kTypeName);
    engine::TypeRegistry::Register<SoundController>(SoundController::kTypeName);
    engine::TypeRegistry::Register<Items::Book>(Items::Book::kTypeName);
    engine::TypeRegistry::Register<Items::Background>(Items::Background::kTypeName);
    engine::TypeRegistry::Register<Items::NestedBookCloseButton>(Items::NestedBookCloseButton::kTypeName);
    engine::TypeRegistry::Register<Items::StickerSlot>(Items::StickerSlot::kTypeName);
    engine::TypeRegistry::Register<Items::StickerPiece>(Items::StickerPiece::kTypeName);
    engine::TypeRegistry::Register<CameraController>(CameraController::kTypeName);
    engine::TypeRegistry::Register<CameraTriggerUI>(CameraTriggerUI::kTypeName);
    engine::TypeRegistry::Register<PeelEffect>(PeelEffect::kTypeName);
    engine::TypeRegistry::Register<RevealController>(RevealController::kTypeName);
    engine::TypeRegistry::Register<UI::StickerUI>(UI::StickerUI::kTypeName);
    engine::TypeRegistry::Register<UI::CustomStickerUI>(UI::CustomStickerUI::kTypeName);
    engine::TypeRegistry::Register<UI::UIFlash>(UI::UIFlash::kTypeName);
    engine::TypeRegistry::Register<ImageShineEffect>(ImageShineEffect::kTypeName);
    engine::TypeRegistry::Register<UI::UITouchBlocker>(UI::UITouchBlocker::kTypeName);
    engine::TypeRegistry::Register<HandGestureController>(HandGestureController::kTypeName);
    engine::TypeRegistry::Register<CompassController>(CompassController::kTypeName);
    // Placement marks and flights, with the foundation types their scene objects name.
    engine::TypeRegistry::Register<Vemo::Spawnable>(Vemo::Spawnable::kTypeName);
    engine::TypeRegistry::Register<Vemo::ParticleController>(Vemo::ParticleController::kTypeName);
    engine::TypeRegistry::Register<Curve>(Curve::kTypeName);
    engine::TypeRegistry::Register<PanelStarCurrency>(PanelStarCurrency::kTypeName);
    engine::TypeRegistry::Register<MarkController>(MarkController::kTypeName);
    engine::TypeRegistry::Register<XMark>(XMark::kTypeName);
    engine::TypeRegistry::Register<CurrencyEffectInBoardController>(CurrencyEffectInBoardController::kTypeName);
    engine::TypeRegistry::Register<PanelCompassCurrency>(PanelCompassCurrency::kTypeName);
    engine::TypeRegistry::Register<PanelHintCurrency>(PanelHintCurrency::kTypeName);
    engine::TypeRegistry::Register<PanelClockCurrency>(PanelClockCurrency::kTypeName);
    engine::TypeRegistry::Register<MovingStickerController>(MovingStickerController::kTypeName);
    engine::TypeRegistry::Register<SpawnFollowCurveController>(SpawnFollowCurveController::kTypeName);
    engine::TypeRegistry::Register<SpawnFollowCurve>(SpawnFollowCurve::kTypeName);
    // The screen capture.
    engine::TypeRegistry::Register<ScreenCaptureController>(ScreenCaptureController::kTypeName);
    // Comic strips and what the level editor leaves on a template.
    engine::TypeRegistry::Register<ComicStripController>(ComicStripController::kTypeName);
    RegisterAuthoringTypes();
    // The first-time lessons.
    engine::TypeRegistry::Register<TutorialBookUIController>(TutorialBookUIController::kTypeName);
    engine::TypeRegistry::Register<TutorialBuildStickerUIController>(TutorialBuildStickerUIController::kTypeName);
    engine::TypeRegistry::Register<TutorialNestedBookUIController>(TutorialNestedBookUIController::kTypeName);
    engine::TypeRegistry::Register<CustomNestedCompleteController>(CustomNestedCompleteController::kTypeName);
}

void GameController::SetSortingLayers() {
    engine::SortingLayer::SetLayers({SortingLayerDefault, SortingLayerNestedBook, SortingLayerStickerBoard, SortingLayerUI});
}

// Null both when no session exists and when the current one is of another type, so callers test
// the result before use.
GameController* GameController::Instance() { return dynamic_cast<GameController*>(LevelSession::Instance()); }

// Returns a reference to a member, so it holds only as long as this controller. Modes are compared
// by address, since LevelMode's entries are shared objects. Daily and Hard fall back to the common
// highlighter when the scene names no daily material, and the result can be null when neither was
// read.
const engine::MaterialPtr& GameController::GetHighlightedMaterial() const {
    if ((CurrentLevelMode == &LevelMode::Daily || CurrentLevelMode == &LevelMode::Hard) && highlighterDailyMaterial)
        return highlighterDailyMaterial;
    return highlighterMaterial;
}

// ---- creation and destruction

void GameController::OnCreated() {
    // The base runs first here and last in OnRemoved. The three subscriptions below carry this
    // object as owner, which is the key OnRemoved uses to take them off; one added without it
    // would outlive the controller with a dangling capture.
    LevelSession::OnCreated();
    NextLevelNumber = -1;
    Events::GAMETIPTIME().Add([this](int index) { GameTipTime(index); }, this);
    Events::OVERGAMETIPTIME().Add([this] { GameOverTipTime(); }, this);
    TiravoSDK::SDKEvent::WeChatHide().Add([this] { PauseInVideo(); }, this);
    // The hand is this scene's own; tests put counters in its place.
    frameHooks.animatePlaceSticker = [] {
        if (HandGestureController* hand = HandGestureController::Instance()) hand->AnimatePlaceSticker();
    };
    // This hook and its neighbours look their controller up at the time of the call, not now, so
    // the order in which scene objects are created does not matter and an absent controller turns
    // the call into nothing.
    frameHooks.hideIconHand = [] {
        if (HandGestureController* hand = HandGestureController::Instance()) hand->HideIconHand();
    };
    // Goes through the tray cells in list order and gives the sticker index of the first unfilled
    // one, or -1 when the tray is empty or filled. The result is an index into the page's
    // stickers, not the position of the cell.
    frameHooks.firstUnplacedTraySticker = [this] {
        for (const auto& cell : stickerUIList)
            if (cell && !cell->IsFilled) return cell->StickerIndex;
        return -1;
    };
    // Without a compass the answer is false, so an absent compass reads as one that is not paused.
    frameHooks.isCompassPaused = [] {
        const CompassController* compass = CompassController::Instance();
        return compass && compass->IsPaused;
    };
    frameHooks.compassFollowSticker = [](StickerSlot& slot) {
        if (CompassController* compass = CompassController::Instance()) compass->FollowSticker(slot);
    };
    frameHooks.disableCompass = [] {
        if (CompassController* compass = CompassController::Instance()) compass->DisableCompass();
    };
    frameHooks.getTouchedSticker = [this](engine::Vector3 screenPosition) { GetTouchedSticker(screenPosition); };
    peelHooks.openNestedBook = [this](int stickerIndex) { OpenNestedBook(stickerIndex); };
    peelHooks.powerupNextStep = [this](int stickerIndex) { OnPowerupNextStep(stickerIndex); };
    // The hooks above are set in OnCreated so that they exist before OnStarted launches the
    // loading routine.
    BindPictureReveal();
}

void GameController::OnFirstTimePlayReverseMechanic() {
    if (HandGestureController* hand = HandGestureController::Instance()) hand->AnimateTapSticker();
    if (InGameUIController* hud = InGameUIController::Instance()) hud->ShowTapTheStickerInstruction(true);
}

void GameController::GameOverTipTime() {
    if (frameHooks.hideIconHand) frameHooks.hideIconHand();
}

// Loading spans several frames, so it runs as a routine and this call returns at its first wait
// with the board not yet built.
void GameController::OnStarted() { StartRoutine(StartLevel()); }

void GameController::OnRemoved() {
    Events::GAMETIPTIME().RemoveAll(this);
    Events::OVERGAMETIPTIME().RemoveAll(this);
    TiravoSDK::SDKEvent::WeChatHide().RemoveAll(this);
    // The nested-book events and the two custom ones keep their listeners: their owners leave
    // with the scene themselves.
    onSimulationStarted.Clear();
    onFirstStickerInteractableClicked.Clear();
    onStickerUIClicked.Clear();
    onStickerUIReleased.Clear();
    onStickerUIPlaced.Clear();
    onPlacedStickersCountChanged.Clear();
    onIncorrectPeel.Clear();
    onRevived.Clear();
    UnbindLevelEnd();
    UnbindPowerups();
    // The tween belongs to the camera controller and may still be running when the level goes,
    // hence the explicit stop.
    if (CameraController* camera = CameraController::Instance()) camera->KillZoomOutTween();
    LevelSession::OnRemoved();
}

// ---- pause

void GameController::PauseGame() { SetPaused(true); }
void GameController::UnpauseGame() { SetPaused(false); }

// Pausing and resuming in one place: a flag, not a count, so one resume undoes any number of
// pauses; a running tutorial keeps the input as it set it, and so does the end of the level (a
// popup closing over the result must not hand the board back).
void GameController::SetPaused(bool paused) {
    // The compass and the blimp follow the flag before the early return, so they stop and resume
    // during a tutorial too. Only the input switches are held back. After the end of the level a
    // pause still turns input off, while the matching resume returns early and leaves it off.
    isGamePaused = paused;
    IsPauseHandGestureAndPowerUpRedirect = paused;
    if (CompassController* compass = CompassController::Instance()) paused ? compass->Pause() : compass->Unpause();
    if (giftHooks.pauseBlimp) giftHooks.pauseBlimp(paused);
    if (IsTutorialRunning || (!paused && HasSimulationCompleted)) return;
    isStickerUIInputEnabled = !paused;
    isTouchStickerInputEnabled = !paused;
    if (CameraController* camera = CameraController::Instance()) camera->SetInputEnabled(!paused);
}

// ---- start and loading

engine::Routine GameController::StartLevel() {
    // InitializeLevel runs beside this routine and reports through isInit. It also sets the flag
    // where loading failed, and the failure then shows as a missing book after
    // InitializeGeneralGameMechanic.
    StartRoutine(InitializeLevel());
    auto initialised = [this] { return isInit; };
    co_await engine::Until(initialised);

    InitializeGeneralGameMechanic();
    if (!book) {
        LeaveUnbuildable("no main page was built");
        co_return;
    }
    // The mode picks the mechanic: daily levels are played in reverse, the others normally. Saving
    // is switched off before the board is filled, and the opened day is recorded under
    // ProgressKeyLevel, which is the day and not the level number.
    if (CurrentLevelMode == &LevelMode::Daily) {
        isAllowedToSave = false;
        SetupReverseGameMechanic();
        UserData::SetHasOpenDailyChallenge(ProgressKeyLevel(), true);
    } else {
        SetupNormalGameMechanic();
    }
    // Comes after the mechanic set-up, which has by now chosen startStickerIndex and marked the
    // restored slots as filled.
    SetupStickerUI();
    if (CurrentGameMechanicMode == GameMechanicMode::Reverse && !UserData::HasPlayedReverseMechanic())
        OnFirstTimePlayReverseMechanic();
    if (InGameUIController* hud = InGameUIController::Instance()) {
        hud->SetIconTextBoard(static_cast<int>(CurrentGameMechanicMode));
        // Both numbers are final only after the mechanic set-up. In Reverse the first one counts
        // peeled stickers.
        hud->SetCurrentPlacedSticker(PlacedStickersCount);
        hud->SetTargetPlacedSticker(MaxPlacedStickersCount);
    }
    TrackLevelStart();
    BindLevelEnd();
    BindPowerups();

    co_await engine::NextFrame();
    if (CameraController* camera = CameraController::Instance()) camera->RefreshHighlights();
    StartSimulation();
    SetupPreview();
    const std::string modeId = CurrentLevelMode ? CurrentLevelMode->id : std::string();
    // A stored score of zero or less means the level has not been scored yet. The key is the day
    // for daily levels, so each day has its own first time.
    IsFirstTimePlayLevel = Kvt::Level::GetScore(modeId, ProgressKeyLevel()) <= 0;
    if (CurrentLevelMode) NextLevelNumber = GetNextLevelNumber(*CurrentLevelMode, CurrentLevel);
    ReportLevelStart();
    // Set as the last step of a normal start. LeaveUnbuildable sets the same flag on its way out,
    // so whoever waits for it is released on either path.
    Tuning::GetInstance().InitGameOver = true;
}

// Chooses the level and builds its items under the stage. Shipped templates are made during the
// stage read, others by BuildDownloadedItem over later frames; the routine ends once the count of
// settled items reaches the count of names.
engine::Routine GameController::InitializeLevel() {
    if (AppController* app = AppController::Instance()) currentSpawnMode = app->GetSpawnMode();
    if (AppController* app = AppController::Instance(); app && app->IsEditMode()) {
        SetupLevelInEditor();
        co_return;
    }
    const std::string& type = Kvt::Level::SelectedType();
    CurrentLevelMode = LevelMode::FindById(type);
    CurrentLevel = Kvt::Level::GetSelected(type);
    if (!CurrentLevelMode) {
        engine::Log::Error("GameController: no level mode \"" + type + "\"");
        isInit = true;  // set-up finds no page and leaves
        co_return;
    }

    // Only the stage record wraps: the level keeps its number for metadata, saving and analytics.
    std::int64_t record = CurrentLevel;
    Kvt::Chapter* chapter = CurrentLevelMode->Chapter();
    std::int64_t count = chapter ? chapter->LevelCount() : 0;
    // Levels past the end of the chapter replay its records. With 120 levels, level 121 gives (120
    // % 120) + 1 = 1 and level 240 gives (239 % 120) + 1 = 120. Subtracting one first keeps level
    // 120 on record 120 instead of 0. Other modes, an empty chapter and numbers below 1 are not
    // wrapped.
    if (CurrentLevelMode == &LevelMode::Normal && count > 0 && CurrentLevel > 0) record = ((CurrentLevel - 1) % count) + 1;

    std::vector<unsigned char> bytes = chapter ? chapter->GetLevel(record) : std::vector<unsigned char>{};
    Corvel::Stage* stageRoot = stage.Get();
    // With nothing to read, itemNames_ stays empty, the wait below passes at once with 0 >= 0, and
    // StartLevel finds no main page and leaves the level.
    if (bytes.empty() || !stageRoot) {
        engine::Log::Error("GameController: level " + std::to_string(CurrentLevel) + " of " + type + " has no stage data");
    } else {
        // A shipped template is built and given its record at once; one that is not shipped is
        // fetched from the downloadable content and gets its record when it arrives.
        auto build = [this, stageRoot](const std::string& name) {
            // The name is noted before the template is looked for, so itemNames_ holds the number
            // of items to wait for, whichever way each one is made.
            itemNames_.push_back(name);
            const std::string path = kItemsFolder + name;
            if (!engine::Resources::HasTemplate(path)) {
                // The stage's current record is handed over now, because by the time the download
                // ends the stage may have read on to other items.
                StartRoutine(BuildDownloadedItem(name, stageRoot->LevelData()));
                return;
            }
            ++builtItemCount_;  // a template that cannot be read counts as done
            const engine::GameObject* tmpl = engine::Resources::LoadTemplate(path);
            if (!tmpl) {
                engine::Log::Error("GameController: no template \"" + path + "\"");
                return;
            }
            engine::GameObject& made = engine::Instantiate(*tmpl, &stageRoot->transform(), false);
            if (Corvel::Item* item = made.GetComponent<Corvel::Item>()) stageRoot->InitItem(*item);
        };
        try {
            // An unreadable stage is logged and not fatal here. Items named before the error stay
            // in the list and are still waited for; if the main page is among them, the level can
            // start with what was built.
            stageRoot->DeserializeOther(bytes, build);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("GameController: stage data of the level is unreadable: ") + e.what());
        }
    }
    // With three names, two shipped and one downloading, the count stands at 2 and the wait holds
    // until BuildDownloadedItem adds the third.
    auto built = [this] { return builtItemCount_ >= static_cast<int>(itemNames_.size()); };
    co_await engine::Until(built);
    // No wait lies between this flag and the metadata load, so StartLevel, which resumes after
    // this routine, finds Metadata already set for the camera, the gifts and the tracking.
    isInit = true;
    Metadata = CurrentLevelMode->LoadMetadata(static_cast<int>(CurrentLevel));
}

// Name and record are taken by value because the routine outlives the callback that started it; a
// reference would dangle after the first wait. Each way out adds exactly one to builtItemCount_,
// on failure as well, since a missed count would leave InitializeLevel waiting for good.
engine::Routine GameController::BuildDownloadedItem(std::string name, Corvel::LevelDataStruct record) {
    engine::DownloadableContent& content = engine::DownloadableContent::Instance();
    // The name comes from stage data: it becomes an address only when it is one plain name.
    const std::string address = engine::Resources::IsSafeName(name) ? content.TemplateAddress(name) : "";
    const engine::GameObject* tmpl = nullptr;
    // An unsafe name leaves the address empty, which skips the download and ends in the same error
    // path as a failed one.
    if (!address.empty()) {
        engine::ContentHandle download = content.DownloadDependencies(address);
        while (!download->done) co_await engine::NextFrame();
        // Status and error text are read before the handle is given back.
        const bool fetched = download->status == engine::ContentStatus::Succeeded;
        if (!fetched) engine::Log::Error("GameController: the template " + address + " could not be downloaded: " + download->error);
        content.Release(download);
        if (fetched) tmpl = content.LoadTemplate(address);
    }
    // Looked up again after the waits, as the stage may have left the scene during the download.
    Corvel::Stage* stageRoot = stage.Get();
    if (!tmpl || !stageRoot) {
        engine::Log::Error("GameController: no template \"" + std::string(kItemsFolder) + name + "\", shipped or downloadable");
        ++builtItemCount_;
        co_return;
    }
    engine::GameObject& made = engine::Instantiate(*tmpl, &stageRoot->transform(), false);
    if (Corvel::Item* item = made.GetComponent<Corvel::Item>()) {
        const int level = LevelAsInt(CurrentLevel);
        // Marks the level as cached once a downloaded item has been made from its template. A
        // level with several such items is entered by the first and skipped by the rest.
        if (DownloadController* downloads = DownloadController::Instance(); downloads && CurrentLevelMode &&
                                                                             !downloads->HasBeenCached(*CurrentLevelMode, level))
            downloads->AddCached(*CurrentLevelMode, level);
        stageRoot->InitItem(*item, record);
    }
    ++builtItemCount_;
}

// Has to run after the mechanic set-up, which fills both counters: a board restored as complete,
// say 40 of 40, counts as a preview and not as a start. Levels without metadata and modes other
// than Normal are left out too.
void GameController::TrackLevelStart() {
    if (!Metadata || PlacedStickersCount >= MaxPlacedStickersCount || CurrentLevelMode != &LevelMode::Normal) return;
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->TrackLevelStart(LevelAsInt(CurrentLevel), 1, 0);
}

int GameController::LevelAsInt(std::int64_t level) {
    // Level numbers come from the settings: clamp before they meet 32-bit reports.
    return static_cast<int>(std::clamp<std::int64_t>(level, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Uses the pair from AnalyticsLevel for both the analytics event and the user profile, so the two
// agree on level and mode.
void GameController::ReportLevelStart() {
    if (!CurrentLevelMode) return;
    const auto [level, mode] = AnalyticsLevel();
    TiravoSDK::DataAnalytics::Instance().GameStart(level, mode);
    Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    profile.SetLastGameLevelMode(mode);
    profile.SetLastGameLevelIndex(level);
}

// The common way out when no board can be made. It releases whatever waits on isInit or
// InitGameOver, then changes scene: through the loading controller when there is one, directly
// otherwise.
void GameController::LeaveUnbuildable(const std::string& why) {
    engine::Log::Error("GameController: the level cannot be played (" + why + "); back to the menu");
    // Its saved progress stays as it is.
    isAllowedToSave = false;
    isInit = true;
    Tuning::GetInstance().InitGameOver = true;
    if (LoadingController* loading = LoadingController::Instance()) {
        // The condition and the reference are passed to the routine below as parameters, which its
        // coroutine frame copies. Captures would live in the temporary lambda and be gone by the
        // time the routine resumes.
        engine::Ref<LoadingController> keep(loading);
        // A loading controller that has been destroyed counts as finished, so the wait cannot hang
        // on it.
        auto pageOut = [keep] { return !keep || !keep->IsLoading(); };
        // The page closes on its own once the level reports ready; the way back starts after it.
        StartRoutine([](decltype(pageOut) done, engine::Ref<LoadingController> l) -> engine::Routine {
            co_await engine::Until(done);
            if (l) l->SceneTransition("Game", kLeaveScene, false, {});
        }(pageOut, keep));
        return;
    }
    engine::SceneManager::LoadSceneAsync(kLeaveScene, engine::LoadSceneMode::Single);
}

// The mode is read from the name of the main page already on the stage, since no level was
// selected. A name containing \"Hard_\" gives Hard; with no known prefix, or no main page, it
// stays Normal. The first match in the order of the list wins.
void GameController::SetupLevelInEditor() {
    std::string name;
    if (stage)
        for (Items::Book* b : stage->gameObject().GetComponentsInChildren<Items::Book>(true))
            if (b->bookData.isMainBook) {
                name = b->gameObject().name();
                break;
            }
    const LevelMode* mode = &LevelMode::Normal;
    for (auto [prefix, m] : {std::pair{"Premium_", &LevelMode::Premium}, {"Collection_", &LevelMode::Collection},
                             {"Daily_", &LevelMode::Daily}, {"Hard_", &LevelMode::Hard}, {"Vip_", &LevelMode::Vip}})
        if (name.find(prefix) != std::string::npos) {
            mode = m;
            break;
        }
    CurrentLevelMode = mode;
    CurrentLevel = 1;
    Metadata = mode->LoadMetadata(1);
    // Stored as the selection too, so code that asks Kvt::Level for the current level gets the
    // same answer as this controller.
    Kvt::Level::Select(mode->id, CurrentLevel);
}

// ---- board set-up

void GameController::InitializeGeneralGameMechanic() {
    // Finds the pages first, because the camera and the border work on the main page. A missing
    // page ends the set-up here and StartLevel then leaves the level.
    SetupBook();
    if (!book) return;
    SetupCamera();
    SetBackgroundBorder();
    if (MarkController* marks = MarkController::Instance()) {
        // Marks go one step above the nested frame: a frame at order 10 puts them at 11. Without a
        // frame or its renderer they get 1.
        const engine::SpriteRenderer* frame = nestedFrameTemplate ? nestedFrameTemplate->GetComponent<engine::SpriteRenderer>() : nullptr;
        marks->SetSortingOrder((frame ? frame->sortingOrder : 0) + 1);
        marks->UpdateSortingLayer(SortingLayerDefault);
    }
}

// Works in two passes, because SetupNestedBook lifts nested pages above the main page's highest
// sorting order, and that is known only once the main page is initialised, wherever it stands in
// the list. Without a main page the nested ones are left untouched and book stays null.
void GameController::SetupBook() {
    if (!book && stage) {
        bookList.clear();
        for (Items::Book* b : stage->gameObject().GetComponentsInChildren<Items::Book>(true)) bookList.emplace_back(b);
        for (auto& b : bookList)
            if (b->bookData.isMainBook) {
                b->Initialize();
                mainBook = b;
            }
        if (mainBook)
            for (auto& b : bookList)
                if (!b->bookData.isMainBook) {
                    b->Initialize();
                    SetupNestedBook(*b);
                }
    }
    book = mainBook;
}

// Lifts a nested page above the main one by adding the main page's highest order plus one. With a
// highest order of 20, the first background is put at 21 whatever it had, a second one of order 3
// goes to 24 and a slot of order 5 to 26. The offset is added to the present values, so a second
// call on the same page would lift them again.
void GameController::SetupNestedBook(Items::Book& nested) {
    const int high = mainBook ? mainBook->content.highSortingOrder : 0;
    // The page stays hidden until its trigger sticker opens it.
    nested.gameObject().SetActive(false);
    auto backgrounds = nested.Backgrounds();
    for (std::size_t i = 0; i < backgrounds.size(); ++i)
        backgrounds[i]->SetSortingOrder(i == 0 ? high + 1 : backgrounds[i]->GetSortingOrder() + high + 1);
    for (auto& set : nested.stickerSets) {
        if (!set.stickerSlot) continue;
        set.stickerSlot->SetBookParent(&nested);
        if (engine::SpriteRenderer* r = set.stickerSlot->SpriteRenderer()) r->sortingOrder += high + 1;
    }
    for (auto& r : nested.nestedForeignStickers)
        if (r) r->sortingOrder += high + 1;
    // The link is stored on the main page's sticker set, so the slot that opens this page is found
    // by searching for the set that names it.
    if (mainBook)
        for (auto& set : mainBook->stickerSets)
            if (set.nestedBook.Get() == &nested) nested.SetTriggerSticker(set.stickerSlot.Get());
}

void GameController::SetupCamera() {
    if (hooks.setInitialCamera) hooks.setInitialCamera(Metadata.get());
}

// Raises the page's highest order to cover its backgrounds, then frames the first background with
// sliced sprites. It relies on mainBook being set, which InitializeGeneralGameMechanic checks just
// before.
void GameController::SetBackgroundBorder() {
    Items::Book& page = *mainBook;
    int high = page.content.highSortingOrder;
    for (Background* b : page.Backgrounds()) high = std::max(high, b->GetSortingOrder());
    page.content.highSortingOrder = high;

    auto backgrounds = page.Backgrounds();
    engine::SpriteRenderer* first = backgrounds.empty() ? nullptr : backgrounds.front()->Renderer();
    if (!first || !first->sprite) {
        engine::Log::Error("GameController: the main page has no picture to border");
        return;
    }
    // A width of zero or less in the page's data selects the default.
    const float b = page.bookData.borderWidth > 0 ? page.bookData.borderWidth : kDefaultBorderWidth;
    const engine::Rect r = first->bounds();
    const float minX = r.x, maxX = r.x + r.width, minY = r.y, maxY = r.y + r.height;
    struct Piece {
        engine::SpriteRenderer* tmpl;
        engine::Vector3 position;
        engine::Vector2 size;
        int order;
    };
    // The white strips lie just outside the picture, and their length includes both corners. For a
    // picture from -5 to 5 across and -4 to 4 up, with a border of 1, the top strip sits at y 4.5
    // and measures 12 by 1, the left one sits at x -5.5 and measures 1 by 10.
    std::vector<Piece> pieces = {
        {spriteBorderWhite.Get(), {0, maxY + b / 2, 0.5f}, {r.width + 2 * b, b}, high + 1},
        {spriteBorderWhite.Get(), {0, minY - b / 2, 0.5f}, {r.width + 2 * b, b}, high + 1},
        {spriteBorderWhite.Get(), {minX - b / 2, 0, 0.5f}, {b, r.height + 2 * b}, high + 1},
        {spriteBorderWhite.Get(), {maxX + b / 2, 0, 0.5f}, {b, r.height + 2 * b}, high + 1},
    };
    // A page of comic strips goes without the black line around the whole picture. Elsewhere it is
    // drawn one order above the white strips.
    if (page.content.comicStrips.empty())
        pieces.push_back({spriteBorderBlack.Get(), {0, 0, 0.5f}, {r.width, r.height}, high + 2});
    for (const Piece& p : pieces) {
        if (!p.tmpl) continue;
        engine::GameObject& made = engine::Instantiate(p.tmpl->gameObject(), &transform(), false);
        made.SetActive(true);
        made.transform().SetPosition(p.position);
        auto* renderer = made.GetComponent<engine::SpriteRenderer>();
        renderer->drawMode = engine::SpriteDrawMode::Sliced;
        renderer->size = p.size;
        renderer->sortingOrder = p.order;
        borderList.emplace_back(renderer);
    }
}

// Daily levels have no successor. A mode without a chapter counts zero levels, which also gives
// -1.
int GameController::GetNextLevelNumber(const LevelMode& levelMode, std::int64_t current) const {
    if (&levelMode == &LevelMode::Daily) return -1;
    Kvt::Chapter* chapter = levelMode.Chapter();
    return NextIncompleteLevel(current, chapter ? chapter->LevelCount() : 0,
                               [&levelMode](std::int64_t level) { return UserData::IsLevelCompleted(levelMode, level); });
}

// Looks forward from the level after current, then from level 1 up to the one before it. With 5
// levels, current 3 and only 4 completed the answer is 5; with 5 completed as well the search goes
// on at 1. The current level itself is not offered, and -1 means nothing is left. A current beyond
// the count skips the first loop and searches the whole chapter.
int GameController::NextIncompleteLevel(std::int64_t current, std::int64_t count,
                                        const std::function<bool(std::int64_t)>& isCompleted) {
    // current comes from the settings: no arithmetic on it beyond the chapter's count.
    if (current < count)
        for (std::int64_t level = std::max<std::int64_t>(current, 0) + 1; level <= count; ++level)
            if (!isCompleted(level)) return static_cast<int>(level);
    for (std::int64_t level = 1; level < current && level <= count; ++level)
        if (!isCompleted(level)) return static_cast<int>(level);
    return -1;
}

// Runs at the end of the start and turns a board restored as complete into a view of the finished
// picture. A page with a RevealController fills itself and returns early, so the download steps
// below belong to pages without one.
void GameController::SetupPreview() {
    if (PlacedStickersCount < MaxPlacedStickersCount) return;
    isPreview = true;
    if (RevealController* reveal = book ? book->gameObject().GetComponent<RevealController>() : nullptr) {
        reveal->SetupRevealController(*book);
        reveal->InstantFill();
        return;
    }
    auto backgrounds = book ? book->Backgrounds() : std::vector<Background*>{};
    if (!backgrounds.empty()) backgrounds.front()->UpdateMaterial(1);
    // The finished picture can be downloaded; the menu may have asked for it at once.
    if (InGameUIController* hud = InGameUIController::Instance()) hud->ShowDownloadButton();
    ScreenCaptureController* capture = ScreenCaptureController::Instance();
    if (capture && ScreenCaptureController::ShouldDownloadImageOnPreviewInit()) {
        // Cleared before the download starts, so one request from the menu leads to one download
        // and a later preview does not repeat it.
        ScreenCaptureController::SetShouldDownloadImageOnPreviewInit(false);
        // Started on the capture controller, which makes the routine that object's own and not
        // this controller's.
        capture->StartRoutine(capture->DownloadOnPreview());
    }
}

// ---- stickers and saved progress

void GameController::SetupNormalGameMechanic() {
    // Set before the stickers are made, because SetStickerSlotToFilledDirectly branches on it. The
    // gifts come after SetupStickers, whose slot list they index.
    CurrentGameMechanicMode = GameMechanicMode::Normal;
    SetupStickers();
    SetupBookComicStrips();
    SetupSecretGifts();
    SetupBackground();
}

// The board starts with its stickers in place and the player peels them off. The mode is set first
// for the same reason as in the normal set-up, and the health display belongs to this mechanic.
void GameController::SetupReverseGameMechanic() {
    CurrentGameMechanicMode = GameMechanicMode::Reverse;
    SetupReverseStickers();
    SetupReverseBackground();
    if (InGameUIController* hud = InGameUIController::Instance()) hud->ShowHealthPointUI();
}

// Filters the saved indices and keeps their order. With five stickers on the page, a saved list of
// 2, 2, 9, -1, 0 becomes 2, 0 and the warning reports three dropped. Normal play passes false,
// since build stickers are filled by the level and not counted; Reverse passes true, since there
// they are peeled like the rest. It needs book to be set.
std::vector<int> GameController::RestorableIndices(bool allowBuildStickers) const {
    std::vector<int> out;
    std::set<int> seen;
    const int count = static_cast<int>(book->stickerSets.size());
    for (int i : levelInfo.placedStickers) {
        if (i < 0 || i >= count || !seen.insert(i).second) continue;
        if (!allowBuildStickers && book->stickerSets[static_cast<std::size_t>(i)].isBuildSticker) continue;
        out.push_back(i);
    }
    if (out.size() != levelInfo.placedStickers.size())
        engine::Log::Warning("GameController: saved progress names " +
                             std::to_string(levelInfo.placedStickers.size() - out.size()) +
                             " stickers outside the page, twice or built by the level; they are ignored");
    return out;
}

// The boundary is set on each start. A level without saved progress keeps the view that
// SetupCamera gave it.
void GameController::RestoreCamera(bool hadProgress) {
    if (hooks.setCameraBoundary) hooks.setCameraBoundary(book->GetCollider());
    if (hadProgress && hooks.loadCameraSettings) hooks.loadCameraSettings(levelInfo.camPosition, levelInfo.orthoSize);
}

// Sets startStickerIndex to the start of the batch that holds the first open slot. With a batch of
// 4 and slots 0 to 5 filled, the index moves to 0, then 4, and the scan stops at slot 6, leaving
// 4. A missing slot stops the scan like an open one. The lower bound of 1 keeps the remainder from
// dividing by zero.
void GameController::ChooseStartBatch() {
    const int step = std::max(maxSpawnCount, 1);
    for (std::size_t i = 0; i < stickerSlotsList.size(); ++i) {
        if (static_cast<int>(i) % step == 0) startStickerIndex = static_cast<int>(i);
        const auto& slot = stickerSlotsList[i];
        if (!slot || !slot->IsFilled()) break;
    }
}

// Restores a normal board in two passes: first each slot is prepared and the saved and build
// stickers are filled, then the nested books are linked to their triggers. PlacedStickersCount
// grows along the way through SetStickerSlotToFilledDirectly, and the finished test at the end
// depends on it.
void GameController::SetupStickers() {
    const bool animationDisabled = UserData::IsStickerAnimationDisabled();
    hadProgress_ = UserData::HasLevelInfo(*CurrentLevelMode, CurrentLevel);
    if (hadProgress_) levelInfo = UserData::LoadLevel(*CurrentLevelMode, CurrentLevel);
    const std::vector<int> restored = hadProgress_ ? RestorableIndices(false) : std::vector<int>{};
    const std::set<int> restoredSet(restored.begin(), restored.end());

    stickerSlotsList.clear();
    buildStickersCount = 0;
    for (std::size_t idx = 0; idx < book->stickerSets.size(); ++idx) {
        const int i = static_cast<int>(idx);
        auto& set = book->stickerSets[idx];
        HideCustomCell(set);
        StickerSlot* slot = set.stickerSlot.Get();
        // Added even when null, so that positions in this list match those in stickerSets and in
        // the saved progress.
        stickerSlotsList.emplace_back(slot);
        if (set.isBuildSticker) ++buildStickersCount;
        if (!slot) {
            engine::Log::Error("GameController: sticker " + std::to_string(i) + " has no slot");
            continue;
        }
        slot->SetStickerIndex(i);
        slot->SetSprites(set.outline, set.color);
        if (!animationDisabled) {
            slot->SetAnimation(set.animatorController);
            slot->SetAnimationRig(set.customRig.Get());
        }
        // Hidden before the fill below, which reveals them again when this sticker is already
        // placed.
        for (auto& hidden : set.stickersToReveal)
            if (hidden) hidden->HideSticker();
        if (restoredSet.contains(i) || set.isBuildSticker) {
            if (StickerPiece* piece = SpawnStickerPiece(i, false)) {
                // The piece is put on its slot before it is parented to it in the fill.
                piece->transform().SetPosition(slot->transform().position());
                SetStickerSlotToFilledDirectly(*piece, i);
            }
        }
    }
    // Nested books: the trigger's piece is reached only once its slot is filled.
    for (std::size_t idx = 0; idx < book->stickerSets.size(); ++idx) {
        auto& set = book->stickerSets[idx];
        StickerSlot* slot = set.stickerSlot.Get();
        if (!set.nestedBook || !slot) continue;
        set.nestedBook->SetTriggerSticker(slot);
        if (!slot->IsFilled()) continue;
        // A filled trigger with an unfinished book gets the invitation to tap, added once. When
        // the book is finished the invitation is removed, the piece takes its final sprite if the
        // set has one, and the slot's animation, held back during the fill, is played.
        if (!set.nestedBook->IsCompleted()) {
            // Still to be done: the sticker invites a tap.
            if (!slot->gameObject().GetComponent<InteractableStickerAnimation>())
                slot->gameObject().AddComponent<InteractableStickerAnimation>();
            continue;
        }
        if (auto* wiggle = slot->gameObject().GetComponent<InteractableStickerAnimation>()) engine::Destroy(*wiggle);
        if (StickerPiece* piece = slot->GetStickerPiece()) {
            if (set.final) piece->SetStickerPieceOnFilled(set.final);
            piece->SetHasTransformedToFinalSprite(true);
        }
        slot->PlayAnimation();
    }

    // Build stickers are filled by the level and do not count as progress: ten slots with two of
    // them give a target of 8.
    MaxPlacedStickersCount = static_cast<int>(stickerSlotsList.size()) - buildStickersCount;
    startStickerIndex = 0;
    // The test for more than zero keeps a board without countable stickers from passing as
    // finished with 0 >= 0. On a finished board the start index goes to the count of placed
    // stickers instead of the start of a batch.
    if (hadProgress_ && PlacedStickersCount > 0 && PlacedStickersCount >= MaxPlacedStickersCount) {
        startStickerIndex = PlacedStickersCount;
        IsFinished = true;
    }
    RestoreCamera(hadProgress_);
    if (!IsFinished) ChooseStartBatch();
}

// Gathers the strips by section, gives each strip the main page's slots of that section, and only
// then runs the strips' own set-up, so that a strip sees its full set of slots.
void GameController::SetupBookComicStrips() {
    if (!mainBook || mainBook->content.comicStrips.empty()) return;
    const auto& strips = mainBook->content.comicStrips;
    // By section, in the page's order; a later strip of the same section takes it over.
    std::vector<std::pair<std::string, ComicStripController*>> bySection;
    // A plain list with a linear search keeps the sections in page order, which a map sorted by
    // name would lose.
    for (std::size_t k = 0; k < strips.size(); ++k) {
        ComicStripController* strip = strips[k].comicStripController ? strips[k].comicStripController->GetComponent<ComicStripController>() : nullptr;
        if (!strip) {
            engine::Log::Error("GameController: comic strip " + std::to_string(k) + " (" + strips[k].section + ") has no controller");
            continue;
        }
        strip->comicStrip = strips[k];
        // The flag goes by position in the page's list: the strip in the last entry gets it,
        // provided that entry has a controller.
        if (k + 1 == strips.size()) strip->isLastComicStrip = true;
        auto it = std::find_if(bySection.begin(), bySection.end(), [&](const auto& e) { return e.first == strips[k].section; });
        if (it != bySection.end()) it->second = strip;
        else bySection.emplace_back(strips[k].section, strip);
    }
    for (auto& set : mainBook->stickerSets) {
        StickerSlot* slot = set.stickerSlot.Get();
        // A slot that belongs to a nested page is left out even when its section name matches.
        if (!slot || slot->BookParent() != mainBook.Get()) continue;
        auto it = std::find_if(bySection.begin(), bySection.end(), [&](const auto& e) { return e.first == slot->Section(); });
        if (it != bySection.end()) it->second->AddStickerSlot(*slot);
    }
    comicStripBackgrounds.clear();
    for (auto& [section, strip] : bySection)
        for (Background* b : strip->GetBackgrounds()) comicStripBackgrounds.emplace_back(b);
    for (auto& [section, strip] : bySection) {
        strip->UpdateComicStripForFirstTime();
        strip->SetupComplete();
    }
}

// Gives the level number and mode name used in reports. A daily level is reported by its day of
// the month, from 1 to 31, and not by its level number. Without a mode the name is empty.
std::pair<int, std::string> GameController::AnalyticsLevel() const {
    if (!CurrentLevelMode) return {LevelAsInt(CurrentLevel), std::string()};
    if (CurrentLevelMode == &LevelMode::Normal) return {LevelAsInt(CurrentLevel), "normal"};
    if (CurrentLevelMode == &LevelMode::Daily)
        return {static_cast<int>(static_cast<unsigned>(DailyChallengesController::GetDateTime(ProgressKeyLevel()).day())),
                CurrentLevelMode->id};
    return {LevelAsInt(CurrentLevel), CurrentLevelMode->id};
}

// The key under which progress and scores are stored. For daily levels this is the selected day as
// a count of days, so the same level number on another day has separate progress. If the daily
// controller is absent, the level number stands in.
std::int64_t GameController::ProgressKeyLevel() const {
    if (CurrentLevelMode != &LevelMode::Daily) return CurrentLevel;
    DailyChallengesController* daily = DailyChallengesController::Instance();
    return daily ? daily->SelectedUnixDays() : CurrentLevel;
}

// The counterpart of SetupStickers for peeling. Here a saved index means a sticker already peeled,
// and placedStickersIndex and PlacedStickersCount record peeled ones. Stickers not yet peeled get
// a coloured piece on their slot and are not counted.
void GameController::SetupReverseStickers() {
    const std::int64_t key = ProgressKeyLevel();
    hadProgress_ = UserData::HasLevelInfo(*CurrentLevelMode, key);
    if (hadProgress_) levelInfo = UserData::LoadLevel(*CurrentLevelMode, key);
    const std::vector<int> peeled = hadProgress_ ? RestorableIndices(true) : std::vector<int>{};
    const std::set<int> peeledSet(peeled.begin(), peeled.end());
    // Compares the valid saved indices with the page's full number of stickers; duplicates were
    // dropped by RestorableIndices, so reaching that number means each one was peeled.
    const bool allPeeled = hadProgress_ && !book->stickerSets.empty() && peeled.size() >= book->stickerSets.size();

    stickerSlotsList.clear();
    for (std::size_t idx = 0; idx < book->stickerSets.size(); ++idx) {
        const int i = static_cast<int>(idx);
        auto& set = book->stickerSets[idx];
        HideCustomCell(set);
        StickerSlot* slot = set.stickerSlot.Get();
        stickerSlotsList.emplace_back(slot);
        if (!slot) {
            engine::Log::Error("GameController: sticker " + std::to_string(i) + " has no slot");
            continue;
        }
        slot->SetStickerIndex(i);
        slot->SetSprites(set.outline, set.color);
        if (allPeeled || peeledSet.contains(i)) {
            // A peeled sticker takes no more touches. Its slot is hidden while others remain, but
            // on a finished board it is shown in colour, so that the result appears as the whole
            // picture.
            if (set.collider) set.collider->SetEnabled(false);
            if (engine::SpriteRenderer* r = slot->SpriteRenderer()) {
                r->sprite = allPeeled ? set.color : r->sprite;
                r->SetEnabled(allPeeled);
            }
            // Filled without a piece: the slot only has to count as done, for ChooseStartBatch
            // among others.
            slot->FillStickerSlot();
            placedStickersIndex.push_back(i);
            ++PlacedStickersCount;
        } else if (StickerPiece* piece = SpawnStickerPiece(i, false)) {
            piece->transform().SetPosition(slot->transform().position());
            SetStickerSlotToFilledDirectly(*piece, i);
        }
    }
    // Build stickers count here, unlike in SetupStickers, because they have to be peeled as well.
    MaxPlacedStickersCount = static_cast<int>(stickerSlotsList.size());
    startStickerIndex = 0;
    if (hadProgress_ && PlacedStickersCount > 0 && PlacedStickersCount >= MaxPlacedStickersCount) {
        startStickerIndex = PlacedStickersCount;
        IsFinished = true;
    }
    RestoreCamera(hadProgress_);
    if (!IsFinished) ChooseStartBatch();
}

// Gift numbers in the metadata start at 1, so gift 3 marks slot 2. Numbers outside 1 to the slot
// count, and those whose slot is missing, are skipped with a warning.
void GameController::SetupSecretGifts() {
    if (!Metadata) return;
    const int count = static_cast<int>(stickerSlotsList.size());
    for (int g : Metadata->secretGifts) {
        if (g < 1 || g > count || !stickerSlotsList[static_cast<std::size_t>(g - 1)]) {
            engine::Log::Warning("GameController: secret gift " + std::to_string(g) + " names no sticker of the page; skipped");
            continue;
        }
        stickerSlotsList[static_cast<std::size_t>(g - 1)]->SetHasSecretGift();
    }
}

// Covers nested pages as well as the main one. A page already completed gets its material at full
// value at once.
void GameController::SetupBackground() {
    for (auto& b : bookList) {
        if (!b) continue;
        const bool completed = b->IsCompleted();
        for (Background* bg : b->Backgrounds()) {
            bg->Initialize(b->bookData.isMainBook);
            if (completed) bg->UpdateMaterial(1);
        }
    }
}

// The backgrounds show their full-colour picture from the start, since in this mechanic the board
// begins complete.
void GameController::SetupReverseBackground() {
    for (Background* bg : book->Backgrounds()) {
        bg->Initialize(book->bookData.isMainBook);
        if (engine::SpriteRenderer* r = bg->Renderer()) r->sprite = bg->SpriteFullColored();
    }
}

// Makes a piece under this controller with the sticker's outline sprite; the caller places it and
// gives it its colour. Returns null when the template, the page or its StickerPiece component is
// missing or the index lies outside the page, so callers test the result. Restoring passes false
// to keep the start of the level silent.
StickerPiece* GameController::SpawnStickerPiece(int stickerIndex, bool withSound) {
    if (!stickerPieceTemplate || !book || stickerIndex < 0 ||
        static_cast<std::size_t>(stickerIndex) >= book->stickerSets.size())
        return nullptr;
    engine::GameObject& made = engine::Instantiate(*stickerPieceTemplate, &transform(), false);
    made.SetActive(true);
    auto* piece = made.GetComponent<StickerPiece>();
    if (!piece) return nullptr;
    piece->Initialize(book->stickerSets[static_cast<std::size_t>(stickerIndex)].outline, stickerIndex);
    if (withSound)
        if (SoundController* sound = SoundController::Instance()) sound->PlayPickupSFX();
    return piece;
}

// Puts a piece into its slot without the player's action, while a board is being restored. The
// caller has checked the index and moved the piece to the slot's position.
void GameController::SetStickerSlotToFilledDirectly(StickerPiece& piece, int stickerIndex) {
    auto& set = book->stickerSets[static_cast<std::size_t>(stickerIndex)];
    StickerSlot* slot = set.stickerSlot.Get();
    if (!slot) return;
    piece.transform().SetParent(&slot->transform(), true);
    // In Reverse the piece is still to be peeled, so the slot stays unfilled and the counters do
    // not move; this branch returns before both.
    if (CurrentGameMechanicMode == GameMechanicMode::Reverse) {
        piece.SetStickerPieceOnFilled(set.color);
        // Drawn, and so tapped, at its slot's order: a piece at order 0 could never be peeled.
        piece.SetSortingOrder(slot->GetSortingOrder());
        return;
    }
    // Build stickers fill their slot but stay out of the saved list and the count, matching the
    // target worked out in SetupStickers.
    if (!set.isBuildSticker) {
        placedStickersIndex.push_back(stickerIndex);
        ++PlacedStickersCount;
    }
    slot->FillStickerSlot(piece);
    OnPowerupNextStep(stickerIndex);
    HandleMovingSticker(stickerIndex, false);
    for (auto& hidden : set.stickersToReveal)
        if (hidden) hidden->RevealSticker();
    piece.SetStickerPieceOnFilled(set.color);
    // Drawn, and so tapped, at its slot's order as a placed piece is: at 0 a restored trigger
    // could never open its book.
    piece.SetSortingOrder(slot->GetSortingOrder());
    // The slot of a nested book waits: SetupStickers plays its animation in the second pass, and
    // only if that book is completed.
    if (!set.nestedBook) slot->PlayAnimation();
}

// ---- scene data

void GameController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("stage", stage);
    fields.ReadRef("stickerPieceTemplate", stickerPieceTemplate);
    fields.ReadRef("nestedCloseButtonTemplate", nestedCloseButtonTemplate);
    fields.ReadRef("nestedFrameTemplate", nestedFrameTemplate);
    fields.ReadRef("nestedOverlayTemplate", nestedOverlayTemplate);
    fields.ReadRef("nestedArrowTemplate", nestedArrowTemplate);
    fields.ReadRef("particleHintSparks", particleHintSparks);
    fields.ReadRef("particleHintSparksShape", particleHintSparksShape);
    fields.ReadRef("spriteBorderBlack", spriteBorderBlack);
    fields.ReadRef("spriteBorderWhite", spriteBorderWhite);
    fields.ReadRef("particleTransitionTemplate", particleTransitionTemplate);
    fields.ReadRef("particleFinalNestedTemplate", particleFinalNestedTemplate);
    // The field holds a shader name, from which a new material is made. An empty or absent name
    // leaves the pointer as it was, which is what lets GetHighlightedMaterial fall back for daily
    // and hard levels.
    auto material = [&](const char* key, engine::MaterialPtr& out) {
        std::string shader = fields.Get<std::string>(key, "");
        if (!shader.empty()) out = std::make_shared<engine::Material>(shader);
    };
    material("highlighterMaterial", highlighterMaterial);
    material("highlighterDailyMaterial", highlighterDailyMaterial);
    int snap = static_cast<int>(snapMode);
    fields.Read("snapMode", snap);
    // Zero means Distance and every other number Collision, so an unexpected value in the data
    // still ends in a valid mode.
    snapMode = snap == 0 ? SnapMode::Distance : SnapMode::Collision;
    fields.Read("minimumSnapDistance", minimumSnapDistance);
    fields.Read("compassYOffset", compassYOffset);
    fields.Read("spriteBigSizeThreshold", spriteBigSizeThreshold);
    fields.ReadRefs("stickerUIList", stickerUIList);
    fields.ReadRefs("dummyStickerUIList", dummyStickerUIList);
}

}  // namespace Sticker
