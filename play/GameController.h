#pragma once
// The controller of one level on the board of the "Game" scene: it builds the selected level's
// page from its stage record, restores the saved progress and starts play a frame later. The
// level's state lives here; the board items and effects are its views.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppController.h"
#include "app/LevelInfo.h"
#include "app/LevelMetadata.h"
#include "app/LevelSession.h"
#include "app/PowerupType.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "foundation/corvel/Stage.h"
#include "play/items/Book.h"

namespace Sticker {

class LevelMode;
namespace Items {
class Book;
class StickerPiece;
class StickerSlot;
}  // namespace Items
namespace UI {
class StickerUI;
}

enum class GameMechanicMode { Normal = 0, Reverse = 1 };
enum class SnapMode { Distance = 0, Collision = 1 };

// Controllers of later steps (board camera, HUD, compass, marks) that the level calls when they
// exist. Each fills its slot when it starts; a missing one is skipped.
struct LevelHooks {
    std::function<void(const LevelMetadata*)> setInitialCamera;
    std::function<void(engine::Vector3 camPosition, float orthoSize)> loadCameraSettings;
    std::function<void(engine::Collider2D*)> setCameraBoundary;
};

// What the end of a level asks of the controllers of other steps (board camera, picture reveal,
// blimp, compass, secret gift, tray cheats); an unset one is skipped.
struct LevelEndHooks {
    std::function<void(float cameraDuration)> setFinishedCamera;
    std::function<void(bool enabled)> setCameraInputEnabled;
    // Runs the picture reveal of the book to its end.
    std::function<engine::Routine()> revealPicture;
    // Pauses the gift blimp and hides it at once.
    std::function<void()> pauseAndHideBlimp;
    std::function<void()> disableCompass;
    std::function<void()> hideSecretGift;
};

class GameController : public LevelSession {
public:
    static constexpr const char* kTypeName = "Sticker.GameController";
    static constexpr float powerupCompassDuration = 15;
    static constexpr float idleDuration = 7;
    static constexpr float handGestureIdleDuration = 5;
    static constexpr const char* StickerTag = "Sticker";
    static constexpr const char* StickerDraggedTag = "StickerDragged";
    static constexpr const char* SortingLayerStickerBoard = "StickerBoard";
    static constexpr const char* SortingLayerUI = "UI";
    static constexpr const char* SortingLayerNestedBook = "NestedBook";
    static constexpr const char* SortingLayerDefault = "Default";
    static constexpr float kDefaultBorderWidth = 8;
    static constexpr const char* kItemsFolder = "Items/";
    static constexpr const char* kLeaveScene = "Menu";

    static GameController* Instance();
    // The level-play types that scene and page templates name.
    static void RegisterTypes();
    // The board's sorting layers, first drawn first: "Default", "NestedBook", "StickerBoard", "UI".
    static void SetSortingLayers();

    // Scene values.
    engine::Ref<Corvel::Stage> stage;
    engine::Ref<engine::GameObject> stickerPieceTemplate;
    engine::Ref<engine::GameObject> nestedCloseButtonTemplate;
    engine::Ref<engine::GameObject> nestedFrameTemplate;
    engine::Ref<engine::GameObject> nestedOverlayTemplate;
    // The arrow over a placed sticker that opens a nested book.
    engine::Ref<engine::GameObject> nestedArrowTemplate;
    engine::Ref<engine::SpriteRenderer> spriteBorderBlack;
    engine::Ref<engine::SpriteRenderer> spriteBorderWhite;
    engine::MaterialPtr highlighterMaterial, highlighterDailyMaterial;
    SnapMode snapMode = SnapMode::Collision;
    float minimumSnapDistance = 0;
    int maxSpawnCount = 3;
    float compassYOffset = 0.3f;
    float spriteBigSizeThreshold = 6.5f;

