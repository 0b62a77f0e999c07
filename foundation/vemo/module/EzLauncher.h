#pragma once
// Starts a set of background modules and reports their joint progress once a frame until all of
// them are done.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "foundation/vemo/module/ILauncher.h"

namespace Vemo::Module {

class EzLauncher : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Vemo.Module.EzLauncher";
    using Launchers = std::vector<std::shared_ptr<Launcher::ILauncher>>;

    // Makes the persistent "EzLauncher" object on first use, then launches each module in order.
    static void Launch(Launchers launchers);

    // Joint progress from 0 to 1, raised each frame until every module is done. The hub belongs
    // to the run, so listeners of an earlier run are never called.
    static engine::Event<float>& onProgress();
    // The sum of the modules' progress at the last report.
    static float CurrentProgress();
    // The number of modules of the last launch (0 before any).
    static int TotalProgress();

    void OnFrame() override;

private:
    static inline engine::Ref<EzLauncher> instance_;
    Launchers launchers_;
    bool isCompleted_ = false;
};

}  // namespace Vemo::Module
