#pragma once
// The ongoing quests: one endless ladder per "ongoingQuest" record, in balance order until the
// quest list sorts them. Each collected reward adds the record's points to a pot; a full pot opens
// one Challenge card pack per collection, and the rest of the pot waits for the next collection.
//
// Saved as "OngoingQuests" (identifier → quest) and "CollectedPoints". Entries of records no
// longer in the balance are written back as they were, so a balance that brings them back finds
// their progress.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/records/quest_properties.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/ports/card_packs.h"
#include "quests/ports/quests.h"
#include "quests/quest.h"
#include "quests/quest_list_entry.h"
#include "quests/quest_factory.h"
#include "quests/story_chapter_task.h"

namespace fernwake::quests {

class OngoingQuestsManager final : public IOngoingQuestsManager {
 public:
  static constexpr std::string_view OngoingQuestsKey = "OngoingQuests";
  static constexpr std::string_view CollectedPointsKey = "CollectedPoints";

  // Everything given outlives the manager.
  OngoingQuestsManager(const persistence::StorageDictionary& storage,
                       const app::OngoingQuestsManagerProperties& properties, QuestFactory& questFactory,
                       ICardPackManager& cardPackManager);
  ~OngoingQuestsManager() override;
  OngoingQuestsManager(const OngoingQuestsManager&) = delete;
  OngoingQuestsManager& operator=(const OngoingQuestsManager&) = delete;

  // With the balance's SortList: most progressed first, then shorter identifiers, then the
  // identifiers in the current culture's text order. Otherwise the order stays.
  void TrySortQuests() override;
  // Lets go of every quest and its statistic.
  void Release();
  persistence::StorageDictionary Serialize() const;

  const app::OngoingQuestsManagerProperties& Properties() const { return _properties; }
  // The quests in list order; OngoingQuests lists the same for the views.
  const std::vector<std::unique_ptr<Quest>>& Quests() const { return _ongoingQuests; }
  const std::vector<IQuest*>& OngoingQuests() const override { return _listed; }
  bool HadUncollectedQuestAtStart() const { return _hadUncollectedQuestAtStart; }
  int64_t CollectedPoints() const override { return _collectedPoints; }
  int64_t PointsRequiredForReward() const override { return _properties.PointsRequiredForReward(); }
  int32_t OngoingQuestsAchievedCount() const override;
  app::UncollectedQuestsTutorialType UncollectedQuestsTutorialType() const override {
    return _properties.UncollectedQuestsTutorialType();
  }
  bool UncollectedQuestsPulse() const override { return _properties.UncollectedQuestsPulse(); }

  // AchievedQuestCountChangedEvent: (count of quests now Achieved) after any quest's state changed.
  // A reward was collected (after its points and any card pack).
  host::Event<> QuestCollectedEvent;

 private:
  using QuestBase = BaseQuest<app::QuestProperties, QuestTarget>;

  void OnQuestStateChanged(QuestState previous, QuestState current);
  void OnRewardCollected(QuestBase& quest);

  const app::OngoingQuestsManagerProperties& _properties;
  ICardPackManager& _cardPackManager;
  KeptEntries _savedQuests;
  std::vector<std::unique_ptr<Quest>> _ongoingQuests;
  bool _hadUncollectedQuestAtStart = false;
  int32_t _collectedPoints = 0;
  std::vector<host::EventSubscription<QuestState, QuestState>> _stateSubscriptions;
  std::vector<host::EventSubscription<QuestBase&>> _rewardSubscriptions;
  // After the quests, so that they go first; one per quest, in the quests' order.
  std::vector<std::unique_ptr<QuestListEntry>> _entries;
  std::vector<IQuest*> _listed;
};

}  // namespace fernwake::quests
