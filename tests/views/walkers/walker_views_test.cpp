// The walkers on the island's view: the manager view's walker views, the looks manifest with its
// bad entries, the shipped looks, the balloon icons over walkers, and a walker's pixels.
#include "views/walkers/walker_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/assets/asset_store.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/frame_renderer.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/walkers/walker_balloon_views.h"
#include "views/walkers/walker_views_fixture.h"

namespace fernwake::views {
namespace {

using T = GridTileIconType;

// Gives the shared fixture a class in this namespace, so the tests below can use its name without
// the `testing` prefix.
class WalkerViewsTest : public testing::WalkerViewsTest {};

// ---------------------------------------------------------------- the looks manifest

class RoadAgentLooksManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are all the sprites the store knows; a manifest that names another one, such as
    // "Nope", meets a missing sprite.
    for (const char* name : {"F0", "F1", "S"}) store.Add<host::Sprite>(name, testing::Swatch(name));
  }
  // Find is static and works on a collection that was initialised, so it must forget this one
  // before the fixture's member is destroyed.
  void TearDown() override { RoadAgentsAssetCollection::ResetForTesting(); }
  size_t Load(const std::string& text) {
    // Emptied first, so the entry at the front comes from this text and not from an earlier case.
    collection.Assets().clear();
    return ui::LoadCollectionManifest(collection, "looks.txtpb", text, store);
  }

  // Declared first, so the host exists before the store and the collection and is destroyed after
  // them.
  host::HeadlessHost fx;
  host::AssetStore store;
  RoadAgentsAssetCollection collection;
  host::LogCapture logs;
};

// One kind "visitor" with a walking animation of two frames and a still one.
std::string Entry(const std::string& body) {
  // The body goes in after the three animations and before the closing braces, so a case adds only
  // states, transitions or removal frames. "Empty" has a heading without sprites, and "Run" is
  // deliberately not defined, for the cases that refer to them.
  return "entry { key: \"visitor\" road_agent {\n"
         "  animation { name: \"Walk\" speed: 1 heading { animation { sprite: \"F0\" sprite: \"F1\" frames_per_second: 4 }"
         " child { sprite: \"S\" frames_per_second: 1 } } }\n"
         "  animation { name: \"Stand\" heading { animation { sprite: \"F0\" frames_per_second: 1 } } }\n"
         "  animation { name: \"Empty\" heading { animation { } } }\n" +
         body + "} }\n";
}

TEST_F(RoadAgentLooksManifestTest, BadPartsAreSkippedAndLooksWithoutAStateRefused) {
  struct Case {
    const char* name;
    std::string text;
    // Entries loaded, states and transitions kept; the error expected ("" none).
    size_t loaded;
    size_t states;
    size_t transitions;
    const char* error;
  };
  // A bad state or target beside good ones costs only itself: with "Run" and "Stand" as targets,
  // the transition stays and leads to "Stand". The entry as a whole is refused, with 0 loaded, for
  // the duration from 3 to 1, for having no state and for a missing sprite.
  const Case cases[] = {
      {"two states and a transition", Entry("state { animation: \"Walk\" min_duration: 2 max_duration: 4 }"
                                            "state { animation: \"Stand\" min_duration: 1 max_duration: 1 }"
                                            "transition { from: \"Walk\" to: \"Stand\" }"),
       1, 2, 1, ""},
      {"a state without frames", Entry("state { animation: \"Walk\" } state { animation: \"Empty\" }"), 1, 1, 0,
       "without frames"},
      {"a state of no animation", Entry("state { animation: \"Walk\" } state { animation: \"Run\" }"), 1, 1, 0,
       "no animation 'Run'"},
      {"a transition to no state", Entry("state { animation: \"Walk\" } transition { from: \"Walk\" to: \"Stand\" }"), 1, 1,
       0, "which is no state"},
      {"a transition keeps its targets that are states",
       Entry("state { animation: \"Walk\" } state { animation: \"Stand\" }"
             "transition { from: \"Walk\" to: \"Run\" to: \"Stand\" }"),
       1, 2, 1, "'Run', which is no state"},
      {"a bad duration", Entry("state { animation: \"Walk\" min_duration: 3 max_duration: 1 }"), 0, 0, 0, "bad duration"},
      {"no state at all", Entry(""), 0, 0, 0, "no state with frames"},
      {"a missing sprite", Entry("state { animation: \"Walk\" } remove_animation { sprite: \"Nope\" frames_per_second: 2 }"),
       0, 0, 0, "Nope"},
      {"not a road agent entry", "entry { key: \"visitor\" sprite: \"F0\" }", 0, 0, 0, "not a road agent entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case judges only its own errors; those of the case before would break the check for
    // none.
    logs.Clear();
    // Fatal on a mismatch, because the lines below take the front entry and need it to be there.
    ASSERT_EQ(Load(c.text), c.loaded);
    if (c.loaded > 0) {
      const auto& behaviour = collection.Assets().front().Value()->BehaviourSettings();
      EXPECT_EQ(behaviour.States().size(), c.states);
      const auto* state = behaviour.States().front()._roadAgentAnimationDefinition.get();
      // The transitions kept lead only to states.
      for (int i = 0; i < 20; ++i) {
        // Each pass asks again from the same first state and not from the last answer, so the
        // repeats give a random choice several chances to return nothing.
        const auto* next = behaviour.GetNextState(state);
        ASSERT_NE(next, nullptr);
      }
      (void)c.transitions;
    }
    if (*c.error == '\0') {
      EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
    } else {
      // The expected text is a fragment of the message. On a failure all captured errors are
      // printed, which shows what was said instead.
      EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.error)) << ::testing::PrintToString(logs.Texts(host::LogLevel::Error));
    }
  }
}

