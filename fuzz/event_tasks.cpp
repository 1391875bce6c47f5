// Builds a milestone event's tasks module from task records and a save node made from the input,
// over a small statistics root and game state, then runs steps from the input: draws, quest
// progress and collects, discards, cooldown ends (by time, video or skip), the premium currency,
// midnight resets and rebuilds from the module's own save. After every step the module is saved
// twice and the second save must equal the first; the discards used today never pass the day's
// allowance after a discard, and no task holds a quest outside the pool.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "events/model/event_dependencies.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "fuzz_bytes.h"
#include "host/testing/headless_host.h"
#include "milestones/tasks/milestones_event_tasks_module.h"
#include "persistence/savegame/save_game_serialization.h"
#include "quests/quest_types.h"
#include "../tests/milestones/test_milestones_kind.h"
#include "../tests/support/minimal_balance.cpp"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace events = fernwake::events;
namespace foundation = fernwake::foundation;
namespace milestones = fernwake::milestones;
namespace quests = fernwake::quests;

namespace {

// Quest types whose statistics need no record details, and two that cannot be tracked.
const char* const QuestTypes[] = {"SpendGold", "FeedAnimals", "CollectProfit", "PlaySessions", "Speedup", "Unknown"};
// Indexed with % 6 in three places in EventLines, so the length and those divisors must change
// together. "Easy, Medium" puts a combined value through the records' parser.
const char* const Difficulties[] = {"None", "Easy", "Medium", "Hard", "Easy, Medium", "All"};

// Builds one "group.milestonesEventTasks.key = value" line in the test kind's root group; a dotted
// key such as "q0.type" addresses a field of an entry below the tasks group.
std::string Line(const std::string& key, const std::string& value) {
  return std::string(milestones::testing::TestMilestonesEventProperties::RootGroupKey) + ".milestonesEventTasks." + key +
         " = " + value;
}

// The event's lines: two milestones and a tasks group from the input.
std::vector<std::string> EventLines(FuzzBytes& in) {
  std::vector<std::string> lines = milestones::testing::Join(
      {milestones::testing::RequiredLines(), milestones::testing::MilestoneLines("m1", 20, "Gold,1", ""),
       milestones::testing::MilestoneLines("m2", 60, "Gold,2", "")});
  // Ranges from -2 to 5, so zero and negative cooldowns reach the module as well; a byte of 5
  // gives 3.
  lines.push_back(Line("ongoingTaskRepetitionCooldown", std::to_string(static_cast<int>(in.Next() % 8) - 2)));
  // An even byte leaves the line out altogether, which exercises the record without this key;
  // otherwise the allowance is -1 to 4.
  if (in.Next() % 2 != 0)
    lines.push_back(Line("ongoingTasksDiscardAmountPerDay", std::to_string(static_cast<int>(in.Next() % 6) - 1)));
  for (int i = 0, n = in.Next() % 4; i < n; ++i) {
    const std::string key = "d" + std::to_string(i);
    lines.push_back(Line(key + ".type", "milestonesEventDailyTask"));
    lines.push_back(Line(key + ".difficulties", Difficulties[in.Next() % 6]));
  }
  for (int i = 0, n = in.Next() % 4; i < n; ++i) {
    const std::string key = "o" + std::to_string(i);
    lines.push_back(Line(key + ".type", "milestonesEventOngoingTask"));
    lines.push_back(Line(key + ".difficulties", Difficulties[in.Next() % 6]));
    // Ranges from -5 to 84, again with zero and negative values included.
    lines.push_back(Line(key + ".cooldownInMinutes", std::to_string(static_cast<int>(in.Next() % 90) - 5)));
  }
  // Up to six quests. With none the pool is empty, and drawing a quest has to cope with that.
  for (int i = 0, n = in.Next() % 7; i < n; ++i) {
    const std::string key = "q" + std::to_string(i);
    const int low = in.Next() % 20 - 2;
    lines.push_back(Line(key + ".type", "milestonesEventTaskQuest"));
    lines.push_back(Line(key + ".questType", QuestTypes[in.Next() % 6]));
    // The upper end lies between low - 3 and low + 16, so a range can be reversed: a low of 4 and
    // a byte of 1 give "4~2".
    lines.push_back(Line(key + ".targetRange", std::to_string(low) + "~" + std::to_string(low + in.Next() % 20 - 3)));
    lines.push_back(Line(key + ".targetStepSize", std::to_string(static_cast<int>(in.Next() % 6) - 1)));
    lines.push_back(Line(key + ".levelMultiplierRange", in.Next() % 2 != 0 ? "1~1" : "0.5~2"));
    lines.push_back(Line(key + ".rewardRange", std::to_string(in.Next() % 50) + "~" + std::to_string(in.Next() % 80)));
    lines.push_back(Line(key + ".difficulty", Difficulties[in.Next() % 6]));
  }
  return lines;
}

// A save node: the input's bytes read as a save tree, when they are one.
StorageDictionary SaveNode(FuzzBytes& in) {
  std::vector<uint8_t> bytes;
  for (int i = 0, n = in.Next(); i < n && !in.Empty(); ++i) bytes.push_back(in.Next());
  try {
    return StorageDictionary(SaveGameSerialization::FromBytes(bytes));
  } catch (const std::exception&) {
    // Bytes the reader refuses count as an empty save, so the input still goes on to its steps.
    return StorageDictionary();
  }
}

// Every record may start, some with a maximum, as the input says once.
class FuzzQuestFactory final : public milestones::IMilestonesEventTaskQuestFactory {
 public:
  FuzzQuestFactory(milestones::MilestonesEventTaskQuestParts parts, uint8_t rule) : _parts(parts), _rule(rule) {}
  quests::MilestoneTaskStart CanStartMilestonesEventTaskQuest(
      const app::MilestonesEventTaskQuestProperties& properties) const override {
    // The identifier's last character picks the bit, and the identifier must not be empty. One
    // ending in '3' (51) gives bit 3: it is refused when that bit of the rule is set, and
    // otherwise starts with a maximum of 3, since 3 % 3 is 0. One ending in '1' (49) gives bit 1
    // and has no maximum.
    const size_t bit = properties.Identifier().back() % 8;
    if ((_rule >> bit) & 1) return {false, std::nullopt};
    return {true, bit % 3 == 0 ? std::optional<int32_t>(static_cast<int32_t>(bit)) : std::nullopt};
  }
  std::unique_ptr<milestones::MilestonesEventTaskQuest> CreateMilestonesEventTaskQuest(
      StorageDictionary& storage, const app::MilestonesEventTaskQuestProperties& properties,
      foundation::VideoSource videoSource, const milestones::IMilestonesEvent& event,
      std::optional<int32_t> maxValue) override {
    return milestones::CreateMilestonesEventTaskQuest(_parts, storage, properties, videoSource, event, maxValue, nullptr);
  }

