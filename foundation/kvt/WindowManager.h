#pragma once
// The window stack: windows are loaded by name from "UI/Window/", stacked above one another by
// sorting order and unloaded again; singleton windows are open (or queued) at most once.
// Requests wait in a queue until ProcessQueue carries them out; requests made while a pass runs
// (from a callback, or a duplicate singleton sending itself away) wait for the next pass.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "foundation/kvt/Window.h"

namespace Kvt {

class WindowManager {
public:
    WindowManager() = delete;

    static constexpr std::string_view TemplatePath = "UI/Window/";
    static constexpr std::int32_t StackDefaultMinValue = 101;
    static constexpr std::size_t ListCapacity = 16;

    enum class ProcessType { Load = 0, Unload = 1 };
    using Callback = std::function<void(Window&)>;
    struct ProcessWindowData {
        ProcessType processType = ProcessType::Load;
        engine::Ref<Window> window;  // the template for a load, the open window for an unload
        Callback completeCallback;
    };

    static void LoadWindow(const std::string& windowName, Callback callback);
    static void UnloadWindow(Window& window, Callback callback);
    static void ProcessQueue();
    static std::int32_t GetHighestSortOrder();

    // The open windows in load order, and the requests waiting.
    static std::vector<Window*> OpenWindows();
    static std::size_t QueuedCount();
};

}  // namespace Kvt
