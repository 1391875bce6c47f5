#pragma once
// The daily and the ongoing quests of the game, saved under the game root's "QuestsManager" with
// the day's end ("endTimeStampTicks"), "DailyQuestsManager" and "OngoingQuestsManager". The day
// lapses at UTC midnight of the trusted clock; at start a day already over is replaced at once. A
// stored day end beyond the coming midnight (the clock was set back) ends at that midnight.

#include <memory>

#include "app/records/quest_properties.h"
#include "app/services/daily_manager.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"
#include "quests/daily_quests_manager.h"
#include "quests/ongoing_quests_manager.h"
#include "quests/ports/card_packs.h"
#include "quests/ports/quests.h"
#include "quests/quest_factory.h"

namespace fernwake::quests {

class QuestsManager final : public app::DailyManager, public IQuestsManager {
 public:
  static constexpr const char* StorageKey = "QuestsManager";
  static constexpr std::string_view OngoingQuestsManagerKey = "OngoingQuestsManager";
  static constexpr std::string_view DailyQuestsManagerKey = "DailyQuestsManager";

  // Everything given outlives the manager. The daily draw shuffles with the random source given,
  // the engine's seeded one when none.
  QuestsManager(persistence::StorageDictionary storage, economy::GameStats& gameStats,
                foundation::RoutineRunner& routineRunner, QuestFactory& questFactory,
                ICardPackManager& cardPackManager, const app::QuestsManagerProperties& properties,
                foundation::IRandomProvider* randomProvider = nullptr);
  ~QuestsManager() override;

  quests::OngoingQuestsManager& OngoingQuestsManager() override { return *_ongoingQuestsManager; }
  quests::DailyQuestsManager& DailyQuestsManager() override { return *_dailyQuestsManager; }

  // Ends the lapse routine and lets go of every quest.
  void Release();
  persistence::StorageDictionary Serialize() override;

 protected:
  void OnDayLapsed(foundation::TimeSpan timeSinceLapse) override;

 private:
  std::unique_ptr<quests::OngoingQuestsManager> _ongoingQuestsManager;
  std::unique_ptr<quests::DailyQuestsManager> _dailyQuestsManager;
};

}  // namespace fernwake::quests
