// The weather on the island's view: where a state's fade starts when the view enters it, a saved
// state this view has not, the choice by weight, and parts whose particles keep a state showing.
#include "views/walkers/weather_views.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/properties/properties_file_parser.h"
#include "host/render/sprite_renderer.h"
#include "ui/tweening/tracks.h"
#include "walkers/balloons/balloon_fixture.h"

namespace fernwake::views {
namespace {

using ui::tweening::Tweener;

// Carries the flags, a manager made per test from saved values, and a root object that holds the
// view, with one child object per state. A test builds its states first, then the manager, then
// the view, and calls Initialize last, because the view is built over the states and is given the
// manager only there.
class WeatherViewsTest : public walkers::testing::BalloonTest {
 protected:
  void SetUp() override {
    BalloonTest::SetUp();
    std::string text;
    // Going over the key list gives a flag added to Keys a value here too; weatherEnabled is the
    // only one switched on.
    for (std::string_view key : app::FeatureFlagProperties::Keys)
      text += "featureFlags." + std::string(key) + " = " + (key == "weatherEnabled" ? "true" : "false") + "\n";
    flagTree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    const app::IPropertyDictionary* node = nullptr;
    ASSERT_TRUE(flagTree->TryGetPropertyDictionary("featureFlags", node));
    flags = std::make_unique<app::FeatureFlagProperties>(*node);
    root = &host::GameObject::Create("Weather");
  }
  void TearDown() override {
    // The view on the root was initialized with a reference to the manager, so it has to go before
    // the manager does. A test that destroys the root itself must set the pointer to null, or the
    // root would be destroyed twice.
    if (root != nullptr) host::DestroyNow(*root);
    weather.reset();
    BalloonTest::TearDown();
  }
  // Builds the manager from saved values: state is an index into the view's list and start is a
  // game time. A call replaces the fixture's manager, so a reference from an earlier call dangles,
  // and a view initialized with the earlier manager must be destroyed first.
  walkers::WeatherManager& Manager(int32_t state, double start, double duration) {
    persistence::StorageDictionary node;
    node.Set(walkers::WeatherManager::CurrentStateKey, state);
    node.Set(walkers::WeatherManager::StateStartTimeKey, start);
    node.Set(walkers::WeatherManager::StateDurationKey, duration);
    weather = std::make_unique<walkers::WeatherManager>(std::move(node), timing, runner, listener, *gameState, record,
                                                        *flags);
    return *weather;
  }
  // A part that fades a sprite in over `fade` seconds, or one of particles only.
  WeatherStateComponentView& FadingPart(host::GameObject& state, float fade) {
    host::GameObject& object = host::GameObject::Create("Part", &state);
    auto& renderer = object.Add<host::SpriteRendererComponent>();
    auto& track = object.Add<ui::tweening::SpriteRendererAlphaTweenerTrack>(
        ui::tweening::SpriteRendererAlphaTweenerTrack::Settings{.component = &renderer, .from = 0, .to = 1, .timing = {.duration = fade}});
    auto& tweener = object.Add<Tweener>(ui::tweening::TweenerSettings{.tracks = {host::Ref<ui::tweening::TweenerTrackBase>(&track)}});
    return object.Add<WeatherStateComponentView>(WeatherStateComponentViewParts{&tweener, {}, {}});
  }
  WeatherStateComponentView& ParticlePart(host::GameObject& state) {
    host::GameObject& object = host::GameObject::Create("Drops", &state);
    auto& particles = object.Add<host::ParticleSystem>();
    particles.main.startLifetime = 2.5f;
    particles.emission.rateOverTime = 20;
    return object.Add<WeatherStateComponentView>(WeatherStateComponentViewParts{{}, {}, &particles});
  }
  WeatherStateView& StateOf(const std::string& name, float weight, bool particles = false) {
    host::GameObject& object = host::GameObject::Create(name, root);
    // The fading part comes first because FadeOf reads the tweener of the front part. Its fade
    // takes 4 seconds, the number that the start times and clock steps in the tests count on.
    std::vector<host::Ref<WeatherStateComponentView>> parts{&FadingPart(object, 4)};
    if (particles) parts.emplace_back(&ParticlePart(object));
    return object.Add<WeatherStateView>(WeatherStateViewSettings{std::move(parts), 30, 60, weight});
  }
  WeatherManagerView& View(std::vector<host::Ref<WeatherStateView>> states) {
    return root->Add<WeatherManagerView>(std::move(states));
  }
  static Tweener& FadeOf(WeatherStateView& state) {
    return *state.Parts().front()->gameObject().Get<Tweener>();
  }