    // Level state.
    SpawnMode currentSpawnMode = SpawnMode::Normal;
    engine::Ref<Items::Book> currentNestedBook;
    engine::Ref<Items::Book> mainBook;
    engine::Ref<Items::Book> book;
    LevelInfo levelInfo;
    std::vector<engine::Ref<Items::Book>> bookList;
    std::vector<int> placedStickersIndex;
    std::vector<engine::Ref<Items::StickerSlot>> stickerSlotsList;
    std::vector<engine::Ref<engine::SpriteRenderer>> borderList;
    int startStickerIndex = 0;
    int currentNestedBookStickerIndex = 0;
    int buildStickersCount = 0;
    bool isPreview = false;
    bool isStickerUIInputEnabled = true;
    bool isTouchStickerInputEnabled = true;
    bool IsPauseHandGestureAndPowerUpRedirect = false;
    bool IsTutorialRunning = false;
    bool IsNestedBookRevealing = false;

    int PlacedStickersCount = 0;
    int MaxPlacedStickersCount = 0;
    bool HasSimulationStarted = false;
    bool HasSimulationCompleted = false;
    GameMechanicMode CurrentGameMechanicMode = GameMechanicMode::Normal;
    bool IsFinished = false;
    bool IsFirstTimePlayLevel = false;
    int NextLevelNumber = -1;
    std::shared_ptr<const LevelMetadata> Metadata;

    engine::Event<int> onNestedBookOpened;
    engine::Event<int> onNestedBookClosed;
    engine::Event<> onFirstPlacedStickerInteractable;
    engine::Event<> onFirstStickerInteractableClicked;
    engine::Event<> onSimulationStarted;
    engine::Event<> onStickerUIClicked;
    engine::Event<> onStickerUIReleased;
    engine::Event<> onStickerUIPlaced;
    engine::Event<> onIncorrectPeel;
    engine::Event<> onRevived;
    engine::Event<int> onPlacedStickersCountChanged;
    engine::Event<> onCustomNestedBookComplete;

    // Filled by the controllers of later steps.
    LevelHooks hooks;

    // ---- secret gift and gift blimp (their controllers fill these; each is skipped while empty)
    struct GiftHooks {
        // A flagged slot's sticker is placed: the box at the slot (its sprite's size, the placed count).
        std::function<void(engine::Vector3 stickerPosition, engine::Vector2 stickerSize, int placedStickersCount)> showSecretGift;
        // After every placement, with the placed count.
        std::function<void(int placedStickersCount)> checkSecretGift;
        // The level's pause holds the blimp (not tappable, its flights stopped) and lets it go.
        std::function<void(bool paused)> pauseBlimp;
    };
    GiftHooks giftHooks;

    // ---- win, loss, revive and the ways out (GameControllerEnd.cpp)
    static constexpr float kWinStartDelay = 1, kDailyWinStartDelay = 0.5f, kWinStepDelay = 1.8f;
    static constexpr float kFinishCameraDuration = 2;
    static constexpr float kLoseDelay = 0.5f;
    LevelEndHooks endHooks;
    bool isReceiveRewardHardMode = false;
    bool isAllowedToRevive = true;
    int fillAnimationCount = 0;
    int completedFillAnimationCount = 0;

