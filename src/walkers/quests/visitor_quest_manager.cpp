/*
 * Offers visitor quests in a loop of waiting and trying. StartWaitingForNextQuest draws a delay,
 * the routine then calls TryStartNewQuest, and a failed try goes back to waiting; after a
 * successful one the next wait comes from OnQuestEnded. _waitRoutine and _activeQuest keep the two
 * phases apart, since a new wait is refused while either is set. The day's count and the timestamp
 * of the last offer belong together: the count holds only for the timestamp's UTC date. Release
 * ends the loop for good.
 */
#include "walkers/quests/visitor_quest_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/device/record_reads.h"
#include "buildings/modules/visitor_quest_building_module.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "walkers/balloons/walker_balloon_spawner.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/walker.h"

namespace fernwake::walkers {

namespace {
constexpr const char* kOwner = "VisitorQuestManager";

// The list must not be empty, or the clamp would have a high bound of -1; TryStartNewQuest checks
// this through CanStartQuest. With three entries the index stays within 0 to 2, even if the draw
// came out as 3.
template <class T>
T* PickRandom(const std::vector<T*>& list) {
  const int count = static_cast<int>(list.size());
  return list[static_cast<size_t>(std::clamp(host::Random::Range(0, count), 0, count - 1))];
}
}  // namespace

VisitorQuestManager::VisitorQuestManager(persistence::StorageDictionary storage, island::BaseIsland& island,
                                         economy::GameState& gameState, economy::GameStats& gameStats,
                                         const app::VisitorQuestManagerProperties& properties,
                                         const WalkerSpawnerManager& spawners, foundation::RoutineRunner& runner,
                                         app::PopupManager& popups, WalkerBalloonSpawner& balloonSpawner,
                                         island::ILocalNotificationManager* notifications)
    : _storage(std::move(storage)),
      _island(island),
      _gameState(gameState),
      _gameStats(gameStats),
      _properties(properties),
      _spawners(spawners),
      _runner(runner),
      _popups(popups),
      _balloonSpawner(balloonSpawner),
      _notifications(notifications) {
  _questsTodayCount = app::records::Read<int32_t>(_storage, QuestsTodayKey, 0, kOwner);
  if (_questsTodayCount < 0) {
    app::records::LogBadValue(kOwner, "The stored count of today's quests " + std::to_string(_questsTodayCount) +
                                          " is negative.");
    _questsTodayCount = 0;
  }
  // Without a stored time the start of today is used, so DayCheck keeps the count that was read.
  _lastQuestTimestamp = app::records::ReadDateTime(_storage, LastQuestTimestampKey, kOwner)
                            .value_or(foundation::TrustedClock::UtcNow().Date());
  DayCheck();
  if (IsUnlocked()) StartWaitingForNextQuest();
  else _levelUp = {gameState.LevelUpEvent, {this, &VisitorQuestManager::OnLevelUp}};
  if (_notifications != nullptr) _notifications->RegisterNotificationProvider(this);
}

VisitorQuestManager::~VisitorQuestManager() {
  Release();
  // The quests go first: they listen to the walkers and balloons of the island.
  _questEnded.Reset();
  _activeQuest.reset();
  _endedQuests.clear();
}

void VisitorQuestManager::Release() {
  if (_released) return;
  // From here on StartWaitingForNextQuest and TryStartNewQuest return at once, so a quest that
  // succeeds after the release is still paid but starts no new wait.
  _released = true;
  StopWaiting();
  _levelUp.Reset();
  if (_notifications != nullptr) _notifications->UnregisterNotificationProvider(this);
}

persistence::StorageDictionary VisitorQuestManager::Serialize() {
  _storage.Set(QuestsTodayKey, _questsTodayCount);
  _storage.Set(LastQuestTimestampKey, _lastQuestTimestamp);
  return _storage;
}

// Clears only the count; the timestamp stays until the next offer. After an offer yesterday, a
// count of 3 becomes 0 on the first check today.
void VisitorQuestManager::DayCheck() {
  if (_lastQuestTimestamp.Date() != foundation::TrustedClock::UtcNow().Date()) _questsTodayCount = 0;
}

// Compares the date itself, so the limit lifts at UTC midnight even before DayCheck has cleared
// the old count.
bool VisitorQuestManager::HasReachedQuestLimit() const {
  return _lastQuestTimestamp.Date() == foundation::TrustedClock::UtcNow().Date() &&
         _questsTodayCount >= _properties.MaxQuestsPerDay();
}

const app::VisitorQuestRewardProperties* VisitorQuestManager::CurrentRewardProperties() const {
  return _properties.RewardPropertiesForLevel(_gameState.Level());
}

std::vector<Walker*> VisitorQuestManager::QuestGivers() const {
  return _spawners.FindWalkers([](const Walker& walker) { return walker.CanGiveVisitorQuest(); });
}

std::vector<buildings::TARNBuilding*> VisitorQuestManager::QuestTargets() const {
  using U = std::underlying_type_t<foundation::BuildingType>;
  const auto flags = static_cast<U>(_properties.TargetableBuildingType());
  std::vector<buildings::TARNBuilding*> targets;
  for (island::IGridObject* candidate : _island.Buildings()) {
    auto* building = dynamic_cast<buildings::TARNBuilding*>(candidate);
    if (building == nullptr || !building->GetVisitorQuestBuildingModule().CanBeVisitorQuestTarget()) continue;
    // Every bit of the kind among the flags (a kind of 0 only with flags of 0).
    const auto type = static_cast<U>(building->BuildingProperties().BuildingType());
    // With flags of 6, a kind of 2 passes because 6 & 2 is 2; a kind of 3 fails because 6 & 3 is
    // 2, which lacks one of its bits.
    if (type == 0 ? flags == 0 : (flags & type) == type) targets.push_back(building);
  }
  return targets;
}

bool VisitorQuestManager::CanFindQuestGiver() const {
  return _spawners.FindWalker([](const Walker& walker) { return walker.CanGiveVisitorQuest(); }) != nullptr;
}

bool VisitorQuestManager::CanFindQuestTarget() const { return !QuestTargets().empty(); }

bool VisitorQuestManager::CanStartQuest() const {
  return IsUnlocked() && !HasReachedQuestLimit() && CanFindQuestGiver() && CanFindQuestTarget() && !_activeQuest;
}

void VisitorQuestManager::OnLevelUp(int32_t, int32_t) {
  // A level-up below the unlock level keeps the subscription, and the call below then returns
  // without waiting.
  if (IsUnlocked()) _levelUp.Reset();
  StartWaitingForNextQuest();
}

void VisitorQuestManager::StartWaitingForNextQuest() {
  // One wait at a time, and none while a quest is offered or running; OnQuestEnded must therefore
  // empty _activeQuest before it calls this.
  if (_released || _waitRoutine || !IsUnlocked() || _activeQuest) return;
  const int32_t low = std::min(_properties.MinDelayTime(), _properties.MaxDelayTime());
  const int32_t high = std::max(_properties.MinDelayTime(), _properties.MaxDelayTime());
  // The delay is at least low and below high: 60 and 120 give 60 to 119 seconds. Equal bounds are
  // taken directly, as the clamp's upper end would then lie under its lower one.
  const int32_t seconds = low == high ? low : std::clamp(host::Random::Range(low, high), low, high - 1);
  const foundation::DateTime startTime = foundation::TrustedClock::UtcNow().AddSeconds(seconds);
  _nextQuestTryStartTime = startTime;
  ActiveVisitorQuestChangedEvent.Raise();
  host::Routine routine = WaitForQuestStartTime(startTime);
  _waitRoutine = routine;
  _runner.StartRoutine(routine);
}

host::Routine VisitorQuestManager::WaitForQuestStartTime(foundation::DateTime startTime) {
  co_yield std::make_shared<foundation::WaitUntilUTCDateTime>(startTime);
  // Must be cleared before the try: StartWaitingForNextQuest refuses while a wait is stored, so a
  // failed try would end the loop. Reaching the day's limit counts as a failed try too, so the
  // waits go on into the next day.
  _waitRoutine.reset();
  if (!TryStartNewQuest()) StartWaitingForNextQuest();
}

void VisitorQuestManager::StopWaiting() {
  if (_waitRoutine && !_waitRoutine->Finished()) _runner.StopRoutine(*_waitRoutine);
  _waitRoutine.reset();
}

bool VisitorQuestManager::TryStartNewQuest() {
  if (_released) return false;
  // Drops an earlier day's count first, so the increment below starts from 0 on a new day.
  DayCheck();
  if (!CanStartQuest()) {
    if (IsUnlocked() && !HasReachedQuestLimit() && !_activeQuest && !CanFindQuestGiver())
      host::EngineLog::Log("[VisitorQuestManager] A visitor quest waits for a visitor who can ask it.");
    return false;
  }
  const app::VisitorQuestRewardProperties* table = CurrentRewardProperties();
  // An empty table was logged with the balance: no quest, no count.
  if (table == nullptr || table->RandomRewards().empty()) return false;
  StopWaiting();
  // Ended quests whose balloons are gone call nobody any more.
  std::erase_if(_endedQuests, [](const std::unique_ptr<VisitorQuest>& quest) { return quest->Balloon() == nullptr; });
  Walker* walker = PickRandom(QuestGivers());
  buildings::TARNBuilding* building = PickRandom(QuestTargets());
  const std::vector<app::Currency>& rewards = table->RandomRewards();
  const app::Currency& reward =
      rewards[static_cast<size_t>(std::clamp(host::Random::Range(0, static_cast<int>(rewards.size())), 0,
                                             static_cast<int>(rewards.size()) - 1))];
  auto quest = std::make_unique<VisitorQuest>(_runner, _popups, *walker, *building, _properties.QuestTimeSeconds(),
                                              reward, _balloonSpawner);
  // The balloon first: without one the offer is not made and not counted.
  if (quest->Balloon() == nullptr) return false;
  // Counted only now, after the last return that gives up; until here today's count and the
  // timestamp are as they were.
  ++_questsTodayCount;
  _activeQuest = std::move(quest);
  _questEnded = {_activeQuest->QuestEndedEvent, {this, &VisitorQuestManager::OnQuestEnded}};
  _lastQuestTimestamp = foundation::TrustedClock::UtcNow();
  host::EngineLog::Log("[VisitorQuestManager] A " + walker->WalkerProperties().BaseKey() + " asks the way to a " +
                       _activeQuest->TargetBaseKey() + " (quest " + std::to_string(_questsTodayCount) + " of " +
                       std::to_string(_properties.MaxQuestsPerDay()) + " today).");
  ActiveVisitorQuestChangedEvent.Raise();
  return true;
}

void VisitorQuestManager::OnQuestEnded(bool success) {
  if (!_activeQuest) return;
  if (success) {
    // Paid while _activeQuest still owns the quest, because the move below empties it.
    _gameState.EarnCurrencies(_activeQuest->Reward(), foundation::CurrenciesEarnedReason::VisitorQuest,
                              economy::FlyingCurrenciesData(_activeQuest->Building(), 0, 1.0f));
    _gameStats.Buildings().VisitorGuided();
  }
  // The quest is still raising its event: it is kept until the next offer.
  _questEnded.Reset();
  // Moving it out lets listeners of the event below see no active quest and allows the next wait
  // to start.
  _endedQuests.push_back(std::move(_activeQuest));
  ActiveVisitorQuestChangedEvent.Raise();
  StartWaitingForNextQuest();
}

std::vector<island::NotificationData> VisitorQuestManager::GetNotifications() {
  std::vector<island::NotificationData> notifications;
  if (_notifications == nullptr || !_notifications->CanScheduleNotifications(island::NotificationChannelId::Kiosk))
    return notifications;
  // All on the trusted clock: the day's end is the trusted UTC date's.
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  if (!IsUnlocked() || !CanFindQuestTarget() || !CanFindQuestGiver() || !_nextQuestTryStartTime ||
      *_nextQuestTryStartTime < now || !HasReachedQuestLimit())
    return notifications;
  island::NotificationData notification;
  notification.Id = static_cast<int32_t>(island::NotificationId::Kiosk);
  notification.Channel = island::NotificationChannelId::Kiosk;
  // The limit holds only on the timestamp's own date, so this midnight is still to come. With the
  // last offer at 14:00 and now 22:30, it is 1.5 hours away and Seconds is 5400. The max keeps
  // Seconds at 0 should the day turn in between.
  const foundation::DateTime midnight = _lastQuestTimestamp.Date().AddDays(1);
  notification.Seconds = std::max<int64_t>(0, static_cast<int64_t>(std::floor((midnight - now).TotalSeconds())));
  notification.DescriptionKey = NotificationTextKey;
  notification.Sound = false;
  notifications.push_back(std::move(notification));
  return notifications;
}

}  // namespace fernwake::walkers
