#pragma once
// The daily challenge page of the main menu: the current month as a Sunday-first calendar of day
// cells, the preview board of the selected day and one action button, which previews a completed
// day, plays an open day free, or first asks for a rewarded advertisement. Each day is keyed by
// its unix day (completion, the opened flag, the selected day); its content is the daily table's
// entry for that day, loaded as Daily level entry index + 1. Built once when the page starts.
#include <map>
#include <memory>
#include <string>

#include "app/meta/DailyChallengesController.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "menus/ButtonDateUI.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Sticker {

class BoardDailyChallenge;
class CardContent;
class LevelMode;

class DailyChallengeUIController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.DailyChallengeUIController";
    static constexpr float kCalendarBoardHeight = 1085;
    static constexpr const char* kYesterdayPlacement = "daily_yesterday";
    static constexpr const char* kRetryPlacement = "daily_retry";

    // ---- scene data
    engine::Ref<engine::GameObject> goCalendar;  // the grid; its children are the day cells
    engine::Ref<engine::RectTransform> rectCalendarBoard;
    engine::Ref<ButtonDateUI> buttonDateTemplate;
    engine::Ref<BoardDailyChallenge> boardDaily;
    engine::Ref<engine::Button> buttonAction;
    engine::Ref<engine::Image> imageButtonAction, iconAds;
    engine::Ref<engine::GameObject> goActionPlay, goActionPreview, goButtonActionIconAds;
    engine::SpritePtr spriteActionPlay, spriteActionPreview;
    engine::MaterialPtr materialGreyscale;
    engine::Ref<engine::GameObject> shineButtonAction;  // on while the action can be pressed
    engine::Ref<engine::Text> textMonth;
    engine::Ref<engine::GameObject> buttonUnlockAll;

    const LevelMode& GetLevelMode() const;
    bool IsDownloading() const { return isDownloading; }
    bool IsLevelComplete() const { return isLevelComplete; }
    int SelectedLevelNumber() const { return selectedLevelNumber; }
    ButtonDateUI* PreviousButtonDate() const { return previousButtonDate.Get(); }
    // The cell of a day of the month (1..31); null for another.
    ButtonDateUI* DayCell(int dayOfMonth) const;

    // After the current month's challenges were unlocked: every day opens, free.
    void RefreshOnUnlock();
    void ButtonDate_OnClick(ButtonDateUI* buttonDate);
    void ButtonAction_OnClick();
    void SelectLevel(int unixDays);
    void Play(int unixDays);
    void Preview(int unixDays);
    void ValidateCalendarButtons();
    void ValidateCalendarButtonsByIAA();
    void SetButtonActionVisual(bool isPlay, bool showAdIcon);
    void SetActivateButtonAction(bool value);
    void SetupBoardDaily(const std::string& title, const LevelMetadata* data, int rewardAmount, bool isComplete, bool isDownloading);

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine SelectDay(const DailyChallengeData& dcData, int levelIndex, engine::Ref<ButtonDateUI> buttonDate);
    void BuildCalendar();
    ButtonDateUI* MakeCell(int dayNumber);
    bool CheckReady();
    void FinishDownload();
    void ShowBoardFor(const DailyChallengeData& entry, bool ready);
    static bool IsAdsOnly();
    bool IsUnlocked() const;
    int CurrentUnixDays() const;
    int SelectedUnixDays() const;
    int LevelIndex(std::int64_t unixDay) const;
    CardContent& Content() const;

    bool isDownloading = false;
    bool isLevelComplete = false;
    int selectedLevelNumber = 0;
    engine::Ref<ButtonDateUI> previousButtonDate;
    // Keyed by the cell only to find its entry; the cells themselves are reached through cellsByDay_.
    std::map<const ButtonDateUI*, DailyChallengeData> dailyDatePair;
    std::map<int, engine::Ref<ButtonDateUI>> cellsByDay_;  // day of the month -> its cell
    DailyChallengesController::Date dateToday{};
    // The day whose picture the board waits for; a picture of another day is not shown.
    int boardUnixDay_ = 0;
};

}  // namespace Sticker
