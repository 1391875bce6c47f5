// Play scripts: what the reader accepts and refuses, and what the runner plays on a small scene.
#include "host/testing/play_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/event_system.h"
#include "host/input/input_state.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/native/device_time.h"
#include "host/testing/headless_host.h"
#include "host/testing/play_script_runner.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/input_field.h"
#include "host/ui/rect_transform.h"
#include "host/ui/selectable.h"

namespace host {
namespace {

// Parse reports trouble through the error text, so an empty one means success. The script is
// printed on a mismatch because many callers pass theirs inline.
PlayScript ParseOk(const std::string& text) {
  std::string error;
  PlayScript script = PlayScript::Parse(text, error);
  EXPECT_EQ(error, "") << text;
  return script;
}

TEST(PlayScriptParse, ReadsEveryActionWithItsLineAndDefaults) {
  const PlayScript script = ParseOk(
      "# a session\n"
      "\n"
      "wait 1.5\n"
      "tap 10 20   # a comment\n"
      "hold \"Canvas/Play Button\" 2m\n"
      "drag Canvas/A 300 400\n"
      "pinch 540 960 200 400 5\n"
      "back\n"
      "background\n"
      "wait 1d\n"
      "clock -1h\n"
      "foreground\n"
      "screenshot out.png\n"
      "expect \"PopScreenView(\\\"x\\\") # not a comment\" within 30\n"
      "expect done\n");
  ASSERT_EQ(script.steps.size(), 13u);
  EXPECT_EQ(script.steps[0].line, 3);
  EXPECT_DOUBLE_EQ(std::get<PlayWait>(script.steps[0].action).seconds, 1.5);
  const auto& tap = std::get<PlayTap>(script.steps[1].action);
  // A place is either a screen point or an object path. Two numbers fill the point; a path leaves
  // it without a value, as the hold below shows.
  ASSERT_TRUE(tap.at.point.has_value());
  EXPECT_EQ(tap.at.point->x, 10);
  EXPECT_EQ(tap.at.point->y, 20);
  const auto& hold = std::get<PlayHold>(script.steps[2].action);
  EXPECT_EQ(hold.at.path, "Canvas/Play Button");
  EXPECT_FALSE(hold.at.point.has_value());
  // Time suffixes are turned into seconds while reading: 2m is 120, 1d is 86400 and -1h is -3600.
  // Only the clock may go backwards; a negative wait is refused.
  EXPECT_DOUBLE_EQ(hold.seconds, 120);
  const auto& drag = std::get<PlayDrag>(script.steps[3].action);
  EXPECT_EQ(drag.from.path, "Canvas/A");
  EXPECT_EQ(drag.to.point->x, 300);
  // No frame count is written on the drag line, so the default applies; the pinch line ends in its
  // own, 5.
  EXPECT_EQ(drag.frames, PlayScript::DefaultDragFrames);
  const auto& pinch = std::get<PlayPinch>(script.steps[4].action);
  EXPECT_EQ(pinch.fromDistance, 200);
  EXPECT_EQ(pinch.toDistance, 400);
  EXPECT_EQ(pinch.frames, 5);
  EXPECT_DOUBLE_EQ(std::get<PlayWait>(script.steps[7].action).seconds, 86400);
  EXPECT_DOUBLE_EQ(std::get<PlayClock>(script.steps[8].action).seconds, -3600);
  EXPECT_EQ(std::get<PlayScreenshot>(script.steps[10].action).file, "out.png");
  const auto& expect = std::get<PlayExpect>(script.steps[11].action);
  // Inside quotes a backslash keeps the quote mark as text, and # does not start a comment.
  EXPECT_EQ(expect.text, "PopScreenView(\"x\") # not a comment");
  EXPECT_DOUBLE_EQ(expect.withinSeconds, 30);
  EXPECT_DOUBLE_EQ(std::get<PlayExpect>(script.steps[12].action).withinSeconds, PlayScript::DefaultExpectSeconds);
  EXPECT_EQ(script.steps[12].line, 15);
}

// The expected errors are matched as parts of the real ones, so a row may leave out the tail of a
// message. Several rows are about order rather than spelling: while the app is in the background,
// touches, expects and an anr report are refused, and a script must come back to the foreground
// before it ends.
TEST(PlayScriptParse, RefusesABadLineWithItsNumberAndReasonAndKeepsNoStep) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait 1\njump 3", "line 2: unknown action 'jump'"},
      {"wait", "line 1: wait needs a time to wait"},
      {"wait 0", "line 1: wait needs a time greater than 0, got '0'"},
      {"wait -2", "line 1: wait needs a time greater than 0"},
      {"wait 5x", "line 1: '5x' is not a time"},
      {"wait nan", "line 1: 'nan' is not a time"},
      {"wait 400d", "line 1: '400d' is longer than a year"},
      {"tap", "line 1: tap needs a place to tap"},
      {"tap 10", "line 1: tap needs both coordinates of a place to tap, got only '10'"},
      {"tap -5 10", "line 1: the screen point (-5, 10) lies outside any screen"},
      {"tap 10 20 30", "line 1: unexpected '30' after tap"},
      {"tap Canvas//Play", "line 1: 'Canvas//Play' is not an object path"},
      {"tap /Canvas", "line 1: '/Canvas' is not an object path"},
      {"hold 10 20", "line 1: hold needs a time to hold"},
      {"type Canvas/Name", "line 1: type needs a text to type"},
      {"type Canvas/Name Rex now", "line 1: unexpected 'now' after type"},
      {"drag 1 2 3 4 0", "line 1: drag takes a number of frames from 1 to 100000, got '0'"},
      {"pinch 1 2 -3 4", "line 1: pinch needs a starting distance in pixels"},
      {"back now", "line 1: unexpected 'now' after back"},
      {"clock 0", "line 1: clock needs a change other than 0"},
      {"screenshot", "line 1: screenshot needs a file name"},
      {"expect \"\"", "line 1: expect needs a text to find in the log, not an empty one"},
      {"expect \"open", "line 1: a quoted text is not closed"},
      {"expect \"a\"b", "line 1: a quoted text runs into 'b'"},
      {"expect x within", "line 1: expect needs a time"},
      {"expect x after 3", "line 1: unexpected 'after' after expect"},
      {"\"tap\" 1 2", "line 1: a line starts with an action, not a quoted text"},
      {"background\ntap 1 2\nforeground", "line 2: 'tap' while the app is in the background (since line 1)"},
      {"background\nexpect x", "line 2: 'expect' while the app is in the background"},
      {"background\nbackground", "line 2: the app is in the background already (since line 1)"},
      {"foreground", "line 1: the app is not in the background"},
      {"wait 1\nbackground\nwait 1", "line 2: the script ends with the app in the background"},
      {"billing answer maybe", "line 1: the billing answer 'maybe' is none of success, fail, cancel, pending"},
      {"billing say success", "line 1: billing needs 'answer', got 'say'"},
      {"billing answer", "line 1: billing needs an answer"},
      {"billing answer fail now", "line 1: unexpected 'now' after billing"},
      {"device remove net.brevanta.other", "line 1: device needs 'install', got 'remove'"},
      {"anr hang", "line 1: anr needs 'report', got 'hang'"},
      {"cloud message", "line 1: cloud message needs at least one entry KEY=VALUE"},
      {"cloud message type=gift =5", "line 1: a cloud message entry is KEY=VALUE, got '=5'"},
      {"cloud message gift", "line 1: a cloud message entry is KEY=VALUE, got 'gift'"},
      {"cloud send type=gift", "line 1: cloud needs 'message', got 'send'"},
      {"anr report twice", "line 1: unexpected 'twice' after anr"},
      {"background\nanr report\nforeground", "line 2: 'anr' while the app is in the background"},
      {"ads consent maybe", "line 1: the ads consent answer 'maybe' is none of yes, no, error, never"},
      {"ads form yes", "line 1: ads needs 'consent', got 'form'"},
      {"notifications show", "line 1: notifications needs 'fire', got 'show'"},
      {"notification permission maybe", "line 1: the notification permission answer 'maybe' is neither allow nor deny"},
      {"notification prompt allow", "line 1: notification needs 'permission', got 'prompt'"},
      {"gameservices answer maybe", "line 1: the game-services answer 'maybe' is none of success, fail, cancel, never"},
      {"gameservices answer fail", "line 1: gameservices needs the failure's text"},
      {"gameservices answer cancel now", "line 1: unexpected 'now' after gameservices"},
      {"gameservices sign success", "line 1: gameservices needs 'answer', got 'sign'"},
  };
  for (const Case& c : cases) {
    std::string error;
    const PlayScript script = PlayScript::Parse(c.text, error);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with its line number.
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    // Holds even where earlier lines were good: "wait 1" before "jump 3" leaves no step behind, so
    // a refused script cannot be played halfway.
    EXPECT_TRUE(script.steps.empty()) << c.text;
  }
  // Away, the clock, waits and the billing answer are fine.
  EXPECT_EQ(ParseOk("background\nwait 1h\nclock +1d\nbilling answer pending\nforeground\n").steps.size(), 5u);
  EXPECT_EQ(std::get<PlayBillingAnswer>(ParseOk("billing answer cancel").steps.at(0).action).answer,
            BillingAnswer::Cancel);
  EXPECT_EQ(std::get<PlayDeviceInstall>(ParseOk("background\ndevice install net.brevanta.other\nforeground").steps.at(1).action)
                .packageId,
            "net.brevanta.other");
  EXPECT_TRUE(std::holds_alternative<PlayAnrReport>(ParseOk("anr report").steps.at(0).action));
  EXPECT_EQ(std::get<PlayAdsConsent>(ParseOk("ads consent never").steps.at(0).action).answer, "never");
  // The phone shows notifications and answers its prompt while the app is away too.
  const PlayScript away = ParseOk("background\nnotifications fire\nnotification permission deny\nforeground");
  EXPECT_TRUE(std::holds_alternative<PlayNotificationsFire>(away.steps.at(1).action));
  EXPECT_FALSE(std::get<PlayNotificationPermission>(away.steps.at(2).action).allow);
  const PlayScript services = ParseOk("background\ngameservices answer fail \"No network.\"\nforeground\ngameservices answer never");
  EXPECT_EQ(std::get<PlayGameServices>(services.steps.at(1).action).answer, "fail");
  EXPECT_EQ(std::get<PlayGameServices>(services.steps.at(1).action).text, "No network.");
  EXPECT_EQ(std::get<PlayGameServices>(services.steps.at(3).action).answer, "never");
  // Entries keep their order. Quotes around a whole entry let its value hold a space, and an empty
  // value is accepted, while the table above refuses an empty key.
  EXPECT_EQ(std::get<PlayCloudMessage>(ParseOk("cloud message type=gift \"note=a b\" giftcash=").steps.at(0).action).data,
            (std::vector<std::pair<std::string, std::string>>{{"type", "gift"}, {"note", "a b"}, {"giftcash", ""}}));
  std::string error;
  // The file is never opened, so there is no line to name and the error carries the path instead.
  PlayScript::Load("/nonexistent/session.fws", error);
  EXPECT_EQ(error, "cannot read /nonexistent/session.fws");
}

