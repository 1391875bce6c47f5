#pragma once
// The daily and ongoing tasks of a milestone event. A task holds at most one task quest; collecting
// it pays event points. A daily task keeps its collected quest until the next daily reset; an
// ongoing task gets a new quest after a collect or a discard, at once while the player holds the
// event's premium unlock currency, otherwise when its cooldown ends (or a video or a skip ends it
// early). Tasks take no new quest once the event's last milestone is unlocked.
//
// Saved in the task's node: "QuestIdentifier" and "Quest" while it holds a quest, and for an
// ongoing task "CooldownTime" while a cooldown runs. The node is the player's save: a quest whose
// record is gone starts the task without one, and a cooldown saved without an end is dropped.
//
// A quest the task lets go of may still be raising the event that made the task let go (its own
// reward collection): it is released at once but destroyed only on a later frame, by the retired
// quests of the module.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "economy/state/game_state.h"
#include "events/ports/live_events.h"
#include "foundation/routines/routine_action.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/milestones_event_task_difficulty.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "milestones/ports/milestones_events.h"
#include "milestones/properties/milestones_event_tasks_properties.h"
#include "milestones/tasks/milestones_event_task_quest.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::milestones {

// Quests let go of but perhaps still on the stack: released at once, destroyed on the next frame
// of the routine runner (or with this object).
class RetiredTaskQuests {
 public:
  explicit RetiredTaskQuests(foundation::RoutineRunner& routineRunner) : _routineRunner(routineRunner) {}
  RetiredTaskQuests(const RetiredTaskQuests&) = delete;
  RetiredTaskQuests& operator=(const RetiredTaskQuests&) = delete;

  void Retire(std::unique_ptr<MilestonesEventTaskQuest> quest);
  size_t Count() const { return _bin->quests.size(); }

 private:
  struct Bin {
    std::vector<std::unique_ptr<MilestonesEventTaskQuest>> quests;
    bool scheduled = false;
  };
  foundation::RoutineRunner& _routineRunner;
  std::shared_ptr<Bin> _bin = std::make_shared<Bin>();
};

// A task as its list, the module, the views and the banners see it.
class IMilestonesEventTask {
 public:
  virtual ~IMilestonesEventTask() = default;
  // The current quest, or none.
  virtual MilestonesEventTaskQuest* Quest() const = 0;
  virtual bool CanScheduleBanner() const = 0;
  virtual void SetBannerScheduled(bool isScheduled) = 0;
  // Raised with the task when its quest or its offer changed.
  host::Event<IMilestonesEventTask&> TaskStateChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

using CreateTaskQuestFunction =
    std::function<std::unique_ptr<MilestonesEventTaskQuest>(foundation::MilestonesEventTaskDifficulty difficulties)>;
using RestoreTaskQuestFunction = std::function<std::unique_ptr<MilestonesEventTaskQuest>(
    persistence::StorageDictionary& storage, const std::string& questIdentifier)>;

// What every task is built with. The event, the functions' owner and the retired quests outlive it.
struct MilestonesEventTaskSetup {
  IMilestonesEvent& Event;
  CreateTaskQuestFunction CreateQuest;
  RestoreTaskQuestFunction RestoreQuest;
  RetiredTaskQuests& Retired;
};

// The part of a task that does not depend on its record's kind.
class MilestonesEventTaskBase : public IMilestonesEventTask {
 public:
  static constexpr const char* QuestIdentifierKey = "QuestIdentifier";
  static constexpr const char* QuestKey = "Quest";

  ~MilestonesEventTaskBase() override;
  MilestonesEventTaskBase(const MilestonesEventTaskBase&) = delete;
  MilestonesEventTaskBase& operator=(const MilestonesEventTaskBase&) = delete;

  MilestonesEventTaskQuest* Quest() const override { return _quest.get(); }
  bool CanScheduleBanner() const override { return _canScheduleBanner; }
  void SetBannerScheduled(bool isScheduled) override { _canScheduleBanner = !isScheduled; }

  const std::string& Identifier() const { return _taskProperties.Identifier(); }
  // While the event's last milestone is not unlocked.
  bool TasksAvailable() const { return !_event.LastMilestoneUnlocked(); }

  virtual bool CanCreateQuest() const { return _quest == nullptr && TasksAvailable(); }
  // Gets a quest when the task may take one.
  virtual void Initialize() { TryCreateQuest(); }
  // Lets go of the event, the quest's events and the quest's statistic; the saved state stays.
  virtual void Release();
  // Writes the task's keys into its node and returns it.
  virtual persistence::StorageDictionary Serialize();

  // Clears the quest, tries to get a new one and tells of the change.
  void RefreshQuest();
  void TryCreateQuest();
  void ClearQuest();

 protected:
  MilestonesEventTaskBase(persistence::StorageDictionary storage, const MilestonesEventTaskProperties& properties,
                          const MilestonesEventTaskSetup& setup);

