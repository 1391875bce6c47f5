// The desktop window's input as a phone's: recorded window event lists (tests/host/window/
// recordings/) mapped to touches frame by frame, and those touches played into the event system.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/input/event_handlers.h"
#include "host/input/event_system.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/loop/screen.h"
#include "host/testing/headless_host.h"
#include "host/testing/window_recording.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/input_field.h"
#include "host/ui/rect_transform.h"
#include "host/window/apply_input.h"
#include "host/window/window_input.h"

namespace host {
namespace {

WindowRecording Recording(const std::string& name) {
  std::string error;
  WindowRecording r = WindowRecording::Load(std::string(FERNWAKE_SOURCE_DIR) + "/tests/host/window/recordings/" + name, error);
  EXPECT_EQ(error, "");
  return r;
}

std::vector<FrameInput> Frames(const std::string& name) {
  const WindowRecording r = Recording(name);
  return MapWindowEvents(r.frames, r.width, r.height);
}

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// "finger phase x,y d dx,dy" for each touch of a frame, joined by " | ".
std::string Touches(const FrameInput& f) {
  std::string out;
  for (const Touch& t : f.touches) {
    char text[128];
    std::snprintf(text, sizeof text, "%d %s %g,%g d %g,%g", t.fingerId, PhaseName(t.phase), t.position.x, t.position.y,
                  t.deltaPosition.x, t.deltaPosition.y);
    if (!out.empty()) out += " | ";
    out += text;
  }
  return out;
}

std::vector<std::string> AllTouches(const std::vector<FrameInput>& frames) {
  std::vector<std::string> out;
  for (const FrameInput& f : frames) out.push_back(Touches(f));
  return out;
}

TEST(WindowInput, TheLeftButtonIsOneFingerThatChangesPhaseAtMostOncePerFrame) {
  // Window pixels from the top-left become screen pixels from the bottom-left, at the pixel's
  // centre; merged moves add their deltas; the release waits for a frame of its own.
  EXPECT_EQ(AllTouches(Frames("press_drag_release.events")), (std::vector<std::string>{
                                                                 "0 Began 250.5,479.5 d 0,0",
                                                                 "0 Stationary 250.5,479.5 d 0,0",
                                                                 "0 Moved 255.5,479.5 d 5,0",
                                                                 "0 Moved 290.5,479.5 d 35,0",
                                                                 "0 Stationary 290.5,479.5 d 0,0",
                                                                 "0 Ended 290.5,479.5 d 0,0",
                                                             }));
  // A press and a release before one frame still make a press frame and a release frame.
  EXPECT_EQ(AllTouches(Frames("quick_click.events")),
            (std::vector<std::string>{"0 Began 270.5,459.5 d 0,0", "0 Ended 270.5,459.5 d 0,0"}));
}

TEST(WindowInput, CtrlAtThePressAddsASecondFingerMirroredAroundThePressPoint) {
  EXPECT_EQ(AllTouches(Frames("ctrl_pinch.events")),
            (std::vector<std::string>{
                "0 Began 270.5,479.5 d 0,0 | 1 Began 270.5,479.5 d 0,0",
                "0 Moved 320.5,479.5 d 50,0 | 1 Moved 220.5,479.5 d -50,0",
                "0 Moved 370.5,529.5 d 50,50 | 1 Moved 170.5,429.5 d -50,-50",
                "0 Stationary 370.5,529.5 d 0,0 | 1 Stationary 170.5,429.5 d 0,0",
                "0 Ended 370.5,529.5 d 0,0 | 1 Ended 170.5,429.5 d 0,0",
            }));
}

TEST(WindowInput, AWheelStepIsAShortPinchAboutTheCursor) {
  const std::vector<FrameInput> frames = Frames("wheel_steps.events");
  ASSERT_EQ(frames.size(), 26u);
  struct Expect {
    size_t frame;
    TouchPhase phase;
    float half;  // each finger's distance from the cursor
    Vector2 centre;
  };
  const Vector2 first{100.5f, 759.5f}, second{300.5f, 359.5f};
  // One step away from the user spreads the fingers by a quarter over four frames; two steps towards
  // the user (the second while the first runs) bring them together by the factor twice.
  const Expect expected[] = {
      {0, TouchPhase::Began, 100, first},   {1, TouchPhase::Moved, 106.25f, first},
      {2, TouchPhase::Moved, 112.5f, first}, {3, TouchPhase::Moved, 118.75f, first},
      {4, TouchPhase::Moved, 125, first},   {5, TouchPhase::Ended, 125, first},
      {20, TouchPhase::Began, 100, second}, {21, TouchPhase::Moved, 91, second},
      {22, TouchPhase::Moved, 82, second},  {23, TouchPhase::Moved, 73, second},
      {24, TouchPhase::Moved, 64, second},  {25, TouchPhase::Ended, 64, second},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE("frame " + std::to_string(e.frame));
    const std::vector<Touch>& t = frames[e.frame].touches;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, e.phase);
    EXPECT_EQ(t[1].phase, e.phase);
    EXPECT_FLOAT_EQ((t[1].position.x - t[0].position.x) / 2, e.half);
    EXPECT_FLOAT_EQ(t[0].position.y, e.centre.y);
    EXPECT_FLOAT_EQ(t[1].position.y, e.centre.y);
    EXPECT_FLOAT_EQ((t[0].position.x + t[1].position.x) / 2, e.centre.x);
  }
  for (size_t i = 6; i < 20; ++i) EXPECT_TRUE(frames[i].touches.empty()) << "frame " << i;
}

TEST(WindowInput, BackKeyResizeMinimiseRestoreAndClose) {
  const std::vector<FrameInput> frames = Frames("back_resize_minimise_close.events");
  ASSERT_EQ(frames.size(), 11u);
  // Two presses before one frame are two frames with the key down.
  EXPECT_TRUE(frames[0].backKeyDown);
  EXPECT_TRUE(frames[1].backKeyDown);
  EXPECT_FALSE(frames[2].backKeyDown);
  EXPECT_EQ(Touches(frames[3]), "0 Began 100.5,859.5 d 0,0");
  // The resize reports the new size; the finger already down stays where it was.
  ASSERT_TRUE(frames[4].screenSize.has_value());
  EXPECT_EQ(*frames[4].screenSize, (Vector2Int{960, 540}));
  EXPECT_EQ(Touches(frames[4]), "0 Stationary 100.5,859.5 d 0,0");
  // Minimising cancels the finger in the frame that goes to the background; the mouse does
  // nothing while the window is away.
  EXPECT_EQ(Touches(frames[5]), "0 Canceled 100.5,859.5 d 0,0");
  EXPECT_TRUE(frames[5].enterBackground);
  for (size_t i = 6; i < 11; ++i) EXPECT_TRUE(frames[i].touches.empty()) << "frame " << i;
  EXPECT_TRUE(frames[8].returnToForeground);
  EXPECT_TRUE(frames[10].close);
  for (size_t i = 0; i < 10; ++i) EXPECT_FALSE(frames[i].close) << "frame " << i;
  for (size_t i : {0u, 4u, 6u, 10u}) {
    EXPECT_FALSE(frames[i].enterBackground) << "frame " << i;
    EXPECT_FALSE(frames[i].returnToForeground) << "frame " << i;
  }
}

TEST(WindowInput, APressEndsARunningWheelPinchFirstAndAWheelDuringADragIsIgnored) {
  WindowInput input(540, 960);
  input.Push({WindowEvent{WindowEventKind::Wheel, 100, 100, false, 1}});
  EXPECT_EQ(input.NextFrame().touches.size(), 2u);
  input.Push({WindowEvent{WindowEventKind::MouseDown, 50, 50}, WindowEvent{WindowEventKind::Wheel, 50, 50, false, 1}});
  const FrameInput lift = input.NextFrame();
  ASSERT_EQ(lift.touches.size(), 2u);
  EXPECT_EQ(lift.touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Touches(input.NextFrame()), "0 Began 50.5,909.5 d 0,0");
  EXPECT_EQ(Touches(input.NextFrame()), "0 Stationary 50.5,909.5 d 0,0");
  EXPECT_FALSE(input.Busy());
}

TEST(WindowInput, LosingFocusCancelsTheFingerInTheFollowingFrame) {
  WindowInput input(540, 960);
  input.Push({WindowEvent{WindowEventKind::MouseDown, 10, 10}, WindowEvent{WindowEventKind::FocusLost}});
  EXPECT_EQ(Touches(input.NextFrame()), "0 Began 10.5,949.5 d 0,0");
  EXPECT_EQ(Touches(input.NextFrame()), "0 Canceled 10.5,949.5 d 0,0");
  // The release that may follow belongs to no finger.
  input.Push({WindowEvent{WindowEventKind::MouseUp, 10, 10}});
  EXPECT_EQ(Touches(input.NextFrame()), "");
}

WindowEvent Typed(WindowEventKind kind, std::string text = {}) {
  WindowEvent e;
  e.kind = kind;
  e.text = std::move(text);
  return e;
}

TEST(WindowInput, TheKeyboardTypesInOrderIntoTheFocusedField) {
  HeadlessHost fx;
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.Add<Canvas>();
  GameObject& fieldObject = GameObject::Create("Field", &canvas);
  InputField& field = fieldObject.Add<InputField>();
  fx.Step();
  field.ActivateInputField();

  WindowInput input(540, 960);
  input.Push({Typed(WindowEventKind::Text, "Rey"), Typed(WindowEventKind::Backspace),
              Typed(WindowEventKind::Text, "x"), Typed(WindowEventKind::BackKey)});
  const FrameInput typing = input.NextFrame();
  EXPECT_EQ(typing.keyboard, (std::vector<KeyboardInput>{{KeyboardInput::Kind::Text, "Rey"},
                                                          {KeyboardInput::Kind::Backspace, ""},
                                                          {KeyboardInput::Kind::Text, "x"}}));
  EXPECT_TRUE(typing.backKeyDown) << "Escape stays the back key while typing";
  ApplyToInputAndScreen(typing);
  fx.Step();
  EXPECT_EQ(field.text(), "Rex");

  // The next frame has no typing of its own; a minimised window types nowhere.
  input.Push({Typed(WindowEventKind::Minimised), Typed(WindowEventKind::Text, "lost")});
  EXPECT_TRUE(input.NextFrame().keyboard.empty());
  EXPECT_TRUE(input.NextFrame().keyboard.empty());
  input.Push({Typed(WindowEventKind::Restored), Typed(WindowEventKind::Submit)});
  input.NextFrame();
  const FrameInput submit = input.NextFrame();
  ASSERT_EQ(submit.keyboard.size(), 1u);
  ApplyToInputAndScreen(submit);
  fx.Step();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(field.text(), "Rex");
}

TEST(WindowRecording, MalformedLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 down 1 2\n", "line 1: the first line must be 'size WIDTH HEIGHT'"},
      {"size 0 10\n", "line 1: the first line must be 'size WIDTH HEIGHT'"},
      {"# only a comment\n", "no 'size WIDTH HEIGHT' line"},
      {"size 10 10\n0 down 1\n", "line 2: not an event: '0 down 1'"},
      {"size 10 10\n0 down 1 2 shift\n", "line 2: not an event: '0 down 1 2 shift'"},
      {"size 10 10\n0 wheel x 1 2\n", "line 2: not an event: '0 wheel x 1 2'"},
      {"size 10 10\n0 back now\n", "line 2: not an event: '0 back now'"},
      {"size 10 10\n\n3 back\n1 back\n", "line 4: frames must not go back"},
      {"size 10 10\n-1 back\n", "line 2: expected 'FRAME EVENT ...'"},
      {"size 10 10\nback\n", "line 2: expected 'FRAME EVENT ...'"},
  };
  for (const Case& c : cases) {
    std::string error;
    WindowRecording::Parse(c.text, error);
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  WindowRecording::Load("/nonexistent/x.events", error);
  EXPECT_EQ(error, "cannot read /nonexistent/x.events");
}

std::vector<std::string> gCalls;

class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void Note(const char* what) { gCalls.push_back(std::string(what) + " " + gameObject().name); }
  void OnPointerDown(PointerData&) override { Note("down"); }
  void OnPointerUp(PointerData&) override { Note("up"); }
  void OnPointerClick(PointerData&) override { Note("click"); }
};