// Records the touches of every frame.
class TouchRecorder : public Behaviour {
 public:
  // The touches are copied together with the host's frame number, since the input state moves on
  // with the next frame.
  struct Frame {
    int64_t frame;
    std::vector<Touch> touches;
  };
  std::vector<Frame> frames;

 protected:
  void OnFrame() override {
    // Frames without a touch are skipped, so the indices in the tests count touch frames only:
    // after a wait of 60 frames the first tap is still at index 0.
    if (InputState::touchCount() > 0) frames.push_back({Host::Get().clocks().frameCount, InputState::touches()});
  }
};

// An overlay canvas over the 1080 x 1920 screen with a button "Ok" whose middle is at (740, 1260),
// and a hidden one beside it; a click on Ok logs "ok pressed".
struct ScriptFixture {
  // Runs after the member initializers below, so the host, the runner and the three root objects
  // exist by now.
  ScriptFixture() {
    eventObject.Add<EventSystem>();
    eventObject.Add<PointerModule>();
    canvasObject.Add<Canvas>();
    canvasObject.Add<UiRaycaster>();
    GameObject& panel = GameObject::Create("Panel", &canvasObject);
    RectTransform::Ensure(panel).SetSizeDelta({1080, 1920});
    GameObject& ok = GameObject::Create("Ok", &panel);
    RectTransform::Ensure(ok).SetSizeDelta({200, 100});
    // The panel fills the screen and its middle is (540, 960); the offset of (200, 300) puts the
    // button's middle at (740, 1260). It covers x from 640 to 840 and y from 1210 to 1310, so a
    // tap at (10, 10) misses it.
    RectTransform::Ensure(ok).SetAnchoredPosition({200, 300});
    ok.Add<Image>();
    ok.Add<Button>().onClick.Subscribe([this] {
      ++clicks;
      EngineLog::Log("ok pressed");
    });
    // Inactive, so a path to it must fail and the error must list Ok as the only active child.
    GameObject::Create("Hidden", &panel).SetActive(false);
    // Stepped on the fixture and not through the runner: the host's frame count becomes 1 while
    // `frames` stays 0.
    fx.Step();  // laid out, as a scene is by the time a script taps it
  }

