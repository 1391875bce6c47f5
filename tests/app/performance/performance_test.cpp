/*
 * Checks how measured frame rates switch optional rendering features off and on again. Samples
 * enter the monitor, either directly or through the view that counts frames; its rolling average
 * then disables or enables registered listeners, and views subscribed to a listener apply the
 * change. Two separate clocks matter: the monitor waits a number of samples between decisions to
 * shed, while each listener's cool-down runs on the trusted clock, which these tests advance by
 * hand. Quality settings and the loader are static, so the fixture resets them before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/performance/performance_monitor.h"
#include "app/performance/performance_views.h"
#include "app/properties/properties_file_parser.h"
#include "app/scenes/loader.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/render/quality_settings.h"
#include "host/testing/headless_host.h"

namespace fernwake::app {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;

// Goes through the real property parser, so the key names and the number format are exercised
// along with the monitor.
PerformanceMonitorProperties Properties(int minimumRate, int window, int cooldownSeconds) {
  const std::string text = "performanceMonitor.minimumAcceptableFrameRate = " + std::to_string(minimumRate) +
                           "\nperformanceMonitor.rollingAverageFrameRateSeconds = " + std::to_string(window) +
                           "\nperformanceMonitor.featureDisabledCooldownSeconds = " + std::to_string(cooldownSeconds) + "\n";
  auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
  return root->GetPropertyDictionary(PerformanceMonitorProperties::PropertiesBaseKey,
                                     [](const IPropertyDictionary& d) { return PerformanceMonitorProperties(d); });
}

// A window of 5 one-second samples, 25 frames a second at least, 100 s of game time off.
class PerformanceTest : public ::testing::Test {
 protected:
  PerformanceTest() {
    host::QualitySettings::ResetForTesting();
    Loader::ResetForTesting();
    // Registration order is the order of shedding: anti-aliasing is given up before the weather.
    monitor.RegisterPerformanceListener(antiAliasing);
    monitor.RegisterPerformanceListener(weather);
  }
  ~PerformanceTest() override {
    host::QualitySettings::ResetForTesting();
    Loader::ResetForTesting();
  }
  // "AA" and "weather", "-" when off.
  std::string Features() const {
    return std::string(antiAliasing.IsFeatureActive() ? "AA" : "-") + " " + (weather.IsFeatureActive() ? "weather" : "-");
  }
  // Each sample lasts one second, so the frame count is also its rate. Feeding does not move the
  // trusted clock, which keeps listener cool-downs still until a test advances it.
  void Feed(int samples, int frames) {
    for (int i = 0; i < samples; ++i) monitor.CreateFrameRateSample(frames, 1.0f);
  }

  host::HeadlessHost fx{0.125f};  // exact in binary: 8 frames make one second
  foundation::ManualTrustedClock clock{DateTime(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc)};
  // Members are built in declaration order, so the clock exists before it is installed, and it is
  // installed before the timing and the listeners are made.
  foundation::ScopedTrustedClock installed{clock};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  persistence::StorageDictionary aaNode, weatherNode;
  PerformanceListener antiAliasing{aaNode, timing};
  PerformanceListener weather{weatherNode, timing};
  PerformanceMonitor monitor{Properties(25, 5, 100)};
};

TEST_F(PerformanceTest, ASlowDeviceShedsFeaturesInOrderAndGetsThemBackOneSampleAtATime) {
  std::vector<std::string> toggles;
  antiAliasing.FeatureToggledEvent.Subscribe([&](bool on) { toggles.push_back(on ? "AA on" : "AA off"); });
  weather.FeatureToggledEvent.Subscribe([&](bool on) { toggles.push_back(on ? "weather on" : "weather off"); });

  Feed(5, 10);
  EXPECT_EQ(Features(), "AA weather") << "no decision before the sixth sample";
  Feed(1, 10);
  EXPECT_EQ(Features(), "- weather") << "anti-aliasing goes first";
  EXPECT_EQ(monitor.Cooldown(), 10);
  // Puts the two cool-downs 50 s apart: anti-aliasing went off at 0 s and is free at 100 s, the
  // weather goes off at 50 s and is free at 150 s.
  clock.Advance(50);
  Feed(9, 10);
  EXPECT_EQ(Features(), "- weather") << "no decision during twice the window";
  Feed(1, 10);
  EXPECT_EQ(Features(), "- -");
  Feed(9, 10);
  // The tenth sample brings the next decision. It finds both features off, but the wait still
  // starts again at 10.
  Feed(1, 10);
  EXPECT_EQ(Features(), "- -") << "nothing left to shed";
  EXPECT_EQ(monitor.Cooldown(), 10);

  // Good frames while both are on cool-down bring nothing back.
  Feed(10, 60);
  EXPECT_EQ(Features(), "- -");
  // Anti-aliasing's cool-down (it went first) passes before the weather's.
  clock.Advance(60);
  ASSERT_FALSE(antiAliasing.IsOnCooldown());
  ASSERT_TRUE(weather.IsOnCooldown());
  Feed(1, 60);
  EXPECT_EQ(Features(), "AA -");
  clock.Advance(100);
  // A single good sample is enough here: bringing a feature back does not start the ten-sample
  // wait that shedding does.
  Feed(1, 60);
  EXPECT_EQ(Features(), "AA weather") << "the other one follows one sample later";
  EXPECT_EQ(toggles, (std::vector<std::string>{"AA off", "weather off", "AA on", "weather on"}));

  // A window of mixed samples is judged on its sums: 5 × 20 + 1 × 60 frames over 6 s is 26 per second.
  Feed(4, 20);
  Feed(1, 60);
  EXPECT_EQ(Features(), "AA weather");
  monitor.ClearSamples();
  EXPECT_EQ(monitor.SampleCount(), 0u);
}

// Long after the samples first wrapped round, the window is still exactly the last five: at 25 a
// second at least, three slow samples of 10 after two of 60 average 30, a fourth brings 20 (a
// window of six or of four would still read 26.7 or 35).
TEST_F(PerformanceTest, TheWindowHoldsTheLatestSamplesLongAfterItFilled) {
  // 103 is 20 times 5 plus 3, so the slow samples that follow do not begin on a multiple of the
  // window size.
  Feed(103, 60);
  EXPECT_EQ(monitor.SampleCount(), 5u);
  Feed(3, 10);
  EXPECT_EQ(Features(), "AA weather");
  Feed(1, 10);
  EXPECT_EQ(Features(), "- weather");
  monitor.ClearSamples();
  Feed(7, 10);
  EXPECT_EQ(monitor.SampleCount(), 5u) << "a cleared window fills again";
}

TEST_F(PerformanceTest, AListenerKeepsItsStateAcrossARestart) {
  antiAliasing.DisableFeature(100);
  persistence::StorageDictionary saved = antiAliasing.Serialize();
  clock.Advance(50);
  PerformanceListener restored(saved, timing);
  EXPECT_FALSE(restored.IsFeatureActive());
  EXPECT_TRUE(restored.IsOnCooldown()) << "the saved cool-down is on the game clock";
  // 50 s and 51 s make 101 s since the feature was disabled, just past its 100 s.
  clock.Advance(51);
  EXPECT_FALSE(restored.IsOnCooldown());
  EXPECT_FALSE(restored.IsFeatureActive()) << "it stays off until a good sample switches it on";

  // Values of the wrong kind read as the defaults, logged.
  persistence::StorageDictionary damaged;
  // An integer 0 must not pass for false: the listener reads the flag as its default, active.
  // Together with the text in place of a time this gives the two logged errors.
  damaged.Set(PerformanceListener::IsFeatureActiveKey, 0);
  damaged.Set(PerformanceListener::CooldownKey, "later");
  PerformanceListener fresh(damaged, timing);
  EXPECT_TRUE(fresh.IsFeatureActive());
  EXPECT_FALSE(fresh.IsOnCooldown());
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 2u);
  // Serialize writes into the dictionary the listener was built on, so its effect is read from the
  // damaged one and the return value is not needed.
  fresh.Serialize();
  EXPECT_EQ(damaged.Get<bool>(PerformanceListener::IsFeatureActiveKey, false), true) << "the bad values are replaced";
}

// Stands for the islands manager with a loading flag the test flips; pointer input plays no part
// in sampling.
class LoadingIslands final : public IIslandsManagerView {
 public:
  bool IsLoading() const override { return loading; }
  void DisableCurrentIslandPointerInput() override {}
  bool loading = false;
};

TEST_F(PerformanceTest, TheViewSamplesEverySecondAndDropsSamplesAcrossALoadingScreen) {
  LoadingIslands islands;
  auto& view = host::GameObject::Create("monitor").Add<GameScenePerformanceMonitorView>();
  view.Initialize(monitor, &islands);
  fx.host.SetTimeScale(0);  // sampling runs on unscaled time
  fx.Run(3.0);
  EXPECT_EQ(monitor.SampleCount(), 3u);

  islands.loading = true;
  // Half a second with an island loading and half without make one sampling second. The flag is
  // already down when that second ends, so the view has to remember that it was up during it.
  fx.Step(4);
  islands.loading = false;
  fx.Step(4);
  EXPECT_EQ(monitor.SampleCount(), 3u) << "the second with an island loading is dropped";
  fx.Run(1.0);
  EXPECT_EQ(monitor.SampleCount(), 4u);

  host::Destroy(view.gameObject());
  // Destruction takes effect with the next frame, so the step comes before the check.
  fx.Step();
  EXPECT_EQ(monitor.SampleCount(), 0u) << "the samples go with the view";
}

TEST_F(PerformanceTest, AntiAliasingFollowsItsListenerAndGoesOffWithItsView) {
  auto& view = host::GameObject::Create("aa").Add<AntiAliasingPerformanceView>();
  view.Initialize(antiAliasing);
  EXPECT_TRUE(host::QualitySettings::RecordedAntiAliasing().empty()) << "the current state is not applied";
  Feed(6, 10);  // slow: anti-aliasing goes first, before the weather
  EXPECT_EQ(host::QualitySettings::antiAliasing(), 0);
  EXPECT_TRUE(weather.IsFeatureActive());
  antiAliasing.EnableFeature();
  EXPECT_EQ(host::QualitySettings::antiAliasing(), 2);
  host::Destroy(view.gameObject());
  fx.Step();
  // The last 0 comes from destroying the view while the listener is still active; the 0 and the 2
  // before it are the shedding and the re-enabling.
  EXPECT_EQ(host::QualitySettings::RecordedAntiAliasing(), (std::vector<int>{0, 2, 0}));
  antiAliasing.DisableFeature(1);
  EXPECT_EQ(host::QualitySettings::RecordedAntiAliasing().size(), 3u) << "no longer subscribed";
}

}  // namespace
}  // namespace fernwake::app
