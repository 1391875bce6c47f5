/*
 * Tests the host's animator: states with clips, transitions by trigger, condition or end of clip,
 * and events that clips send to a behaviour of the same object. The fixture runs a small splash
 * controller in steps of 0.1 seconds, and its view writes each event into a list, so the tests can
 * compare states and calls after a given time. A second controller, built inside a test, counts
 * taps in an integer and resets them from a state behaviour.
 */
#include "host/anim/animator.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

// A splash-like view: the clips call back when they end.
class SplashView : public Behaviour, public AnimationEventReceiver {
 public:
  std::vector<std::string> calls;
  SplashView() {
    // The same callback serves three names and writes the parameters only when they are set: an
    // integer of 63 gives "TriggerSfx(63)", while 0 and an empty string leave the bare name.
    auto note = [this](const AnimationEvent& e) {
      std::string call = e.functionName;
      if (e.intParameter) call += "(" + std::to_string(e.intParameter) + ")";
      if (!e.stringParameter.empty()) call += "(" + e.stringParameter + ")";
      calls.push_back(call);
    };
    RegisterAnimationEvent("FinishedIntro", note);
    RegisterAnimationEvent("FinishedOutro", note);
    RegisterAnimationEvent("TriggerSfx", note);
  }
};

// In a transition an empty source means any state, and an empty trigger means that the end of the
// clip is enough.
std::shared_ptr<AnimatorController> SplashController() {
  auto c = std::make_shared<AnimatorController>();
  // The first state added is the one the animator starts in.
  c->AddState("Hidden", 0);
  // The events are listed out of order on purpose of the check: the one at 0 stands second and
  // still has to fire before the one at 1.0.
  c->AddState("IntroAnimation", 1.0f, false, {{.time = 1.0f, .functionName = "FinishedIntro", .stringParameter = ""},
                                               {.time = 0.0f, .functionName = "TriggerSfx", .intParameter = 63, .stringParameter = ""}});
  c->AddState("Idle", 0.5f, true, {{.time = 0.25f, .functionName = "TriggerSfx", .intParameter = 3, .stringParameter = ""}});
  c->AddState("OutroAnimation", 0.5f, false, {{.time = 0.5f, .functionName = "FinishedOutro", .stringParameter = "done"}});
  c->AddTransition({"IntroAnimation", "idle", "Idle"});
  c->AddTransition({"", "outro", "OutroAnimation"});
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The host is the first member, so it exists before the object and its components are created.
  // With frames of 0.1 seconds, a run of 0.5 seconds takes five of them.
  HeadlessHost fx{0.1f};
  GameObject& object = GameObject::Create("Splash");
  SplashView& view = object.Add<SplashView>();
  Animator& animator = object.Add<Animator>();
  void SetUp() override { animator.SetController(SplashController()); }
};

