#pragma once
// The visitor quests of one player island. From the unlock level on it waits a random while, then
// offers a quest when a visitor can ask one, a building can be its target and the UTC day's limit
// is not reached: the day counts offered quests, taken or not. A quest that cannot get its balloon
// or a reward is not offered and not counted, and the manager waits again. Saved as the island's
// "VisitorQuest": "QuestsToday" and "LastQuestTimestamp"; offered quests, balloons and the next try
// do not survive a restart. When the day's limit is reached it offers the local notification of
// the next day's quests. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/records/visitor_quest_properties.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/core/event_subscription.h"
#include "island/base_island.h"
#include "island/ports/island_life.h"
#include "island/ports/island_services.h"
#include "island/ports/notifications.h"
#include "persistence/storage/storage_dictionary.h"
#include "walkers/quests/visitor_quest.h"

namespace fernwake::walkers {

class Walker;
class WalkerBalloonSpawner;
class WalkerSpawnerManager;

class VisitorQuestManager final : public island::IIslandSavedService,
                                  public island::IVisitorQuestManager,
                                  public island::INotificationProvider {
 public:
  static constexpr const char* QuestsTodayKey = "QuestsToday";
  static constexpr const char* LastQuestTimestampKey = "LastQuestTimestamp";
  static constexpr const char* NotificationTextKey = "guide_visitors_park_notification";

  // Starts waiting when unlocked, else listens for level-ups; registers its notification. All but
  // the storage outlive the manager (or its Release); the notification manager may be none.
  VisitorQuestManager(persistence::StorageDictionary storage, island::BaseIsland& island, economy::GameState& gameState,
                      economy::GameStats& gameStats, const app::VisitorQuestManagerProperties& properties,
                      const WalkerSpawnerManager& spawners, foundation::RoutineRunner& runner,
                      app::PopupManager& popups, WalkerBalloonSpawner& balloonSpawner,
                      island::ILocalNotificationManager* notifications);
  ~VisitorQuestManager() override;
  VisitorQuestManager(const VisitorQuestManager&) = delete;
  VisitorQuestManager& operator=(const VisitorQuestManager&) = delete;

  int32_t UnlockLevel() const override { return _properties.UnlockLevel(); }
  bool IsUnlocked() const { return _gameState.Level() >= _properties.UnlockLevel(); }
  // Today's (trusted clock, UTC) offered quests reached the day's maximum.
  bool HasReachedQuestLimit() const override;
  const island::IVisitorQuest* ActiveVisitorQuest() const override { return _activeQuest.get(); }
  VisitorQuest* ActiveQuest() const { return _activeQuest.get(); }
  // When the running wait ends; none before the first wait.
  std::optional<foundation::DateTime> NextQuestTryStartTime() const { return _nextQuestTryStartTime; }
  foundation::DateTime LastQuestTimeStamp() const { return _lastQuestTimestamp; }
  int32_t QuestsToday() const { return _questsTodayCount; }
  // The reward table of the player's level; none without tables.
  const app::VisitorQuestRewardProperties* CurrentRewardProperties() const;
  bool IsWaiting() const { return _waitRoutine.has_value(); }

  bool CanFindQuestGiver() const;
  bool CanFindQuestTarget() const;
  // Unlocked, below the day's limit, a giver and a target, and no quest on offer or running.
  bool CanStartQuest() const;

  // The next day's quests, once the day's limit is reached (and its channel may schedule).
  std::vector<island::NotificationData> GetNotifications() override;
  persistence::StorageDictionary Serialize() override;
  // Stops the wait, the listening and the notification (the island's release). A quest on offer
  // or running stays as it is.
  void Release() override;

 private:
  void DayCheck();
  void StartWaitingForNextQuest();
  host::Routine WaitForQuestStartTime(foundation::DateTime startTime);
  void StopWaiting();
  // Whether a quest was offered.
  bool TryStartNewQuest();
  std::vector<Walker*> QuestGivers() const;
  std::vector<buildings::TARNBuilding*> QuestTargets() const;
  void OnLevelUp(int32_t, int32_t);
  void OnQuestEnded(bool success);

  persistence::StorageDictionary _storage;
  island::BaseIsland& _island;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  const app::VisitorQuestManagerProperties& _properties;
  const WalkerSpawnerManager& _spawners;
  foundation::RoutineRunner& _runner;
  app::PopupManager& _popups;
  WalkerBalloonSpawner& _balloonSpawner;
  island::ILocalNotificationManager* _notifications;
  int32_t _questsTodayCount = 0;
  foundation::DateTime _lastQuestTimestamp;
  std::optional<foundation::DateTime> _nextQuestTryStartTime;
  std::optional<host::Routine> _waitRoutine;
  std::unique_ptr<VisitorQuest> _activeQuest;
  // Ended quests, kept while their balloon may still call them, until the next offer.
  std::vector<std::unique_ptr<VisitorQuest>> _endedQuests;
  host::EventSubscription<int32_t, int32_t> _levelUp;
  host::EventSubscription<bool> _questEnded;
  bool _released = false;
};

}  // namespace fernwake::walkers