    // Stores the level's progress (bound to the game base's save).
    void SaveLevel();
    void OnWin();
    void OnWinSetupRewards();
    // The last heart is gone.
    void OnLose();
    void Revive();
    void DeclineRevive() { GoToMenu(); }
    void Retry();
    // Reports the level as failed and saves on the way to the menu.
    void GoToMenu() override;
    void GoToNextLevel();
    void Rate() {}
    bool IsLastLevel() const;
    bool IsLastLevel(const LevelMode& mode) const;
    bool IsAllLevelComplete() const;
    bool IsAllLevelComplete(const LevelMode& mode) const;
    // The level number and mode text the analytics report.
    std::pair<int, std::string> AnalyticsLevel() const;
    // The number a level is stored under: the selected calendar day for Daily levels.
    std::int64_t ProgressKeyLevel() const;
    engine::Routine WaitUntilAdBreakClosed();
    void EnableTouchStickerInput() { isTouchStickerInputEnabled = true; }
    void DisableTouchStickerInput() { isTouchStickerInputEnabled = false; }
    void EnableStickerUIInput() { isStickerUIInputEnabled = true; }
    void DisableStickerUIInput() { isStickerUIInputEnabled = false; }
    void DebugCheatSpawnOne() override { CheatSpawnOne(); }
    void DebugCheatSpawnThree() override { CheatSpawnThree(); }
    void DebugCheatSpawnAll() override { CheatSpawnAll(); }
    // ---- debug placements (GameControllerCheats.cpp); the buttons that call them check the
    // debug flag, these do not.
    void CheatSpawnOne();
    // Both ignored while a tray sticker is held.
    void CheatSpawnThree();
    // All but the last ten.
    void CheatSpawnAll();
    // Places the first unfilled tray sticker as a drop on its slot would; ignored while a tray
    // sticker is held.
    void CheatSpawnByOne(bool animate);
    // Peels the first unfilled tray sticker; without animate, ignored while animated peels of the
    // immediate tray are pending.
    void CheatReverseSpawnByOne(bool animate);

    // ---- picture reveal (GameControllerReveal.cpp)
    static constexpr float kWinRevealDuration = 2.5f;
    // The band over a picture being coloured: the win's and a completed nested book's.
    engine::Ref<engine::GameObject> particleTransitionTemplate;
    engine::Ref<engine::GameObject> particleFinalNestedTemplate;
    // Colours one background of a book that has no RevealController, its band running along
    // x = 0; completedFillAnimationCount counts the finished ones.
    engine::Routine AnimateFill(Items::Background* background, Items::Book* owner, float duration);
    // The win's reveal of `book` (endHooks.revealPicture unless a test set its own).
    engine::Routine RevealPictureOnWin();

    // ---- Frame loop, board taps and idle help (GameControllerFrame.cpp)
    float handleTouchDisableCounter = 0;
    bool preventNestedBookOpened = false;
    bool isAllowedToPeelSticker = false;
    static constexpr float PowerupCompassDuration = 15;
    float powerupCompassTimer = 0;
    bool isPowerupCompassUsingAudioAds = false;
    bool isPowerupCompassActive = false;
    engine::Ref<Items::StickerSlot> targetPowerupCompass;
    engine::Ref<Items::StickerSlot> targetPowerupCompassReference;
    float idleTimer = 0;
    float handGestureIdleTimer = 0;
    bool isPowerupHintActive = false;
    bool IsTutorialNestedRunning = false;
    bool isScalingNestedBook = false;
    // Parts of later steps the frame loop calls; each is skipped while empty.
    struct FrameHooks {
        // The tray: fills its cells at the start of play; the sticker index of the first cell
        // that still holds an unplaced sticker, -1 when none does.
        std::function<void(bool isFirstSpawn)> spawnStickersUIImmediate;
        std::function<void()> spawnStickersUI;
        std::function<int()> firstUnplacedTraySticker;
        // A tap on the board at a screen point: opens a nested book or peels a sticker.
        std::function<void(engine::Vector3 screenPosition)> getTouchedSticker;
        // The compass pointer.
        std::function<bool()> isCompassPaused;
        std::function<void(Items::StickerSlot&)> compassFollowSticker;
        std::function<void()> disableCompass;
        // The hint button's pulse and the placing hand.
        std::function<void()> playHintPulse;
        std::function<void()> stopHintPulse;
        std::function<void()> animatePlaceSticker;
        std::function<void()> hideIconHand;
    };
    FrameHooks frameHooks;

    // Starts play once: tray, camera input, onSimulationStarted, idle timers.
    void StartSimulation();
    void SetupSimulation();
    void HandleTouchSticker();
    void UpdateCompass();
    void UpdateIdle();
    void UpdateNestedBookPosition();
    void ResetIdle();
    void OnFrame() override;

