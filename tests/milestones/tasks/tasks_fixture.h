#pragma once
// A running test milestone event (two milestones at 100 and 300 points) whose properties text
// holds a tasks group, and the tasks module built on it by hand over real task quests: progressors
// from the quest types table on the fixture's statistics, rewards in the event's points. Which
// record may start is the test's to say (every record by default), and the draw's random source is
// seeded, so each test draws the same.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "events/model/event_dependencies.h"
#include "foundation/collections/random_provider.h"
#include "milestones/milestones_fixture.h"
#include "milestones/tasks/milestones_event_tasks_module.h"
#include "persistence/storage/storage.h"
#include "quests/quest_types.h"

namespace fernwake::milestones::testing {

inline constexpr const char* Premium = "ZovUzidEventPremiumBoost";

// The lines of the tasks group, each given below "milestonesEventTasks".
inline std::vector<std::string> TaskLines(const std::vector<std::string>& keys) {
  std::vector<std::string> prefixed;
  for (const std::string& key : keys) prefixed.push_back("milestonesEventTasks." + key);
  return EventLines(prefixed);
}
inline std::vector<std::string> DailyTask(const std::string& key, const std::string& difficulties) {
  return TaskLines({key + ".type = milestonesEventDailyTask", key + ".difficulties = " + difficulties});
}
inline std::vector<std::string> OngoingTask(const std::string& key, const std::string& difficulties, int minutes) {
  return TaskLines({key + ".type = milestonesEventOngoingTask", key + ".difficulties = " + difficulties,
                    key + ".cooldownInMinutes = " + std::to_string(minutes)});
}
// A quest of the pool with a fixed target and reward.
inline std::vector<std::string> TaskQuest(const std::string& key, const std::string& questType,
                                          const std::string& difficulty, int target = 3, int reward = 40) {
  return TaskLines({key + ".type = milestonesEventTaskQuest", key + ".questType = " + questType,
                    key + ".targetRange = " + std::to_string(target) + "~" + std::to_string(target),
                    key + ".targetStepSize = 1", key + ".levelMultiplierRange = 1~1",
                    key + ".rewardRange = " + std::to_string(reward) + "~" + std::to_string(reward),
                    key + ".difficulty = " + difficulty});
}

// Task quests over the given parts; the start rule by record identifier (true by default).
class TestTaskQuestFactory final : public IMilestonesEventTaskQuestFactory {
 public:
  explicit TestTaskQuestFactory(MilestonesEventTaskQuestParts parts) : _parts(parts) {}

  quests::MilestoneTaskStart CanStartMilestonesEventTaskQuest(
      const app::MilestonesEventTaskQuestProperties& properties) const override {
    auto found = startRules.find(properties.Identifier());
    return found != startRules.end() ? found->second : quests::MilestoneTaskStart{true, std::nullopt};
  }
  std::unique_ptr<MilestonesEventTaskQuest> CreateMilestonesEventTaskQuest(
      persistence::StorageDictionary& storage, const app::MilestonesEventTaskQuestProperties& properties,
      foundation::VideoSource videoSource, const IMilestonesEvent& event, std::optional<int32_t> maxValue) override {
    ++created;
    return milestones::CreateMilestonesEventTaskQuest(_parts, storage, properties, videoSource, event, maxValue,
                                                      nullptr);
  }

  std::map<std::string, quests::MilestoneTaskStart> startRules;
  int created = 0;

 private:
  MilestonesEventTaskQuestParts _parts;
};

class TasksTest : public MilestonesTest {
 protected:
  TasksTest() {
    dependencies.RoutineRunner = &runner;
    dependencies.PopupManager = &popups;
    dependencies.GameState = gameState.get();
    dependencies.Properties = balance.get();
  }
  ~TasksTest() override { Drop(); }

  // The event with two milestones and the given tasks group, and the module over it.
  // A group without a repetition cooldown (a required key) gets one of 1.
  MilestonesEventTasksModule& Build(std::vector<std::string> taskLines) {
    Drop();
    const bool hasRepetition = std::any_of(taskLines.begin(), taskLines.end(), [](const std::string& line) {
      return line.find("ongoingTaskRepetitionCooldown") != std::string::npos;
    });
    if (!hasRepetition) taskLines.push_back(TaskLines({"ongoingTaskRepetitionCooldown = 1"})[0]);
    event = std::make_unique<TestMilestonesEvent>(
        3600, events::ZovUzidEventSpecs("R-1", "", Join({RequiredLines(), MilestoneLines("m1", 100, "Gold,1", ""),
                                                         MilestoneLines("m2", 300, "Gold,2", ""), taskLines})),
        dependencies);
    event->Initialize();
    return MakeModule(persistence::StorageDictionary());
  }
  MilestonesEventTasksModule& MakeModule(persistence::StorageDictionary storage) {
    if (module) module->Release();
    module.reset();
    module = std::make_unique<MilestonesEventTasksModule>(
        std::move(storage), *event, *event->EventProperties(),
        MilestonesEventTasksModule::Services{&factory, &runner, gameState.get(), eventVideoAds, &random});
    return *module;
  }
  // The module saved, written out and read back as a restart would, and built again on that node.
  MilestonesEventTasksModule& Restart() {
    const std::string text = persistence::Storage::DictToString(*Saved().InternalDictionary());
    return MakeModule(persistence::StorageDictionary(persistence::Storage::StringToDict(text)));
  }
  persistence::StorageDictionary Saved() { return module->Serialize(); }
  void Drop() {
    if (module) module->Release();
    module.reset();
    if (event) event->Release();
    event.reset();
  }

  // Moves the trusted clock on and runs a frame, so timers that came due complete.
  void Pass(double seconds) {
    clock.Advance(seconds);
    fx.Step();
  }
  void SpendGold(int64_t amount) {
    gameState->EarnCurrencies(app::Currency("Gold", amount), foundation::CurrenciesEarnedReason::CheatMenu);
    gameState->SpendCurrencies(app::Currency("Gold", amount), foundation::CurrenciesSpentReason::CheatMenu);
  }
  void EarnPremium() {
    gameState->EarnCurrencies(app::Currency(Premium, 1), foundation::CurrenciesEarnedReason::ZovUzidEvent);
  }
  std::vector<std::string> Sent(const std::string& operation) const {
    std::vector<std::string> texts;
    for (const app::TelemetryCall& call : app::TelemetryRecorder::Default().Calls())
      if (call.operation == operation) texts.push_back(call.ToString());
    return texts;
  }
  static std::string QuestOf(const IMilestonesEventTask& task) {
    return task.Quest() != nullptr ? task.Quest()->Identifier() : std::string("(none)");
  }

  events::EventDirector::EventDependencies dependencies;
  app::AbsentVideoAdsManager videoAds;
  // The event's video budget the ongoing tasks offer videos from; never ready unless a test says.
  app::BaseVideoAdsManager* eventVideoAds = &videoAds;
  foundation::SystemRandomProvider random{7};
  quests::QuestTypes types{stats, *gameState};
  TestTaskQuestFactory factory{MilestonesEventTaskQuestParts{types, videoAds, steps, *gameState, random}};
  std::unique_ptr<TestMilestonesEvent> event;
  std::unique_ptr<MilestonesEventTasksModule> module;
};

}  // namespace fernwake::milestones::testing
