#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

struct Button : Behaviour {
    std::vector<std::string>* heard = nullptr;
    void OnMouseDown() override { heard->push_back(gameObject().name() + " down"); }
    void OnMouseUp() override { heard->push_back(gameObject().name() + " up"); }
    void OnMouseExit() override { heard->push_back(gameObject().name() + " exit"); }
};

// A 200 x 200 screen over a camera of size 5 at the origin: 20 pixels a unit, (100, 100) is (0, 0).
struct PointerBoard {
    testing_support::TestEngine run;
    std::vector<std::string> heard;
    PointerBoard() {
        Screen::SetSize(200, 200);
        UiSystem::Install(std::nullopt);
        auto& cam = GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -20});
        cam.AddComponent<Camera>().orthographicSize = 5;
    }
    GameObject& Make(const char* name, Vector2 at, float z = 0) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition({at.x, at.y, z});
        go.AddComponent<PolygonCollider2D>().SetPaths({{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}});
        go.AddComponent<Button>().heard = &heard;
        return go;
    }
    void Press(Vector2 at, int finger = 0) {
        Input::InjectPress(at, finger);
        run.Frames(1);
    }
    void Move(Vector2 at, int finger = 0) {
        Input::InjectMove(at, finger);
        run.Frames(1);
    }
    void Release(Vector2 at, int finger = 0) {
        Input::InjectRelease(at, finger);
        run.Frames(1);
    }
};

}  // namespace

TEST(PhysicsPointer, ACollidersPressReleaseAndLeaveFollowThePrimaryPointer) {
    PointerBoard b;
    b.Make("Close", {0, 0});
    b.Make("Behind", {0.5f, 0}, 5);
    b.Make("Other", {3, 0});

    b.Press({110, 100});  // both overlap there: the nearer one takes it
    b.Move({115, 105});
    b.Release({115, 105});
    EXPECT_EQ(b.heard, (std::vector<std::string>{"Close down", "Close up"}));

    // Pressed, dragged off and released elsewhere: it leaves first, and still hears the release.
    b.heard.clear();
    b.Press({100, 100});
    b.Move({160, 100});  // over "Other" now
    b.Move({190, 190});
    b.Release({190, 190});
    EXPECT_EQ(b.heard, (std::vector<std::string>{"Close down", "Close exit", "Other exit", "Close up"}));

    // A press on nothing, and a second finger, reach no collider.
    b.heard.clear();
    b.Press({10, 10});
    b.Release({10, 10});
    b.Press({180, 10});
    b.Press({100, 100}, 1);
    b.Release({100, 100}, 1);
    b.Release({180, 10});
    EXPECT_TRUE(b.heard.empty());
}
