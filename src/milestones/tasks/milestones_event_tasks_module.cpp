/*
 * Builds the daily and ongoing task lists of a milestone event, draws or restores the quests their
 * tasks hold, and saves them. Tasks reach the quest pool through CreateQuest and RestoreQuest,
 * handed to them in the setup they are built with, and a draw asks both lists what to avoid. State
 * changes travel the other way, from task to list to module, which adds the event. Each list has a
 * reset at the next midnight: the daily one redraws its quests, the ongoing one gives back the
 * day's discards.
 */
#include "milestones/tasks/milestones_event_tasks_module.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/format.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "persistence/clock/time_storage.h"

namespace fernwake::milestones {

namespace {

constexpr const char* kListOwner = "MilestonesEventTasks";

const MilestonesEventTasksProperties& TasksOf(const MilestonesEventProperties& eventProperties) {
  const MilestonesEventTasksProperties* tasks = eventProperties.MilestonesEventTasksProperties();
  if (tasks == nullptr) throw std::logic_error("A tasks module needs the event's tasks properties");
  return *tasks;
}

MilestonesEventTasksModule::Services ServicesOf(const events::EventDirector::EventDependencies& dependencies) {
  // The quest factory and random source are not set here; the constructor fills them in before
  // Build needs them.
  MilestonesEventTasksModule::Services services;
  services.RoutineRunner = dependencies.RoutineRunner;
  services.GameState = dependencies.GameState;
  services.VideoAdsManager = dependencies.EventVideoAdsManager;
  return services;
}

template <class T>
bool Contains(const std::vector<T>& values, const T& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// ---- the draw

TaskQuestCandidates FindTaskQuestCandidates(
    const std::vector<app::MilestonesEventTaskQuestProperties>& pool,
    foundation::MilestonesEventTaskDifficulty difficulties, UnavailableTaskQuests unavailable,
    const std::function<quests::MilestoneTaskStart(const app::MilestonesEventTaskQuestProperties&)>& canStart) {
  // Each pass is more lenient: the first applies every filter, the second forgets the held-back
  // types, the third the identifiers too. Say the pool has A of type 1 and B of type 2, and both
  // types and A itself are unavailable: pass 1 finds nothing, pass 2 still skips A, and B is
  // returned with Pass 2. `unavailable` is a copy, so clearing it does not reach the caller.
  TaskQuestCandidates candidates;
  for (int pass = 1; pass <= 3; ++pass) {
    if (pass == 2) unavailable.Types.clear();
    if (pass == 3) unavailable.Identifiers.clear();
    for (const app::MilestonesEventTaskQuestProperties& record : pool) {
      // No pass relaxes the difficulty or the start rule, so the result can still be empty after
      // the third.
      if (!foundation::EnumExtensions::Contains(difficulties, record.Difficulty())) continue;
      if (Contains(unavailable.Types, record.QuestType())) continue;
      if (Contains(unavailable.Identifiers, record.Identifier())) continue;
      const quests::MilestoneTaskStart start = canStart(record);
      if (!start.canStart) continue;
      // Points into `pool`, which has to outlive the candidates. The limit goes along so that the
      // target is drawn within what the start rule allowed.
      candidates.Records.push_back({&record, start.maxValue});
    }
    if (!candidates.Records.empty()) {
      candidates.Pass = pass;
      return candidates;
    }
  }
  return candidates;
}

// ---- MilestonesEventTasks

template <class TTask>
MilestonesEventTasks<TTask>::MilestonesEventTasks(persistence::StorageDictionary storage)
    : _storage(std::move(storage)) {}

template <class TTask>
persistence::StorageDictionary MilestonesEventTasks<TTask>::TasksNode() {
  return app::records::Child(_storage, TasksKey, kListOwner);
}

template <class TTask>
persistence::StorageDictionary MilestonesEventTasks<TTask>::TaskNode(persistence::StorageDictionary& tasks,
                                                                    const std::string& identifier) {
  // Keyed by identifier, not by position, so records can be reordered without tasks swapping
  // quests. Two records of one list must not share an identifier, or they would share a node.
  return app::records::Child(tasks, identifier, kListOwner);
}

template <class TTask>
std::unique_ptr<foundation::RoutineAction> MilestonesEventTasks<TTask>::ReadReset(
    const char* key, foundation::RoutineRunner& runner, foundation::RoutineAction::CompleteCallback onCompleted) {
  // A null result tells the caller to set a reset of its own. A missing node is normal and passes
  // silently; one without an end is logged.
  std::optional<persistence::StorageDictionary> node = app::records::OptionalChild(_storage, key, kListOwner);
  if (!node) return nullptr;
  const foundation::RoutineActionRecord record = persistence::ReadRoutineActionRecord(*node);
  if (!record.EndTime) {
    host::EngineLog::Error(std::string("[") + kListOwner + "] \"" + key + "\" was saved without an end; a new one is set");
    return nullptr;
  }
  return std::make_unique<foundation::RoutineAction>(record, &runner, std::move(onCompleted));
}

template <class TTask>
foundation::DateTime MilestonesEventTasks<TTask>::NextMidnight() {
  // The day is added to the clock's own date and the result converted to UTC last. With a clock
  // two hours ahead of UTC, 15:30 on a Monday gives Tuesday 00:00, which is 22:00 UTC on Monday.
  // Midnight exactly gives the following one, a whole day ahead.
  return foundation::TrustedClock::Now().Date().AddDays(1).ToUniversalTime();
}

// The members above are defined in a source file, so other code can link only to the
// instantiations made here; a list of another task type needs its own line.
template class MilestonesEventTasks<MilestonesEventDailyTask>;
template class MilestonesEventTasks<MilestonesEventOngoingTask>;

// ---- MilestonesEventDailyTasks

MilestonesEventDailyTasks::MilestonesEventDailyTasks(persistence::StorageDictionary storage,
                                                     const std::vector<MilestonesEventDailyTaskProperties>& records,
                                                     const MilestonesEventTaskSetup& setup,
                                                     foundation::RoutineRunner& routineRunner)
    : MilestonesEventTasks(std::move(storage)), _routineRunner(routineRunner) {
  AddTasks(records, [&setup](persistence::StorageDictionary node, const MilestonesEventDailyTaskProperties& record) {
    return std::make_unique<MilestonesEventDailyTask>(std::move(node), record, setup);
  });
  // Made after the tasks, because OnReset walks them. The constructor leaves `_resetProcess` set
  // in either case, and Serialize relies on that when it reads it unchecked.
  _resetProcess = ReadReset(ResetTimeKey, _routineRunner, [this] { OnReset(); });
  if (!_resetProcess)
    _resetProcess = std::make_unique<foundation::RoutineAction>(&_routineRunner, NextMidnight(), [this] { OnReset(); });
}

persistence::StorageDictionary MilestonesEventDailyTasks::Serialize() {
  persistence::StorageDictionary storage = MilestonesEventTasks::Serialize();
  storage.Set(ResetTimeKey, persistence::WriteRoutineActionRecord(_resetProcess->Serialize()));
  return storage;
}

void MilestonesEventDailyTasks::OnReset() {
  // In list order, so each task draws with the quests of the tasks before it already chosen.
  for (const auto& task : _tasks) task->RefreshQuest();
  // The finished action may go inside its own completion.
  _resetProcess = std::make_unique<foundation::RoutineAction>(&_routineRunner, NextMidnight(), [this] { OnReset(); });
  // Raised once the new action is stored, so listeners get the coming countdown and not the
  // finished one.
  ResetProcessUpdatedEvent.Raise(*_resetProcess);
}

// ---- MilestonesEventOngoingTasks

MilestonesEventOngoingTasks::MilestonesEventOngoingTasks(
    persistence::StorageDictionary storage, const std::vector<MilestonesEventOngoingTaskProperties>& records,
    const MilestonesEventTaskSetup& setup, foundation::RoutineRunner& routineRunner, economy::GameState& gameState,
    app::BaseVideoAdsManager* videoAdsManager, int32_t repetitionCooldown, int32_t maxTasksDiscardedAmount)
    : MilestonesEventTasks(std::move(storage)),
      _routineRunner(routineRunner),
      _repetitionCooldown(std::max(repetitionCooldown, 0)),
      _currentTasksDiscardedAmount(
          app::records::Read<int32_t>(_storage, CurrentTasksDiscardedAmountKey, 0, kListOwner)),
      _maxTasksDiscardedAmount(std::max(maxTasksDiscardedAmount, 0)) {
  AddTasks(records, [&](persistence::StorageDictionary node, const MilestonesEventOngoingTaskProperties& record) {
    MilestonesEventOngoingTask::Services services{videoAdsManager,
                                                  routineRunner,
                                                  gameState,
                                                  [this](foundation::QuestType type) { OnQuestCleared(type); },
                                                  [this] { OnTaskDiscarded(); },
                                                  [this] { return CanDiscardTask(); }};
    return std::make_unique<MilestonesEventOngoingTask>(std::move(node), record, setup, std::move(services));
  });
  // Tested first, so a save without the list is not logged as a bad value. An unreadable list is
  // dropped, which costs only the memory of recent types. One longer than the present cooldown
  // stays so until the next clear trims it.
  if (_storage.Contains(QuestsOnCooldownKey)) {
    try {
      _questsOnCooldown = _storage.GetList<int32_t>(QuestsOnCooldownKey);
    } catch (const persistence::StorageError& error) {
      app::records::LogBadValue(kListOwner, error.what());
      _questsOnCooldown.clear();
    }
  }
  if (_currentTasksDiscardedAmount < 0) {
    // Fewer than none would hand out more discards than the day allows.
    app::records::LogBadValue(kListOwner, "\"" + std::string(CurrentTasksDiscardedAmountKey) + "\" is " +
                                              std::to_string(_currentTasksDiscardedAmount) + ".");
    _currentTasksDiscardedAmount = 0;
  }
  _resetProcess = ReadReset(ResetProcessKey, _routineRunner, [this] { OnReset(); });
  if (!_resetProcess) CreateReset();
}

void MilestonesEventOngoingTasks::GetUnavailableQuests(UnavailableTaskQuests& unavailable) const {
  // Adds to what the caller has gathered, as the module passes one collector through both lists.
  // Recent quests go in by type only, so the second pass of a draw can lift them.
  MilestonesEventTasks::GetUnavailableQuests(unavailable);
  for (int32_t type : _questsOnCooldown) unavailable.Types.push_back(static_cast<foundation::QuestType>(type));
}

persistence::StorageDictionary MilestonesEventOngoingTasks::Serialize() {
  persistence::StorageDictionary storage = MilestonesEventTasks::Serialize();
  storage.Set(QuestsOnCooldownKey, _questsOnCooldown);
  storage.Set(CurrentTasksDiscardedAmountKey, _currentTasksDiscardedAmount);
  if (_resetProcess)
    storage.Set(ResetProcessKey, persistence::WriteRoutineActionRecord(_resetProcess->Serialize()));
  else
    storage.Remove(ResetProcessKey);
  return storage;
}

void MilestonesEventOngoingTasks::OnQuestCleared(foundation::QuestType type) {
  // Newest first, cut to the cooldown's length: with a cooldown of 2 and [7, 3] held, clearing
  // type 5 gives [5, 7, 3] and then [5, 7]. A cooldown of 0 holds nothing back. The constructor
  // raises negative settings to 0, since a negative one cast to size_t would be huge and nothing
  // would be trimmed.
  _questsOnCooldown.insert(_questsOnCooldown.begin(), static_cast<int32_t>(type));
  if (_questsOnCooldown.size() > static_cast<size_t>(_repetitionCooldown))
    _questsOnCooldown.resize(static_cast<size_t>(_repetitionCooldown));
}

void MilestonesEventOngoingTasks::OnTaskDiscarded() {
  ++_currentTasksDiscardedAmount;
  TaskDiscardingChangedEvent.Raise();
}

void MilestonesEventOngoingTasks::OnReset() {
  // Only the discards start again; ongoing quests, their cooldowns and the recent types are left
  // alone.
  _currentTasksDiscardedAmount = 0;
  CreateReset();
  TaskDiscardingChangedEvent.Raise();
}

void MilestonesEventOngoingTasks::CreateReset() {
  _resetProcess = std::make_unique<foundation::RoutineAction>(&_routineRunner, NextMidnight(), [this] { OnReset(); });
}

// ---- MilestonesEventTasksModule

bool MilestonesEventTasksModule::CanBuild(const events::EventDirector::EventDependencies& dependencies) {
  // The video manager is not asked for, since tasks work without one. The other three are
  // dereferenced unchecked during construction, so this has to be asked first.
  return dependencies.QuestFactory != nullptr && dependencies.RoutineRunner != nullptr &&
         dependencies.GameState != nullptr;
}

MilestonesEventTasksModule::MilestonesEventTasksModule(persistence::StorageDictionary storage, IMilestonesEvent& event,
                                                       const MilestonesEventProperties& eventProperties,
                                                       const events::EventDirector::EventDependencies& dependencies)
    : MilestonesEventModule(std::move(storage), event, eventProperties),
      _ownedFactory(std::make_unique<MilestonesEventTaskQuestFactory>(*dependencies.QuestFactory)),
      _services(ServicesOf(dependencies)),
      _tasksProperties(TasksOf(eventProperties)),
      _retired(*dependencies.RoutineRunner) {
  _services.QuestFactory = _ownedFactory.get();
  // The game's quest draws share the quests' own random source, so a replayed game draws the same.
  _services.Random = &dependencies.QuestFactory->RandomProvider();
  Build();
}

MilestonesEventTasksModule::MilestonesEventTasksModule(persistence::StorageDictionary storage, IMilestonesEvent& event,
                                                       const MilestonesEventProperties& eventProperties,
                                                       Services services)
    : MilestonesEventModule(std::move(storage), event, eventProperties),
      _services(services),
      _tasksProperties(TasksOf(eventProperties)),
      _retired(*services.RoutineRunner) {
  Build();
}

MilestonesEventTasksModule::~MilestonesEventTasksModule() { Release(); }

MilestonesEventTaskSetup MilestonesEventTasksModule::Setup() {
  // The functions hold `this`, so the module must stay in place while its lists exist. Both lists
  // share one `_retired`.
  return MilestonesEventTaskSetup{
      _event, [this](foundation::MilestonesEventTaskDifficulty difficulties) { return CreateQuest(difficulties); },
      [this](persistence::StorageDictionary& storage, const std::string& identifier) {
        return RestoreQuest(storage, identifier);
      },
      _retired};
}

void MilestonesEventTasksModule::Build() {
  const MilestonesEventTaskSetup setup = Setup();
  // The daily quests are drawn before the ongoing list exists: they come first.
  _dailyTasks = std::make_unique<MilestonesEventDailyTasks>(app::records::Child(_storage, DailyTasksKey, kListOwner),
                                                            _tasksProperties.DailyTasks(), setup,
                                                            *_services.RoutineRunner);
  _subscriptions.emplace_back(_dailyTasks->TaskStateChangedEvent,
                              [this](IMilestonesEventTask& task) { OnTaskStateChanged(task); });
  // Quests are drawn only now that `_dailyTasks` is assigned: CreateQuest reads the list through
  // that member, and a draw made inside the list's constructor would find it null and miss the
  // quests already held.
  _dailyTasks->Initialize();
  _ongoingTasks = std::make_unique<MilestonesEventOngoingTasks>(
      app::records::Child(_storage, OngoingTasksKey, kListOwner), _tasksProperties.OngoingTasks(), setup,
      *_services.RoutineRunner, *_services.GameState, _services.VideoAdsManager,
      _tasksProperties.OngoingTaskRepetitionCooldown(), _tasksProperties.OngoingTasksDiscardAmountPerDay());
  _subscriptions.emplace_back(_ongoingTasks->TaskStateChangedEvent,
                              [this](IMilestonesEventTask& task) { OnTaskStateChanged(task); });
  _ongoingTasks->Initialize();
}

int32_t MilestonesEventTasksModule::UnclaimedTasks() const {
  return (_dailyTasks ? _dailyTasks->UnclaimedTasks() : 0) + (_ongoingTasks ? _ongoingTasks->UnclaimedTasks() : 0);
}

std::unique_ptr<MilestonesEventTaskQuest> MilestonesEventTasksModule::CreateQuest(
    foundation::MilestonesEventTaskDifficulty difficulties) {
  UnavailableTaskQuests unavailable;
  // The ongoing list is still null while Build draws the first daily quests; then only the daily
  // list is consulted.
  if (_dailyTasks) _dailyTasks->GetUnavailableQuests(unavailable);
  if (_ongoingTasks) _ongoingTasks->GetUnavailableQuests(unavailable);
  const TaskQuestCandidates kept = FindTaskQuestCandidates(
      _tasksProperties.Quests(), difficulties, std::move(unavailable),
      [this](const app::MilestonesEventTaskQuestProperties& record) {
        return _services.QuestFactory->CanStartMilestonesEventTaskQuest(record);
      });
  // All three passes failed: every record has the wrong difficulty or may not start now. The task
  // stays without a quest.
  if (kept.Records.empty()) {
    host::EngineLog::Error(foundation::formatting::FormatComposite(
        "No applicable quests found to serve for Difficulties '{0}'. Please add (more) quests for these difficulties.",
        {foundation::EnumExtensions::EnumName(difficulties)}));
    return nullptr;
  }
  // Each kept record has one place in the draw, whatever pass let it in. The index relies on Range
  // leaving out its upper bound: 3 records give 0, 1 or 2.
  const TaskQuestCandidate& picked = kept.Records[static_cast<size_t>(
      foundation::ResolveRandomProvider(_services.Random).Range(0, static_cast<int>(kept.Records.size())))];
  // An empty node has no saved target, so the factory draws a new one, limited by `MaxValue`.
  persistence::StorageDictionary storage;
  std::unique_ptr<MilestonesEventTaskQuest> quest = _services.QuestFactory->CreateMilestonesEventTaskQuest(
      storage, *picked.Record, foundation::VideoSource::MilestonesEventTaskQuest, _event, picked.MaxValue);
  // Sent for new quests only; RestoreQuest reports nothing, so a reload does not count as another
  // start.
  if (quest) MilestonesEventTaskQuestAnalytics::QuestStarted(_event, quest->Identifier());
  return quest;
}

std::unique_ptr<MilestonesEventTaskQuest> MilestonesEventTasksModule::RestoreQuest(
    persistence::StorageDictionary& storage, const std::string& questIdentifier) {
  // The first record with the identifier wins. The start rule is not asked again, so a quest in
  // progress is kept even if it could not be offered now.
  for (const app::MilestonesEventTaskQuestProperties& record : _tasksProperties.Quests()) {
    if (record.Identifier() != questIdentifier) continue;
    // No limit is passed, because a saved target is taken as it stands; a node without one gets a
    // newly drawn target with no cap.
    return _services.QuestFactory->CreateMilestonesEventTaskQuest(
        storage, record, foundation::VideoSource::MilestonesEventTaskQuest, _event, std::nullopt);
  }
  host::EngineLog::Warning("[MilestonesEventTasksModule] '" + Identifier() + "': the saved task quest '" +
                           questIdentifier + "' names no quest of the event; a new one is drawn");
  // The task then loads empty and Initialize draws for it, unless a saved cooldown holds it back.
  return nullptr;
}

void MilestonesEventTasksModule::OnTaskStateChanged(IMilestonesEventTask& task) {
  TaskStateChangedEvent.Raise(_event, task);
}

void MilestonesEventTasksModule::Release() {
  // The destructor calls this again after an explicit release; the flag makes the second call do
  // nothing.
  if (_released) return;
  _released = true;
  // Cut first, so nothing the lists raise while they let go is passed on by the module. The lists
  // themselves stay, since Serialize reads them unchecked.
  _subscriptions.clear();
  if (_dailyTasks) _dailyTasks->Release();
  if (_ongoingTasks) _ongoingTasks->Release();
}

persistence::StorageDictionary MilestonesEventTasksModule::Serialize() {
  _storage.Set(DailyTasksKey, _dailyTasks->Serialize());
  _storage.Set(OngoingTasksKey, _ongoingTasks->Serialize());
  return _storage;
}

}  // namespace fernwake::milestones
