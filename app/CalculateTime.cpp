#include "app/CalculateTime.h"

#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

namespace Sticker {
namespace {

struct State {
    bool isInit = false;
    engine::Ref<CalculateTime> instance;
};
State& RunState() { return engine::Engine::Current().RunLocal<State>(); }

// Fifty float steps of 0.02 s add up to a hair under one second; the check still comes with the
// fiftieth.
constexpr float kSlack = 1e-4f;

}  // namespace

void CalculateTime::RegisterTypes() { engine::TypeRegistry::Register<CalculateTime>(kTypeName); }

bool CalculateTime::isInit() { return RunState().isInit; }

CalculateTime* CalculateTime::Instance() { return RunState().instance.Get(); }

void CalculateTime::OnCreated() {
    State& state = RunState();
    if (state.isInit) {
        engine::Destroy(*this);
        return;
    }
    state.isInit = true;
    state.instance = this;
    engine::MarkPersistent(gameObject());
}

void CalculateTime::OnFrame() {
    if (Instance() != this) return;
    nowCDTime += engine::Time::fixedDeltaTime();
    if (nowCDTime + kSlack < 1) return;
    nowCDTime = 0;
    CDTimePay();
}

void CalculateTime::CDTimePay() {
    Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    if (!profile.IsFilled()) return;
    const auto last = profile.LastEnterGameTime();
    const std::string today = Glimmerfold_UserProfile::DateText(profile.NowTimeDateTime());
    if (last && Glimmerfold_UserProfile::DateText(*last) == today) return;
    // An unreadable last day change counts as another day; the reset stores a readable one.
    if (!last) engine::Log::Error("CalculateTime: the last day change is unreadable; starting a new day");
    profile.NewDay();
    Events::NEWDAY().Invoke();
}

}  // namespace Sticker
