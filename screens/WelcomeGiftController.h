#pragma once
// The welcome gift of a new player: offered for 1500 s of time spent in the scenes that hold this
// controller, counted down by its timer and kept across runs in "welcome_gift_wait_dur" (written on
// the game base's saves and when the scene goes, while the offer lasts). Claim grants it once.
#include <memory>
#include <string>

#include "app/meta/RewardSO.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "foundation/vemo/SceneSingleton.h"
#include "screens/Timer.h"

namespace Sticker::UI {

class WelcomeGiftController : public Vemo::SceneSingleton<WelcomeGiftController> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.WelcomeGiftController";
    static constexpr const char* kWaitDurationKey = "welcome_gift_wait_dur";
    static constexpr const char* kClaimedLog = "Welcome Gift: Claimed";

    int waitDuration = 1500;
    float remainingTime = 0;
    engine::Ref<Timer> timer;
    std::shared_ptr<const RewardSO> reward;

    engine::Event<float> TimeTick;  // seconds left, every frame while counting
    engine::Event<> TimeStop;       // run out or claimed

    // The seconds left as "mm:ss", or with hours as "hh : mm : ss" (1500 s: "25:00", "00 : 25 : 00").
    static std::string TimeLeftText(float seconds, bool withHours);

    const RewardSO* Reward() const { return reward.get(); }
    // The stored seconds left; the first read stores waitDuration.
    float WaitDuration();
    void SetWaitDuration(float seconds);
    bool CanClaim();
    void Claim();
    // The seconds left into the store, while the offer lasts.
    void Save();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void OnTimerStopped();
    bool counting_ = false;  // the countdown ran in this scene, so remainingTime is real
};

}  // namespace Sticker::UI