  // Gives the runner's verdict. A script that does not parse fails the test here, so callers only
  // have to look at runner.Failure().
  bool Play(const std::string& text) {
    std::string error;
    const PlayScript script = PlayScript::Parse(text, error);
    EXPECT_EQ(error, "");
    return runner.Play(script);
  }

  // Has to stay the first member. Members are built in the order of their declaration, and the
  // objects created below need the fixture's host; in reverse, the host is also the last to go.
  HeadlessHost fx;
  // Counts only the frames the runner asks for, which lets a test tell how long a step took.
  int frames = 0;
  // The runner owns no loop: it calls this function for each frame it wants and takes false as the
  // game having quit. The counter goes up before the tick, so a behaviour running in the n-th
  // frame already reads n. The second argument has to be the same delta, because the runner turns
  // seconds into frames with it.
  PlayScriptRunner runner{[this] {
                            ++frames;
                            return fx.host.Tick(fx.frameDelta);
                          },
                          fx.frameDelta};
  GameObject& eventObject = GameObject::Create("EventSystem");
  GameObject& canvasObject = GameObject::Create("Canvas");
  TouchRecorder& recorder = GameObject::Create("Recorder").Add<TouchRecorder>();
  int clicks = 0;
};

TEST(PlayScriptRunner, TapsObjectsByPathAndPointsAndWaitsInFrames) {
  ScriptFixture s;
  ASSERT_TRUE(s.Play("wait 1\ntap Canvas/Panel/Ok\ntap 10 10\n")) << s.runner.Failure();
  EXPECT_EQ(s.frames, 60 + 2 + 2) << "a second is 60 frames, a tap two";
  EXPECT_EQ(s.clicks, 1) << "the tap at (10, 10) hits nothing";
  ASSERT_GE(s.recorder.frames.size(), 1u);
  // The touch lands on the middle of the object's rectangle, which the runner worked out from the
  // path.
  EXPECT_EQ(s.recorder.frames[0].touches[0].position.x, 740);
  EXPECT_EQ(s.recorder.frames[0].touches[0].position.y, 1260);
  EXPECT_TRUE(s.fx.logs.Contains(LogLevel::Log, "[PlayScript] line 2: tap Canvas/Panel/Ok at (740, 1260)"));
}

