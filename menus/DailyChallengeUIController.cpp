/*
 * Fills the calendar once at start, then turns each selected day into a refreshed board and action
 * button. Selecting a day, by SelectDay for today or ButtonDate_OnClick for a click, stores its
 * unix day in DailyChallengesController, looks up completion, calls CheckReady to start a download
 * where needed, and repaints. The action button, the board and the advertisement rule read that
 * stored day back, so it has to be set first. While a card is loading, OnFrame polls its progress
 * and hands over to FinishDownload, which enables the button.
 */
#include "menus/DailyChallengeUIController.h"

#include "app/AppController.h"
#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/LoadingController.h"
#include "app/UserData.h"
#include "engine/Calendar.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/kvt/Level.h"
#include "menus/BoardDailyChallenge.h"
#include "menus/BookUICell.h"
#include "menus/MainCardController.h"
#include "menus/MenuText.h"
#include "menus/SceneFields.h"

namespace Sticker {

namespace {

using State = ButtonDateUI::State;
using namespace std::chrono;

DailyChallengesController* Daily() { return DailyChallengesController::Instance(); }

// A reference that is unset or whose object has gone is passed over, so callers need not check the
// scene objects they switch.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}

using SceneFields::ReadMaterial;
using SceneFields::ReadSprite;

}  // namespace

const LevelMode& DailyChallengeUIController::GetLevelMode() const { return LevelMode::Daily; }

// Without a GeneralManager the page counts as ads only: the unlock offer is hidden and an unlocked
// month does not make days free.
bool DailyChallengeUIController::IsAdsOnly() {
    const GeneralManager* general = GeneralManager::Instance();
    return !general || general->IsIAA;
}

bool DailyChallengeUIController::IsUnlocked() const {
    DailyChallengesController* daily = Daily();
    return daily && daily->IsUnlockAll();
}

int DailyChallengeUIController::CurrentUnixDays() const {
    DailyChallengesController* daily = Daily();
    return daily ? daily->UnixDays() : 0;
}

int DailyChallengeUIController::SelectedUnixDays() const {
    DailyChallengesController* daily = Daily();
    return daily ? daily->SelectedUnixDays() : 0;
}

// Zero-based place in the daily table. Level numbers start at 1, so users of this value add 1:
// index 4 means Daily level 5.
int DailyChallengeUIController::LevelIndex(std::int64_t unixDay) const {
    DailyChallengesController* daily = Daily();
    return daily ? daily->GetLevelIndex(unixDay) : 0;
}

// Reuses the CardContent held in BookUICell's hooks and puts a new one there only when none is
// set, so a content object placed earlier keeps serving this page too.
CardContent& DailyChallengeUIController::Content() const {
    BookUICell::Hooks& hooks = BookUICell::RunHooks();
    if (!hooks.content) hooks.content = std::make_shared<CardContent>();
    return *hooks.content;
}

// Only days of the current month are in the map; the hidden filler cells are not. A cell that has
// been destroyed also gives null.
ButtonDateUI* DailyChallengeUIController::DayCell(int dayOfMonth) const {
    auto it = cellsByDay_.find(dayOfMonth);
    return it == cellsByDay_.end() ? nullptr : it->second.Get();
}

// ---- building the calendar

void DailyChallengeUIController::OnStarted() { BuildCalendar(); }

// Adds one copy of the template to the grid. The cells take their places in the order they are
// made, so BuildCalendar has to call this from the first weekday to the last. The copy is switched
// on here, so the template itself may be inactive. Gives null when the grid or template is
// missing, or the copy has no ButtonDateUI.
ButtonDateUI* DailyChallengeUIController::MakeCell(int dayNumber) {
    engine::GameObject* grid = goCalendar.Get();
    ButtonDateUI* original = buttonDateTemplate.Get();
    if (!grid || !original) return nullptr;
    engine::GameObject& copy = engine::Instantiate(original->gameObject(), &grid->transform(), false);
    copy.SetActive(true);
    ButtonDateUI* cell = copy.GetComponent<ButtonDateUI>();
    if (cell) cell->SetDayNumber(dayNumber);
    return cell;
}

// Makes the cells in three runs: hidden days of the previous month, the days of this month, hidden
// filler. Then it decides which closed days open and whether the unlock offer is shown. Without
// the controller, the grid or the template it logs and leaves the page without cells.
void DailyChallengeUIController::BuildCalendar() {
    DailyChallengesController* daily = Daily();
    if (!daily) {
        engine::Log::Error("DailyChallengeUIController: no daily challenges in this scene");
        return;
    }
    if (!goCalendar || !buttonDateTemplate) {
        engine::Log::Error("DailyChallengeUIController: the calendar grid or its day template is missing");
        return;
    }
    // Comes before the date is read. dateToday is set here once, and the open and closed days are
    // measured from it from then on.
    daily->ActualizeElapsedDay();
    dateToday = daily->CurrentDate();
    const int today = static_cast<int>(static_cast<unsigned>(dateToday.day()));
    if (engine::Text* month = textMonth.Get()) month->text = MenuText::Lang(engine::Calendar::MonthName(dateToday.month()));

    // The previous month's last week, hidden, so the 1st falls under its weekday.
    const auto lastOfPrevious = engine::Calendar::LastDayOfPreviousMonth(dateToday);
    // Weekdays run from 0 for Sunday to 6 for Saturday. If the previous month ended on Tuesday the
    // 31st, w is 2 and the cells 29, 30 and 31 fill three columns, so the 1st falls on Wednesday.
    // If it ended on a Saturday, the 1st is a Sunday and needs no cells before it.
    const int w = engine::Calendar::Weekday(lastOfPrevious);
    if (w != 6) {
        const int last = static_cast<int>(static_cast<unsigned>(lastOfPrevious.day()));
        for (int d = last - w; d <= last; ++d)
            if (ButtonDateUI* cell = MakeCell(d)) cell->SwitchState(State::Disable);
    }

    const auto& table = daily->DailyChallengesData();
    const int days = engine::Calendar::DaysInMonth(dateToday.year(), dateToday.month());
    for (int d = 1; d <= days; ++d) {
        const DailyChallengesController::Date date{dateToday.year(), dateToday.month(), day{static_cast<unsigned>(d)}};
        const int index = daily->GetLevelIndex(date);
        const int unixDay = DailyChallengesController::GetUnixDays(date);
        const bool completed = UserData::IsLevelCompleted(LevelMode::Daily, unixDay);
        ButtonDateUI* cell = MakeCell(d);
        if (!cell) continue;
        // What the cell keeps as its level number is the unix day. Both ways of selecting a day
        // read it back as the key for completion and for the stored selection.
        cell->SetLevelNumber(unixDay);
        cell->OnClick.Add([this](ButtonDateUI* clicked) { ButtonDate_OnClick(clicked); }, this);
        cell->SwitchState(State::Idle);
        // A day whose index lies outside the table gets an empty entry: no title, no picture and a
        // reward of 0 on the board, but still a cell that can be selected.
        const DailyChallengeData entry = index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)]
                                                                                             : DailyChallengeData{};
        dailyDatePair[cell] = entry;
        cellsByDay_[d] = engine::Ref<ButtonDateUI>(cell);
        // Coming days stay closed unless already completed. With today the 10th, days 11 and later
        // are closed here, days 1 to 8 are closed just below, and the 9th and 10th stay open.
        if (d > today && !completed) {
            cell->SwitchState(State::NonActive);
            continue;
        }
        if (d < today - 1) cell->SwitchState(State::NonActive);
        // Comes after the closing of older days, so a completed one ends as Complete. The Validate
        // methods look for NonActive cells and therefore leave it alone.
        if (completed) cell->SwitchState(State::Complete);
        // Today is selected by a routine that waits two frames before it paints the board and the
        // button, so that part happens after the calendar is finished.
        if (d == today) StartRoutine(SelectDay(entry, index, engine::Ref<ButtonDateUI>(cell)));
    }

    // Hidden filler to five rows, or to six (a full five rows also gets a sixth).
    const int n = goCalendar->transform().childCount();
    // With 33 children two cells are added, with 37 five, and with exactly 35 a whole row of
    // seven. Above 42 the number is negative and the loop adds nothing.
    const int filler = n < 35 ? 35 - n : 42 - n;
    for (int i = 1; i <= filler; ++i)
        if (ButtonDateUI* cell = MakeCell(i)) cell->SwitchState(State::Disable);
    if (n <= 35)
        if (engine::RectTransform* board = rectCalendarBoard.Get())
            board->SetSizeDelta({board->sizeDelta().x, kCalendarBoardHeight});

    // Ads only: older days open again but coming days stay closed, and there is nothing to offer.
    // Unlocked month: closed days open, coming ones included. Otherwise closed days stay closed
    // and the unlock offer is shown.
    if (IsAdsOnly()) {
        ValidateCalendarButtonsByIAA();
        SetButtonActionVisual(!isLevelComplete, false);
        Show(buttonUnlockAll, false);
    } else if (daily->IsUnlockAll()) {
        ValidateCalendarButtons();
        SetButtonActionVisual(!isLevelComplete, false);
        Show(buttonUnlockAll, false);
    } else {
        Show(buttonUnlockAll, true);
    }
    // Overrules the three cases above: a month with nothing left to complete makes no offer.
    if (daily->IsThisMonthCompleted()) Show(buttonUnlockAll, false);
}

