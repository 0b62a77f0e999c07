/*
 * Drives injected touches, keys and typed text through the engine frame by frame and checks what
 * the input queries, script steps, buttons and text fields report. Injected events show up once a
 * frame has run, so the order is inject, step a frame, then look. Raw input is tested on InputRun,
 * while clicking and typing need the canvas that UiRun provides. Positions given to the Inject
 * calls have y growing upward, whereas played script lines count y down from the top edge.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestHelpers.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

using namespace engine;
using namespace render_test;

namespace {

// A run with input joined to its frame and nothing drawn.
struct InputRun {
    // A member, so the engine is already built when the constructor body installs the UI system.
    testing_support::TestEngine run;
    InputRun() { UiSystem::Install(std::nullopt); }
    void Frame() { run.Frames(1); }
};

// Returns the phases in touch order, so one comparison checks both the number of touches and their
// states.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (auto& t : Input::touches()) out.push_back(t.phase);
    return out;
}

}  // namespace

TEST(Input, TouchPhasesFollowTheFingerFrameByFrame) {
    InputRun r;
    Input::InjectPress({10, 20});
    r.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    r.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::InjectMove({15, 20});
    Input::InjectMove({30, 25});
    r.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Both moves fall in one frame and add up: x from 10 to 30 gives 20, y from 20 to 25 gives 5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 5}));
    EXPECT_EQ(Input::mousePosition(), (Vector3{30, 25, 0}));
    Input::InjectRelease({30, 25});
    r.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch stays listed for the frame that reports it and is gone in the next.
    r.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));

    // A press and release given in one frame are seen in two: nothing is lost.
    Input::InjectPress({1, 1});
    Input::InjectRelease({1, 1});
    // This second press of the same finger waits its turn too, so the three events take three
    // frames.
    Input::InjectPress({2, 2});
    r.Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    r.Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    r.Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{2, 2}));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: logged, an empty touch
}

TEST(Input, SeveralFingersOrOnlyTheFirstWithMultiTouchOff) {
    InputRun r;
    Input::InjectPress({10, 10}, 0);
    Input::InjectPress({50, 50}, 1);
    r.Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::InjectRelease({10, 10}, 0);
    r.Frame();
    // The mouse follows the first finger down while it is down.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Two frames follow: one reports finger 1 as ended, the next clears it, so the single-touch
    // part starts with no touches.
    Input::InjectRelease({50, 50}, 1);
    r.Frame();
    r.Frame();

    Input::SetMultiTouchEnabled(false);
    Input::InjectPress({10, 10}, 0);
    Input::InjectPress({50, 50}, 1);
    r.Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    // The second finger's press is left out of the frame events as well, not just out of the touch
    // list.
    EXPECT_EQ(Input::FrameEvents().size(), 1u);
    // Later events of the ignored finger vanish too, and finger 0 stays down undisturbed.
    Input::InjectMove({60, 60}, 1);
    Input::InjectRelease({60, 60}, 1);
    r.Frame();
    EXPECT_TRUE(Input::FrameEvents().empty());
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST(Input, KeysAreDownForOneFrame) {
    InputRun r;
    Input::InjectKey(KeyCode::Escape, true);
    r.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::InjectKey(KeyCode::Escape, false);
    r.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(InputScript, ReadsActionsAndReportsBadLines) {
    testing_support::TestEngine run;
    auto script = InputScript::Parse(
        "# a demonstration\n"
        "0.5 tap 100 200\n"
        "1 press 10 20 finger=1\n"
        "1.25 move 15 25 finger=1   # drag a little\n"
        "1.5 release finger=1\n"
        "2 drag 0 0 30 60 0.1\n"
        "3 key escape\n"
        "oops tap 1 1\n"
        "4 fly 1 1\n"
        "5 tap 1\n"
        "6 release finger=7\n"
        "7 drag 0 0 1 1 -1\n",
        "demo.txt");
    const auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 2u + 3 + 5 + 2);
    EXPECT_EQ(steps[0].pointer.action, PointerAction::Press);
    EXPECT_EQ(steps[1].pointer.action, PointerAction::Release);
    EXPECT_EQ(steps[1].pointer.position, (Vector2{100, 200}));
    EXPECT_EQ(steps[2].pointer.pointerId, 1);
    EXPECT_EQ(steps[4].pointer.position, (Vector2{15, 25}));  // release where the finger was
    // The drag: press, three moves at 30 a second, release at the end.
    EXPECT_DOUBLE_EQ(steps[5].time, 2);
    // Steps 5 to 9 are the drag, so 8 is its last move, already at the end point, and 9 is the
    // release at 2 + 0.1 seconds.
    EXPECT_EQ(steps[8].pointer.position, (Vector2{30, 60}));
    EXPECT_NEAR(steps[9].time, 2.1, 1e-9);
    EXPECT_TRUE(steps[10].isKey && steps[10].keyDown);
    EXPECT_TRUE(steps[11].isKey && !steps[11].keyDown);
    for (int line : {8, 9, 10, 11, 12})
        EXPECT_TRUE(run.log().Contains("demo.txt line " + std::to_string(line) + ":")) << line;
    EXPECT_FALSE(InputScript::Load(run.dir().File("missing.txt")));
}

TEST(InputScript, PlaysOnTimeAndClicksWhatIsThere) {
    UiRun ui(200, 200);
    auto& canvas = MakeCanvas("Canvas");
    // A button in the top-left quarter of the screen.
    auto& img = MakeImage(canvas, "Button", {1, 1, 1, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100}, {0, 1});
    int clicks = 0;
    img.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    std::string path = ui.run.dir().File("taps.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is played. Measured from the top-left corner, the first and third taps fall inside the 100 x
    // 100 button.
    std::ofstream(path) << "0.5 tap 50 50\n1.0 tap 150 150\n1.5 tap 20 80\n";
    ASSERT_TRUE(Input::PlayScriptFile(path));
    // The clock is checked at 0.45, 0.65 and 2.15 seconds: before the first tap, after it, and
    // after all three.
    ui.run.Seconds(0.45);
    EXPECT_EQ(clicks, 0);
    ui.run.Seconds(0.2);
    EXPECT_EQ(clicks, 1);
    ui.run.Seconds(1.5);
    EXPECT_EQ(clicks, 2);  // the second tap was outside the button
    EXPECT_TRUE(Input::ScriptFinished());
}

namespace {
// A text field over the top half of a 200 x 200 screen, its label inside it.
struct FieldRun {
    UiRun ui{200, 200};
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> ended;
    FieldRun() {
        auto& canvas = MakeCanvas("Canvas");
        auto& box = MakeImage(canvas, "Name", {1, 1, 1, 1}, {0, 0.5f}, {1, 1}, {0, 0}, {0, 0});
        label = &MakeLabel(box, "", 20);
        field = &box.gameObject().AddComponent<InputField>();
        field->textComponent = label;
        field->characterLimit = 6;
        // The listener keeps this object's address, so a FieldRun must stay where it was built.
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    // Runs two frames because a press and release of one finger are reported in separate frames.
    void Tap(Vector2 at) {
        Input::InjectPress(at);
        Input::InjectRelease(at);
        ui.run.Frames(2);
    }
};
}  // namespace

TEST(InputField, TypedTextGoesToTheFocusedFieldOnly) {
    FieldRun r;
    Input::InjectText("ignored");
    r.ui.run.Frames(1);
    EXPECT_EQ(r.field->text(), "") << "no focus, no text";

    r.Tap({100, 150});
    EXPECT_TRUE(r.field->isFocused());
    Input::InjectText("李华");
    r.ui.run.Frames(1);
    // Two characters are already there, so a, b, c and d reach the limit of 6. The line break uses
    // up no place, and e and f are cut.
    Input::InjectText("ab\ncdef");  // control characters are not typed; the limit counts characters
    r.ui.run.Frames(1);
    EXPECT_EQ(r.field->text(), "李华abcd");
    EXPECT_EQ(r.label->text, "李华abcd");
    Input::InjectKey(KeyCode::Backspace, true);
    Input::InjectKey(KeyCode::Backspace, false);
    r.ui.run.Frames(2);
    EXPECT_EQ(r.field->text(), "李华abc");

    r.Tap({100, 50});  // off the field: it loses the focus
    EXPECT_FALSE(r.field->isFocused());
    EXPECT_EQ(r.ended, std::vector<std::string>{"李华abc"});
    Input::InjectText("x");
    r.ui.run.Frames(1);
    EXPECT_EQ(r.field->text(), "李华abc");
}

TEST(InputField, ReturnEndsTheEditAndAScriptTypesIntoTheField) {
    FieldRun r;
    // Zero means no limit: the nine characters typed below would not fit into six.
    r.field->characterLimit = 0;
    // Script y 50 is near the top, so the tap lands on the field. Return ends the edit and drops
    // the focus, which is why "late" is not added.
    auto script = InputScript::Parse("0.1 tap 100 50\n0.5 text Li Hua #1\n0.6 key return\n0.7 text late\n0.8 text\n", "typing");
    EXPECT_TRUE(r.ui.run.log().Contains("typing line 5:")) << "a text line needs words";
    ASSERT_EQ(script.steps().size(), 2u + 1 + 2 + 1);
    Input::PlayScript(std::move(script));
    r.ui.run.Seconds(1);
    EXPECT_EQ(r.field->text(), "Li Hua #1") << "the whole rest of the line, '#' included";
    EXPECT_EQ(r.ended, std::vector<std::string>{"Li Hua #1"});
    EXPECT_FALSE(r.field->isFocused());
}
