// One task quest draw of a milestone event's tasks module: 200 quest records in the pool (20 quest
// types, every difficulty), while 10 tasks hold quests and 5 quest types cool down. The draw
// collects what the tasks hold, walks the pool (no sort) and builds the picked quest with its
// progressor and target. Target: under 50 us per draw in Release.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "events/model/event_dependencies.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "milestones/tasks/milestones_event_tasks_module.h"
#include "quests/quest_types.h"
#include "../tests/milestones/test_milestones_kind.h"
#include "../tests/support/minimal_balance.cpp"

namespace {

namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace events = fernwake::events;
namespace foundation = fernwake::foundation;
namespace milestones = fernwake::milestones;
namespace quests = fernwake::quests;
using fernwake::persistence::StorageDictionary;

constexpr int kRecords = 200;
// The record loop indexes this with i % 20 and the difficulties with i % 4. Both numbers are
// written out there, so a change to either list needs the matching change in Lines.
const char* const kTypes[] = {"SpendGold", "FeedAnimals", "CollectProfit", "CollectAppeal", "PlaySessions",
                              "Speedup", "EmptyTrashcan", "ReplenishPower", "BuildingUpgrade", "BuildingConstruct",
                              "CollectMeat", "CollectFish", "CollectVegetables", "BuyHabitatToy",
                              "BuyHabitatDecoration", "IncreaseBreedingChance", "BreedFamilyMember", "WaterFlowers",
                              "UpgradeFacilityMaximum", "CollectEntranceProfit"};
const char* const kDifficulties[] = {"Easy", "Medium", "Hard", "Easy, Medium"};

// Builds the property lines of the test event: the required ones, a single milestone, ten tasks
// and the quest pool. The tasks and quests share the prefix p, which puts them in the event's task
// group.
std::vector<std::string> Lines() {
  const std::string p = std::string(milestones::testing::TestMilestonesEventProperties::RootGroupKey) + ".milestonesEventTasks.";
  std::vector<std::string> lines = milestones::testing::RequiredLines();
  for (const std::string& m : milestones::testing::MilestoneLines("m1", 1000000, "Gold,1", "")) lines.push_back(m);
  lines.push_back(p + "ongoingTaskRepetitionCooldown = 5");
  // Five daily and five ongoing tasks make the ten that the benchmark later expects to hold
  // quests. They accept all difficulties, so the difficulty of a pool record does not keep it from
  // a task.
  for (int i = 0; i < 5; ++i) {
    lines.push_back(p + "d" + std::to_string(i) + ".type = milestonesEventDailyTask");
    lines.push_back(p + "d" + std::to_string(i) + ".difficulties = All");
    lines.push_back(p + "o" + std::to_string(i) + ".type = milestonesEventOngoingTask");
    lines.push_back(p + "o" + std::to_string(i) + ".difficulties = All");
    lines.push_back(p + "o" + std::to_string(i) + ".cooldownInMinutes = 30");
  }
  // Each type gets 200 / 20 = 10 records. As 20 is a multiple of 4, a type has the same difficulty
  // in all ten: SpendGold is at i = 0, 20, 40 and so on, where i % 4 is 0, so it is Easy
  // throughout, while Speedup at 5, 25, 45 is Medium.
  for (int i = 0; i < kRecords; ++i) {
    const std::string q = p + "q" + std::to_string(i) + ".";
    lines.push_back(q + "type = milestonesEventTaskQuest");
    lines.push_back(q + "questType = " + kTypes[i % 20]);
    lines.push_back(q + "targetRange = 5~50");
    lines.push_back(q + "targetStepSize = 5");
    lines.push_back(q + "levelMultiplierRange = 1~2");
    lines.push_back(q + "rewardRange = 10~60");
    lines.push_back(q + "difficulty = " + kDifficulties[i % 4]);
  }
  return lines;
}

// Answers that any quest can start, whatever the state of the game, so the small test balance does
// not thin out the pool through this check. Building the quest still goes through the real
// creation function.
class AllStartFactory final : public milestones::IMilestonesEventTaskQuestFactory {
 public:
  explicit AllStartFactory(milestones::MilestonesEventTaskQuestParts parts) : _parts(parts) {}
  quests::MilestoneTaskStart CanStartMilestonesEventTaskQuest(const app::MilestonesEventTaskQuestProperties&) const override {
    return {true, std::nullopt};
  }
  std::unique_ptr<milestones::MilestonesEventTaskQuest> CreateMilestonesEventTaskQuest(
      StorageDictionary& storage, const app::MilestonesEventTaskQuestProperties& properties,
      foundation::VideoSource videoSource, const milestones::IMilestonesEvent& event,
      std::optional<int32_t> maxValue) override {
    // The namespace has to be spelled out: without it the name would find this member function
    // instead of the free function.
    return milestones::CreateMilestonesEventTaskQuest(_parts, storage, properties, videoSource, event, maxValue, nullptr);
  }