    bool IsGamePaused() const { return isGamePaused; }
    bool IsRevive() const { return isRevive; }
    bool IsInit() const { return isInit; }
    Items::Book* Book() const { return book.Get(); }
    Items::Book* MainBook() const { return mainBook.Get(); }
    Items::Book* CurrentNestedBook() const { return currentNestedBook.Get(); }
    const std::vector<engine::Ref<engine::SpriteRenderer>>& BorderList() const { return borderList; }
    const engine::MaterialPtr& GetHighlightedMaterial() const;

    // A flag, not a count; PauseInVideo and UnPauseInVideo (the base's) also stop and restart
    // the countdown.
    void PauseGame() override;
    void UnpauseGame() override;
    bool HasLevelEnded() const override { return HasSimulationCompleted; }
    void GameTipTime(int index) {}
    // The tip period is over: the hand goes (the clock's pulse comes with the power-ups).
    void GameOverTipTime();
    // A peel level on the player's first peel ever: the hand taps a sticker, the HUD says how.
    void OnFirstTimePlayReverseMechanic();

    engine::Routine InitializeLevel();
    void SetupLevelInEditor();
    void InitializeGeneralGameMechanic();
    void SetupBook();
    void SetupNestedBook(Items::Book& nested);
    void SetupCamera();
    void SetBackgroundBorder();
    void SetupPreview();
    int GetNextLevelNumber(const LevelMode& levelMode, std::int64_t currentLevelNumber) const;
    // The first level after current (up to count) that is not completed, else the first before
    // it, else -1.
    static int NextIncompleteLevel(std::int64_t current, std::int64_t count,
                                   const std::function<bool(std::int64_t)>& isCompleted);

    void SetupNormalGameMechanic();
    void SetupReverseGameMechanic();
    void SetupStickers();
    // Hands each comic strip its record and its slots, then sets them up.
    void SetupBookComicStrips();
    void SetupReverseStickers();
    void SetupSecretGifts();
    void SetupBackground();
    void SetupReverseBackground();

    // A piece for the sticker, from the piece template, at the controller's place.
    Items::StickerPiece* SpawnStickerPiece(int stickerIndex, bool withSound);
    // Puts a restored (or build) sticker on its slot without sound, mark or event.
    void SetStickerSlotToFilledDirectly(Items::StickerPiece& piece, int stickerIndex);


    // ---- tray, drag and placement
    std::vector<engine::Ref<UI::StickerUI>> stickerUIList;
    std::vector<engine::Ref<UI::StickerUI>> dummyStickerUIList;
    int currentStickerSpawnIndex = 0;
    engine::Sequence sequenceSpawnStickersUI;
    engine::Ref<Items::StickerPiece> currentDraggedStickerPiece;
    bool isStickerStillDragged = false;
    int currentStickerIndex = -1;
    int currentStickerUIIndex = -1;
    engine::Vector3 offsetPos{};
    float stickerHeightScaler = 0;
    float offsetHeightPercentage = 0;
    bool firstPlacedStickerInteractable = true;
    bool HasNestedTutorial = false;
    std::vector<engine::Ref<Items::Background>> comicStripBackgrounds;


    // The tray's cells bound to the drag handlers; in the place mechanic the sticker sets'
    // triggers go off until a drag of their sticker.
    void SetupStickerUI();
    void SpawnStickersUI(const std::vector<engine::Ref<UI::StickerUI>>& list);
    void SpawnStickersUIImmediate(bool isFirstSpawn);
    void HandleSpawnStickersUI();
    void HandleScaleOutbackStickerUIList();
    void MigrateDummyToRealStickerUIListByScaleOutback();
    void SortStickerUI();
    void ShowStickerUI(UI::StickerUI& stickerUI);
    void ShowNormalStickerUI(UI::StickerUI& stickerUI);
    void ShowReverseStickerUI(UI::StickerUI& stickerUI);
    void HideStickerUI(int stickerUIIndex);
    void HideNormalStickerUI(int stickerUIIndex);
    void HideReverseStickerUI(int stickerUIIndex);
    bool IsAllActiveStickersUIFilled() const;
    bool IsFieldEmpty() const;
    Items::StickerSlot* GetRelatedStickerSlot(const UI::StickerUI& stickerUI) const;

