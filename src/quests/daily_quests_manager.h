#pragma once
// The day's daily quests: at most three drawn from one quest group, plus the quest of collecting
// them (the all-daily quest). Each new day takes the next group; once the last group is reached it
// is used every day after. The draw shuffles through the given random source (the engine's seeded
// one when none), so a replayed game draws the same quests.
//
// Saved as "DailyQuests" (identifier → quest), "AllDailyQuestsQuest" and "DailyQuestGroupIndex"
// (absent before the first draw). A saved daily quest whose record is gone is written back as it
// was until the day ends. The statistic DailyQuestsCompletedToday always equals the number of
// collected daily quests; the all-daily quest counts it.
//
// An achieved daily quest that was not collected by midnight goes with its day, unpaid.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/records/quest_properties.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/ports/quests.h"
#include "quests/quest.h"
#include "quests/quest_list_entry.h"
#include "quests/quest_factory.h"

namespace fernwake::quests {

class DailyQuestsManager final : public IDailyQuestsManager {
 public:
  static constexpr int32_t MaxDailyQuests = 3;
  static constexpr std::string_view DailyQuestsKey = "DailyQuests";
  static constexpr std::string_view AllDailyQuestsQuestKey = "AllDailyQuestsQuest";
  static constexpr std::string_view DailyQuestGroupIndexKey = "DailyQuestGroupIndex";

  // Everything given outlives the manager. With no quest group in the balance there is nothing to
  // draw: that is logged once here and every day stays without daily quests.
  DailyQuestsManager(const persistence::StorageDictionary& storage, const app::DailyQuestsManagerProperties& properties,
                     QuestFactory& questFactory, economy::GameStats& gameStats,
                     foundation::IRandomProvider* randomProvider = nullptr);
  ~DailyQuestsManager() override;
  DailyQuestsManager(const DailyQuestsManager&) = delete;
  DailyQuestsManager& operator=(const DailyQuestsManager&) = delete;

  // Replaces the day's set with a new draw from the next group.
  void OnDayLapsed();
  // Lets go of every quest and its statistic; the manager draws nothing more afterwards.
  // A second call does nothing.
  void Release();
  persistence::StorageDictionary Serialize() const;

  // The day's quests in draw order; DailyQuests lists the same for the views.
  const std::vector<std::unique_ptr<Quest>>& Quests() const { return _dailyQuests; }
  const std::vector<IQuest*>& DailyQuests() const override { return _listed; }
  // None while no group was drawn or when the factory could not build it.
  Quest* AllDailyQuestsQuest() const { return _allDailyQuestsQuest.get(); }
  std::optional<int32_t> DailyQuestGroupIndex() const { return _dailyQuestGroupIndex; }
  int32_t DailyQuestsAchievedCount() const { return CountIn(QuestState::Achieved); }
  int32_t DailyQuestsCompleted() const { return CountIn(QuestState::Completed); }

 private:
  using StateSubscription = host::EventSubscription<QuestState, QuestState>;

  std::unique_ptr<Quest> CreateQuest(persistence::StorageDictionary& storage, const app::SingleQuestProperties& record,
                                     foundation::QuestProgressOriginType origin);
  void ClearQuests();
  void ListQuests();
  void UpdateCompletedToday();
  void OnQuestStateChanged(QuestState previous, QuestState current);
  int32_t CountIn(QuestState state) const;

  const app::DailyQuestsManagerProperties& _properties;
  QuestFactory& _questFactory;
  economy::GameStats& _gameStats;
  foundation::IRandomProvider* _randomProvider;
  bool _released = false;
  std::optional<int32_t> _dailyQuestGroupIndex;
  std::vector<std::unique_ptr<Quest>> _dailyQuests;
  std::unique_ptr<Quest> _allDailyQuestsQuest;
  // Saved entries of the day whose record is gone, in saved order.
  std::vector<std::pair<std::string, persistence::SaveValue>> _keptEntries;
  std::vector<StateSubscription> _subscriptions;
  // After the quests, so that they go first.
  std::vector<std::unique_ptr<QuestListEntry>> _entries;
  std::vector<IQuest*> _listed;
};

}  // namespace fernwake::quests
