#pragma once
// The tasks module of a milestone event: a list of daily tasks and a list of ongoing tasks, and the
// draw that gives each task its quest from the event's quest pool.
//
// A draw walks the pool up to three times: first avoiding the quest types and the quests other
// tasks hold (and the ongoing quest types cleared most recently), then allowing the types, then
// allowing the held quests too; one of the records the first successful walk kept is picked at
// random. The daily list is built, and draws, before the ongoing list exists, so the daily quests
// are chosen first.
//
// The daily list draws every daily task a new quest at the trusted clock's next local midnight; the
// ongoing list resets its discards at that time. A save whose reset time has passed, even by days,
// runs one reset on the first frame after loading.
//
// Saved in the module's node: "DailyTasks" ("Tasks" / task identifier, "ResetTime") and
// "OngoingTasks" ("Tasks" / task identifier, "QuestsOnCooldown", "CurrentTasksDiscardedAmount",
// "ResetProcess"). These nodes are the player's save: an unknown quest type in the cooldown list is
// kept as it is and never matches; a discard count of the wrong kind reads 0.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/model/event_dependencies.h"
#include "events/ports/live_events.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_action.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "milestones/ports/milestones_events.h"
#include "milestones/properties/milestones_event_tasks_properties.h"
#include "milestones/tasks/milestones_event_task_quest.h"
#include "milestones/tasks/milestones_event_tasks.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::milestones {

// The quest types and quest identifiers the tasks hold now; the draw avoids them while it can.
struct UnavailableTaskQuests {
  std::vector<foundation::QuestType> Types;
  std::vector<std::string> Identifiers;
};

// A record the draw may pick, with the most its target may ask for.
struct TaskQuestCandidate {
  const app::MilestonesEventTaskQuestProperties* Record;
  std::optional<int32_t> MaxValue;
};

// The records of one draw: Pass is the walk that kept them (1 avoids the held types and quests,
// 2 allows the types, 3 allows the quests too), 0 when even the third kept none.
struct TaskQuestCandidates {
  int Pass = 0;
  std::vector<TaskQuestCandidate> Records;
};

// The walks of a draw over the pool, in pool order: a record is kept when its difficulty lies
// within the requested ones (None only when None is requested), it is not unavailable for the walk
// and it may start now.
TaskQuestCandidates FindTaskQuestCandidates(
    const std::vector<app::MilestonesEventTaskQuestProperties>& pool,
    foundation::MilestonesEventTaskDifficulty difficulties, UnavailableTaskQuests unavailable,
    const std::function<quests::MilestoneTaskStart(const app::MilestonesEventTaskQuestProperties&)>& canStart);

// One list of tasks, one per record in record order, each on its child of "Tasks".
template <class TTask>
class MilestonesEventTasks {
 public:
  static constexpr const char* TasksKey = "Tasks";

  virtual ~MilestonesEventTasks() = default;
  MilestonesEventTasks(const MilestonesEventTasks&) = delete;
  MilestonesEventTasks& operator=(const MilestonesEventTasks&) = delete;

  const std::vector<std::unique_ptr<TTask>>& Tasks() const { return _tasks; }
  // The tasks whose quest waits to be collected.
  int32_t UnclaimedTasks() const {
    int32_t count = 0;
    for (const auto& task : _tasks)
      if (task->Quest() != nullptr && task->Quest()->State() == quests::QuestState::Achieved) ++count;
    return count;
  }
  // Every task tries to get a quest, in list order.
  void Initialize() {
    for (const auto& task : _tasks) task->Initialize();
  }
  virtual void Release() {
    _subscriptions.clear();
    for (const auto& task : _tasks) task->Release();
  }
  // The types and identifiers of the quests held.
  virtual void GetUnavailableQuests(UnavailableTaskQuests& unavailable) const {
    for (const auto& task : _tasks) {
      if (const MilestonesEventTaskQuest* quest = task->Quest()) {
        unavailable.Types.push_back(quest->QuestType());
        unavailable.Identifiers.push_back(quest->Identifier());
      }
    }
  }
  virtual persistence::StorageDictionary Serialize() {
    persistence::StorageDictionary tasks = _storage.GetStorageDict(TasksKey);
    for (const auto& task : _tasks) tasks.Set(task->Identifier(), task->Serialize());
    _storage.Set(TasksKey, tasks);
    return _storage;
  }

