/*
 * Runs a single task of a milestone event: it gets, saves and restores the task's quest and
 * replaces it when it is done with. The constructor only restores what was saved; Initialize then
 * draws a quest if there is none. Quests come in through SetQuest, which wires their events to the
 * task, and go out through ClearQuest, which undoes the wiring and hands them to the retired
 * quests. An ongoing task may put a cooldown between two quests, and takes none until that
 * cooldown's action is gone.
 */
#include "milestones/tasks/milestones_event_tasks.h"

#include <utility>

#include "app/device/record_reads.h"
#include "app/telemetry/telemetry.h"
#include "host/core/log.h"
#include "persistence/clock/time_storage.h"

namespace fernwake::milestones {

namespace {

constexpr const char* kTaskOwner = "MilestonesEventTask";

}  // namespace

// ---- RetiredTaskQuests

void RetiredTaskQuests::Retire(std::unique_ptr<MilestonesEventTaskQuest> quest) {
  if (!quest) return;
  quest->Release();
  _bin->quests.push_back(std::move(quest));
  // One callback empties the whole bin: three quests retired before it runs schedule it once and
  // are destroyed together.
  if (_bin->scheduled) return;
  _bin->scheduled = true;
  // Weak, because the callback can outlive this object; if the bin is gone by then, its quests
  // went with it.
  std::weak_ptr<Bin> bin = _bin;
  _routineRunner.Invoke(
      [bin] {
        if (std::shared_ptr<Bin> alive = bin.lock()) {
          // Moved out first: destroying a quest must not find the list half cleared.
          std::vector<std::unique_ptr<MilestonesEventTaskQuest>> dropped = std::move(alive->quests);
          alive->quests.clear();
          // Lowered before `dropped` is destroyed at the end of the block, so a quest retired by
          // one of those destructors schedules a callback of its own instead of counting on this
          // one.
          alive->scheduled = false;
        }
      },
      0.0f, false);
}

// ---- MilestonesEventTaskBase

MilestonesEventTaskBase::MilestonesEventTaskBase(persistence::StorageDictionary storage,
                                                 const MilestonesEventTaskProperties& properties,
                                                 const MilestonesEventTaskSetup& setup)
    : _storage(std::move(storage)),
      _event(setup.Event),
      _taskProperties(properties),
      _createQuest(setup.CreateQuest),
      _retired(setup.Retired) {
  // Restored here but not drawn here: a draw asks the virtual CanCreateQuest, which in this
  // constructor would be the base version and miss an ongoing task's cooldown. RestoreQuest may
  // give none, which SetQuest ignores.
  if (std::optional<persistence::StorageDictionary> questNode =
          app::records::OptionalChild(_storage, QuestKey, kTaskOwner)) {
    const std::string identifier = app::records::ReadText(_storage, QuestIdentifierKey, "", kTaskOwner);
    if (setup.RestoreQuest) SetQuest(setup.RestoreQuest(*questNode, identifier));
  }
  _milestoneChanged = host::EventSubscription<IMilestonesEvent&, MilestonesEventMilestone&>(
      _event.MilestoneStateChangedEvent,
      [this](IMilestonesEvent&, MilestonesEventMilestone&) { OnMilestoneStateChanged(); });
  _goldPassPurchased = host::EventSubscription<IMilestonesEvent&>(
      _event.GoldPassPurchasedEvent, [this](IMilestonesEvent&) { UpdateQuestStateChanged(); });
}

// Unsubscribed first, so nothing raised by the quest's release reaches a task whose derived part
// is already destroyed. OnClearQuest is not called: going away does not count as a clear.
MilestonesEventTaskBase::~MilestonesEventTaskBase() {
  UnsubscribeQuest();
  if (_quest) _quest->Release();
}

// Keeps `_quest` set, so Serialize can still write it afterwards. The destructor releases the same
// quest again, so its Release has to bear a second call.
void MilestonesEventTaskBase::Release() {
  _milestoneChanged.Reset();
  _goldPassPurchased.Reset();
  UnsubscribeQuest();
  if (_quest) _quest->Release();
}

persistence::StorageDictionary MilestonesEventTaskBase::Serialize() {
  if (_quest) {
    _storage.Set(QuestIdentifierKey, _quest->Identifier());
    _storage.Set(QuestKey, _quest->Serialize());
  } else {
    // Both keys go, or the next load would bring back a quest the task no longer holds.
    _storage.Remove(QuestIdentifierKey);
    _storage.Remove(QuestKey);
  }
  return _storage;
}

void MilestonesEventTaskBase::RefreshQuest() {
  // Cleared first, since CanCreateQuest refuses while a quest is held. An unfinished quest is
  // dropped like a collected one, and listeners are told even if no new one could be drawn.
  ClearQuest();
  TryCreateQuest();
  UpdateQuestStateChanged();
}

void MilestonesEventTaskBase::TryCreateQuest() {
  if (!CanCreateQuest() || !_createQuest) return;
  SetQuest(_createQuest(_taskProperties.Difficulties()));
}

void MilestonesEventTaskBase::SetQuest(std::unique_ptr<MilestonesEventTaskQuest> quest) {
  if (!quest) return;
  // A task holds one quest: one it still had is let go of as a clear would.
  if (_quest) ClearQuest();
  _quest = std::move(quest);
  _questProgress = host::EventSubscription<int64_t, int64_t>(_quest->ProgressChangedEvent,
                                                             [this](int64_t, int64_t) { UpdateQuestStateChanged(); });
  _questState = host::EventSubscription<quests::QuestState, quests::QuestState>(
      _quest->StateChangedEvent, [this](quests::QuestState, quests::QuestState) { UpdateQuestStateChanged(); });
  MilestonesEventTaskQuest* raw = _quest.get();
  _questCollected =
      host::EventSubscription<quests::BaseQuest<app::MilestonesEventTaskQuestProperties, MilestonesEventTaskQuestTarget>&>(
          _quest->RewardCollectedEvent,
          [this, raw](quests::BaseQuest<app::MilestonesEventTaskQuestProperties, MilestonesEventTaskQuestTarget>&) {
            // A raise still walks the handlers it began with: only the quest held now counts.
            if (_quest.get() == raw) OnRewardCollected(*raw);
          });
  // This flag is not saved, so a quest restored on load may have its banner scheduled again.
  _canScheduleBanner = true;
}

void MilestonesEventTaskBase::ClearQuest() {
  if (!_quest) return;
  OnClearQuest(*_quest);
  UnsubscribeQuest();
  // The move empties `_quest` before Retire runs, so code reached from the quest's release sees a
  // task without a quest.
  RetireQuest(std::move(_quest));
}

void MilestonesEventTaskBase::RetireQuest(std::unique_ptr<MilestonesEventTaskQuest> quest) {
  _retired.Retire(std::move(quest));
}

void MilestonesEventTaskBase::UnsubscribeQuest() {
  _questProgress.Reset();
  _questState.Reset();
  _questCollected.Reset();
}

void MilestonesEventTaskBase::OnRewardCollected(MilestonesEventTaskQuest& quest) {
  // The quest is not cleared here, which is how a daily task goes on holding its completed quest;
  // the ongoing override replaces it.
  app::MilestonesEventAnalytics::EventMilestonesEventTaskQuestRewardClaimed(_event.EventIdentifier(),
                                                                           _event.EventTypeName(), quest.Identifier());
}

void MilestonesEventTaskBase::OnMilestoneStateChanged() {
  // Only a running event hands out or takes back quests; an expired one is done with its tasks.
  if (_event.State() != events::EventState::Active) return;
  // Once the last milestone is unlocked even an unfinished quest is taken away. Before that, a
  // task that holds one keeps it, because TryCreateQuest does nothing then.
  if (TasksAvailable())
    TryCreateQuest();
  else
    ClearQuest();
  UpdateQuestStateChanged();
}

// ---- MilestonesEventOngoingTask

MilestonesEventOngoingTask::MilestonesEventOngoingTask(persistence::StorageDictionary storage,
                                                       const MilestonesEventOngoingTaskProperties& properties,
                                                       const MilestonesEventTaskSetup& setup, Services services)
    : MilestonesEventTask(std::move(storage), properties, setup), _services(std::move(services)) {
  if (std::optional<persistence::StorageDictionary> cooldown =
          app::records::OptionalChild(_storage, CooldownTimeKey, kTaskOwner)) {
    const foundation::RoutineActionRecord record = persistence::ReadRoutineActionRecord(*cooldown);
    if (record.EndTime) {
      _cooldownProcess = std::make_unique<foundation::RoutineAction>(record, &_services.RoutineRunner,
                                                                     [this] { OnCooldownCompleted(); });
    } else {
      // Saved without an end, it would never complete and the task would wait for ever.
      host::EngineLog::Error("[MilestonesEventOngoingTask] '" + Identifier() +
                             "': its saved cooldown has no end; it is dropped");
    }
  }
}

MilestonesEventOngoingTask::~MilestonesEventOngoingTask() { _balanceChanged.Reset(); }

void MilestonesEventOngoingTask::Initialize() {
  TryCreateQuest();
  // Without the premium currency the balance is watched until some arrives; with it there is
  // nothing to wait for.
  if (!CanInstantlyRefreshQuest()) {
    _balanceChanged =
        host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>(
            _services.GameState.BalanceChangedEvent,
            [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
              OnBalanceChanged();
            });
  }
}

void MilestonesEventOngoingTask::Release() {
  _balanceChanged.Reset();
  MilestonesEventTask::Release();
}

persistence::StorageDictionary MilestonesEventOngoingTask::Serialize() {
  persistence::StorageDictionary storage = MilestonesEventTask::Serialize();
  if (_cooldownProcess && _cooldownProcess->IsRunning())
    storage.Set(CooldownTimeKey, persistence::WriteRoutineActionRecord(_cooldownProcess->Serialize()));
  else
    storage.Remove(CooldownTimeKey);
  return storage;
}

void MilestonesEventOngoingTask::WatchVideo() {
  app::BaseVideoAdsManager* ads = _services.VideoAdsManager;
  if (ads == nullptr || !ads->IsReady()) return;
  // The video may finish after the task is gone, so the callback tests this token before it
  // touches any member.
  std::weak_ptr<const void> alive = Lifetime();
  ads->ShowAd(
      [this, alive](bool watched) {
        if (alive.expired() || !watched) return;
        if (_cooldownProcess) _cooldownProcess->CompleteAction();
      },
      foundation::VideoSource::MilestonesEventTaskQuest, foundation::SecondarySource::Unknown);
}

void MilestonesEventOngoingTask::SkipCooldown() {
  if (_cooldownProcess) _cooldownProcess->CompleteAction();
}

void MilestonesEventOngoingTask::DiscardTask() {
  if (_services.CanDiscardTask && !_services.CanDiscardTask()) {
    host::EngineLog::Warning("[MilestonesEventOngoingTask] '" + Identifier() +
                             "': no discard is left today; the task is kept");
    return;
  }
  ReplaceQuest();
  if (_services.TaskDiscarded) _services.TaskDiscarded();
}

void MilestonesEventOngoingTask::OnClearQuest(MilestonesEventTaskQuest& quest) {
  // Passed on before a replacement is drawn, so the list can already hold this type back from that
  // draw.
  if (_services.QuestCleared) _services.QuestCleared(quest.QuestType());
}

void MilestonesEventOngoingTask::OnRewardCollected(MilestonesEventTaskQuest& quest) {
  MilestonesEventTask::OnRewardCollected(quest);
  // Runs inside the quest's own event; `quest` outlives this call because a retired quest is
  // destroyed only on a later frame.
  ReplaceQuest();
}

// After a collect or a discard: the next quest now, or after the cooldown.
void MilestonesEventOngoingTask::ReplaceQuest() {
  ClearQuest();
  if (CanInstantlyRefreshQuest())
    TryCreateQuest();
  else
    StartCooldown();
  UpdateQuestStateChanged();
}

void MilestonesEventOngoingTask::StartCooldown() {
  // Minutes to seconds: 30 becomes 1800.0. The cast comes first, so the product is not computed as
  // an integer.
  _cooldownProcess = std::make_unique<foundation::RoutineAction>(
      &_services.RoutineRunner, static_cast<double>(Properties().CooldownInMinutes()) * 60.0,
      [this] { OnCooldownCompleted(); });
}

void MilestonesEventOngoingTask::OnCooldownCompleted() {
  // The action may go inside its own completion.
  _cooldownProcess.reset();
  // Works only after the reset above: CanCreateQuest refuses while a cooldown action exists, even
  // a finished one.
  TryCreateQuest();
  UpdateQuestStateChanged();
}

void MilestonesEventOngoingTask::OnBalanceChanged() {
  if (!CanInstantlyRefreshQuest()) return;
  if (_cooldownProcess) {
    _cooldownProcess->CancelAction();
    _cooldownProcess.reset();
  }
  TryCreateQuest();
  // One arrival is enough, as ReplaceQuest checks the currency itself each time. It comes last
  // because it drops the subscription this call came through.
  _balanceChanged.Reset();
}

}  // namespace fernwake::milestones
