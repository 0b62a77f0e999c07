/*
 * Launches modules on one persistent object, then polls them each frame and raises their average
 * progress. A new launch replaces the module list and restarts the reports.
 */
#include "foundation/vemo/module/EzLauncher.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Vemo::Module {
namespace {
struct Progress {
    engine::Event<float> onProgress;
    float currentProgress = 0;
};
Progress& RunProgress() { return engine::Engine::Current().RunLocal<Progress>(); }
}  // namespace

void EzLauncher::Launch(Launchers launchers) {
    if (!instance_) {
        engine::GameObject& go = engine::GameObject::Create("EzLauncher");
        engine::MarkPersistent(go);
        instance_ = &go.AddComponent<EzLauncher>();
    }
    instance_->launchers_ = std::move(launchers);
    instance_->isCompleted_ = false;
    // A copy: a module may launch again from inside its own Launch.
    const Launchers started = instance_->launchers_;
    engine::GameObject& host = instance_->gameObject();
    for (const auto& launcher : started) launcher->Launch(host);
}

engine::Event<float>& EzLauncher::onProgress() { return RunProgress().onProgress; }
float EzLauncher::CurrentProgress() { return RunProgress().currentProgress; }
int EzLauncher::TotalProgress() { return instance_ ? static_cast<int>(instance_->launchers_.size()) : 0; }

void EzLauncher::OnFrame() {
    // The empty check also keeps the average below from dividing by zero.
    if (isCompleted_ || launchers_.empty()) return;
    float sum = 0;
    for (const auto& launcher : launchers_) sum += launcher->GetProgress();
    const auto count = static_cast<float>(launchers_.size());
    // Modules at 1, 0.5 and 0 raise 0.5 and then store 1.5; a listener that calls CurrentProgress
    // still gets the previous sum.
    onProgress().Invoke(sum / count);
    RunProgress().currentProgress = sum;
    // An exact comparison: three modules at 1 give 3, while one stuck at 0.99 keeps the reports
    // going.
    if (sum == count) isCompleted_ = true;
}

}  // namespace Vemo::Module