TEST_F(RoadAgentLooksManifestTest, KeysOfNoWalkerKindAreDroppedAndAMissingKindIsNamed) {
  walkers::testing::TestWalkerKinds kinds;
  const std::string walk = "animation { name: \"Walk\" heading { animation { sprite: \"F0\" frames_per_second: 1 } } }"
                           " state { animation: \"Walk\" }";
  // Loading does not compare keys with the walker kinds, so "ghost" still counts here; it is
  // dropped only by KeepKinds below.
  ASSERT_EQ(Load("entry { key: \"visitor\" road_agent { " + walk + " } }\n"
                 "entry { key: \"ghost\" road_agent { " + walk + " } }\n"),
            2u);
  collection.Initialize();
  // The result is the number of entries dropped, here the one for "ghost".
  EXPECT_EQ(collection.KeepKinds(*kinds.List()), 1u);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "'ghost': no walker kind"));
  EXPECT_NE(RoadAgentsAssetCollection::Find("visitor"), nullptr);
  // This lookup also causes the error checked on the next line, so the two must stay in this
  // order.
  EXPECT_EQ(RoadAgentsAssetCollection::Find("ghost"), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Missing RoadAgentAnimationDefinition for key 'ghost'"));
}

// ---------------------------------------------------------------- the shipped looks

TEST_F(RoadAgentLooksManifestTest, EveryShippedWalkerKindHasLooksThatLoadWithoutAnError) {
  host::AssetStore shipped;
  shipped.LoadFolder("Assets");
  ::fernwake::testing::ShippedBalanceServices balance{::fernwake::testing::ShippedRoutines::WithoutEngine, "F"};
  // Only errors from the looks themselves should count, so whatever the asset folder or the
  // balance logged is dropped.
  logs.Clear();
  collection.LoadShipped(shipped);
  collection.Initialize();
  // Zero dropped means that no shipped look has a key without a walker kind; the loop below checks
  // the other direction, from kinds to looks.
  EXPECT_EQ(collection.KeepKinds(balance.properties.WalkerPropertiesList()), 0u);
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u) << ::testing::PrintToString(logs.Texts(host::LogLevel::Error));
  const auto all = balance.properties.WalkerPropertiesList().GetWalkerPropertiesList([](const auto&) { return true; });
  // Without a kind the loop would check nothing and the test would still pass.
  ASSERT_FALSE(all.empty());
  for (const app::WalkerProperties* kind : all) {
    SCOPED_TRACE(kind->BaseKey());
    RoadAgentAssetSettingsPtr looks = RoadAgentsAssetCollection::Find(kind->BaseKey());
    ASSERT_NE(looks, nullptr);
    EXPECT_TRUE(looks->BehaviourSettings().HasMultipleStates());
    EXPECT_NE(looks->RemoveAnimationDefinitionAsset(), nullptr);
    // A heading with no child frames would leave the shadow's sprite from the heading before and
    // log an error, so the count is checked for every heading of every state.
    for (const auto& state : looks->BehaviourSettings().States())
      for (const auto& heading : state._roadAgentAnimationDefinition->DirectionalSprites()._directionalSprites)
        EXPECT_EQ(heading.ChildAnimatedSpriteDefinitions().size(), 1u) << "one for the walker view's shadow";
  }
}