 private:
  milestones::MilestonesEventTaskQuestParts _parts;
  uint8_t _rule;
};

struct World {
  World() { foundation::TrustedClock::Install(&clock); }
  // The module was built on the event and its records, so it is released and destroyed first. The
  // clock is uninstalled last, while the member it points to still exists and after both releases
  // that may ask for the time.
  ~World() {
    if (module) module->Release();
    module.reset();
    if (event) event->Release();
    event.reset();
    foundation::TrustedClock::Install(nullptr);
  }

  // Needs the event, its properties and the factory in place. The old module is gone before the
  // new one is made, so two modules never work on one event at the same time.
  void Build(StorageDictionary node) {
    if (module) module->Release();
    module.reset();
    module = std::make_unique<milestones::MilestonesEventTasksModule>(
        std::move(node), *event, *event->EventProperties(),
        milestones::MilestonesEventTasksModule::Services{factory.get(), &runner, &state, &videoAds, &random});
  }

  // The first call spends its bytes on the event, the factory's rule and the save node, in that
  // order; each later call runs one step on the module.
  void Run(FuzzBytes& in) {
    if (!event) {
      events::EventDirector::EventDependencies dependencies;
      dependencies.RoutineRunner = &runner;
      dependencies.PopupManager = &popups;
      dependencies.GameState = &state;
      dependencies.Properties = &properties;
      event = std::make_unique<milestones::testing::TestMilestonesEvent>(
          3600.0 * 24 * 30, events::ZovUzidEventSpecs("R-1", "", EventLines(in)), dependencies);
      event->Initialize();
      // Must exist before Build, which hands the module a bare pointer to it.
      factory = std::make_unique<FuzzQuestFactory>(
          milestones::MilestonesEventTaskQuestParts{types, videoAds, steps, state, random}, in.Next());
      if (event->EventProperties() == nullptr || !event->EventProperties()->HasMilestonesEventTasksProperties()) return;
      Build(SaveNode(in));
      return;
    }
    // When the first call built no module, later calls end here without reading a byte, and the
    // loop stops at its limit of 200 steps instead of at the end of the input.
    if (!module) return;
    milestones::MilestonesEventOngoingTasks& ongoing = module->OngoingTasks();
    const auto& ongoingTasks = ongoing.Tasks();
    const auto& dailyTasks = module->DailyTasks().Tasks();
    switch (in.Next() % 9) {
      case 0:
        // The value 0 to 7 is cast without a check, so difficulties that no quest in the pool has
        // are asked for too.
        module->CreateQuest(static_cast<foundation::MilestonesEventTaskDifficulty>(in.Next() % 8));
        break;
      case 1: {
        // Gold is earned before it is spent, so the spend is matched by what was just added. The
        // amount may be 0.
        const int64_t amount = in.Next() % 12;
        state.EarnCurrencies(app::Currency("Gold", amount), foundation::CurrenciesEarnedReason::CheatMenu);
        state.SpendCurrencies(app::Currency("Gold", amount), foundation::CurrenciesSpentReason::CheatMenu);
        break;
      }
      case 2: {
        // Collect whatever is achieved, daily and ongoing.
        std::vector<milestones::IMilestonesEventTask*> all;
        for (const auto& task : dailyTasks) all.push_back(task.get());
        for (const auto& task : ongoingTasks) all.push_back(task.get());
        if (all.empty()) break;
        // Picks a single task, and Collect is called on its quest whether or not that is achieved.
        // The empty case has to leave before this, as the remainder by the size would divide by
        // zero.
        milestones::IMilestonesEventTask* task = all[in.Next() % all.size()];
        if (task->Quest() != nullptr) task->Quest()->Collect();
        break;
      }
      case 3:
        if (!ongoingTasks.empty()) {
          const bool could = ongoing.CanDiscardTask();
          const int32_t before = ongoing.CurrentTasksDiscardedAmount();
          // Called even when CanDiscardTask said no; in that case the count must stay as it was.
          ongoingTasks[in.Next() % ongoingTasks.size()]->DiscardTask();
          if (!could && ongoing.CurrentTasksDiscardedAmount() != before) std::abort();
          // A save node can bring in a count already above the allowance, so the bound is the
          // larger of the two: with 5 used and 3 allowed it may stay at 5, with 2 used it may
          // reach 3.
          if (ongoing.CurrentTasksDiscardedAmount() > std::max(before, ongoing.MaxTasksDiscardedAmount())) std::abort();
        }
        break;
      case 4:
        if (!ongoingTasks.empty()) {
          milestones::MilestonesEventOngoingTask& task = *ongoingTasks[in.Next() % ongoingTasks.size()];
          if (in.Next() % 2 != 0) task.SkipCooldown(); else task.WatchVideo();
        }
        break;
      case 5:
        state.EarnCurrencies(app::Currency("ZovUzidEventPremiumBoost", 1), foundation::CurrenciesEarnedReason::CheatMenu);
        break;
      case 6:
        // The clock moves before the host steps, so routines run by the step see the new time. A
        // byte of 0 steps with no time passed.
        clock.Advance(in.Next() * 600.0);
        host.Step(1 + in.Next() % 2);
        break;
      case 7: {
        // A restart from the module's own save.
        const std::vector<uint8_t> bytes = SaveGameSerialization::ToBytes(*module->Serialize().InternalDictionary());
        // The bytes are taken before this call because Build destroys the module they come from.
        // The reference ongoing points into that module and must not be used afterwards.
        Build(StorageDictionary(SaveGameSerialization::FromBytes(bytes)));
        break;
      }
      default:
        state.EarnCurrencies(app::Currency("ZovUzidEventPoint", in.Next() % 40), foundation::CurrenciesEarnedReason::CheatMenu);
        break;
    }
  }