TEST(PlayScriptRunner, AStepThatCannotPlayFailsWithItsLineNumber) {
  struct Case {
    const char* script;
    const char* failure;
  } cases[] = {
      {"wait 1\ntap Canvas/Panel/Hidden", "line 2: no active object at Canvas/Panel/Hidden: Canvas/Panel has no active child "
                                          "named Hidden (its active children: Ok)"},
      {"tap Nowhere", "line 1: no active object at Nowhere: no active scene root is named Nowhere (the roots: "},
      {"tap Canvas/Panel/Ok\nexpect \"ok pressed\"\nexpect \"ok pressed\" within 0.5",
       "line 3: \"ok pressed\" was not logged within 0.5 s"},
  };
  for (const Case& c : cases) {
    // A new fixture for each row keeps clicks and log lines of one script from satisfying the
    // expects of the next. In the last row the single tap logs one line, the first expect uses it
    // up, and the second runs out of time after 0.5 s.
    ScriptFixture s;
    EXPECT_FALSE(s.Play(c.script)) << c.script;
    EXPECT_NE(s.runner.Failure().find(c.failure), std::string::npos) << s.runner.Failure();
  }
  // A frame function that answers false (the game quit) ends the run with the step's line.
  ScriptFixture s;
  PlayScriptRunner stopped([] { return false; }, s.fx.frameDelta);
  std::string error;
  EXPECT_FALSE(stopped.Play(PlayScript::Parse("wait 1\nwait 1", error)));
  EXPECT_EQ(stopped.Failure(), "line 1: the game stopped during the step");
}