  // The quest is about to be dropped.
  virtual void OnClearQuest(MilestonesEventTaskQuest&) {}
  // Its reward was collected: "event_milestones_event_task_quest_reward_claimed".
  virtual void OnRewardCollected(MilestonesEventTaskQuest& quest);
  void SetQuest(std::unique_ptr<MilestonesEventTaskQuest> quest);
  void UpdateQuestStateChanged() { TaskStateChangedEvent.Raise(*this); }
  // The next frame's owner of a quest that may still be on the stack.
  void RetireQuest(std::unique_ptr<MilestonesEventTaskQuest> quest);

  persistence::StorageDictionary _storage;
  IMilestonesEvent& _event;

 private:
  void OnMilestoneStateChanged();
  void UnsubscribeQuest();

  const MilestonesEventTaskProperties& _taskProperties;
  CreateTaskQuestFunction _createQuest;
  RetiredTaskQuests& _retired;
  std::unique_ptr<MilestonesEventTaskQuest> _quest;
  bool _canScheduleBanner = false;
  host::EventSubscription<int64_t, int64_t> _questProgress;
  host::EventSubscription<quests::QuestState, quests::QuestState> _questState;
  host::EventSubscription<quests::BaseQuest<app::MilestonesEventTaskQuestProperties, MilestonesEventTaskQuestTarget>&>
      _questCollected;
  host::EventSubscription<IMilestonesEvent&, MilestonesEventMilestone&> _milestoneChanged;
  host::EventSubscription<IMilestonesEvent&> _goldPassPurchased;
};

// A task over its kind of record.
template <class T>
class MilestonesEventTask : public MilestonesEventTaskBase {
 public:
  const T& Properties() const { return _properties; }

 protected:
  MilestonesEventTask(persistence::StorageDictionary storage, const T& properties, const MilestonesEventTaskSetup& setup)
      : MilestonesEventTaskBase(std::move(storage), properties, setup), _properties(properties) {}

 private:
  const T& _properties;
};

// Gets a fresh quest at each daily reset; a collected quest stays, Completed, until then.
class MilestonesEventDailyTask final : public MilestonesEventTask<MilestonesEventDailyTaskProperties> {
 public:
  MilestonesEventDailyTask(persistence::StorageDictionary storage, const MilestonesEventDailyTaskProperties& properties,
                           const MilestonesEventTaskSetup& setup)
      : MilestonesEventTask(std::move(storage), properties, setup) {}
};

// Gets a new quest after each collect or discard, once its cooldown ends unless the player holds
// the event's premium unlock currency.
class MilestonesEventOngoingTask final : public MilestonesEventTask<MilestonesEventOngoingTaskProperties> {
 public:
  static constexpr const char* CooldownTimeKey = "CooldownTime";

  // What the ongoing list hands each of its tasks; all of it outlives the task. The video budget
  // may be none (then no video is ever ready).
  struct Services {
    app::BaseVideoAdsManager* VideoAdsManager;
    foundation::RoutineRunner& RoutineRunner;
    economy::GameState& GameState;
    std::function<void(foundation::QuestType)> QuestCleared;
    std::function<void()> TaskDiscarded;
    std::function<bool()> CanDiscardTask;
  };

  MilestonesEventOngoingTask(persistence::StorageDictionary storage,
                             const MilestonesEventOngoingTaskProperties& properties,
                             const MilestonesEventTaskSetup& setup, Services services);
  ~MilestonesEventOngoingTask() override;

  // None while no cooldown runs.
  foundation::RoutineAction* CooldownProcess() const { return _cooldownProcess.get(); }
  // The budget its videos come from; none when the event has none.
  app::BaseVideoAdsManager* VideoAdsManager() const { return _services.VideoAdsManager; }
  bool IsGoldPassPurchased() const { return _event.IsGoldPassPurchased(); }
  // The player holds some of the event's premium unlock currency.
  bool CanInstantlyRefreshQuest() const { return _event.MilestonesEventPremiumUnlockCurrency().Value() > 0; }

  bool CanCreateQuest() const override { return MilestonesEventTaskBase::CanCreateQuest() && !_cooldownProcess; }
  void Initialize() override;
  void Release() override;
  persistence::StorageDictionary Serialize() override;

  // With a rewarded video ready: a watched video ends the running cooldown.
  void WatchVideo();
  // Ends the running cooldown now.
  void SkipCooldown();
  // Lets go of the quest as a collect would, and uses one of the day's discards. Refused (and
  // logged) once the day's discards are used up.
  void DiscardTask();
  void OpenGoldPassPopup() { _event.OpenGoldPassPopup(); }

 protected:
  void OnClearQuest(MilestonesEventTaskQuest& quest) override;
  void OnRewardCollected(MilestonesEventTaskQuest& quest) override;

 private:
  void ReplaceQuest();
  void StartCooldown();
  void OnCooldownCompleted();
  void OnBalanceChanged();

  Services _services;
  std::unique_ptr<foundation::RoutineAction> _cooldownProcess;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
};

}  // namespace fernwake::milestones
