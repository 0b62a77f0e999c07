// The game base's window stack: sorting orders from 101 up, singleton windows, the queue passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/WindowManager.h"
#include "foundation/kvt/WindowSingleton.h"
#include "support/TestEngine.h"

using Kvt::Window;
using Kvt::WindowManager;

namespace {

// Exercises the window stack from request to result. The fixture registers the types and a set of
// JSON templates under the manager's template path; a test then asks for a window by name, which
// only queues the request, and ProcessQueue does the opening or closing and calls back. A check on
// an opened or closed window must therefore come after a pass, which Open and Close run
// themselves. The expected sorting orders follow one sum: a window starts at the stack's current
// highest order, and the highest then moves to one above its top canvas.
struct OnlyOnce : Kvt::WindowSingleton<OnlyOnce> {
    static constexpr const char* kTypeName = "Test.OnlyOnce";
};

struct WindowStackTest : ::testing::Test {
    testing_support::TestEngine t;

    WindowStackTest() {
        engine::RegisterUiTypes();
        Kvt::KvtController::RegisterTypes();
        engine::TypeRegistry::Register<OnlyOnce>(OnlyOnce::kTypeName);
        Window("Plain", "Kvt.Window", "");
        Window("Single", "Kvt.Window", R"(, {"type": "Kvt.WindowSingletonMarker"})");
        Window("Menus/Single", "Kvt.Window", R"(, {"type": "Kvt.WindowSingletonMarker"})");
        Window("OnlyOnce", "Test.OnlyOnce", "");
        Define("Bare", R"({"name": "Bare", "components": [{"type": "Kvt.Window"}]})");
        // Lists two canvases, the inner one with an order of its own. Opened at 103, the window's
        // child is expected at 103 + 5 = 108, which puts the stack's highest at 109.
        Define("Nested", R"({"name": "Nested", "components": [{"type": "Canvas"}, {"type": "Kvt.Window", "allCanvas": ["", "Inner"]}],
                            "children": [{"name": "Inner", "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 5}]}]})");
    }
    static void Define(const std::string& name, const std::string& json) {
        engine::Resources::RegisterTemplate(std::string(WindowManager::TemplatePath) + name,
                                            engine::Resources::ReadTemplate(nlohmann::ordered_json::parse(json), name));
    }
    // A window with one root canvas, its object named after the last part of its path.
    static void Window(const std::string& name, const std::string& type, const std::string& more) {
        // The object's name is what follows the last slash: in "Menus/Single" the slash is at 5,
        // so the name starts at 6 and is "Single". Without a slash rfind gives npos, and npos + 1
        // wraps to 0, which keeps the whole name.
        Define(name, R"({"name": ")" + name.substr(name.rfind('/') + 1) + R"(", "components": [{"type": "Canvas"}, {"type": ")" + type +
                         R"(", "allCanvas": [""]})" + more + "]}");
    }
    static Kvt::Window* Open(const std::string& name) {
        Kvt::Window* opened = nullptr;
        // The callback writes to a local by reference, so the pass has to run before this method
        // returns. The result stays null when the request opens nothing.
        WindowManager::LoadWindow(name, [&](Kvt::Window& w) { opened = &w; });
        WindowManager::ProcessQueue();
        return opened;
    }
    static int RootOrder(Kvt::Window* w) { return w->GetComponent<engine::Canvas>()->sortingOrder; }
    static void Close(Kvt::Window* w) {
        WindowManager::UnloadWindow(*w, {});
        WindowManager::ProcessQueue();
    }
};

