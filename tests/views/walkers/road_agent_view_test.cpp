// The agent view over a walker standing still: which frames it shows for the walker's heading and
// animation, how it moves between its states, and how it plays the walker's removal.
#include "views/walkers/road_agent_view.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "views/walkers/walker_views_fixture.h"

namespace fernwake::views {
namespace {

using walkers::AgentAnimationType;

class RoadAgentViewTest : public testing::WalkerViewsTest {
 protected:
  // Both pointers are followed unchecked, so this and the helpers below need a view that has been
  // initialised with its renderers.
  static GridObjectRenderer& Main(RoadAgentView& view) { return *view.Renderers()->MainRenderer(); }
  // The first frame the main renderer shows, animated or still.
  static std::string Shown(RoadAgentView& view) {
    // The animated sprite counts only while its component is enabled; a frame list left on a
    // disabled one is passed over and the plain renderer's sprite is read. The " (animated)"
    // ending keeps the two apart, so a still W0a would not pass for a playing one.
    GridObjectRenderer& main = Main(view);
    if (main.AnimatedSprite() != nullptr && main.AnimatedSprite()->enabled()) {
      const auto& sprites = main.AnimatedSprite()->Sprites();
      return sprites && !sprites->empty() ? sprites->front()->name + " (animated)" : "(none, animated)";
    }
    return main.Renderer()->sprite ? main.Renderer()->sprite->name : "(none)";
  }
  // Mirroring is read from the sign of the local x scale, so the size of the scale does not matter
  // here.
  static bool Mirrored(RoadAgentView& view) { return Main(view).gameObject().transform().localScale().x < 0; }
};

TEST_F(RoadAgentViewTest, SpritesFollowTheHeadingTheAnimationAndTheBehaviourSprites) {
  // Four headings of 90 degrees from 0: two-frame walks and still frames, some mirrored; while
  // idling, the behaviour sprites of Idle replace them; Walk has none and keeps the state's own.
  const auto walk = testing::Animation("Walk", 1, {testing::Heading({"W0a", "W0b"}, true), testing::Heading({"W1"}, true),
                                                  testing::Heading({"W2"}), testing::Heading({"W3a", "W3b"})});
  // Only the fourth heading is mirrored, unlike Walk, where the first two are. At 45 degrees Walk
  // is mirrored and Idle is not, and at 300 it is the other way round, so the flip must come from
  // the sprites in use and not from the state's own.
  const auto rest = testing::Animation("Rest", 0, {testing::Heading({"R0"}), testing::Heading({"R1"}),
                                                  testing::Heading({"R2"}), testing::Heading({"R3"}, true)});
  const auto looks = Looks({State(walk)}, {}, {{AgentAnimationType::Idle, rest}});
  struct Case {
    float angle;
    AgentAnimationType type;
    const char* shown;
    bool mirrored;
  };
  // Four headings cover 90 degrees each: 100 / 90 gives heading 1, 200 gives 2 and 300 gives 3.
  // Angles outside the circle wrap, so -45 counts as 315 and lands in heading 3, while 360 counts
  // as 0 and lands in heading 0.
  const Case cases[] = {
      {45, AgentAnimationType::Walk, "W0a (animated)", true},
      {100, AgentAnimationType::Walk, "W1", true},
      {200, AgentAnimationType::Walk, "W2", false},
      {300, AgentAnimationType::Walk, "W3a (animated)", false},
      {-45, AgentAnimationType::Walk, "W3a (animated)", false},
      {360, AgentAnimationType::Walk, "W0a (animated)", true},
      {45, AgentAnimationType::Idle, "R0", false},
      {300, AgentAnimationType::Idle, "R3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + (c.type == AgentAnimationType::Idle ? " idle" : " walk"));
    walkers::Walker& walker = MakeWalker(c.angle);
    RoadAgentView& view = *ViewOf(walker, looks).AgentView();
    // No frame runs between this call and the checks, so the view has to take up the new animation
    // at once and not on its next update.
    walker.SetCurrentAnimation(c.type);
    EXPECT_EQ(Shown(view), c.shown);
    EXPECT_EQ(Mirrored(view), c.mirrored);
    // The headings of both animations carry the default child "Shadow", so the child renderer
    // shows it whichever of the two is in use.
    EXPECT_EQ(view.Renderers()->ChildRenderers().front()->Renderer()->sprite->name, "Shadow");
  }
}

TEST_F(RoadAgentViewTest, StatesChangeWhenTheirTimeIsUpAlongTheTransitions) {
  const auto a = testing::Still("A");
  const auto b = testing::Still("B");
  const auto c = testing::Still("C");
  struct Case {
    const char* name;
    RoadAgentAssetSettingsPtr looks;
    // The states after each of four Game-clock seconds (each state lasts 1.5 s).
    std::vector<std::string> states;
  };
  // With ticks at 1, 2, 3 and 4 s, A is over at the 2 s tick and B begins there. B is still on at
  // 3 s because its 1.5 s count from that tick and not from 1.5 s, and C follows at 4 s. An empty
  // target list gives no next state, so A stays.
  const Case cases[] = {
      {"one state never changes", Looks({State(a, 1.5f)}), {"A", "A", "A", "A"}},
      {"transitions lead A to B to C and back", Looks({State(a, 1.5f), State(b, 1.5f), State(c, 1.5f)},
                                                       {{a, {b}}, {b, {c}}, {c, {a}}}),
       {"A", "B", "B", "C"}},
      {"a transition to no state keeps the state", Looks({State(a, 1.5f), State(b, 1.5f)}, {{a, {}}}),
       {"A", "A", "A", "A"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The first state is drawn at random: set up again until it is A.
    walkers::Walker& walker = MakeWalker();
    // The same view may be initialised several times below. The clock stands still meanwhile, so
    // the redraws take nothing from the first state's 1.5 s.
    RoadAgentView& view = *ViewOf(walker, k.looks).AgentView();
    while (view.CurrentBehaviourState()->Name() != "A") view.Initialize(walker, k.looks, *dependencies);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
      Tick();
      seen.push_back(view.CurrentBehaviourState()->Name());
    }
    EXPECT_EQ(seen, k.states);
  }
}

TEST_F(RoadAgentViewTest, ARemovedWalkerFadesOutOnceInTwoSecondsOrAfterItsRemovalFrames) {
  foundation::AnimatedSpriteDefinitionAsset removal;
  removal._animatedSpriteDefinition = testing::Frames({"P0", "P1", "P2", "P3"});  // 2 s at 2 frames a second
  // Played once, the frames have an end, and the fade can start from it.
  removal._animatedSpriteDefinition._animationMode = foundation::AnimationMode::Single;
  struct Case {
    const char* name;
    RoadAgentAssetSettingsPtr looks;
    // Whole seconds after the removal while the view stays, and the main sprite's alpha then.
    std::vector<float> alphas;
    const char* firstFrame;
  };
  // The fade takes 2 s, so alpha is 0.5 after one second and the view is gone after two. With
  // removal frames the figure first stays opaque for their 2 s, which gives 1, 1, 0.5 and then
  // gone at 4 s.
  const Case cases[] = {
      {"without removal frames", Looks({State(testing::Still("A"))}), {0.5f}, "A"},
      {"with removal frames", Looks({State(testing::Still("A"))}, {}, {}, removal), {1.0f, 1.0f, 0.5f}, "P0 (animated)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walkers::Walker& walker = MakeWalker();
    WalkerView& walkerView = ViewOf(walker, c.looks);
    RoadAgentView& view = *walkerView.AgentView();
    // The weak reference tells whether the view still exists; the plain reference `view` may not
    // be used once it is destroyed.
    host::Ref<RoadAgentView> alive(&view);
    fx.Step();
    // The second removal must change nothing: the alphas checked below are those of a single fade
    // that started once.
    walker.RemoveAgent();
    walker.RemoveAgent();
    EXPECT_TRUE(view.IsRemoving());
    // This must hold before the walker is destroyed below, since the view plays on for seconds
    // without it.
    EXPECT_EQ(view.RoadAgent(), nullptr) << "the view lets go of the removed walker";
    EXPECT_EQ(Shown(view), c.firstFrame);
    // Its owner may let go of the walker now.
    walkerList.pop_back();
    for (float alpha : c.alphas) {
      fx.Step();
      // An assertion and not an expectation, because the next line reads the view and must not run
      // if it went too early.
      ASSERT_TRUE(alive);
      EXPECT_FLOAT_EQ(view.SpriteRenderer()->color.a, alpha);
    }
    fx.Step();
    EXPECT_FALSE(alive) << "gone " << c.alphas.size() + 1 << " s after the removal";
  }
}

TEST_F(RoadAgentViewTest, AViewInactiveAtTheRemovalGoesAtOnceAndOneDestroyedMidFadeLeavesNothingRunning) {
  const auto looks = Looks({State(testing::Still("A"))});
  walkers::Walker& hidden = MakeWalker();
  WalkerView& hiddenView = ViewOf(hidden, looks);
  host::Ref<WalkerView> hiddenAlive(&hiddenView);
  hiddenView.gameObject().SetActive(false);
  hidden.RemoveAgent();
  // One frame is enough for the inactive view to be gone, where an active one would still be
  // halfway through its fade.
  fx.Step();
  EXPECT_FALSE(hiddenAlive);

  walkers::Walker& walker = MakeWalker();
  WalkerView& view = ViewOf(walker, looks);
  walker.RemoveAgent();
  // Makes sure that the fade is really under way; otherwise destroying the view next would not
  // test an interrupted one.
  ASSERT_EQ(view.AgentView()->RunningRoutines(), 1u);
  host::DestroyNow(view.gameObject());
  walkerList.clear();
  // Four seconds outlast the 2 s fade, so a routine left behind would have had time to run on
  // without its view and its walker, and to be logged.
  fx.Step(4);
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
  EXPECT_EQ(logs.Count(host::LogLevel::Exception), 0u);
}

TEST_F(RoadAgentViewTest, HeadingsShortOfChildFramesLeaveTheOtherRenderersAloneAndAreReportedOncePerKind) {
  // The empty last argument replaces the default "Shadow" child, so this heading has a main frame
  // and nothing for the child renderer.
  const auto bare = testing::Animation("Bare", 1, {testing::Heading({"A"}, false, {})});
  const auto looks = Looks({State(bare)});
  // Two views meet the same lack, yet one report is expected at the end, so the record of what was
  // reported has to be shared between views.
  for (int i = 0; i < 2; ++i) {
    walkers::Walker& walker = MakeWalker();
    // Made by hand and not through ViewOf, because the shadow needs its "Before" sprite ahead of
    // Initialize to show that Initialize leaves it alone.
    WalkerView& view = host::Instantiate(RoadAgentViewTemplates::WalkerViewTemplate(), parent);
    GridObjectRenderer& shadow = *view.AgentView()->Renderers()->ChildRenderers().front();
    shadow.Renderer()->sprite = testing::Swatch("Before");
    view.Initialize(walker, looks, *dependencies);
    EXPECT_EQ(shadow.Renderer()->sprite->name, "Before");
    EXPECT_EQ(Shown(*view.AgentView()), "A");
  }
  int reports = 0;
  // The comparison adds 1 for each error text that mentions child frames and 0 for the others, so
  // unrelated errors do not count.
  for (const std::string& text : logs.Texts(host::LogLevel::Error)) reports += text.find("child frames") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace fernwake::views
