#pragma once
// Quests accepted, completed and rewarded (reported to analytics), and today's completed daily
// quests, which the daily quests manager sets directly.

#include <memory>
#include <string>

#include "app/currency/currency.h"
#include "economy/stats/base_stats.h"

namespace fernwake::economy {

class QuestStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "QuestStats";

  explicit QuestStats(persistence::StorageDictionary storage);

  void QuestAccepted(const std::string& questIdentifier);
  void QuestCompleted(const std::string& questIdentifier, int64_t targetAmount, const app::Currency& reward);
  void QuestRewardClaimed(const std::string& questIdentifier);

  int32_t QuestsAccepted() const { return _questsAccepted; }
  int32_t QuestsCompleted() const { return _questsCompleted; }
  int32_t QuestRewardsClaimed() const { return _questRewardsClaimed; }
  // Writable: the daily quests manager sets it.
  TrackedIntProperty& DailyQuestsCompletedToday() { return *_dailyQuestsCompletedToday; }

  persistence::StorageDictionary Serialize() const override;

 private:
  int32_t _questsAccepted;
  int32_t _questsCompleted;
  int32_t _questRewardsClaimed;
  std::unique_ptr<TrackedIntProperty> _dailyQuestsCompletedToday;
};

}  // namespace fernwake::economy