  // Runs after every step, including the one that builds the module. The two saves have no step
  // between them, so a difference means that saving itself changed something.
  void Check() {
    if (!module) return;
    const std::vector<uint8_t> first = SaveGameSerialization::ToBytes(*module->Serialize().InternalDictionary());
    const std::vector<uint8_t> second = SaveGameSerialization::ToBytes(*module->Serialize().InternalDictionary());
    if (first != second) std::abort();
    const auto& pool = module->TasksProperties().Quests();
    // Compares addresses, not contents: a quest must refer to the very record in the module's
    // pool, and an equal copy would fail. A task without a quest passes.
    auto inPool = [&pool](const milestones::IMilestonesEventTask& task) {
      if (task.Quest() == nullptr) return true;
      for (const auto& record : pool)
        if (&record == &task.Quest()->Properties()) return true;
      return false;
    };
    for (const auto& task : module->DailyTasks().Tasks())
      if (!inPool(*task)) std::abort();
    for (const auto& task : module->OngoingTasks().Tasks())
      if (!inPool(*task)) std::abort();
  }

  // Members are built in this order and destroyed in reverse, so each must stay below what it is
  // given: steps takes timing and runner, state takes properties, popups, runner, steps and stats,
  // and types takes stats and state.
  host::HeadlessHost host{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 21, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText() +
                                                                               fernwake::testing::DecorationRecordText("bench")),
                             "fuzz"};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3}, runner, "FUZZ"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::CurrencyAnalyticsSettings analytics{0.0f, 0.0f, {}, {}};
  economy::GameStats stats{StorageDictionary{}, analytics, {}};
  economy::GameState state{StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                           properties.GameStateProperties(), steps, stats, {}};
  app::AbsentVideoAdsManager videoAds;
  foundation::SystemRandomProvider random{11};
  quests::QuestTypes types{stats, state};
  std::unique_ptr<FuzzQuestFactory> factory;
  // Empty until the first Run, which uses that to tell the building step from the later ones.
  std::unique_ptr<milestones::testing::TestMilestonesEvent> event;
  std::unique_ptr<milestones::MilestonesEventTasksModule> module;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzSteps<World>(data, size);
  // The World lives inside RunFuzzSteps, so this comes after its teardown and also drops what the
  // teardown recorded; nothing carries over to the next input.
  app::TelemetryRecorder::Default().Clear();
  return 0;
}