// Played into a 540 x 960 screen: a full-screen panel that drags, holding a 100 x 100 button at
// the centre ((220..320) x (430..530) in screen pixels) that clicks.
TEST(WindowInput, MappedClicksAndDragsReachTheEventSystemAsTouchesWould) {
  struct Case {
    const char* recording;
    std::vector<std::string> calls;
  } cases[] = {
      {"quick_click.events", {"down Button", "init Panel", "up Button", "click Button"}},
      // The first move stays below the drag threshold; the next one passes it and gives up the press.
      {"press_drag_release.events", {"down Button", "init Panel", "begin Panel", "up Button", "drag Panel", "end Panel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recording);
    HeadlessHost fx;
    Screen::Facts().width = 540;
    Screen::Facts().height = 960;
    GameObject& events = GameObject::Create("EventSystem");
    events.Add<EventSystem>();
    events.Add<PointerModule>();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<UiRaycaster>();
    GameObject& panel = GameObject::Create("Panel", &canvas);
    panel.Add<Image>();
    RectTransform::Ensure(panel).SetSizeDelta({540, 960});
    GameObject& button = GameObject::Create("Button", &panel);
    button.Add<Image>();
    RectTransform::Ensure(button).SetSizeDelta({100, 100});
    button.Add<Recorder>();
    // The panel only drags: its press handler would take presses that miss the button.
    struct PanelDrag : Behaviour, IInitializePotentialDragHandler, IBeginDragHandler, IDragHandler, IEndDragHandler {
      void OnInitializePotentialDrag(PointerData&) override { gCalls.push_back("init Panel"); }
      void OnBeginDrag(PointerData&) override { gCalls.push_back("begin Panel"); }
      void OnDrag(PointerData&) override { gCalls.push_back("drag Panel"); }
      void OnEndDrag(PointerData&) override { gCalls.push_back("end Panel"); }
    };
    panel.Add<PanelDrag>();
    fx.Step();
    gCalls.clear();
    for (const FrameInput& f : Frames(c.recording)) {
      ApplyToInputAndScreen(f);
      fx.Step();
    }
    EXPECT_EQ(gCalls, c.calls);
  }
}

}  // namespace
}  // namespace host