 private:
  milestones::MilestonesEventTaskQuestParts _parts;
};

// Sets up the game objects, the event and its tasks module, checks that the module is in the
// intended state, then times the draws. The locals refer to earlier ones, so their order of
// declaration matters: they are destroyed in reverse, users before what they use.
void BM_EventTaskDraw(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  const foundation::ManualTrustedClock clock(foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc));
  // Installed ahead of the game objects below and, being destroyed after them, still in force
  // while they are torn down.
  const foundation::ScopedTrustedClock clockScope(clock);
  ::host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()),
                             "bench"};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3}, runner,
                                      "BENCH"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::CurrencyAnalyticsSettings analytics{0.0f, 0.0f, {}, {}};
  economy::GameStats stats{StorageDictionary{}, analytics, {}};
  economy::GameState gameState{StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                               properties.GameStateProperties(), steps, stats, {}};
  app::AbsentVideoAdsManager videoAds;
  foundation::SystemRandomProvider random{3};
  const quests::QuestTypes types{stats, gameState};
  // The parts name the quest types, ads manager, step log, game state and random provider above,
  // which is why the factory follows them.
  AllStartFactory factory{milestones::MilestonesEventTaskQuestParts{types, videoAds, steps, gameState, random}};

  events::EventDirector::EventDependencies dependencies;
  dependencies.RoutineRunner = &runner;
  dependencies.PopupManager = &popups;
  dependencies.GameState = &gameState;
  dependencies.Properties = &properties;
  milestones::testing::TestMilestonesEvent event(3600.0 * 24, events::ZovUzidEventSpecs("R-1", "", Lines()), dependencies);
  // The event is initialized before the module is built, since the module's constructor is given
  // the event and its dereferenced properties.
  event.Initialize();
  // Five types cooling down, as five collects would have left them.
  StorageDictionary node;
  StorageDictionary ongoing = node.GetStorageDict("OngoingTasks");
  // Written before the module is constructed from node. The dictionary is held by value here, so
  // this relies on it sharing its contents with node; the cooldown check below would stop the
  // benchmark if the five types did not arrive.
  ongoing.Set("QuestsOnCooldown", std::vector<int32_t>{10, 11, 17, 40, 41});
  // Nothing between this construction and the check assigns quests, so the module has to fill its
  // tasks while it is being built. The services are pointers to locals that must outlive it.
  milestones::MilestonesEventTasksModule module(
      node, event, *event.EventProperties(),
      milestones::MilestonesEventTasksModule::Services{&factory, &runner, &gameState, &videoAds, &random});
  int held = 0;
  for (const auto& task : module.DailyTasks().Tasks()) held += task->Quest() != nullptr ? 1 : 0;
  for (const auto& task : module.OngoingTasks().Tasks()) held += task->Quest() != nullptr ? 1 : 0;
  // Guards the meaning of the result: with, say, nine held quests or four cooling types, a draw
  // would have different exclusions to work through, and the time would not be comparable. The
  // benchmark then reports an error instead of a figure.
  if (held != 10 || module.OngoingTasks().QuestsOnCooldown().size() != 5) {
    state.SkipWithError("the tasks do not hold ten quests with five types cooling down");
    return;
  }

  // The loop puts the drawn quest in no task, so the ten held quests stay in place from one draw
  // to the next. A draw may return null, hence the test before Release. Releasing and destroying
  // the quest are part of the measured time.
  for (auto _ : state) {
    std::unique_ptr<milestones::MilestonesEventTaskQuest> quest =
        module.CreateQuest(foundation::MilestonesEventTaskDifficulty::All);
    benchmark::DoNotOptimize(quest.get());
    if (quest) quest->Release();
  }
  // The module goes first, as it was built on the event.
  module.Release();
  event.Release();
}

}  // namespace

BENCHMARK(BM_EventTaskDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
