/*
 * Passes the two moments of a quest, goal reached and reward collected, on to reporting, and keeps
 * no state between them. One variant writes both to the step log and the quest statistics, the
 * other sends the completion alone.
 */
#include "quests/quest_analytics.h"

#include "app/telemetry/telemetry.h"
#include "economy/stats/game_stats.h"

namespace fernwake::quests {

void QuestAnalytics::QuestAchieved(const std::string& identifier, int64_t targetAmount, const app::Currency& reward) {
  _gameEventSequenceManager.LogQuestCompleted(identifier);
  _gameStats.Quests().QuestCompleted(identifier, targetAmount, reward);
}

void QuestAnalytics::RewardCollected(const std::string& identifier) {
  _gameStats.Quests().QuestRewardClaimed(identifier);
  _gameEventSequenceManager.LogQuestCollected(identifier);
}

void StoryChapterTaskQuestAnalytics::QuestAchieved(const std::string& identifier, int64_t /*targetAmount*/,
                                                   const app::Currency& /*reward*/) {
  app::Analytics::StoryChapterTaskQuestCompleted(identifier);
}

// Empty, yet required: the base method is pure virtual, so without this override the class could
// not be instantiated.
void StoryChapterTaskQuestAnalytics::RewardCollected(const std::string& /*identifier*/) {}

}  // namespace fernwake::quests
