/*
 * Checks when weather may run, how its current state ends and what survives saving. The fixture
 * builds a manager from a saved dictionary, the feature flags, the performance listener and the
 * player's level, and records the events it raises. Tests then change one of those inputs or move
 * the clock, and compare the manager's state and the recorded events. Flags and level are set up
 * before the manager is built, unless the change itself is under test.
 */
#include "walkers/weather/weather_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "walkers/balloons/balloon_fixture.h"

namespace fernwake::walkers {
namespace {

// Writes a line for each known flag, because the record is built from the whole set. All are false
// except weatherEnabled, which follows the argument.
std::unique_ptr<app::PropertyDictionary> Flags(bool weather) {
  std::string text;
  for (std::string_view key : app::FeatureFlagProperties::Keys)
    text += "featureFlags." + std::string(key) + " = " + (key == "weatherEnabled" && weather ? "true" : "false") + "\n";
  return app::PropertiesFileParser::ParsePropertyFileFormat(text);
}

// The weather of one island over the balloons' ground (40 levels, the game runner on a headless
// host, a hand-moved trusted clock that the Game clock follows), unlocked from level 3.
class WeatherManagerTest : public testing::BalloonTest {
 protected:
  void SetUp() override {
    BalloonTest::SetUp();
    UseFlags(true);
  }
  void TearDown() override {
    // The manager works on the timing, runner and game state of the base fixture, so it has to go
    // before the base takes them down.
    weather.reset();
    BalloonTest::TearDown();
  }
  void UseFlags(bool on) {
    // The tree is kept in a member next to the record, since the record is built from a node
    // inside that tree.
    flagTree = Flags(on);
    const app::IPropertyDictionary* node = nullptr;
    ASSERT_TRUE(flagTree->TryGetPropertyDictionary("featureFlags", node));
    flagRecords = std::make_unique<app::FeatureFlagProperties>(*node);
  }
  WeatherManager& Make(persistence::StorageDictionary node = {}) {
    // Without this reset the new manager would be constructed while the old one still existed, and
    // both would be attached to the same listener and game state for a moment.
    weather.reset();
    weather = std::make_unique<WeatherManager>(std::move(node), timing, runner, weatherListener, *gameState, weatherRecord, *flagRecords);
    // The handlers are attached once the manager is built, so they record what happens from then
    // on. Neither the list nor the counter is cleared here, so both add up over several calls
    // within a test.
    weather->IsEnabledChangedEvent.Subscribe([this](bool on) { enabledChanges.push_back(on); });
    weather->StateExpiredEvent.Subscribe([this] { ++expiries; });
    return *weather;
  }
  static persistence::StorageDictionary Saved(int32_t state, double start, double duration) {
    persistence::StorageDictionary node;
    node.Set(WeatherManager::CurrentStateKey, state);
    node.Set(WeatherManager::StateStartTimeKey, start);
    node.Set(WeatherManager::StateDurationKey, duration);
    return node;
  }
  void ReachLevel(int32_t level) {
    // Levels can only be earned, so a target at or below the current level does nothing. Going
    // from 2 to 3 earns one level.
    if (level > gameState->Level()) gameState->EarnLevels(level - gameState->Level());
  }