// Opens the closed cells, coming days included, provided the page is ads only or the month is
// unlocked. Cells in another state are left alone, so completed and selected days keep their look.
void DailyChallengeUIController::ValidateCalendarButtons() {
    if (!IsAdsOnly() && !IsUnlocked()) return;
    for (auto& [day, ref] : cellsByDay_)
        if (ButtonDateUI* cell = ref.Get(); cell && cell->CurrentState() == State::NonActive) cell->SwitchState(State::Idle);
}

// Opens only the days before yesterday. With today the 10th, closed cells 1 to 8 become idle while
// 11 and later stay closed.
void DailyChallengeUIController::ValidateCalendarButtonsByIAA() {
    const int today = static_cast<int>(static_cast<unsigned>(dateToday.day()));
    for (auto& [day, ref] : cellsByDay_)
        if (ButtonDateUI* cell = ref.Get(); cell && cell->CurrentState() == State::NonActive && day < today - 1)
            cell->SwitchState(State::Idle);
}

// ---- selection

engine::Routine DailyChallengeUIController::SelectDay(const DailyChallengeData& dcData, int levelIndex, engine::Ref<ButtonDateUI> buttonDate) {
    (void)levelIndex;
    // The parameter is a reference to a variable of BuildCalendar's loop, which is gone once this
    // routine has waited. The entry is used after the waits, so it is copied into the routine
    // first.
    const DailyChallengeData entry = dcData;
    // The plain pointer is used only before the first wait; after it the day is read from the
    // controller.
    ButtonDateUI* cell = buttonDate.Get();
    if (!cell) co_return;
    cell->SwitchState(State::Active);
    previousButtonDate = buttonDate;
    selectedLevelNumber = entry.Metadata ? entry.Metadata->levelNumber : 0;
    if (DailyChallengesController* daily = Daily()) daily->SetSelectedUnixDays(cell->LevelNumber());
    isLevelComplete = UserData::IsLevelCompleted(LevelMode::Daily, cell->LevelNumber());
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    const bool ready = CheckReady();
    const bool opened = UserData::HasOpenDailyChallenge(SelectedUnixDays());
    // Today shows the advertisement icon once it has been opened before, unless an unlocked month
    // makes it free.
    SetButtonActionVisual(!isLevelComplete, opened && !(!IsAdsOnly() && IsUnlocked()));
    SetActivateButtonAction(ready);
    ShowBoardFor(entry, ready);
}