TEST_F(WindowStackTest, WindowsStackFrom101AndClosingLowersTheStack) {
    Kvt::Window* first = Open("Plain");
    Kvt::Window* second = Open("Plain");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(RootOrder(first), 101);
    EXPECT_EQ(RootOrder(second), 102);
    EXPECT_EQ(first->Id(), 0);
    EXPECT_EQ(second->Id(), 1);
    EXPECT_EQ(second->gameObject().name(), "Plain");

    Kvt::Window* nested = Open("Nested");
    EXPECT_EQ(RootOrder(nested), 103);
    EXPECT_EQ(nested->transform().Find("Inner")->gameObject().GetComponent<engine::Canvas>()->sortingOrder, 108);
    EXPECT_EQ(WindowManager::GetHighestSortOrder(), 109);

    Kvt::Window* bare = Open("Bare");
    EXPECT_EQ(bare->HighestSortOrder(), 109) << "no canvases: the stack stays";
    Close(bare);
    Close(nested);
    // The two Plain windows at 101 and 102 are still open, so the next one gets 103 and not 109,
    // where the nested window had raised the stack.
    EXPECT_EQ(RootOrder(Open("Plain")), 103) << "above the highest remaining window";
    for (Kvt::Window* w : WindowManager::OpenWindows()) Close(w);
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    EXPECT_EQ(RootOrder(Open("Plain")), 101);
}

TEST_F(WindowStackTest, ASingletonWindowIsOpenOrQueuedOnce) {
    WindowManager::LoadWindow("Single", {});
    WindowManager::LoadWindow("Single", {});
    // The second request is dropped as it is made, because the first is still waiting; no pass is
    // needed to find the duplicate.
    EXPECT_EQ(WindowManager::QueuedCount(), 1u);
    WindowManager::ProcessQueue();
    ASSERT_EQ(WindowManager::OpenWindows().size(), 1u);
    WindowManager::LoadWindow("Single", {});
    EXPECT_EQ(WindowManager::QueuedCount(), 0u) << "open already";
    Close(WindowManager::OpenWindows().front());
    t.Frames(1);
    EXPECT_NE(Open("Single"), nullptr) << "closed, it can open again";

    // Marked by the name it was loaded under, freed by the object's name: a path with folders
    // stays marked.
    Close(Open("Menus/Single"));
    WindowManager::LoadWindow("Menus/Single", {});
    EXPECT_EQ(WindowManager::QueuedCount(), 0u);
}

TEST_F(WindowStackTest, RequestsMadeDuringAPassWaitForTheNextOne) {
    int opened = 0;
    WindowManager::LoadWindow("Plain", [&](Kvt::Window&) {
        ++opened;
        WindowManager::LoadWindow("Plain", [&](Kvt::Window&) { ++opened; });
    });
    WindowManager::ProcessQueue();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(WindowManager::QueuedCount(), 1u);
    WindowManager::ProcessQueue();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(WindowManager::OpenWindows().size(), 2u);
}

TEST_F(WindowStackTest, AnUnloadOfAWindowTheStackDidNotOpenIsDropped) {
    Kvt::Window* ours = Open("Plain");
    ours->Initialize(7);  // its id no longer names it
    auto& stranger = engine::GameObject::Create("Stranger").AddComponent<Kvt::Window>();
    stranger.Initialize(3);
    int calls = 0;
    // Neither request can match: the first window now carries 7 instead of the id it got on
    // opening, and the second was built without the manager. Both callbacks must stay uncalled,
    // and the opened window stays listed.
    for (Kvt::Window* w : {ours, static_cast<Kvt::Window*>(&stranger)}) WindowManager::UnloadWindow(*w, [&](Kvt::Window&) { ++calls; });
    WindowManager::ProcessQueue();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(WindowManager::OpenWindows().size(), 1u);
}

TEST_F(WindowStackTest, ASecondCopyOfAWindowSingletonSendsItselfAway) {
    Kvt::Window* first = Open("OnlyOnce");
    Kvt::Window* second = Open("OnlyOnce");
    EXPECT_EQ(OnlyOnce::Instance(), first);
    EXPECT_EQ(WindowManager::QueuedCount(), 1u) << "the copy's unload waits for the next pass";
    // The reference turns false once the copy is destroyed, which the raw pointer could not show.
    engine::Ref<Kvt::Window> copy(second);
    WindowManager::ProcessQueue();
    t.Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(OnlyOnce::Instance(), first);
    Close(first);
    t.Frames(1);
    EXPECT_EQ(OnlyOnce::Instance(), nullptr);
}

}  // namespace