  // Declared ahead of weatherRecord, whose initializer reads this tree. Members are initialized in
  // the order of their declaration, so swapping the two would read a tree that is not there yet.
  std::unique_ptr<app::PropertyDictionary> weatherTree =
      app::PropertiesFileParser::ParsePropertyFileFormat("weatherManager.unlockLevel = 3\n");
  app::WeatherManagerProperties weatherRecord{[this]() -> const app::IPropertyDictionary& {
    const app::IPropertyDictionary* node = nullptr;
    weatherTree->TryGetPropertyDictionary("weatherManager", node);
    return *node;
  }()};
  std::unique_ptr<app::PropertyDictionary> flagTree;
  std::unique_ptr<app::FeatureFlagProperties> flagRecords;
  app::PerformanceListener weatherListener{persistence::StorageDictionary{}, timing};
  // Declared after the records and the listener it is built on, so it would also be destroyed
  // before them.
  std::unique_ptr<WeatherManager> weather;
  std::vector<bool> enabledChanges;
  int expiries = 0;
};

// Each case but the second blocks weather by one condition alone, which shows that all three are
// needed.
TEST_F(WeatherManagerTest, WeatherRunsWithTheFlagThePerformanceFeatureAndTheLevelAndKeepsALoadedState) {
  struct Case {
    const char* name;
    bool flag;
    bool feature;
    int32_t level;
    bool enabled;
  };
  // In rising level order: the player's level only goes up.
  const Case cases[] = {
      {"below the unlock level", true, true, 2, false},
      {"everything allows it", true, true, 3, true},
      {"the flag is off", false, true, 3, false},
      {"the performance monitor switched it off", true, false, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case's manager reads the flags about to be replaced.
    weather.reset();
    UseFlags(c.flag);
    if (c.feature) weatherListener.EnableFeature();
    else weatherListener.DisableFeature(0);
    ReachLevel(c.level);
    // Leaves the list empty for this case, so whatever it holds afterwards belongs to the manager
    // built next.
    enabledChanges.clear();
    WeatherManager& w = Make(Saved(2, 40.0, 500.0));
    EXPECT_EQ(w.IsEnabled(), c.enabled);
    EXPECT_EQ(w.CanBeEnabled(), c.enabled);
    // Built as it can run: nothing announced, the loaded state kept either way.
    EXPECT_TRUE(enabledChanges.empty());
    EXPECT_EQ(w.CurrentStateIndex(), 2);
    EXPECT_DOUBLE_EQ(w.StateStartTime(), 40.0);
    EXPECT_DOUBLE_EQ(w.StateDuration(), 500.0);
    // Loading a state starts no wait, even where weather is enabled. In these tests a wait begins
    // with SetState.
    EXPECT_FALSE(w.IsWaiting());
  }
}

TEST_F(WeatherManagerTest, AChangeOfWhetherWeatherCanRunResetsTheStateAndIsAnnouncedOnce) {
  ReachLevel(2);
  // Starts one level short of the unlock with a state that is not the default, so the reset to
  // zeros can be seen.
  WeatherManager& w = Make(Saved(1, 5.0, 60.0));
  ASSERT_FALSE(w.IsEnabled());
  // Reaching the unlock level switches it on.
  ReachLevel(3);
  EXPECT_EQ(enabledChanges, std::vector<bool>{true});
  EXPECT_EQ(w.CurrentStateIndex(), 0);
  EXPECT_DOUBLE_EQ(w.StateStartTime(), 0.0);
  EXPECT_DOUBLE_EQ(w.StateDuration(), 0.0);
  // A further level changes nothing; the monitor switching it off does, and on again.
  w.SetState(1, timing.GameTime(), 100.0);
  ReachLevel(4);
  EXPECT_EQ(enabledChanges.size(), 1u);
  EXPECT_EQ(w.CurrentStateIndex(), 1);
  weatherListener.DisableFeature(0);
  weatherListener.EnableFeature();
  // The first entry is from reaching level 3, and the other two are from the listener going off
  // and on. Level 4 added none, as weather could already run.
  EXPECT_EQ(enabledChanges, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(w.CurrentStateIndex(), 0);
}

TEST_F(WeatherManagerTest, AStateEndsOnTheGameClockAndANewOneReplacesTheWait) {
  ReachLevel(3);
  WeatherManager& w = Make();
  std::vector<int32_t> changes;
  w.StateChangedEvent.Subscribe([&changes](int32_t index) { changes.push_back(index); });
  // Call the current time T: this state is due to end at T + 30.
  w.SetState(1, timing.GameTime(), 30.0);
  EXPECT_EQ(changes, std::vector<int32_t>{1});
  EXPECT_TRUE(w.IsWaiting());
  Pass(29.0);
  EXPECT_FALSE(w.IsStateExpired());
  EXPECT_EQ(expiries, 0);
  // A new state before the end: the first wait never ends.
  w.SetState(2, timing.GameTime(), 10.0);
  Pass(5.0);
  EXPECT_EQ(expiries, 0);
  Pass(6.0);
  EXPECT_EQ(expiries, 1);
  EXPECT_TRUE(w.IsStateExpired());
  EXPECT_FALSE(w.IsWaiting());
  // Far beyond both ends, the count stays at 1: an ended state is not announced again.
  Pass(60.0);
  EXPECT_EQ(expiries, 1);
}

TEST_F(WeatherManagerTest, ABadSavedDurationEndsTheStateAndAReleasedManagerIsSilent) {
  ReachLevel(3);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    double duration;
    bool expired;
  };
  // The Game clock stands a little past 0 in this ground; a long valid state has not ended.
  const Case cases[] = {{-1.0, true}, {nan, true}, {infinity, true}, {1e9, false}};
  // A negative, NaN or infinite duration counts as already over, and a finite number takes its
  // place both in memory and in what is saved. The 1e9 case shows that a large but finite duration
  // is kept running.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    WeatherManager& w = Make(Saved(1, timing.GameTime(), c.duration));
    EXPECT_EQ(w.IsStateExpired(), c.expired);
    EXPECT_TRUE(std::isfinite(w.StateDuration()));
    const persistence::StorageDictionary saved = w.Serialize();
    EXPECT_TRUE(std::isfinite(saved.Get<double>(WeatherManager::StateDurationKey, -1.0)));
  }
  // A value of another kind reads as its default.
  persistence::StorageDictionary wrong;
  wrong.Set(WeatherManager::CurrentStateKey, std::string("rain"));
  EXPECT_EQ(Make(std::move(wrong)).CurrentStateIndex(), 0);

  WeatherManager& w = Make();
  w.SetState(1, timing.GameTime(), 10.0);
  // Releasing drops the wait and the reaction to the listener. The 20 seconds that follow outlast
  // the state's 10, and switching the feature off would otherwise announce false, so both checks
  // below would catch a manager still attached.
  w.Release();
  EXPECT_FALSE(w.IsWaiting());
  Pass(20.0);
  weatherListener.DisableFeature(0);
  EXPECT_EQ(expiries, 0);
  EXPECT_TRUE(enabledChanges.empty());
  // The saved state round-trips.
  const persistence::StorageDictionary saved = w.Serialize();
  EXPECT_EQ(saved.Get<int32_t>(WeatherManager::CurrentStateKey, 0), 1);
  EXPECT_DOUBLE_EQ(saved.Get<double>(WeatherManager::StateDurationKey, 0.0), 10.0);
}

}  // namespace
}  // namespace fernwake::walkers
