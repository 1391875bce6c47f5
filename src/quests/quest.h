#pragma once
// The daily, all-daily and ongoing quests: a single-goal or ongoing target, the quest statistics'
// analytics, and rewards earned for the reason Quest.

#include <memory>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/records/quest_properties.h"
#include "economy/stats/game_stats.h"
#include "quests/base_quest.h"

namespace fernwake::quests {

class Quest final : public BaseQuest<app::QuestProperties, QuestTarget> {
 public:
  Quest(const persistence::StorageDictionary& storage, const app::QuestProperties& properties,
        std::unique_ptr<QuestTarget> target, std::unique_ptr<QuestProgressor> progressor, QuestDescription description,
        economy::GameState& gameState, economy::GameStats& gameStats,
        app::GameEventSequenceManager& gameEventSequenceManager)
      : BaseQuest(storage, properties, std::move(target), std::move(progressor), std::move(description),
                  std::make_unique<QuestAnalytics>(gameEventSequenceManager, gameStats), gameState,
                  foundation::CurrenciesEarnedReason::Quest) {}
};

}  // namespace fernwake::quests