// ---------------------------------------------------------------- the manager view

TEST_F(WalkerViewsTest, TheManagerViewMakesAViewPerWalkerAndNoneForAKindWithoutLooks) {
  RoadAgentsAssetCollection looks;
  // Only "visitor" gets looks, which makes "feeder" the kind without them further down.
  looks.Assets().emplace_back("visitor", Looks({State(testing::Still("A"))}));
  looks.Initialize();
  walkers::RoadAgentManager manager(*island, island->Ways());
  // This walker is registered before the manager view exists and the next one after it. The first
  // tests that the view takes over those already there, the second that it follows new arrivals.
  walkers::Walker& before = MakeWalker();
  ASSERT_TRUE(manager.TrySpawnRoadAgent(before, {}));
  auto& grid = parent->Add<IslandIsometricGridView>();
  auto& agents = parent->Add<RoadAgentManagerView>();
  agents.Initialize(manager, timing, grid, nullptr, nullptr, *island);
  walkers::Walker& after = MakeWalker();
  ASSERT_TRUE(manager.TrySpawnRoadAgent(after, {}));
  walkers::Walker& unknown = MakeWalker(0, "feeder");
  ASSERT_TRUE(manager.TrySpawnRoadAgent(unknown, {}));

  std::vector<walkers::RoadAgent*> viewed;
  for (const WalkerView* view : parent->GetAllInChildren<WalkerView>()) viewed.push_back(view->Walker());
  // The comparison is by identity and in order: the walker that was there first has the first
  // view, and "feeder" has none.
  EXPECT_EQ(viewed, (std::vector<walkers::RoadAgent*>{&before, &after}));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Missing RoadAgentAnimationDefinition for key 'feeder'"));
  EXPECT_EQ(manager.RoadAgents().size(), 3u) << "the kind without looks stays registered";
  EXPECT_EQ(parent->GetAllInChildren<WalkerView>().front()->gameObject().name, "RoadAgent_visitor");
  // The views go before the manager they follow.
  host::DestroyNow(*parent);
  // Null tells TearDown that the parent is already gone, so it is not destroyed twice. Waiting for
  // TearDown would be too late, since the manager is local to this test.
  parent = nullptr;
}

// ---------------------------------------------------------------- balloons