  std::unique_ptr<app::PropertyDictionary> recordTree =
      app::PropertiesFileParser::ParsePropertyFileFormat("weatherManager.unlockLevel = 1\n");
  // Filled from recordTree while the members are initialized, which happens in order of
  // declaration, so recordTree must stay declared above it. The lookup finds its node because the
  // parsed text has a key under weatherManager.
  app::WeatherManagerProperties record{[this]() -> const app::IPropertyDictionary& {
    const app::IPropertyDictionary* node = nullptr;
    recordTree->TryGetPropertyDictionary("weatherManager", node);
    return *node;
  }()};
  std::unique_ptr<app::PropertyDictionary> flagTree;
  std::unique_ptr<app::FeatureFlagProperties> flags;
  app::PerformanceListener listener{persistence::StorageDictionary{}, timing};
  std::unique_ptr<walkers::WeatherManager> weather;
  host::GameObject* root = nullptr;
};

TEST_F(WeatherViewsTest, AStateEnteredDuringItsFadeStartsAsFarIntoTheFadeAsItHasRun) {
  struct Case {
    const char* name;
    // The saved start, seconds from now; what the fade shows.
    double startFromNow;
    bool fading;
    // Seconds into the fade, compared only where fading is true.
    float playhead;
  };
  const Case cases[] = {
      {"not begun yet", 2, true, 0},
      {"begun a second ago", -1, true, 1},
      {"begun three seconds ago", -3, true, 3},
      {"past its fade", -10, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop runs over a copy of the list, so destroying a child cannot disturb the iteration.
    for (host::GameObject* child : std::vector<host::GameObject*>(root->Children())) host::DestroyNow(*child);
    WeatherStateView& clear = StateOf("Clear", 1);
    WeatherStateView& clouds = StateOf("Clouds", 1);
    // Index 1 is Clouds, the second state handed to View. With a duration of 100, even the case
    // begun ten seconds ago has not expired, so the saved state is resumed.
    walkers::WeatherManager& manager = Manager(1, timing.GameTime() + c.startFromNow, 100);
    ASSERT_TRUE(manager.IsEnabled());
    WeatherManagerView& view = View({&clear, &clouds});
    view.Initialize(manager, timing);
    EXPECT_EQ(view.CurrentState(), &clouds);
    EXPECT_TRUE(clouds.gameObject().activeSelf());
    EXPECT_FALSE(clear.gameObject().activeSelf());
    Tweener& fade = FadeOf(clouds);
    EXPECT_EQ(fade.IsPlaying(), c.fading);
    // Against the 4 second fade, a start one second ago gives playhead 1, a start still 2 seconds
    // ahead gives 0 and not -2, and ten seconds ago lies past the end, so the tween rests there
    // without playing.
    if (c.fading) {
      EXPECT_FLOAT_EQ(fade.Time(), c.playhead);
    } else {
      EXPECT_TRUE(fade.IsAtEnd()) << "shown at once";
    }
    // The view is a component of the root itself, so clearing the root's children does not remove
    // it. It goes here, before the next case replaces the manager it was given.
    host::DestroyNow(view);
  }
}

TEST_F(WeatherViewsTest, ASavedStateThisViewHasNotIsLoggedAndANewOneChosen) {
  WeatherStateView& clear = StateOf("Clear", 1);
  WeatherStateView& clouds = StateOf("Clouds", 1);
  // Index 7 matches neither of the two states. The start lies 5 seconds back so that the
  // StateStartTime check can tell a newly chosen state, which starts now, from the saved one.
  walkers::WeatherManager& manager = Manager(7, timing.GameTime() - 5, 100);
  WeatherManagerView& view = View({&clear, &clouds});
  view.Initialize(manager, timing);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "No weather state 7 of 2"));
  EXPECT_LT(manager.CurrentStateIndex(), 2);
  EXPECT_DOUBLE_EQ(manager.StateStartTime(), timing.GameTime());
  EXPECT_NE(view.CurrentState(), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Log, "[WeatherManagerView] Weather state "));
}