// The keyboard replaces what a field holds, within its limit, a character that would pass it
// refused whole; a target that gives no field the focus fails the step and types nothing.
TEST(PlayScriptRunner, TypesIntoTheFieldATapFocusesReplacingItsText) {
  ScriptFixture s;
  // The fixture's panel is the canvas's first child, which makes the path Canvas/Panel/Name. The
  // field's middle is at (340, 660), clear of the Ok button.
  GameObject& name = GameObject::Create("Name", s.canvasObject.GetChild(0));
  RectTransform::Ensure(name).SetSizeDelta({400, 100});
  RectTransform::Ensure(name).SetAnchoredPosition({-200, -300});
  name.Add<Image>();
  InputField& field = name.Add<InputField>();
  field.SetCharacterLimit(6);
  field.SetText("Old");
  // The field was added after the fixture's own step, so it needs a frame to be laid out before
  // the script taps it.
  s.fx.Step();
  // R, é and x take one UTF-16 unit each and an emoji takes two, which makes 5 units up to the x.
  // The second emoji would make 7 against a limit of 6, and it is dropped rather than cut in half
  // to fill the last unit.
  ASSERT_TRUE(s.Play("type Canvas/Panel/Name \"Ré😀x😀\"")) << s.runner.Failure();
  EXPECT_EQ(field.text(), "Ré😀x") << "the second emoji would pass six UTF-16 units";
  EXPECT_TRUE(s.fx.logs.Contains(LogLevel::Log, "[PlayScript] line 1: type \"Ré😀x😀\" into Canvas/Panel/Name"));

  ScriptFixture other;
  // The button takes the tap but is no text field, so the step fails after its tap and before any
  // typing.
  EXPECT_FALSE(other.Play("type Canvas/Panel/Ok Rex"));
  EXPECT_NE(other.runner.Failure().find("line 1: the tap at (740, 1260) gave no text field the focus"), std::string::npos)
      << other.runner.Failure();
}

// Logs "ok pressed again" in the frame the counter reaches `when`.
class LateLogger : public Behaviour {
 public:
  // Keeps a pointer to the fixture's counter rather than a copy, since it has to see the value
  // change from frame to frame.
  LateLogger(const int* frames, int when) : frames_(frames), when_(when) {}

 protected:
  void OnFrame() override {
    // The text contains "ok pressed", so the same expect matches it: an expect looks for a part of
    // a line.
    if (*frames_ == when_) EngineLog::Log("ok pressed again");
  }

 private:
  const int* frames_;
  int when_;
};