    engine::Vector3 GetInputPosition(engine::Vector2 touchPosition) const;
    void TrySetNestedStickerSize(int stickerIndex);
    void OnStickerClicked(int stickerIndex, int stickerUIIndex, engine::Vector2 position, bool isOverUIObject);
    void OnStickerDragged(int stickerIndex, engine::Vector2 position, bool isOverUIObject);
    void OnStickerReleased(int stickerIndex, int stickerUIIndex, engine::Vector2 position, bool isOverUIObject);
    bool IsStickerSlotOverBoardUI(int stickerIndex);
    void HandleCorrectStickerPlacement(int stickerIndex, int stickerUIIndex, engine::Vector2 position, engine::Vector3 targetPos);
    void HandleIncorrectStickerPlacement(int stickerUIIndex);
    void SetStickerSlotToFilled(Items::StickerPiece& placedStickerPiece, int stickerIndex, bool animate);
    void AnimateStickerPeelEffect(Items::StickerPiece& placedStickerPiece, int stickerIndex);
    void CheckIfPlacedStickerIsInteractable(int stickerIndex);
    void DisableStickerSlotRenderer(int stickerIndex);
    void HandleMovingSticker(int stickerIndex, bool withDelay);
    void HandleSecretGift(int stickerIndex);
    // When the app comes back during a drag, the drag is released where the finger last was.
    void HandleNormalGameMechanicPause(bool pause);
    void OnAppPause(bool paused) override;

    // ---- nested books (GameControllerNested.cpp)
    static constexpr float kNestedOpenDuration = 0.25f;
    static constexpr float kNestedCompleteDelay = 1, kNestedRevealDuration = 1.5f, kNestedAfterRevealDelay = 0.5f;
    static constexpr float kNestedCustomCompleteDelay = 2;
    // An open book's centre on screen: 85 px below 60 % of the height, centred.
    static constexpr float kNestedScreenHeightShare = 0.6f, kNestedScreenYOffset = 85;
    // Opens the nested book of the trigger sticker at its fixed screen place; a book already open
    // is closed first. Refused while a window holds play (onComplete is then dropped); otherwise
    // onComplete runs once the book has scaled open.
    void OpenNestedBook(int stickerIndex, std::function<void()> onComplete = {});
    // Closes the open nested book at once; nothing without one.
    void CloseNestedBook();
    bool IsNestedBookOpen() const { return static_cast<bool>(currentNestedBook); }
    // The nested book that sticker opens, null when it opens none.
    Items::Book* NestedBookOf(int stickerIndex) const;
    void ResetNestedBackgroundPosition();
    // After a slot is filled: starts the completion of the open nested book once it is complete.
    void SetNestedBookOnFilled();
    bool IsNestedBookComplete() const;
    void OnNestedBookComplete();
    // The book a slot belongs to (its parent's), else the main book.
    Items::Book* GetBookParent(const Items::StickerSlot& stickerSlot) const;
    Items::Book* GetBookParent(int stickerIndex) const;
    // Frames the first build sticker for its tutorial and returns its index.
    int BuildStickerTutorial();
    int GetFirstBuildStickerIndex() const;
    engine::Vector3 GetStickerPosition(int stickerIndex) const;
    engine::Vector2 GetStickerSize(int stickerIndex) const;
    // The piece, place and size of the slot of currentStickerIndex.
    Items::StickerPiece* GetPlacedSticker() const;
    engine::Vector3 GetPlacedStickerPosition() const;
    engine::Vector2 GetPlacedStickerSize() const;
    void SetGameHasNestedTutorial();
    // A window that holds play is showing (the ad break, and every popup that adds itself to
    // holdsPlay: each listener sets the flag while it shows). Nested books stay closed meanwhile.
    bool IsShowingInGameUI() const;
    engine::Event<bool&> holdsPlay;
    // ---- peel mechanic (GameControllerPeel.cpp)
    // A tap weighs at most this many colliders under it.
    static constexpr std::size_t kOverlapResults = 5;
    static constexpr float kPeelPopScale = 1.1f, kPeelPopDuration = 0.3f;
    static constexpr float kPeelTakeOutAt = 0.3f, kPeelRevealAt = 1.05f;
    std::array<engine::Collider2D*, kOverlapResults> overlapResults{};
    // Immediate tray mode: animated peels still running; only the last of them refills the tray.
    int animateSpawnStickersUIImmediateCount = 0;
    // Animated peels whose tray reveal has not ended; the batch tray mode changes its batch only
    // at 0, so every pending peel still finds its cell.
    int pendingPeelCount = 0;
    // What a tap asks of the nested books and the power-ups; each skipped while empty.
    struct PeelHooks {
        std::function<void(int stickerIndex)> openNestedBook;
        std::function<void(int stickerIndex)> powerupNextStep;
    };
    PeelHooks peelHooks;

