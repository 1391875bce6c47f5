// Earning and spending three-currency sets through the game state with the statistics and the
// gameplay step log attached, one player level-up every 300 earns, against a bare wallet earn of
// the same set. The game state's cost per operation (target: under 10 µs on average in Release)
// covers validation, the level check, the wallet list, the events, statistics and step log. A
// sampled earn is then reported to both analytics sinks, the analytics service (the host's
// stand-in, which records and logs each event) and the in-house package (offline: it queues and
// sends nothing); that report adds under 5 µs an earn in Release.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "analytics/facade/analytics.h"
#include "analytics/orvik/orvik_analytics.h"
#include "analytics/orvik/utilities.h"
#include "analytics/sdk/vrn_firebase.h"
#include "app/sdk/firebase_manager.h"
#include "host/core/game_object.h"
#include "host/sdk/analytics_service.h"

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "economy/wallet/wallet.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"

namespace {

using fernwake::app::Currencies;
using fernwake::app::Currency;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;

constexpr int kLevels = 2000;
constexpr int kXpPerLevel = 300;

std::string Balance() {
  std::string text = "multipliers.levelUpCashReward = 1.5\n";
  for (int i = 0; i < kLevels; ++i) {
    const std::string k = "level" + std::to_string(i + 1) + ".";
    text += k + "type = level\n" + k + "xpNeeded = " + std::to_string(i * kXpPerLevel) + "\n" + k +
            "reward = [Cash,25,Gold,1]\n";
  }
  return text;
}

struct World {
  World() { host::EngineLog::SetEcho(false); }
  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  std::unique_ptr<app::PropertyDictionary> balance = app::PropertiesFileParser::ParsePropertyFileFormat(Balance());
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  app::GameStateProperties levels{*balance};
  economy::CurrencyAnalyticsSettings analytics{1.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{1, 1000000000},
                                      runner, "BENCH"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{StorageDictionary{}, analytics, {}};
};

void BM_GameStateEarnAndSpend(benchmark::State& state) {
  World w;
  auto game = std::make_unique<economy::GameState>(StorageDictionary{}, w.multipliers, w.popups, w.runner, w.levels,
                                                   w.steps, w.stats, economy::BalanceCurrencies{});
  const Currencies earn{{"Cash", 10}, {"Gold", 2}, {"XP", 1}};
  const Currencies price{{"Cash", 5}, {"Gold", 1}, {"FoodMeat", 0}};
  int64_t i = 0;
  for (auto _ : state) {
    if (i % 2 == 0)
      game->EarnCurrencies(earn, foundation::CurrenciesEarnedReason::Quest);
    else
      benchmark::DoNotOptimize(game->SpendCurrencies(price, foundation::CurrenciesSpentReason::Expansion));
    if (++i % 2000 == 0) {
      // The step log closes its sequence each played minute; an upload would then drop it.
      state.PauseTiming();
      w.steps.MinutePlayed();
      while (!w.steps.PendingOutbox().empty()) w.steps.OnUploadSucceeded();
      if (game->Level() >= kLevels - 1) {
        game.reset();
        game = std::make_unique<economy::GameState>(StorageDictionary{}, w.multipliers, w.popups, w.runner, w.levels,
                                                    w.steps, w.stats, economy::BalanceCurrencies{});
      }
      state.ResumeTiming();
    }
  }
  state.counters["level"] = game->Level();
}
BENCHMARK(BM_GameStateEarnAndSpend)->Unit(benchmark::kMicrosecond);

void BM_BareWalletEarn(benchmark::State& state) {
  economy::Wallet wallet(foundation::WalletType::GameState, "GameState", economy::BalanceCurrencies{});
  const Currencies earn{{"Cash", 10}, {"Gold", 2}, {"XP", 1}};
  for (auto _ : state) {
    earn.ProcessCurrencies([&](const Currency& c) { benchmark::DoNotOptimize(wallet.EarnCurrency(c)); });
  }
}
BENCHMARK(BM_BareWalletEarn)->Unit(benchmark::kMicrosecond);

// Both sinks ready: the in-house package in a folder of its own, the service available.
struct Sinks {
  struct Owner final : host::Behaviour {};
  Sinks() {
    host::EngineLog::SetEcho(false);
    std::filesystem::create_directories(folder);
    fernwake::analytics::Utilities::Settings() = fernwake::analytics::OrvikSettings{folder.string(), ""};
    fernwake::analytics::OrvikAnalytics::Initialize();
    host::sdk::AnalyticsService::ResetForTesting();
    app::FirebaseManager::Install(&firebase);
    auto& owner = host::GameObject::Create("BenchOwner").Add<Owner>();
    owner.StartRoutine(firebase.Initialize());
    for (int i = 0; i < 10 && !firebase.IsAvailable(); ++i) fx.Step();
  }
  ~Sinks() {
    app::FirebaseManager::Install(nullptr);
    fernwake::analytics::OrvikAnalytics::ResetForTesting();
    host::sdk::AnalyticsService::ResetForTesting();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fernwake-bench-earn-" + std::to_string(::getpid()));
  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scope{clock};
  fernwake::analytics::VRNFirebase firebase;
};

void BM_EarnReportedToBothSinks(benchmark::State& state) {
  Sinks sinks;
  if (!sinks.firebase.IsAvailable() || !fernwake::analytics::OrvikAnalytics::IsAvailable()) {
    state.SkipWithError("the analytics sinks did not start");
    return;
  }
  fernwake::analytics::Analytics analytics;
  int64_t total = 0;
  for (auto _ : state) {
    total += 10;
    analytics.EarnVirtualCurrency("Cash", foundation::CurrenciesEarnedReason::Quest, 10, total, true, true);
  }
  state.counters["service_events"] = static_cast<double>(host::sdk::AnalyticsService::Events().size());
}
// The stand-in keeps every event it is given, so the run is bounded.
BENCHMARK(BM_EarnReportedToBothSinks)->Unit(benchmark::kMicrosecond)->Iterations(200000);

// The same earn to one sink: 0 the service only, 1 the in-house package only; where the time goes.
void BM_EarnReportedToOneSink(benchmark::State& state) {
  Sinks sinks;
  const bool toService = state.range(0) == 0;
  state.SetLabel(toService ? "service" : "in-house");
  fernwake::analytics::Analytics analytics;
  int64_t total = 0;
  for (auto _ : state) {
    total += 10;
    analytics.EarnVirtualCurrency("Cash", foundation::CurrenciesEarnedReason::Quest, 10, total, toService, !toService);
  }
}
BENCHMARK(BM_EarnReportedToOneSink)->Unit(benchmark::kMicrosecond)->Iterations(200000)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
