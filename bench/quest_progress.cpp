// One counter change among 200 quests on 60 statistics: the counter that changes is followed by 20
// of them, whose progressors catch up and whose quests re-determine their state (none reaches its
// goal). Target: under 20 us per change in Release, with no allocation.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/records/quest_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "counting_allocator.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "economy/tracked/tracked_property.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "quests/quest.h"

namespace {

namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace quests = fernwake::quests;
using fernwake::persistence::StorageDictionary;

constexpr int kQuests = 200;
constexpr int kStatistics = 60;
// Must stay between 1 and the quest count, since the check after the loop looks at the first quest
// and expects it to follow the changed statistic.
constexpr int kOnChangedStatistic = 20;

// The adjacent literals join into one text, so each entry needs its own newline; without it two
// keys would run together on one line. The last line holds the one daily quest record, which every
// quest in the benchmark shares.
constexpr const char* kBalance =
    "multipliers.none = 1\n"
    "ExpansionChest.blocksX = 1\nExpansionChest.blocksY = 1\nExpansionChest.surface = Grass\n"
    "BuySign.blocksX = 1\nBuySign.blocksY = 1\nBuySign.surface = Grass\n"
    "zooEntrance.blocksX = 1\nzooEntrance.blocksY = 1\nzooEntrance.surface = Grass\n"
    "zooEntranceExtension.blocksX = 1\nzooEntranceExtension.blocksY = 1\nzooEntranceExtension.surface = Grass\n"
    "level1.type = level\nlevel1.xpNeeded = 0\nlevel1.reward = []\n"
    "zoo1.type = zooLevel\nzoo1.appealNeeded = 0\nzoo1.profitMaxStacks = 1\nzoo1.profitIntervalSeconds = 60\n"
    "zoo1.profitPerStack = [Cash,1]\nzoo1.reward = []\n"
    "q.type = dailyQuest\nq.questType = FeedAnimals\nq.randomTargets = [1]\nq.randomRewards = [Cash,2]\n";

void BM_QuestProgressOneCounterChange(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  // Time is fixed at noon UTC on a set date, so no result can depend on when the benchmark runs.
  // The clock is declared ahead of its scope and therefore outlives it.
  const foundation::ManualTrustedClock clock(foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc));
  const foundation::ScopedTrustedClock clockScope(clock);
  ::host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  // The objects from here on are built from the ones above them. Locals are destroyed in reverse
  // order, so each one goes before those it was given; keep that order when adding another.
  auto balance = app::PropertiesFileParser::ParsePropertyFileFormat(kBalance);
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  app::GameStateProperties levels{*balance};
  app::BuildingPropertiesList buildings{*balance, multipliers};
  const std::vector<app::DailyQuestProperties> records = app::DailyQuestProperties::CreateAll(*balance, buildings);
  economy::CurrencyAnalyticsSettings analytics{0.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps(StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3}, runner,
                                      "BENCH");
  app::DialogIntermediary dialogs;
  app::PopupManager popups(dialogs);
  economy::GameStats stats(StorageDictionary{}, analytics, {});
  economy::GameState gameState(StorageDictionary{}, multipliers, popups, runner, levels, steps, stats, {});
  app::AbsentVideoAdsManager videoAds;

  // Each statistic has its own heap object, so the references handed to the progressors do not
  // depend on where the vector keeps its elements.
  std::vector<std::unique_ptr<economy::TrackedIntProperty>> statistics;
  for (int i = 0; i < kStatistics; ++i) statistics.push_back(std::make_unique<economy::TrackedIntProperty>(0));
  // The first 20 quests follow statistic 0, the others spread over the remaining 59.
  std::vector<std::unique_ptr<quests::Quest>> all;
  for (int i = 0; i < kQuests; ++i) {
    // Quest 20 gets statistic 1, quest 78 gets statistic 59 and quest 79 wraps round to 1. The 180
    // quests left over give statistics 1 to 3 four followers each and the others three. Index 0
    // cannot come out of this branch, so the changed statistic keeps exactly its 20.
    economy::TrackedIntProperty& statistic =
        *statistics[i < kOnChangedStatistic ? 0 : 1 + (i - kOnChangedStatistic) % (kStatistics - 1)];
    // A fresh node for each quest keeps the stored state of one from mixing with that of another.
    StorageDictionary node;
    auto progressor = std::make_unique<quests::TrackedIntPropertyProgressor>(node.GetStorageDict("Progressor"),
                                                                             statistic, 0, statistic.Value());
    // The goal is 2 to the power of 40, about 1.1 trillion, which steps of one will not reach in a
    // benchmark run. The shift starts from a 64-bit one because a 32-bit int cannot hold the
    // result.
    auto target = std::make_unique<quests::SingleQuestTarget>(
        videoAds, steps, foundation::VideoSource::DoubleDailyQuestReward, int64_t{1} << 40, app::Currency("Cash", 2),
        false);
    all.push_back(std::make_unique<quests::Quest>(node, records[0], std::move(target), std::move(progressor),
                                                  quests::QuestDescription(), gameState, stats, steps));
  }

  // Sums only the differences taken around the increment, so allocations made during the setup
  // above do not count.
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = bench::g_allocations.load();
    statistics[0]->Increment(1);
    allocations += bench::g_allocations.load() - before;
  }
  benchmark::DoNotOptimize(all[0]->Progress());
  // An average over all iterations: a single allocation in 1,000 changes shows as 0.001, so even a
  // rare one keeps the figure above zero.
  state.counters["allocations_per_change"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // A finished quest would mean that the loop timed something other than plain progress, so the
  // run is reported as an error instead of a time.
  if (all[0]->State() != quests::QuestState::InProgress) state.SkipWithError("a quest reached its goal");
  // Quests are released while the statistics, game state and managers they were built with still
  // exist; the vector then destroys them before the statistics go.
  for (auto& quest : all) quest->Release();
}
BENCHMARK(BM_QuestProgressOneCounterChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