TEST(PlayScriptRunner, ExpectWaitsForALineLoggedAfterTheLastMatch) {
  ScriptFixture s;
  // The line logged during the tap counts: the expect waits no frame for it.
  ASSERT_TRUE(s.Play("tap Canvas/Panel/Ok\nexpect \"ok pressed\" within 1")) << s.runner.Failure();
  EXPECT_EQ(s.frames, 2);
  // The next expect does not match that line again; it waits for the one logged 30 frames on.
  const int logAt = s.frames + 30;
  // The tap took 2 frames, so the line comes in frame 32, well within the 60 frames of the second
  // script's limit. Because the counter rises before the tick, the line is logged while the
  // counter reads exactly 32, and the expect ends in that same frame.
  GameObject::Create("Logger").Add<LateLogger>(&s.frames, logAt);
  // A second Play on the same runner. The place reached in the log carries over from the first,
  // otherwise the old line would match at once.
  ASSERT_TRUE(s.Play("expect \"ok pressed\" within 1")) << s.runner.Failure();
  EXPECT_EQ(s.frames, logAt);
}

TEST(PlayScriptRunner, DragsAndPinchesFromObjectsToPoints) {
  ScriptFixture s;
  ASSERT_TRUE(s.Play("drag Canvas/Panel/Ok 100 1260 4\npinch Canvas/Panel/Ok 100 300 2")) << s.runner.Failure();
  const auto& f = s.recorder.frames;
  // Drag: down, four moves, up; pinch: down together, two moves, one lifted, then the other.
  ASSERT_EQ(f.size(), 6u + 5u);
  EXPECT_EQ(f[0].touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(f[0].touches[0].position.x, 740);
  EXPECT_EQ(f[5].touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(f[5].touches[0].position.x, 100);
  ASSERT_EQ(f[6].touches.size(), 2u);
  // The fingers lie level on both sides of the middle, each at half the distance: 100 pixels apart
  // gives 690 and 790. After the two moves, at index 8, the distance is 300 and the right finger
  // is at 740 + 150.
  EXPECT_EQ(f[6].touches[0].position.x, 740 - 50);
  EXPECT_EQ(f[6].touches[1].position.x, 740 + 50);
  EXPECT_EQ(f[8].touches[1].position.x, 740 + 150);
}

TEST(PlayScriptRunner, AwayRealTimePassesWithoutFramesAndTheDeviceClockMoves) {
  ScriptFixture s;
  // Set after the fixture's first step, so the device clocks miss that frame while the host's
  // clocks include it.
  DeviceTime::ResetForTesting(1'000'000'000'000'000'000, 5000);
  ASSERT_TRUE(s.Play("background\nwait 1h\nclock +1d\nforeground\nwait 1\nback\nexpect \"back from the background\"\n"))
      << s.runner.Failure();
  // One frame from the fixture, 60 for the wait in the foreground and one for back; the hour away
  // and the expect add none.
  EXPECT_EQ(s.fx.clocks().frameCount, 62);
  EXPECT_NEAR(s.fx.clocks().realtimeSinceStartup, 3601.0 + 2.0 / 60, 1e-6);
  // From the reset on, 3600 s away, 1 s of waiting and one frame for back pass: 3601.0167 s, or
  // 3601017 ms. The day added by the clock step is absent, since elapsed time does not follow
  // changes of the wall clock.
  EXPECT_EQ(DeviceTime::ElapsedRealtimeMillis(), 5000 + 3'601'017);
  // A tick is 100 ns, so a second has 10,000,000 of them and the single frame of 1/60 s rounds to
  // 166,667. Here the extra day does count.
  EXPECT_EQ(DeviceTime::UtcNowTicks(), 1'000'000'000'000'000'000 + (3601LL + 86400) * 10'000'000 + 166'667);
  EXPECT_TRUE(s.fx.logs.Contains(LogLevel::Log, "[PlayScript] line 3: the device clock moves +86400 s"));
}

}  // namespace
}  // namespace host
