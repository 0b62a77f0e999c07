/*
 * Runs the card of a vip level, whose lock is opened by watched advertisements or by stickers
 * already placed. Initialize works out the lock from the saved counts, and a click on a locked
 * card asks for an advertisement whose reward raises the count and works the lock out again. Both
 * paths then refresh the bar through ShowViews, which reads IsLocked, so the lock has to be set
 * first. A click on an open card goes to the replay dialog or into the level.
 */
#include "menus/BookUIVip.h"

#include <algorithm>

#include "engine/Resources.h"
#include "app/AppController.h"
#include "app/LevelMode.h"
#include "app/LoadingController.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/kvt/Level.h"
#include "menus/CardRules.h"
#include "menus/HomePageMenuUI.h"

namespace Sticker {

const LevelMode& BookUIVip::LevelMode() const { return Sticker::LevelMode::Vip; }

void BookUIVip::OnCreated() {
    BookUI::OnCreated();
    useCustomIsLocked = true;
    levelNumber = LevelNumber();
}

void BookUIVip::OnFrame() {
    if (!IsLocked) BookUI::OnFrame();
}

void BookUIVip::ShowViews(int views) {
    if (ProgressBarUI* bar = progressBar.Get()) {
        bar->gameObject().SetActive(IsLocked);
        // The total is kept at 1 or more, so a minRvCount of 0 cannot give the bar an empty range.
        if (IsLocked) bar->SetProgress(static_cast<float>(views), static_cast<float>(std::max(1, minRvCount)));
    }
}

void BookUIVip::Initialize() {
    if (!metadata) return;
    const int views = UserData::GetVipWatchRvCount(levelNumber);
    if (StickerCount() > 0) IsLocked = false;
    else if (views < minRvCount) IsLocked = true;
    ShowViews(views);
    Show(imageLockOverlay, IsLocked);
    BookUI::Initialize();
    SetButtonDirect(true);
}

void BookUIVip::ButtonSelect_OnClick() {
    if (!metadata) return;
    const int level = levelNumber;
    if (IsLocked) {
        AppController* app = AppController::Instance();
        if (!app) {
            engine::Log::Warning("BookUIVip: no advertisement gate in this scene");
            return;
        }
        // The card may be gone when the reward arrives, so the callback holds a Ref and a copy of
        // the level: the view is counted either way, and only a live card is redrawn. With
        // minRvCount 3, the third view gives 3 < 3, which is false, and the card opens.
        app->ShowRewardedAd("vip", [self = engine::Ref<BookUIVip>(this), level] {
            UserData::IncreaseVipWatchRvCount(level);
            if (BookUIVip* card = self.Get()) {
                const int views = UserData::GetVipWatchRvCount(level);
                card->IsLocked = views < card->minRvCount;
                card->UpdateUI();
                card->ShowViews(views);
            }
            return UserData::GetAccumulatedRewards("vip");
        });
    } else if (UserData::IsLevelCompleted(Sticker::LevelMode::Vip, level)) {
        CardRules::OpenReplay(Sticker::LevelMode::Vip, level, "BookUIVip");
    } else {
        NormalModePageMenuUI::SetLastOpenedLevelModeId("vip");
        Kvt::Level::Select("vip", level);
        if (LoadingController* loading = LoadingController::Instance()) loading->SceneTransition("Menu", "Game", false, nullptr);
    }
}

void BookUIVip::ReadFields(engine::FieldReader& fields) {
    BookUI::ReadFields(fields);
    fields.ReadRef("progressBar", progressBar);
    fields.Read("minRvCount", minRvCount);
}

}  // namespace Sticker