TEST_F(AnimatorTest, TriggersMoveBetweenStatesWhoseEventsCallTheView) {
  // A step without an action just lets time pass. The steps build on each other: state, held
  // triggers and calls carry over, so their order matters.
  struct Step {
    const char* what;
    std::function<void(Animator&)> act;
    double seconds;
    const char* state;
    std::vector<std::string> calls;  // all so far
  };
  const std::vector<std::string> intro = {"TriggerSfx(63)", "FinishedIntro"};
  // Takes the list by value, so the shared intro calls stay unchanged for the next step.
  auto with = [](std::vector<std::string> calls, std::initializer_list<std::string> more) {
    calls.insert(calls.end(), more);
    return calls;
  };
  // The idle clip lasts 0.5 seconds with its event at 0.25, so the event comes at 0.25, 0.75 and
  // 1.25 seconds after entry. The run of 1.1 seconds sees two of them, and the next 0.3 seconds
  // bring the third.
  const std::vector<Step> steps = {
      {"starts in the default state", nullptr, 0.5, "Hidden", {}},
      {"played by hash: the event at 0 fires in its first frame",
       [](Animator& a) { a.Play(AnimatorController::StringToHash("IntroAnimation")); }, 0.1, "IntroAnimation",
       {"TriggerSfx(63)"}},
      {"the clip's last event at its end", nullptr, 1.0, "IntroAnimation", intro},
      {"a trigger takes its transition; each loop repeats its event", [](Animator& a) { a.SetTrigger("idle"); },
       1.1, "Idle", with(intro, {"TriggerSfx(3)", "TriggerSfx(3)"})},
      {"a reset trigger is forgotten", [](Animator& a) { a.SetTrigger("outro"); a.ResetTrigger("outro"); }, 0.3,
       "Idle", with(intro, {"TriggerSfx(3)", "TriggerSfx(3)", "TriggerSfx(3)"})},
      {"from any state", [](Animator& a) { a.SetTrigger("outro"); }, 0.6, "OutroAnimation",
       with(intro, {"TriggerSfx(3)", "TriggerSfx(3)", "TriggerSfx(3)", "FinishedOutro(done)"})},
      {"a trigger with no transition from here is held; the ended clip stays at its end",
       [](Animator& a) { a.SetTrigger("idle"); }, 2.0, "OutroAnimation",
       with(intro, {"TriggerSfx(3)", "TriggerSfx(3)", "TriggerSfx(3)", "FinishedOutro(done)"})},
      {"the held trigger leaves the entered state before its clip runs", [](Animator& a) { a.Play("IntroAnimation"); },
       0.1, "Idle", with(intro, {"TriggerSfx(3)", "TriggerSfx(3)", "TriggerSfx(3)", "FinishedOutro(done)"})},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.act) s.act(animator);
    fx.Run(s.seconds);
    ASSERT_TRUE(animator.currentState());
    EXPECT_EQ(animator.currentState()->name, s.state);
    EXPECT_EQ(view.calls, s.calls);
  }
  // The held trigger was used up by the transition it finally took, so it cannot fire a second
  // time.
  EXPECT_FALSE(animator.IsTriggerSet("idle"));
  // Four sets and one reset make five entries; a trigger consumed by a transition adds none.
  ASSERT_EQ(animator.triggerLog().size(), 5u);
  EXPECT_EQ(animator.triggerLog()[2].trigger, "outro");
  EXPECT_TRUE(animator.triggerLog()[1].set);
  EXPECT_FALSE(animator.triggerLog()[2].set);
  // The first trigger is set after 0.5, 0.1 and 1.0 seconds, which is 1.6 seconds or 16 frames.
  EXPECT_EQ(animator.triggerLog()[0].frame, 16);
  EXPECT_FALSE(fx.logs.Contains(LogLevel::Error, "no receiver"));
}

TEST_F(AnimatorTest, SpeedScalesTheClipAndUnknownNamesAreLogged) {
  animator.speed = 2.0f;
  animator.Play("IntroAnimation");
  // At double speed the clip of 1 second ends after half a second, and the event at its end still
  // fires.
  fx.Run(0.5);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"TriggerSfx(63)", "FinishedIntro"}));

  animator.SetTrigger("jump");
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "parameter 'jump' does not exist"));
  EXPECT_FALSE(animator.IsTriggerSet("jump"));
  animator.Play(12345);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "no state of hash 12345"));
  // Neither the unknown trigger nor the unknown hash has moved the animator out of its state.
  EXPECT_EQ(animator.currentState()->name, "IntroAnimation");

  // An event no behaviour of the object takes is an error, not a crash.
  auto lonely = std::make_shared<AnimatorController>();
  lonely->AddState("Ping", 1.0f, false, {{.time = 0.0f, .functionName = "Missing", .stringParameter = ""}});
  // This object has an animator but no behaviour that registers events, so the event at 0 finds no
  // one in the first frame.
  GameObject::Create("Other").Add<Animator>().SetController(lonely);
  fx.Step();
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "animation event 'Missing' has no receiver"));
}