TEST_F(WeatherViewsTest, StatesAreChosenByWeight) {
  WeatherStateView& often = StateOf("Often", 3);
  WeatherStateView& seldom = StateOf("Seldom", 1);
  walkers::WeatherManager& manager = Manager(0, 0, 0);
  WeatherManagerView& view = View({&often, &seldom});
  view.Initialize(manager, timing);
  std::array<int, 2> chosen{};
  for (int i = 0; i < 2000; ++i) {
    // Raising the event by hand makes the view choose again without any game time passing; the
    // choice is read back from the manager.
    manager.StateExpiredEvent.Raise();
    ++chosen[static_cast<size_t>(manager.CurrentStateIndex())];
  }
  // Weights 3 and 1 give 3 / 4 = 0.75. Over 2000 independent choices one standard deviation is
  // about 0.0097, so the margin of 0.04 is roughly four of them.
  EXPECT_NEAR(chosen[0] / 2000.0, 0.75, 0.04);
  // The bounds are the 30 and 60 that StateOf passes, so the saved duration of 0 must have been
  // replaced.
  EXPECT_GE(manager.StateDuration(), 30);
  EXPECT_LE(manager.StateDuration(), 60);
}

TEST_F(WeatherViewsTest, AStateWithParticlesStaysUntilTheLastIsGoneAndADestroyedViewStopsItsFades) {
  // The saved rain shows first; afterwards only the clear sky is chosen.
  WeatherStateView& rain = StateOf("Rain", 0, true);
  WeatherStateView& clear = StateOf("Clear", 1);
  // Index 0 is the rain, resumed although its weight is 0. At 100 seconds in, it is past its fade,
  // and 900 seconds remain.
  walkers::WeatherManager& manager = Manager(0, timing.GameTime() - 100, 1000);
  WeatherManagerView& view = View({&rain, &clear});
  view.Initialize(manager, timing);
  ASSERT_EQ(view.CurrentState(), &rain);
  fx.Step(3);
  ASSERT_GT(rain.Parts().back()->gameObject().Get<host::ParticleSystem>()->particleCount(), 0);
  // The rain ends: after its fade (4 s of the Game clock) its drops still fall for a while.
  manager.StateExpiredEvent.Raise();
  EXPECT_TRUE(rain.IsFading());
  // The clock alone carries the fade past its 4 seconds. The rain must still stay active for its
  // drops, until the longer step below outlasts their lifetime of 2.5.
  clock.Advance(5);
  fx.Step();
  EXPECT_TRUE(rain.gameObject().activeSelf()) << "drops are still falling";
  fx.Step(4);
  EXPECT_FALSE(rain.gameObject().activeSelf());

  manager.StateExpiredEvent.Raise();
  WeatherStateView* fading = view.CurrentState();
  ASSERT_NE(fading, nullptr);
  // The root goes right after a state change while the manager lives on. Ten more seconds would
  // carry a 4 second fade left behind to its end, and its touching a destroyed object would show
  // up as a logged exception.
  host::DestroyNow(*root);
  root = nullptr;
  clock.Advance(10);
  fx.Step(3);
  EXPECT_EQ(logs.Count(host::LogLevel::Exception), 0u);
}

}  // namespace
}  // namespace fernwake::views
