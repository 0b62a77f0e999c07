/*
 * Opens and closes windows through a queue that LoadWindow and UnloadWindow fill and ProcessQueue
 * empties. A load copies the template, gives the copy the next id and stacks its canvases from
 * stackDefault, which then moves above them. An unload finds the window by that id, drops it from
 * the map and the list, destroys it and resets stackDefault from the windows that remain. Closing
 * through the queue is what keeps ids, singleton names and the base order in step.
 */
#include "foundation/kvt/WindowManager.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Kvt {

namespace {
struct Stack {
    std::int32_t stackDefault = 0;
    std::int32_t counter = 0;
    std::vector<WindowManager::ProcessWindowData> windowsToBeProcessed;
    std::map<std::int32_t, engine::Ref<Window>> dictionaryOfWindow;
    std::vector<engine::Ref<Window>> listOfWindow;
    std::set<std::string, std::less<>> singletonWindowHashset;
};
Stack& S() { return engine::Engine::Current().RunLocal<Stack>(); }

// The highest order among the live open windows, or `fallback` when none is live.
std::int32_t HighestLive(const Stack& s, std::int32_t fallback) {
    bool any = false;
    std::int32_t highest = 0;
    for (auto& w : s.listOfWindow)
        if (w && (!any || w->HighestSortOrder() > highest)) {
            highest = w->HighestSortOrder();
            any = true;
        }
    return any ? highest : fallback;
}

void Load(Stack& s, WindowManager::ProcessWindowData& request) {
    Window* prefab = request.window.Get();
    if (!prefab) {
        engine::Log::Warning("WindowManager: a queued window's template is gone");
        return;
    }
    engine::GameObject& go = engine::Instantiate(prefab->gameObject());
    // Unload frees a singleton's entry by object name, so the copy has to carry its template's
    // name.
    go.SetName(prefab->gameObject().name());
    Window* window = go.GetComponent<Window>();
    engine::Ref<Window> ref(window);
    window->Initialize(s.counter);
    std::int32_t sortOrder = s.stackDefault;
    // 0 means no window has been stacked in this run yet. A first window with a lone root canvas
    // takes 101 and leaves 102 for the next.
    if (sortOrder == 0) s.stackDefault = sortOrder = WindowManager::StackDefaultMinValue;
    s.stackDefault = window->SetSortingOrder(sortOrder);
    // Runs before the window joins the list, so OpenWindows called from here does not include it
    // yet.
    if (request.completeCallback) request.completeCallback(*window);
    if (s.listOfWindow.empty()) s.listOfWindow.reserve(WindowManager::ListCapacity);
    s.listOfWindow.push_back(ref);
    s.dictionaryOfWindow[s.counter] = ref;
    ++s.counter;
}

void Unload(Stack& s, WindowManager::ProcessWindowData& request) {
    Window* asked = request.window.Get();
    if (!asked) return;
    // When the same window is queued twice, the first request removes its id, so the second ends
    // without running its callback.
    auto it = s.dictionaryOfWindow.find(asked->id);
    if (it == s.dictionaryOfWindow.end()) return;  // not one of ours
    engine::Ref<Window> ref = it->second;
    s.dictionaryOfWindow.erase(it);
    // Also drops references whose windows are already gone.
    std::erase_if(s.listOfWindow, [&](const engine::Ref<Window>& w) { return w.Get() == ref.Get() || !w; });
    Window* window = ref.Get();
    if (window) {
        // Has to come before Destroy, since the callback receives the window itself.
        if (request.completeCallback) request.completeCallback(*window);
        if (auto name = s.singletonWindowHashset.find(window->gameObject().name()); name != s.singletonWindowHashset.end())
            s.singletonWindowHashset.erase(name);
        engine::Destroy(window->gameObject());
    }
    // Closing the upper of two windows that ended at 102 and 103 brings the next base back to 102.
    s.stackDefault = s.listOfWindow.empty() ? WindowManager::StackDefaultMinValue : HighestLive(s, s.stackDefault);
}
}  // namespace

void WindowManager::LoadWindow(const std::string& windowName, Callback callback) {
    const engine::GameObject* prefab = engine::Resources::LoadTemplate(std::string(TemplatePath) + windowName);
    if (!prefab) return;
    Window* window = prefab->GetComponent<Window>();
    if (!window) {
        engine::Log::Error("WindowManager: " + std::string(TemplatePath) + windowName + " is not a window");
        return;
    }
    Stack& s = S();
    if (s.windowsToBeProcessed.empty()) s.windowsToBeProcessed.reserve(ListCapacity);
    if (prefab->GetComponent<WindowSingletonMarker>()) {
        // The name is taken at request time, so a repeat before the next pass is dropped too, and
        // its callback never runs.
        if (s.singletonWindowHashset.contains(windowName)) return;  // open or queued
        s.singletonWindowHashset.insert(windowName);
    }
    s.windowsToBeProcessed.push_back({ProcessType::Load, engine::Ref<Window>(window), std::move(callback)});
}

void WindowManager::UnloadWindow(Window& window, Callback callback) {
    S().windowsToBeProcessed.push_back({ProcessType::Unload, engine::Ref<Window>(&window), std::move(callback)});
}

void WindowManager::ProcessQueue() {
    Stack& s = S();
    if (s.windowsToBeProcessed.empty()) return;
    // This pass takes what is queued now; what its callbacks queue waits for the next one.
    std::vector<ProcessWindowData> pass;
    // Callbacks may push into the shared queue and reallocate it; walking a separate vector keeps
    // `request` valid.
    pass.swap(s.windowsToBeProcessed);
    for (auto& request : pass) {
        if (request.processType == ProcessType::Load) Load(s, request);
        else Unload(s, request);
    }
}

std::int32_t WindowManager::GetHighestSortOrder() {
    Stack& s = S();
    return HighestLive(s, StackDefaultMinValue);
}

std::vector<Window*> WindowManager::OpenWindows() {
    std::vector<Window*> out;
    for (auto& w : S().listOfWindow)
        if (w) out.push_back(w.Get());
    return out;
}

std::size_t WindowManager::QueuedCount() { return S().windowsToBeProcessed.size(); }

}  // namespace Kvt