void DailyChallengeUIController::ShowBoardFor(const DailyChallengeData& entry, bool ready) {
    const std::string title = entry.Metadata ? MenuText::Lang(entry.Metadata->title) : std::string();
    SetupBoardDaily(title, entry.Metadata.get(), entry.Reward ? entry.Reward->Amount() : 0, isLevelComplete, !ready);
}

// Tells whether the selected card can be entered now, and starts its download if it is neither
// cached nor on its way. Works from selectedLevelNumber and isLevelComplete, so both have to be
// set before the call. On false, isDownloading tells OnFrame whether to follow the progress.
bool DailyChallengeUIController::CheckReady() {
    CardContent& content = Content();
    bool ready = content.IsCached(LevelMode::Daily, selectedLevelNumber);
    isDownloading = content.IsDownloading(LevelMode::Daily, selectedLevelNumber);
    // A completed day counts as ready whatever the cache says, and clearing the flag stops OnFrame
    // from polling for it.
    if (isLevelComplete) {
        isDownloading = false;
        return true;
    }
    if (!isDownloading && !ready) {
        content.Download(LevelMode::Daily, selectedLevelNumber);
        // Both answers are asked again because the request may have changed either of them.
        ready = content.IsCached(LevelMode::Daily, selectedLevelNumber);
        isDownloading = content.IsDownloading(LevelMode::Daily, selectedLevelNumber);
    }
    return ready;
}