    // A tap on the board at a screen point: opens a nested book, peels the sticker on top, or
    // (peel mechanic, on a page) costs a heart.
    void GetTouchedSticker(engine::Vector3 inputPosition);
    void CheckIfPeeledStickerIsOnBoardUI(Items::StickerPiece& peeledStickerPiece, int stickerIndex);
    void PeelStickerBackToBoardUI(Items::StickerPiece& peeledStickerPiece, int stickerIndex, bool animate);
    void OnPeelStickerBackToBoardUI(Items::StickerPiece& peeledStickerPiece);
    void HandleReversePlaceSequence(Items::StickerPiece& peeledStickerPiece, int stickerIndex);
    void AnimateStickerTakeOutEffect(Items::StickerPiece& peeledStickerPiece, int stickerIndex);
    void HandleShowStickerUIAfterTapping(int stickerIndex, std::function<void()> onRevealComplete);
    void HandleReverseNextSticker(int stickerIndex);
    void HandleCorrectPeelSticker(engine::Vector3 inputPosition);
    void HandleIncorrectPeelSticker(engine::Vector3 inputPosition);

    // ---- power-ups (GameControllerPowerups.cpp)
    static constexpr float kPowerupTapBlock = 0.2f, kHintCameraSeconds = 1;
    static constexpr const char* kClockLog = "InGame PowerupClock Clicked : Use Clock";
    engine::Ref<Items::StickerSlot> targetPowerupHint;
    // The trigger of the closed nested book that holds the hint's slot, while the camera flies there.
    engine::Ref<Items::StickerSlot> targetPowerupHintReference;
    // Scene values: the place mechanic's sparks and the peel mechanic's sparks.
    engine::Ref<engine::ParticleSystem> particleHintSparks, particleHintSparksShape;
    engine::Sequence sequenceReversePowerupHint;

    // Refused (nothing spent) while a hint is active or no tray cell is left unfilled.
    void PowerupHint(bool decrementStack);
    void PlayHintSparkParticle(Items::StickerSlot& slot, bool isNested);
    void PlayHintReverseAnimation(Items::StickerSlot& slot);
    // Refused (nothing spent) while a compass runs.
    void PowerupCompass(bool decrementStack, bool byAudioAds);
    // Always spends one, whatever decrementStack says, and adds the clock's time to the countdown.
    void PowerupClock(bool decrementStack);
    // A sticker was placed, peeled or its nested book opened: the hint ends or the compass moves on.
    void OnPowerupNextStep(int stickerIndex);
    // The compass for an audio advertisement: the request is recorded and nothing answers it.
    void TryPowerupOnAdsListened(PowerupType powerupType, std::function<void(bool)> onRequestCompleted);
    void ResumeAudioAd() {}

