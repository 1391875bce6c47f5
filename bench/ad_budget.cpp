// IsReady of a rewarded-video budget that holds 1,000 watched-ad times, as the video buttons ask it
// every frame, and RemainingSecondsUntilNextVideo, which their countdowns show. Target: IsReady
// under 1 µs in Release.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ads/core/ad_provider_pool.h"
#include "ads/core/video_ads_managers.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "../tests/ads/core/fake_ad_group.h"

namespace {

namespace ads = fernwake::ads;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace persistence = fernwake::persistence;

// The budget's constructor asks for an audio port, but no ad is played here, so both calls do
// nothing.
struct NoAudio final : ads::IAdAudio {
  void Mute() override {}
  void Unmute() override {}
};

// One player level and one zoo level, both reached at 0. World parses this text once, and its
// multipliers and levels are built from the result.
constexpr const char* kBalance =
    "multipliers.levelUpCashReward = 1\n"
    "level1.type = level\nlevel1.xpNeeded = 0\nlevel1.reward = []\n"
    "zoo1.type = zooLevel\nzoo1.appealNeeded = 0\nzoo1.profitMaxStacks = 1\nzoo1.profitIntervalSeconds = 60\n"
    "zoo1.profitPerStack = [Cash,1]\nzoo1.reward = []\n";

// Members are built in the order they are declared, so a service must stand below those it takes.
// The pool and the budget are pointers because they can be made only in the constructor body,
// after the consent manager is installed.
struct World {
  World() {
    // Consent goes in before the pool is made, and the destructor takes it out again, so the
    // static pointer does not outlive this World.
    ads::AdConsentManager::Install(&consent);
    pool = std::make_unique<ads::AdProviderPool>(runner, criticalProcesses,
                                                 std::vector<std::shared_ptr<ads::IAdProviderGroup>>{group});
    fx.Step(3);
    // 1,000 ads over the last day, a window that holds 2,000: the budget is ready.
    std::vector<foundation::DateTime> watched;
    // Oldest first, 80 s apart: i = 0 lies 86,000 s back and i = 999 lies 6,080 s back. All of
    // them fall inside the last 86,400 s, so none has aged out of the day.
    for (int i = 0; i < 1000; ++i) watched.push_back(clock.UtcNow().AddSeconds(-86000 + i * 80));
    persistence::StorageDictionary node;
    // The times enter as saved state under the budget's own storage key, so the manager is built
    // with its history and no ad has to be watched.
    node.Set(ads::AdsBudgetCore::WatchedVideoTimestampsStorageKey, watched);
    budget = std::make_unique<ads::VideoAds1Manager>(node, *pool, criticalProcesses, runner, values, stats, state,
                                                     popups, audio);
  }
  // The reverse of the set-up: the budget was given a reference to the pool, so it goes first.
  ~World() {
    budget.reset();
    pool.reset();
    ads::AdConsentManager::Install(nullptr);
  }

  // Nothing here moves this clock, so the watched times keep the same age however long the
  // benchmark runs.
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockInstalled{clock};
  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  // Must stay above multipliers and levels, which are both built from the dictionary it points to.
  std::unique_ptr<app::PropertyDictionary> balance = app::PropertiesFileParser::ParsePropertyFileFormat(kBalance);
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  app::GameStateProperties levels{*balance};
  economy::CurrencyAnalyticsSettings analytics{0.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "BENCH"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, {}};
  economy::GameState state{persistence::StorageDictionary{}, multipliers, popups, runner, levels, steps, stats, {}};
  ads::testing::ScriptedConsent consent;
  app::CriticalProcesses criticalProcesses;
  std::shared_ptr<ads::testing::FakeAdGroup> group = std::make_shared<ads::testing::FakeAdGroup>();
  std::unique_ptr<ads::AdProviderPool> pool;
  app::VideoAdsProperties values{0, 30, 24, 2000, 1};
  NoAudio audio;
  std::unique_ptr<ads::VideoAds1Manager> budget;
};

void BM_AdBudgetIsReady(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  World world;
  // Checked before timing, so that a refusal is not measured by mistake. After SkipWithError the
  // loop below runs no iterations.
  if (!world.budget->IsReady()) state.SkipWithError("the budget is not ready");
  for (auto _ : state) benchmark::DoNotOptimize(world.budget->IsReady());
}
BENCHMARK(BM_AdBudgetIsReady);

void BM_AdBudgetRemainingSeconds(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  World world;
  // The budget is the same ready one, so this times the countdown's question while there is still
  // room for another video.
  for (auto _ : state) benchmark::DoNotOptimize(world.budget->RemainingSecondsUntilNextVideo());
}
BENCHMARK(BM_AdBudgetRemainingSeconds);

}  // namespace

BENCHMARK_MAIN();