// Moves the selection to another cell and repaints the board and button at once, without the waits
// of SelectDay.
void DailyChallengeUIController::ButtonDate_OnClick(ButtonDateUI* buttonDate) {
    if (!buttonDate) return;
    DailyChallengesController* daily = Daily();
    if (!daily) return;
    daily->SetSelectedUnixDays(buttonDate->LevelNumber());
    selectedLevelNumber = LevelIndex(daily->SelectedUnixDays()) + 1;
    buttonDate->SwitchState(State::Active);
    ButtonDateUI* previous = previousButtonDate.Get();
    // Clicking the selected cell again must not switch it back, so only a different earlier cell
    // returns to the state it had before.
    if (previous && previous != buttonDate) previous->SwitchToLastState();
    previousButtonDate = engine::Ref<ButtonDateUI>(buttonDate);
    auto it = dailyDatePair.find(buttonDate);
    const DailyChallengeData entry = it == dailyDatePair.end() ? DailyChallengeData{} : it->second;
    isLevelComplete = UserData::IsLevelCompleted(LevelMode::Daily, buttonDate->LevelNumber());
    const bool ready = CheckReady();
    SetActivateButtonAction(ready);
    const int day = daily->SelectedUnixDays();
    // This is the exact opposite of the condition for free play in SelectLevel. The two have to
    // change together, or the icon would appear on a free day or be absent from one that asks for
    // an advertisement.
    const bool showAdIcon = (day < CurrentUnixDays() || UserData::HasOpenDailyChallenge(day)) && (IsAdsOnly() || !IsUnlocked());
    SetButtonActionVisual(!isLevelComplete, showAdIcon);
    ShowBoardFor(entry, ready);
}

// ---- into the level

void DailyChallengeUIController::ButtonAction_OnClick() {
    const int day = SelectedUnixDays();
    // A completed day goes around SelectLevel, so replaying it asks for no advertisement and does
    // not touch its opened flag.
    if (UserData::IsLevelCompleted(LevelMode::Daily, day)) Preview(day);
    else SelectLevel(day);
}

// Enters the day at once if it is free: today or later and not opened yet, or any day of an
// unlocked month outside ads-only mode. Otherwise the level starts from the advertisement's
// callback.
void DailyChallengeUIController::SelectLevel(int unixDays) {
    const bool opened = UserData::HasOpenDailyChallenge(unixDays);
    if ((unixDays >= CurrentUnixDays() && !opened) || (!IsAdsOnly() && IsUnlocked())) {
        Play(unixDays);
        // Marks the first try as used. The next one on the same day is no longer free and goes
        // through the retry advertisement, unless the month is unlocked.
        UserData::SetHasOpenDailyChallenge(unixDays, true);
        return;
    }
    // If today is unix day 20000, day 19999 and those before it use the yesterday placement, while
    // day 20000 opened a second time uses the retry one.
    const char* placement = unixDays < CurrentUnixDays() ? kYesterdayPlacement : kRetryPlacement;
    AppController* app = AppController::Instance();
    if (!app) {
        engine::Log::Error("DailyChallengeUIController: no app controller for the advertisement " + std::string(placement));
        return;
    }
    engine::Log::Info("DailyChallengeUIController.SelectLevel rewarded advertisement: " + std::string(placement));
    // The page may be gone by the time the advertisement ends, so the callback goes through a Ref.
    // The day is captured by value, so a later selection does not change which level starts.
    engine::Ref<DailyChallengeUIController> self(this);
    app->ShowRewardedAd(placement, [self, unixDays, placement] {
        if (DailyChallengeUIController* page = self.Get()) {
            page->Play(unixDays);
            UserData::SetHasOpenDailyChallenge(unixDays, true);
        }
        return UserData::GetAccumulatedRewards(placement);
    });
}