TEST(AnimatorControllerTest, StateHashesAreStableCrcOfTheName) {
  EXPECT_EQ(AnimatorController::StringToHash(""), 0);
  // This is the standard check value of CRC-32 for these nine digits. Its top bit is set, so as a
  // signed 32-bit number it would be negative, hence the cast.
  EXPECT_EQ(static_cast<uint32_t>(AnimatorController::StringToHash("123456789")), 0xCBF43926u);
  AnimatorController c;
  c.AddState("IntroAnimation", 1);
  EXPECT_EQ(c.FindState(AnimatorController::StringToHash("IntroAnimation")), &c.states()[0]);
}

// A pack that opens on its third tap: taps count in an integer, a short clip plays per tap and
// returns to idle at its end, and the states tell their behaviours when they are entered.
class Entered : public StateMachineBehaviour {
 public:
  explicit Entered(std::vector<std::string>& log) : log_(log) {}
  void OnStateEnter(Animator& animator, const AnimatorState& state) override {
    // The count is written before Idle resets it, so the log shows the value with which the state
    // was entered: "Idle@1" after a single tap, not "Idle@0".
    log_.push_back(state.name + "@" + std::to_string(animator.GetInteger("taps")));
    if (state.name == "Idle") animator.SetInteger("taps", 0);
  }

 private:
  std::vector<std::string>& log_;
};

TEST_F(AnimatorTest, IntegerConditionsEndOfClipTransitionsAndStateBehaviours) {
  std::vector<std::string> entered;
  auto c = std::make_shared<AnimatorController>();
  auto behaviour = std::make_shared<Entered>(entered);
  // One behaviour object serves all three states and tells them apart by the state passed to it.
  c->AddState("Idle", 0, true).behaviours.push_back(behaviour);
  c->AddState("Tap", 0.2f).behaviours.push_back(behaviour);
  c->AddState("Opening", 0.5f).behaviours.push_back(behaviour);
  c->AddInteger("taps");
  // Both transitions wait for the same trigger from any state, so their order decides. With 3 taps
  // the condition 3 > 2 holds and this one is taken; with 1 or 2 it fails and the plain one below
  // plays the tap. The other way round the pack would never open.
  c->AddTransition({"", "tapped", "Opening", {{"taps", AnimatorCondition::Mode::Greater, 2}}});
  c->AddTransition({"", "tapped", "Tap"});
  c->AddTransition({"Tap", "", "Idle"});
  animator.SetController(c);
  // Setting the controller enters the default state at once, before any frame has run.
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle@0"}));
  // The empty trigger of the transition back to idle must not become a parameter of its own.
  EXPECT_FALSE(c->HasTrigger(""));

  const auto tap = [&] {
    // The integer goes up before the trigger is set, so the condition already sees the new count
    // when the transition is chosen.
    animator.SetInteger("taps", animator.GetInteger("taps") + 1);
    animator.SetTrigger("tapped");
    fx.Step();
  };
  tap();
  EXPECT_EQ(animator.currentState()->name, "Tap");
  // The clip ends after 0.2 s and goes back to idle by itself, which here forgets the taps.
  fx.Step(3);
  EXPECT_EQ(animator.currentState()->name, "Idle");
  EXPECT_EQ(animator.GetInteger("taps"), 0);
  // Three taps in a row: the third opens.
  tap();
  tap();
  EXPECT_EQ(animator.currentState()->name, "Tap");
  tap();
  EXPECT_EQ(animator.currentState()->name, "Opening");
  // "Tap@2" shows that a state can be entered again from itself: the second tap restarts the clip
  // and calls the behaviour once more.
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle@0", "Tap@1", "Idle@1", "Tap@1", "Tap@2", "Opening@3"}));
  // An opened pack has no transition out without a trigger.
  fx.Step(10);
  EXPECT_EQ(animator.currentState()->name, "Opening");

  // The log is cleared so that the count is exact: one warning for writing the unknown integer and
  // one for reading it, which gives 0.
  fx.logs.Clear();
  animator.SetInteger("missing", 1);
  EXPECT_EQ(animator.GetInteger("missing"), 0);
  EXPECT_EQ(fx.logs.Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace host
