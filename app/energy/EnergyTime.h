#pragma once
// Energy: starting a level from the menus costs one (the profile's count, 0..5, back to 5 at each
// day change). With none left the energy popup opens instead of the level; there one energy costs
// 15 keys or a rewarded video. EnergyTime is the persistent object of the boot scene with the cost
// check and the popup opener; EnergyUIController is the popup ("UI/EnergysUI") and
// EnergyCurrencyUIController the counter on the screens.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Sticker {

class EnergyTime : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.EnergyTime";
    static void RegisterTypes();

    // The registered copy, or null.
    static EnergyTime* Instance();

    // Every level start that costs energy: false (and the popup opens) with none left, else one is
    // spent.
    static bool CheckEnergyCost();
    // Unless one is open: the popup under "UICanvas".
    static void ShowEnergyUIController();

    int NowEnergyNum() const { return _nowEnergyNum; }
    void SetNowEnergyNum(int value);
    int Remaining() const { return _remaining; }
    bool BChangeUI() const { return _bChangeUI; }

    void OnCreated() override;
    void OnRemoved() override;

private:
    int _nowEnergyNum = 0;
    int _remaining = 0;
    bool _bChangeUI = true;
};

class EnergyUIController : public Vemo::SceneSingleton<EnergyUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.EnergyUIController";
    static constexpr const char* kTemplate = "UI/EnergysUI";
    static constexpr const char* kVideoPlacement = "energy";

    // Whole minutes as a plain number, ":", two-digit seconds ("5:07").
    static std::string TimeText(int remaining);

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::Button> buttonClose, buttonKeyCost, buttonVideo;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::RectTransform> heartRectTransform;
    engine::Ref<engine::Text> _energyLabel, _energyTimeLabel, _energyKeyCostLabel, _energyKeyCostAddLabel, _energyVideoAddLabel;

    void ButtonClick_KeyCost();
    void ButtonClick_Video();
    void Show();
    void Hide();
    void ShowAddEnergy();
    void SetTimeLabel(int remaining);
    void SetEnergyLabel();
    void ResetTimeLabel(bool bOver);
    void SetEnergyReflash(bool bShow);

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    bool _isClick = false;
};

class EnergyCurrencyUIController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.EnergyCurrencyUIController";

    // Two-digit minutes and seconds ("05:07").
    static std::string TimeText(int remaining);

    engine::Ref<engine::Text> _energyLabel, _energyTimeLabel;
    engine::Ref<engine::GameObject> _mulObject, _energyOverObject;
    engine::Ref<engine::Button> _energyButton;

    void Init();
    void ButtonClick_Energy();
    void SetTimeLabel(int remaining);
    void SetEnergyLabel();
    void SetEnergyReflash(bool bShow);
    void ResetEnergyLabel();
    void ResetTimeLabel(bool bOver);

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