void DailyChallengeUIController::Play(int unixDays) {
    // The level is chosen before the scene change is requested, so the choice is already in place
    // when Game loads.
    Kvt::Level::Select(LevelMode::Daily.id, LevelIndex(unixDays) + 1);
    if (LoadingController* loading = LoadingController::Instance()) loading->SceneTransition("Menu", "Game", false, nullptr);
}

void DailyChallengeUIController::Preview(int unixDays) { Play(unixDays); }

// ---- the board and the action button

void DailyChallengeUIController::OnFrame() {
    BoardDailyChallenge* board = boardDaily.Get();
    CardContent& content = Content();
    if (isDownloading) {
        const float progress = content.Progress(LevelMode::Daily, selectedLevelNumber);
        if (board) board->SetDownloadProgress(progress);
        // Either sign ends the wait. The flag is cleared first, so FinishDownload runs once and
        // not at every frame.
        if (progress >= 1 || content.IsCached(LevelMode::Daily, selectedLevelNumber)) {
            isDownloading = false;
            FinishDownload();
        }
    } else if (board && board->IsShowingDownloadProgress() && content.IsCached(LevelMode::Daily, selectedLevelNumber)) {
        // Covers a wait that CheckReady left without a running download: the board still shows
        // progress, and the cached card ends it.
        FinishDownload();
    }
}

// Takes back the waiting look given by SetupBoardDaily and enables the action, which happens even
// when there is no board.
void DailyChallengeUIController::FinishDownload() {
    if (BoardDailyChallenge* board = boardDaily.Get()) {
        board->HideDownloadProgress();
        board->SetShowOverlay(false);
        board->SetCompleted(isLevelComplete);
    }
    SetActivateButtonAction(true);
}

void DailyChallengeUIController::SetupBoardDaily(const std::string& title, const LevelMetadata* data, int rewardAmount, bool isComplete,
                                                 bool downloading) {
    BoardDailyChallenge* board = boardDaily.Get();
    if (!board) return;
    board->SetTitle(title);
    board->SetRewardAmount(rewardAmount);
    board->SetCompleted(isComplete);
    board->SetShowOverlay(downloading);
    // Clears the previous day's picture, which would otherwise stay visible until the new one
    // arrives, or for good if none does.
    board->ResetThumbnail();
    boardUnixDay_ = SelectedUnixDays();
    if (data) {
        const std::string name = data->thumbnailWhiteName;
        const int level = data->levelNumber;
        // Pictures are looked for in three places: among the built-in ones, then with
        // MainCardController, and last by download. An entry without a picture name skips the last
        // two.
        engine::SpritePtr sprite = MainCardController::BuiltInCardSprite(name);
        if (!sprite && !name.empty()) sprite = MainCardController::GetInstance().GetCardSpriteByModeAndLevelNumber(LevelMode::Daily, level, name);
        if (sprite) {
            board->SetThumbnail(sprite);
        } else if (!name.empty()) {
            engine::Ref<DailyChallengeUIController> self(this);
            const int day = boardUnixDay_;
            Content().DownloadPicture(LevelMode::Daily, name, [self, day, level, name](const engine::SpritePtr& picture) {
                if (!picture) return;
                // Stored before the page is checked, so a picture that arrives after a change of
                // day, or after the page is gone, is still kept for later use.
                MainCardController::GetInstance().SetCardSpriteInModeAndLevelNumber(LevelMode::Daily, level, name, picture);
                // Another day selected meanwhile keeps its own board.
                DailyChallengeUIController* page = self.Get();
                if (!page || page->boardUnixDay_ != day) return;
                if (BoardDailyChallenge* b = page->boardDaily.Get()) b->SetThumbnail(picture);
            });
        }
    }
    // This is about the level's card, not the picture above; the two downloads end independently.
    // Progress starts from 0 so that the value of an earlier day is not shown.
    if (downloading) {
        board->ShowDownloadProgress();
        board->HideRewardInfo();
        board->SetDownloadProgress(0);
    } else {
        board->HideDownloadProgress();
    }
}

