// The shipped Wild pack (a legendary building, three card items with diversity, gold, an option
// and a bonus roll) generated 10,000 times at level 10 over a seeded source, with the allocations
// of one pack reported. Target: under 20 µs a pack on average in Release. Run from the repository
// or with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "cards/card_pack_generator.h"
#include "counting_allocator.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"

namespace {

using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace cards = fernwake::cards;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;

// Measures the average time and allocation count of generating one Wild pack. World assembles the
// services the generator reads, and its members initialize top to bottom, each built from the ones
// above it, so their declaration order matters. The benchmark then raises the level, looks up the
// Wild properties and builds a single generator over that world. The timed loop calls this
// generator repeatedly, so the game state, stats and random source carry over from pack to pack.
struct World {
  World() { host::EngineLog::SetEcho(false); }
  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Declared after the clock it is built from, so it is also destroyed before that clock.
  foundation::ScopedTrustedClock scope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{app::PropertiesFileParser::Providers{}};
  economy::CurrencyAnalyticsSettings analytics{1.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{1, 1000000000},
                                      runner, "BENCH"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{StorageDictionary{}, analytics, {}};
  economy::GameState game{StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                          properties.GameStateProperties(), steps, stats, properties.BalanceCurrencies()};
};

void BM_GenerateWildPack(benchmark::State& state) {
  World w;
  // Nine levels on top of the starting level 1 give level 10.
  w.game.EarnLevels(9);
  const app::CardPackProperties* wild =
      w.properties.CardPackManagerProperties().GetCardPackProperties(foundation::CardPackType::Wild);
  if (wild == nullptr) throw std::runtime_error("the shipped balance has no Wild pack");
  // One source with a fixed seed serves the whole loop: successive packs draw different numbers,
  // while each run repeats the same sequence.
  foundation::SystemRandomProvider random(12345);
  cards::CardPackGenerator generator(w.properties.CardPackManagerProperties(), w.properties.BuildingPropertiesList(),
                                     w.properties.AllCardProperties(), w.properties.AllAnimalProperties(), w.game,
                                     w.stats, &random);
  // Read after all setup, so building the world and the generator stays out of the per-pack
  // figure.
  const size_t before = bench::g_allocations.load();
  for (auto _ : state) {
    cards::CardPackRewards rewards = generator.GenerateCardPack(*wild);
    benchmark::DoNotOptimize(rewards);
  }
  state.counters["allocations_per_pack"] = benchmark::Counter(
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
// The fixed count keeps the average over the same sequence of packs; otherwise the library would
// choose the number of iterations itself.
BENCHMARK(BM_GenerateWildPack)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
