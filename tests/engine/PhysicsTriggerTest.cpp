/*
 * Moves colliders about in a test engine and checks which enter and exit calls their behaviours
 * hear, in what order, and what point queries find. Most tests build a Board: two small static
 * triggers on the x axis and one kinematic C-shaped piece parked well above them. A test changes a
 * transform or switches something off, usually runs a frame so that overlaps are worked out again,
 * then reads the `heard` lists. Those lists are not cleared during a test, so later expectations
 * include the earlier events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// What a sticker slot does with its trigger: snapped only by a piece being dragged.
struct Slot : Behaviour {
    // A flag, not a count: the exit of one dragged piece clears it even if another is still
    // inside.
    bool snapped = false;
    std::vector<std::string> heard;
    void OnTriggerEnter2D(Collider2D& other) override {
        heard.push_back("enter " + other.gameObject().name());
        // The tag is read when the call arrives, so other pieces are recorded in `heard` but leave
        // `snapped` as it was.
        if (other.gameObject().tag() == "StickerDragged") snapped = true;
    }
    void OnTriggerExit2D(Collider2D& other) override {
        heard.push_back("exit " + other.gameObject().name());
        if (other.gameObject().tag() == "StickerDragged") snapped = false;
    }
};

// Records both calls with no filter. Put on a piece it shows that the side without the trigger is
// told too.
struct Listener : Behaviour {
    std::vector<std::string> heard;
    void OnTriggerEnter2D(Collider2D& other) override { heard.push_back("enter " + other.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& other) override { heard.push_back("exit " + other.gameObject().name()); }
};

using Polygon = Collider2D::Polygon;

// An empty list gives "", so a missing event fails the comparison instead of calling back() on an
// empty vector, which is undefined.
std::string Last(const std::vector<std::string>& heard) { return heard.empty() ? "" : heard.back(); }

// `half` is half the side: Box(0.2f) is a square 0.4 wide, centred on its object.
Polygon Box(float half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }

// A "C" open to the right: 3 wide, 3 tall, its notch 2 wide and 1 tall around (0.5, 0).
Polygon CShape() {
    // The spine covers x from -1.5 to -0.5. The outline is concave at (-0.5, -0.5) and (-0.5,
    // 0.5), so its bounds cover more than the shape does.
    return {{-1.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {-1.5f, 1.5f}};
}

struct Board {
    // Must stay first: members are initialised in declaration order, the objects below are created
    // in this engine, and `a` and `b` look up components on slots made before them.
    testing_support::TestEngine run;
    GameObject& slotA = MakeSlot("SlotA", {-5, 0});
    GameObject& slotB = MakeSlot("SlotB", {5, 0});
    GameObject& piece = MakePiece("Piece", "StickerDragged");
    Slot& a = *slotA.GetComponent<Slot>();
    Slot& b = *slotB.GetComponent<Slot>();

    GameObject& MakeSlot(const char* name, Vector2 at) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& c = go.AddComponent<PolygonCollider2D>();
        c.SetPaths({Box(0.2f)});
        // No Rigidbody2D is added, so a slot is static and reports a pair only when a moving body
        // meets it.
        c.isTrigger = true;
        go.AddComponent<Slot>();
        return go;
    }
    GameObject& MakePiece(const char* name, const char* tag) {
        auto& go = GameObject::Create(name);
        go.SetTag(tag);
        // Clear of both slots, which lie on y = 0: the C reaches down only to 18.5, so a new piece
        // starts without a pair.
        go.transform().SetPosition({0, 20});
        go.AddComponent<PolygonCollider2D>().SetPaths({CShape()});
        // Kinematic counts as a moving body but is not pushed by gravity or contacts, so the piece
        // stays where a test puts it.
        go.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
        go.AddComponent<Listener>();
        return go;
    }
    // The frame is part of the move: on return the enters and exits it caused have been delivered.
    void MoveTo(GameObject& go, Vector2 at) {
        go.transform().SetPosition(at);
        run.Frames(1);
    }
};

}  // namespace

TEST(PhysicsTrigger, ADraggedConcavePieceSnapsOnlyTheSlotsItsShapeTouches) {
    Board s;
    s.run.Frames(2);
    EXPECT_TRUE(s.a.heard.empty());

    // The slot sits in the piece's notch: inside its bounds, touching nothing.
    s.MoveTo(s.piece, {-5.5f, 0});
    EXPECT_TRUE(s.a.heard.empty());
    // Turned, the arms' own bounding boxes cover the slot too.
    s.piece.transform().SetLocalEulerZ(45);
    // The notch's centre, (0.5, 0) in the piece, turns to (0.3536, 0.3536); this position puts it
    // exactly on the slot at (-5, 0).
    s.MoveTo(s.piece, {-5 - 0.3536f, -0.3536f});
    EXPECT_TRUE(s.a.heard.empty());
    s.piece.transform().SetLocalEulerZ(0);
    s.MoveTo(s.piece, {-4, 0});  // the C's spine over the slot
    EXPECT_EQ(s.a.heard, std::vector<std::string>{"enter Piece"});
    EXPECT_TRUE(s.a.snapped);
    EXPECT_EQ(s.piece.GetComponent<Listener>()->heard, std::vector<std::string>{"enter SlotA"});
    // The spine now spans -5.6 to -4.6 and still covers the slot's -5.2 to -4.8.
    s.MoveTo(s.piece, {-4.1f, 0.1f});  // still touching: nothing new
    EXPECT_EQ(s.a.heard.size(), 1u);

    // From one slot to the other changes those two only, each once.
    s.MoveTo(s.piece, {6, 0});
    EXPECT_EQ(s.a.heard, (std::vector<std::string>{"enter Piece", "exit Piece"}));
    EXPECT_EQ(s.b.heard, std::vector<std::string>{"enter Piece"});
    EXPECT_FALSE(s.a.snapped);
    EXPECT_TRUE(s.b.snapped);

    // A placed sticker is reported with its collider too; the slot's filter ignores it.
    auto& placed = s.MakePiece("Placed", "Sticker");
    s.MoveTo(placed, {-4, 0});
    EXPECT_EQ(Last(s.a.heard), "enter Placed");
    EXPECT_FALSE(s.a.snapped);
    EXPECT_TRUE(s.b.snapped);
}

// Switching off or deactivating must send the exit inside the call itself, since no frame runs
// before the check. Each step then restores the overlap, so the next one starts from a snapped
// slot.
TEST(PhysicsTrigger, DisabledDeactivatedOrDestroyedCollidersSendTheirExits) {
    Board s;
    s.MoveTo(s.piece, {6, 0});
    ASSERT_TRUE(s.b.snapped);
    auto& pieceCollider = *s.piece.GetComponent<PolygonCollider2D>();

    pieceCollider.SetEnabled(false);  // at once, not a frame later
    EXPECT_FALSE(s.b.snapped);
    // More frames must not send the exit a second time.
    s.run.Frames(2);
    EXPECT_EQ(s.b.heard, (std::vector<std::string>{"enter Piece", "exit Piece"}));
    pieceCollider.SetEnabled(true);
    s.run.Frames(1);
    EXPECT_TRUE(s.b.snapped);

    // The slot's own trigger switched off: the piece hears it leave, and so does the slot.
    s.slotB.GetComponent<PolygonCollider2D>()->SetEnabled(false);
    EXPECT_FALSE(s.b.snapped);
    EXPECT_EQ(Last(s.piece.GetComponent<Listener>()->heard), "exit SlotB");
    s.slotB.GetComponent<PolygonCollider2D>()->SetEnabled(true);
    s.run.Frames(1);
    ASSERT_TRUE(s.b.snapped);

    s.piece.SetActive(false);
    EXPECT_FALSE(s.b.snapped);
    s.piece.SetActive(true);
    s.run.Frames(1);
    ASSERT_TRUE(s.b.snapped);

    Destroy(s.piece);
    // Unlike the calls above, Destroy is given a frame before its exit is checked.
    s.run.Frames(1);
    EXPECT_FALSE(s.b.snapped);
    EXPECT_EQ(Last(s.b.heard), "exit Piece");
    s.run.Frames(3);
    // Four enters and four exits: collider off, trigger off, piece deactivated, piece destroyed.
    // The three frames before this show that nothing follows.
    EXPECT_EQ(s.b.heard.size(), 8u);
    EXPECT_TRUE(s.a.heard.empty());
}

// A handler may disable a collider whose own exit from the same update is still waiting. That exit
// must still reach both sides, and only once, although disabling also sends exits.
TEST(PhysicsTrigger, ExitsStillArriveWhenAnEarlierExitTakesTheirColliderOutOfTheWorld) {
    Board s;
    auto& second = s.MakePiece("Second", "StickerDragged");
    struct SwitchOff : Behaviour {
        Collider2D* other = nullptr;
        void OnTriggerExit2D(Collider2D&) override { other->SetEnabled(false); }
    };
    s.piece.AddComponent<SwitchOff>().other = second.GetComponent<Collider2D>();
    // Only the transform is set; the frame inside the next MoveTo sees both moves, so both pieces
    // enter in one update.
    s.piece.transform().SetPosition({6, 0});
    s.MoveTo(second, {6, 0.1f});
    ASSERT_EQ(s.b.heard.size(), 2u);
    s.piece.transform().SetPosition({0, 20});
    s.MoveTo(second, {0, 20});  // both leave in one update; the first exit switches the second off
    EXPECT_EQ(s.b.heard, (std::vector<std::string>{"enter Piece", "enter Second", "exit Piece", "exit Second"}));
    EXPECT_EQ(second.GetComponent<Listener>()->heard, (std::vector<std::string>{"enter SlotB", "exit SlotB"}));
}

// Builds overlaps that each lack a trigger or a moving body and expects silence, with the larger
// group first on one side and then on the other.
TEST(PhysicsTrigger, APairNeedsATriggerAndAMovingBodyWhicheverSideTheQueriesStartFrom) {
    Board s;
    s.MoveTo(s.slotB, {-5.1f, 0});  // two static triggers overlap
    auto& boundary = GameObject::Create("Boundary");
    // A static square 60 wide around the slots and the parked pieces: with the slots it lacks a
    // moving body, with the pieces a trigger.
    boundary.AddComponent<PolygonCollider2D>().SetPaths({Box(30)});
    s.MakePiece("Other", "Sticker");  // two moving pieces, neither a trigger, overlap
    auto quiet = [&] {
        return s.a.heard.empty() && s.b.heard.empty() && s.piece.GetComponent<Listener>()->heard.empty();
    };
    // More moving bodies than triggers, then more triggers than moving bodies.
    std::vector<GameObject*> extra;
    for (int i = 0; i < 2; ++i) extra.push_back(&s.MakePiece("Far", "Sticker"));
    // They were created on top of the parked pieces and are moved away before any frame runs.
    for (auto* go : extra) go->transform().SetPosition({100, 100});
    s.run.Frames(2);
    EXPECT_TRUE(quiet());
    for (auto* go : extra) Destroy(*go);
    // Now 2 moving bodies face 5 triggers; before, it was 4 against 2.
    for (int i = 0; i < 3; ++i) s.MakeSlot("FarSlot", {-100, -100});
    s.run.Frames(2);
    EXPECT_TRUE(quiet());
    // Still found from either side once a trigger meets a moving body.
    s.MoveTo(s.piece, {-4, 0});
    EXPECT_TRUE(s.a.snapped);
}

TEST(PhysicsTrigger, AMoveInTheInputPhaseIsSeenBeforeTheFramesBehavioursRun) {
    Board s;
    struct Reader : Behaviour {
        Slot* slot = nullptr;
        std::vector<bool> seen;
        // Adds one entry a frame, holding what a behaviour would see at that point.
        void OnFrame() override { seen.push_back(slot->snapped); }
    };
    auto& reader = GameObject::Create("Reader").AddComponent<Reader>();
    reader.slot = &s.b;
    Vector2 target{0, 20};
    // `target` is captured by reference, so each assignment below takes effect in the next frame's
    // input phase.
    s.run.engine().AddHook(Engine::Phase::Input, [&] { s.piece.transform().SetPosition(target); });
    // Frames too short for a fixed step: only the update after input can see the move.
    s.run.Frames(1, 0.004f);
    target = {6, 0};
    s.run.Frames(1, 0.004f);
    target = {0, 20};
    s.run.Frames(1, 0.004f);
    // Parked, over SlotB, parked again. An update that came one frame late would give false,
    // false, true.
    EXPECT_EQ(reader.seen, (std::vector<bool>{false, true, false}));
}

TEST(PhysicsTrigger, PointOverlapFillsAFixedBufferNearestFirstOnTheMasksLayers) {
    testing_support::TestEngine run;
    auto make = [](const char* name, float z, int layer, bool trigger) -> Collider2D& {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition({0, 0, z});
        go.SetLayer(layer);
        auto& c = go.AddComponent<PolygonCollider2D>();
        c.SetPaths({Box(1)});
        c.isTrigger = trigger;
        return c;
    };
    // Created out of depth order, so creation order cannot pass for the sort by z: -1, 1, 3.
    Collider2D& far = make("Far", 3, 0, false);
    Collider2D& near = make("Near", -1, 5, true);
    Collider2D& mid = make("Mid", 1, 8, false);
    Collider2D* buffer[2] = {};
    // Three colliders overlap here but the buffer holds two: the farthest is dropped and the
    // result is the number written. Near is found although it is a trigger.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, buffer), 2);
    EXPECT_EQ(buffer[0], &near);
    EXPECT_EQ(buffer[1], &mid);
    Collider2D* wide[5] = {};
    // The mask clears bit 5, Near's layer, and leaves the other two.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, wide, ~(1 << 5)), 2);
    EXPECT_EQ(wide[0], &mid);
    EXPECT_EQ(wide[1], &far);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}, wide), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, wide, 1 << 3), 0);

    // Disabled colliders are not found; moved ones are found where they are now.
    mid.SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, wide), 2);
    // No frame runs between this move and the queries, so they must pick up the new position
    // themselves.
    far.transform().SetPosition({10, 0, 3});
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), &near);
    EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 0.5f}), &far);
}

TEST(PhysicsTrigger, CollidersFromPageDataAreCopiedAsTheirOwnBodies) {
    testing_support::TestEngine run;
    RegisterPhysicsTypes();
    // The piece is an L whose foot covers x from 0 to 3 and y from 0 to 1, so it overlaps the slot
    // beside it from the start. "Bad" has text for a coordinate: that is logged and the rest of
    // the page still loads.
    auto page = Resources::ReadTemplate(nlohmann::ordered_json::parse(R"({
      "name": "Page",
      "children": [
        {"name": "Slot", "components": [
            {"type": "PolygonCollider2D", "isTrigger": true, "paths": [[[-1, -1], [1, -1], [1, 1], [-1, 1]]]}]},
        {"name": "Piece", "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "PolygonCollider2D", "paths": [[[0, 0], [3, 0], [3, 3], [2, 3], [2, 1], [0, 1]]]}]},
        {"name": "Bad", "components": [{"type": "PolygonCollider2D", "paths": [[[0, "x"]]]}]}
      ]})"), "test page");
    ASSERT_TRUE(page);
    EXPECT_TRUE(run.log().Contains("bad paths"));
    auto& first = Instantiate(*page);
    auto& second = Instantiate(*page, nullptr);
    // Done before the first frame, while the copies still lie on each other; otherwise each slot
    // could meet both pieces.
    second.transform().SetPosition({20, 0});
    auto* slot = first.transform().Find("Slot")->gameObject().GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(slot && slot->isTrigger);
    auto& listener = first.transform().Find("Slot")->gameObject().AddComponent<Listener>();
    auto& secondListener = second.transform().Find("Slot")->gameObject().AddComponent<Listener>();
    run.Frames(1);
    // Each copy's piece overlaps its own slot only.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"enter Piece"});
    EXPECT_EQ(secondListener.heard, std::vector<std::string>{"enter Piece"});
    // (2.5, 2.5) within the second copy, in the upright part of the L.
    EXPECT_TRUE(Physics2D::OverlapPoint({22.5f, 2.5f}));
    EXPECT_FALSE(Physics2D::OverlapPoint({21, 2.5f}));  // inside the piece's bend
    // A static piece no longer triggers the slot.
    first.transform().Find("Piece")->gameObject().GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
    run.Frames(1);
    EXPECT_EQ(Last(listener.heard), "exit Piece");
    // Only the first copy's body was changed, so the second slot hears nothing new.
    EXPECT_EQ(secondListener.heard.size(), 1u);
}
