#pragma once
// What the menu opened last: the home page's sub-tab ("main" or "hard", stored as
// "last_levelmode_id") and the level last started from the menu (this run only). The values
// outlive the scene; the component only marks the scene that has the home page.
#include <string>
#include <string_view>

#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class HomePageMenuUI : public Vemo::SceneSingleton<HomePageMenuUI> {
public:
    static constexpr const char* kTypeName = "Sticker.HomePageMenuUI";
    static constexpr const char* kLastLevelModeKey = "last_levelmode_id";

    // "main" until a sub-tab was stored.
    static std::string LastOpenedLevelModeId();
    static void SetLastOpenedLevelModeId(std::string_view levelModeId);
    static int LastOpenedLevel();
    static void SetLastOpenedLevel(int level);
};

// The mode of the Normal list last played or previewed ("main", "premium" or "vip"), which the
// Normal list scrolls to; this run only.
class NormalModePageMenuUI : public Vemo::SceneSingleton<NormalModePageMenuUI> {
public:
    static constexpr const char* kTypeName = "Sticker.NormalModePageMenuUI";

    static std::string LastOpenedLevelModeId();
    static void SetLastOpenedLevelModeId(std::string_view levelModeId);
};

// Clears the Hard notification once the Hard page is seen.
class HardModeUIController : public Vemo::SceneSingleton<HardModeUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.HardModeUIController";

    engine::Ref<engine::GameObject> goNotificationHardMode;

    // Bound to the Hard page becoming visible.
    void Page_OnVisible();

    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
