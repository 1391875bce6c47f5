/*
 * Counts quest steps as plain ints and reports each one to analytics, passing the quest's
 * identifier, the amount 1 and the new running total. The count of today's daily quests differs:
 * it is a tracked property that is only loaded and stored here, while its value is set from
 * outside.
 */
#include "economy/stats/quest_stats.h"

#include "app/telemetry/telemetry.h"
#include "economy/tracked/counter_math.h"

namespace fernwake::economy {

namespace {
constexpr const char* kQuestsAccepted = "QuestsAccepted";
constexpr const char* kQuestsCompleted = "QuestsCompleted";
constexpr const char* kQuestRewardsClaimed = "QuestRewardsClaimed";
constexpr const char* kDailyQuestsCompletedToday = "DailyQuestsCompletedToday";
}  // namespace

QuestStats::QuestStats(persistence::StorageDictionary storage)
    : BaseStats(std::move(storage), StorageKey),
      _questsAccepted(ReadInt(kQuestsAccepted)),
      _questsCompleted(ReadInt(kQuestsCompleted)),
      _questRewardsClaimed(ReadInt(kQuestRewardsClaimed)),
      _dailyQuestsCompletedToday(ReadTrackedInt(kDailyQuestsCompletedToday)) {}

void QuestStats::QuestAccepted(const std::string& questIdentifier) {
  // Raised before the report, so the total sent includes this quest: with 2 accepted so far,
  // analytics receives 1 and 3. Raise wraps past 2147483647 to -2147483648.
  Raise(_questsAccepted);
  app::Analytics::QuestAccepted(questIdentifier, 1, _questsAccepted);
}

void QuestStats::QuestCompleted(const std::string& questIdentifier, int64_t targetAmount, const app::Currency& reward) {
  Raise(_questsCompleted);
  app::Analytics::QuestCompleted(questIdentifier, targetAmount, reward, 1, _questsCompleted);
}

void QuestStats::QuestRewardClaimed(const std::string& questIdentifier) {
  Raise(_questRewardsClaimed);
  app::Analytics::QuestRewardClaimed(questIdentifier, 1, _questRewardsClaimed);
}

persistence::StorageDictionary QuestStats::Serialize() const {
  // Starting from the loaded node carries along entries whose keys are not set below.
  persistence::StorageDictionary storage = Storage();
  storage.Set(kQuestsAccepted, _questsAccepted);
  storage.Set(kQuestsCompleted, _questsCompleted);
  storage.Set(kQuestRewardsClaimed, _questRewardsClaimed);
  storage.Set(kDailyQuestsCompletedToday, _dailyQuestsCompletedToday->Value());
  return storage;
}

}  // namespace fernwake::economy