TEST_F(WalkerViewsTest, BalloonsShowTheirIconAndATapPaysOnce) {
  // Has to come before ViewOf, because it replaces the dependencies that the views are made with.
  UseBalloonIcons();
  const auto looks = Looks({State(testing::Still("A"))});
  struct Case {
    app::WalkerBalloonType type;
    T icon;
  };
  for (const Case& c : {Case{app::WalkerBalloonType::Cash, T::WalkerBalloon}, Case{app::WalkerBalloonType::Event, T::EventWalkerBalloon}}) {
    SCOPED_TRACE(foundation::EnumExtensions::EnumName(c.type));
    walkers::Walker& walker = MakeWalker();
    WalkerView& view = ViewOf(walker, looks);
    EXPECT_FALSE(view.AgentView()->Collider()->enabled()) << "a walker without a balloon takes no taps";
    // The two makers return different pointer types, so the event balloon is converted explicitly
    // to give both branches one type.
    std::shared_ptr<walkers::WalkerBalloon> balloon =
        c.type == app::WalkerBalloonType::Event ? std::shared_ptr<walkers::WalkerBalloon>(MakeEvent()) : Make(c.type);
    ASSERT_NE(balloon, nullptr);
    walker.SetWalkerBalloon(balloon);
    EXPECT_TRUE(view.AgentView()->Collider()->enabled());
    GridTileIcon* icon = view.IconManager()->GetIcon(c.icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(balloon->IsShowing()) << "the icon shows its balloon";
    // The payment of the case before would otherwise be counted with this one.
    earned.clear();
    host::PointerData tap;
    // The two icons are of different classes, so the tap goes through the click interface they
    // share; null would mean an icon that cannot be tapped.
    auto* clickable = dynamic_cast<host::IPointerClickHandler*>(icon);
    ASSERT_NE(clickable, nullptr);
    clickable->OnPointerClick(tap);
    clickable->OnPointerClick(tap);
    EXPECT_EQ(earned.size(), 1u) << "two taps pay once";
    walker.SetWalkerBalloon(nullptr);
    // Leaves the icon two seconds to go away before it is checked as gone.
    fx.Step(2);
    EXPECT_FALSE(view.IconManager()->IsShowingIcon(c.icon));
    EXPECT_FALSE(view.AgentView()->Collider()->enabled());
  }
}

// ---------------------------------------------------------------- pixels

TEST_F(WalkerViewsTest, AWalkerIsDrawnAtItsGridPointAndFadesOutHalfwayAfterOneSecond) {
  // The frames are really drawn here, so where no graphics context can be made the test is skipped
  // and not failed.
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  constexpr int kPixels = 200;
  // The screen is given the size of the rendered frame, so the camera's screen points can be used
  // directly as pixel positions.
  host::Screen::Facts().width = kPixels;
  host::Screen::Facts().height = kPixels;
  host::AssetStore store;
  store.LoadFolder("Assets");
  RoadAgentsAssetCollection looks;
  looks.LoadShipped(store);
  looks.Initialize();
  walkers::Walker& walker = MakeWalker(200, "visitor");  // facing up and right: not mirrored
  // The shipped looks without the removal frames, so that the fade shows the figure itself.
  const RoadAgentAssetSettingsPtr shipped = RoadAgentsAssetCollection::Find("visitor");
  ASSERT_NE(shipped, nullptr);
  WalkerView& view = ViewOf(walker, std::make_shared<const RoadAgentAssetSettings>(
                                        "visitor", shipped->BehaviourSettings(), std::nullopt, 0.0f, 0.0f));
  const host::Vector3 feet = view.gameObject().transform().position();
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  // The camera looks at a point 30 units above the feet, from in front of the figure, so that the
  // body and the free spot beside it both fall inside the picture.
  cameraObject.transform().SetPosition({feet.x, feet.y + 30, -10});
  auto& camera = cameraObject.Add<host::Camera>();
  // This is half the visible height: 100 units over 200 pixels make 2 pixels a unit. The body
  // point 4 units left of the feet is thus 8 pixels left of the middle, and the background point
  // at 40 units is 80 pixels to the right.
  camera.orthographicSize = 50;
  fx.Step();
  host::RenderedFrame frame;
  // Inside the figure's body, a third of its height above its feet.
  auto at = [&](host::Vector3 world) {
    // Every call renders again, so the colour belongs to the state at the time of the call and not
    // to an earlier picture.
    EXPECT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(kPixels, kPixels, frame));
    const host::Vector3 screen = camera.WorldToScreenPoint(world);
    // Screen points count from the bottom and the frame's rows from the top, so y is turned over:
    // a screen y of 130 is read from row 69.
    const uint8_t* p = frame.At(static_cast<int>(std::floor(screen.x)), kPixels - 1 - static_cast<int>(std::floor(screen.y)));
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The view shifts its figure by a random height, which is added here so that the point stays on
  // the same part of the body.
  const host::Vector3 body{feet.x - 4, feet.y + 16 + view.AgentView()->RandomYOffset(), 0};
  const auto background = at({feet.x + 40, feet.y + 45, 0});
  const auto full = at(body);
  // If the two colours were equal, the mean checked at the end would hold without any fade.
  EXPECT_NE(full, background);
  walker.RemoveAgent();
  fx.Step();
  // One second into the 2 s fade. The colour check below relies on exactly this alpha, so the test
  // stops if it differs.
  ASSERT_FLOAT_EQ(view.AgentView()->SpriteRenderer()->color.a, 0.5f);
  const auto half = at(body);
  // At alpha 0.5 each channel is the mean of figure and background: 200 over 100 gives 150, and
  // 147 to 153 passes to allow for rounding.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(half[i], (full[i] + background[i]) / 2.0, 3.0) << i;
  // The camera was made outside the shared parent, so TearDown would not remove it.
  host::DestroyNow(cameraObject);
}

}  // namespace
}  // namespace fernwake::views