  // Raised with a task of the list after it changed.
  host::Event<IMilestonesEventTask&> TaskStateChangedEvent;

 protected:
  explicit MilestonesEventTasks(persistence::StorageDictionary storage);

  // The task of a record on its node of "Tasks" (a node that is missing or of another kind
  // starts empty).
  template <class TProps, class Make>
  void AddTasks(const std::vector<TProps>& records, Make make) {
    persistence::StorageDictionary tasks = TasksNode();
    for (const TProps& record : records) {
      persistence::StorageDictionary node = TaskNode(tasks, record.Identifier());
      std::unique_ptr<TTask> task = make(std::move(node), record);
      _subscriptions.emplace_back(task->TaskStateChangedEvent,
                                  [this](IMilestonesEventTask& changed) { TaskStateChangedEvent.Raise(changed); });
      _tasks.push_back(std::move(task));
    }
  }
  // A routine action read from the node under the key, running towards its end, or none (also
  // for one saved without an end, which would never run).
  std::unique_ptr<foundation::RoutineAction> ReadReset(const char* key, foundation::RoutineRunner& runner,
                                                       foundation::RoutineAction::CompleteCallback onCompleted);
  // The next local midnight of the trusted clock, in universal time.
  static foundation::DateTime NextMidnight();

  persistence::StorageDictionary _storage;
  std::vector<std::unique_ptr<TTask>> _tasks;

 private:
  persistence::StorageDictionary TasksNode();
  static persistence::StorageDictionary TaskNode(persistence::StorageDictionary& tasks, const std::string& identifier);

  std::vector<host::EventSubscription<IMilestonesEventTask&>> _subscriptions;
};

class MilestonesEventDailyTasks final : public MilestonesEventTasks<MilestonesEventDailyTask> {
 public:
  static constexpr const char* ResetTimeKey = "ResetTime";

  MilestonesEventDailyTasks(persistence::StorageDictionary storage,
                            const std::vector<MilestonesEventDailyTaskProperties>& records,
                            const MilestonesEventTaskSetup& setup, foundation::RoutineRunner& routineRunner);

  // Always present: the next daily reset.
  foundation::RoutineAction& ResetProcess() const { return *_resetProcess; }
  persistence::StorageDictionary Serialize() override;

  // Raised with the new reset process after each daily reset.
  host::Event<foundation::IRoutineAction&> ResetProcessUpdatedEvent;

 private:
  void OnReset();

  foundation::RoutineRunner& _routineRunner;
  std::unique_ptr<foundation::RoutineAction> _resetProcess;
};

class MilestonesEventOngoingTasks final : public MilestonesEventTasks<MilestonesEventOngoingTask> {
 public:
  static constexpr const char* QuestsOnCooldownKey = "QuestsOnCooldown";
  static constexpr const char* CurrentTasksDiscardedAmountKey = "CurrentTasksDiscardedAmount";
  static constexpr const char* ResetProcessKey = "ResetProcess";

  // The video budget may be none.
  MilestonesEventOngoingTasks(persistence::StorageDictionary storage,
                              const std::vector<MilestonesEventOngoingTaskProperties>& records,
                              const MilestonesEventTaskSetup& setup, foundation::RoutineRunner& routineRunner,
                              economy::GameState& gameState, app::BaseVideoAdsManager* videoAdsManager,
                              int32_t repetitionCooldown, int32_t maxTasksDiscardedAmount);

  // Most recent first, at most the repetition cooldown long; types as saved, known or not.
  const std::vector<int32_t>& QuestsOnCooldown() const { return _questsOnCooldown; }
  int32_t CurrentTasksDiscardedAmount() const { return _currentTasksDiscardedAmount; }
  int32_t MaxTasksDiscardedAmount() const { return _maxTasksDiscardedAmount; }
  bool CanDiscardTask() const { return _currentTasksDiscardedAmount < _maxTasksDiscardedAmount; }
  int32_t RemainingDiscardTaskAmount() const { return _maxTasksDiscardedAmount - _currentTasksDiscardedAmount; }
  // None only between a reset's completion and its successor.
  foundation::RoutineAction* ResetProcess() const { return _resetProcess.get(); }