// showAdIcon matters only for play. In preview the icon's own switch is left as it was.
void DailyChallengeUIController::SetButtonActionVisual(bool isPlay, bool showAdIcon) {
    engine::Image* image = imageButtonAction.Get();
    if (isPlay) {
        Show(goActionPreview, false);
        Show(goActionPlay, true);
        if (image) image->sprite = spriteActionPlay;
        Show(goButtonActionIconAds, showAdIcon);
    } else {
        Show(goActionPlay, false);
        Show(goActionPreview, true);
        if (image) image->sprite = spriteActionPreview;
    }
}

void DailyChallengeUIController::SetActivateButtonAction(bool value) {
    Show(shineButtonAction, false);
    if (engine::Button* button = buttonAction.Get()) button->SetInteractable(value);
    // A null material takes the greyscale off again, so a button that was waiting gets its colours
    // back.
    const engine::MaterialPtr material = value ? nullptr : materialGreyscale;
    if (engine::Image* image = imageButtonAction.Get()) image->material = material;
    if (engine::Image* icon = iconAds.Get()) icon->material = material;
    if (value) Show(shineButtonAction, true);
}

// Call it after the controller reports the month as unlocked; before that, ValidateCalendarButtons
// returns without opening a cell unless the page is ads only.
void DailyChallengeUIController::RefreshOnUnlock() {
    ValidateCalendarButtons();
    SetButtonActionVisual(!isLevelComplete, false);
    if (engine::GameObject* offer = buttonUnlockAll.Get()) {
        // The offer shrinks for a quarter of a second and is switched off at the end. It may be
        // destroyed in between, so the callback checks it again.
        engine::Ref<engine::GameObject> ref(offer);
        TweenPresets::ScaleOut(offer->transform(), 0.25f).OnComplete([ref] {
            if (engine::GameObject* go = ref.Get()) go->SetActive(false);
        });
    }
}

// ---- life

void DailyChallengeUIController::OnCreated() {
    // Registered with this as its owner, which is what OnRemoved uses to take the listener off
    // again.
    if (engine::Button* button = buttonAction.Get()) button->onClick.AddListener([this] { ButtonAction_OnClick(); }, this);
}

void DailyChallengeUIController::OnRemoved() {
    // The cells may be gone already when the scene goes as a whole.
    for (auto& [day, ref] : cellsByDay_)
        if (ButtonDateUI* cell = ref.Get()) cell->OnClick.Clear();
    if (engine::Button* button = buttonAction.Get()) button->onClick.RemoveAll(this);
}

// The strings are the keys of the scene data and have to match it; renaming a member does not mean
// renaming its key.
void DailyChallengeUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("goCalendar", goCalendar);
    fields.ReadRef("rectCalendarBoard", rectCalendarBoard);
    fields.ReadRef("buttonDateTemplate", buttonDateTemplate);
    fields.ReadRef("boardDaily", boardDaily);
    fields.ReadRef("buttonAction", buttonAction);
    fields.ReadRef("imageButtonAction", imageButtonAction);
    fields.ReadRef("iconAds", iconAds);
    fields.ReadRef("goActionPlay", goActionPlay);
    fields.ReadRef("goActionPreview", goActionPreview);
    fields.ReadRef("goButtonActionIconAds", goButtonActionIconAds);
    ReadSprite(fields, "spriteActionPlay", spriteActionPlay);
    ReadSprite(fields, "spriteActionPreview", spriteActionPreview);
    ReadMaterial(fields, "materialGreyscale", materialGreyscale);
    fields.ReadRef("shineButtonAction", shineButtonAction);
    fields.ReadRef("textMonth", textMonth);
    fields.ReadRef("buttonUnlockAll", buttonUnlockAll);
}

}  // namespace Sticker
