#pragma once
// The analytics hooks of a quest kind: the goal was reached, and its reward collected. They report
// through the step log, the quest statistics and the analytics facade, which changes nothing the
// player has.

#include <cstdint>
#include <string>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/currency/currency.h"

namespace fernwake::economy {
class GameStats;
}

namespace fernwake::quests {

class IQuestAnalytics {
 public:
  virtual ~IQuestAnalytics() = default;
  virtual void QuestAchieved(const std::string& identifier, int64_t targetAmount, const app::Currency& reward) = 0;
  virtual void RewardCollected(const std::string& identifier) = 0;
};

// The daily, all-daily and ongoing quests: the steps "quest_completed" and "quest_collected" and
// the quest statistics.
class QuestAnalytics final : public IQuestAnalytics {
 public:
  QuestAnalytics(app::GameEventSequenceManager& gameEventSequenceManager, economy::GameStats& gameStats)
      : _gameEventSequenceManager(gameEventSequenceManager), _gameStats(gameStats) {}

  void QuestAchieved(const std::string& identifier, int64_t targetAmount, const app::Currency& reward) override;
  void RewardCollected(const std::string& identifier) override;

 private:
  app::GameEventSequenceManager& _gameEventSequenceManager;
  economy::GameStats& _gameStats;
};

// A story task quest reports its completion only.
class StoryChapterTaskQuestAnalytics final : public IQuestAnalytics {
 public:
  void QuestAchieved(const std::string& identifier, int64_t targetAmount, const app::Currency& reward) override;
  void RewardCollected(const std::string& identifier) override;
};

}  // namespace fernwake::quests