  void GetUnavailableQuests(UnavailableTaskQuests& unavailable) const override;
  persistence::StorageDictionary Serialize() override;

  // Raised after a discard and after the discard reset.
  host::Event<> TaskDiscardingChangedEvent;

 private:
  void OnQuestCleared(foundation::QuestType type);
  void OnTaskDiscarded();
  void OnReset();
  void CreateReset();

  foundation::RoutineRunner& _routineRunner;
  int32_t _repetitionCooldown;
  std::vector<int32_t> _questsOnCooldown;
  int32_t _currentTasksDiscardedAmount;
  int32_t _maxTasksDiscardedAmount;
  std::unique_ptr<foundation::RoutineAction> _resetProcess;
};

class MilestonesEventTasksModule final : public MilestonesEventModule {
 public:
  static constexpr const char* DailyTasksKey = "DailyTasks";
  static constexpr const char* OngoingTasksKey = "OngoingTasks";

  // What the module works with; all of it outlives the module. The first three are required; the
  // video budget may be none, and so may the random source (then the engine's).
  struct Services {
    IMilestonesEventTaskQuestFactory* QuestFactory = nullptr;
    foundation::RoutineRunner* RoutineRunner = nullptr;
    economy::GameState* GameState = nullptr;
    app::BaseVideoAdsManager* VideoAdsManager = nullptr;
    foundation::IRandomProvider* Random = nullptr;
  };

  // Whether the dependencies hold what the module needs: the quest factory, the routine runner and
  // the game state.
  static bool CanBuild(const events::EventDirector::EventDependencies& dependencies);
  // Over the game's quest factory, from the event's dependencies (CanBuild must hold). The event's
  // properties must hold the tasks' records.
  MilestonesEventTasksModule(persistence::StorageDictionary storage, IMilestonesEvent& event,
                             const MilestonesEventProperties& eventProperties,
                             const events::EventDirector::EventDependencies& dependencies);
  MilestonesEventTasksModule(persistence::StorageDictionary storage, IMilestonesEvent& event,
                             const MilestonesEventProperties& eventProperties, Services services);
  ~MilestonesEventTasksModule() override;

  const MilestonesEventTasksProperties& TasksProperties() const { return _tasksProperties; }
  int32_t OngoingTasksDiscardAmountPerDay() const { return _tasksProperties.OngoingTasksDiscardAmountPerDay(); }
  bool TasksAvailable() const { return !_event.LastMilestoneUnlocked(); }
  MilestonesEventDailyTasks& DailyTasks() const { return *_dailyTasks; }
  MilestonesEventOngoingTasks& OngoingTasks() const { return *_ongoingTasks; }
  // Unclaimed daily plus ongoing tasks.
  int32_t UnclaimedTasks() const;
  // Raised with the event and the task on a task's state change.
  host::Event<IMilestonesEvent&, IMilestonesEventTask&> TaskStateChangedEvent;
  // Expires with the object: the views that follow it may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

  // A new quest for those difficulties, or none (logged) when no record of the pool fits.
  std::unique_ptr<MilestonesEventTaskQuest> CreateQuest(foundation::MilestonesEventTaskDifficulty difficulties);
  // The saved quest on that node, or none when its identifier names no record of the pool.
  std::unique_ptr<MilestonesEventTaskQuest> RestoreQuest(persistence::StorageDictionary& storage,
                                                         const std::string& questIdentifier);

  void Release() override;
  persistence::StorageDictionary Serialize() override;

 private:
  MilestonesEventTaskSetup Setup();
  void Build();
  void OnTaskStateChanged(IMilestonesEventTask& task);

  host::LifetimeToken _lifetime;
  std::unique_ptr<IMilestonesEventTaskQuestFactory> _ownedFactory;
  Services _services;
  const MilestonesEventTasksProperties& _tasksProperties;
  RetiredTaskQuests _retired;
  std::unique_ptr<MilestonesEventDailyTasks> _dailyTasks;
  std::unique_ptr<MilestonesEventOngoingTasks> _ongoingTasks;
  std::vector<host::EventSubscription<IMilestonesEventTask&>> _subscriptions;
  bool _released = false;
};

}  // namespace fernwake::milestones