    // Where an open book stands and how large, at the camera's present framing.
    engine::Vector3 NestedBookScreenPosition() const;
    engine::Vector3 NestedBookScreenScale(const Items::Book& nested) const;

    // ---- depth and sorting bands
    void UpdateStickersZPosition(int stickerIndex);
    void UpdateComicStripBackgroundsZPosition(int stickerIndex);
    void UpdateCurrentNestedBookZPosition(int stickerIndex);
    void UpdateStickerSlotsZPosition(int stickerIndex);
    void UpdateMainBookZPosition(int stickerIndex);
    // Every slot and page layer back at depth 0, slots shining again unless a nested book is open.
    void ResetStickersZPosition();
    int GetHighSortingOrder() const;
    void SetStickerSlotsToColored(bool value);

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    // ---- nested books
    engine::Routine NestedBookCompleteRoutine();
    // The HUD, the board's flights and marks and a dragged piece go over an open book or back.
    void MoveBoardOverlaysToNestedLayer(bool nested);
    Items::StickerSlot* SlotOf(int stickerIndex) const;
    // Fills endHooks.revealPicture with the win's reveal when it is empty.
    void BindPictureReveal();
    // ---- level end (GameControllerEnd.cpp)
    // The HUD's buttons, the result screen's and the save hook.
    void BindLevelEnd();
    void UnbindLevelEnd();
    engine::Routine WinRoutine();
    engine::Routine LoseRoutine();
    engine::Routine ReloadRoutine(float delay);
    // What the win, the loss and the revive switch off (or back on) besides the input.
    void StopBoardForEnd();
    void SetBookThumbnail();
    // ---- tray, drag and placement
    // The placement sequence at the end of the put animation.
    void OnStickerPutComplete(int stickerIndex);
    // The placement's burst and stars; the sticker counter rises when they land.
    void SpawnPlacementStars(engine::Vector3 from);
    // The set of sticker i, or null.
    Items::Book::StickerSet* SetOf(int stickerIndex);
    // Initialises a tray cell for sticker i (its custom cell or the plain look).
    void InitializeCell(UI::StickerUI& cell, int stickerIndex);
    // A sticker's own tray cell is never shown on the page: the tray takes its look.
    static void HideCustomCell(Items::Book::StickerSet& set);
    bool IsSlotFilled(int stickerIndex) const;
    engine::Vector2 lastDragScreenPosition_{};

    engine::Routine StartLevel();
    // An item whose template is not shipped: downloaded with what it needs, built under the stage
    // and given its record; counted as built either way.
    engine::Routine BuildDownloadedItem(std::string name, Corvel::LevelDataStruct record);
    void SetPaused(bool paused);
    // Level-start tracking of a Normal level with stickers left, and the start's analytics and
    // profile entries.
    void TrackLevelStart();
    void ReportLevelStart();
    static int LevelAsInt(std::int64_t level);
    // The level cannot be built: keep its progress and go back to the menu.
    void LeaveUnbuildable(const std::string& why);
    // The first slot batch that holds an empty slot.
    void ChooseStartBatch();
    // Saved indices that name a sticker the player places, each once.
    std::vector<int> RestorableIndices(bool allowBuildStickers) const;
    void RestoreCamera(bool hadProgress);

    // ---- power-ups
    void BindPowerups();
    void UnbindPowerups();
    // One of the type from stock, in the power-up panel's spend context.
    static void SpendPowerup(PowerupType type);
    void StopHint();

    bool isGamePaused = false;
    int builtItemCount_ = 0;
    std::vector<std::string> itemNames_;
    bool hadProgress_ = false;
};

}  // namespace Sticker
