#pragma once
// A game state with its statistics and step log (the economy's fixture), quest records parsed
// from small balance texts, and quests built by hand over a counter the test moves, as the quest
// factory would build them.

#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/quest_properties.h"
#include "economy/state/game_state_fixture.h"
#include "economy/tracked/tracked_property.h"
#include "persistence/savegame/save_game_serialization.h"
#include "quests/quest.h"
#include "quests/story_chapter_task_quest.h"

namespace fernwake::quests::testing {

class QuestTest : public economy::testing::GameStateTest {
 protected:
  // "key.questType = ..." lines and the rest of one record under the key "q".
  const app::OngoingQuestProperties& OngoingRecord(const std::string& lines) {
    const app::IPropertyDictionary& node = Node(lines);
    ongoingRecords.push_back(std::make_unique<app::OngoingQuestProperties>(node, properties.BuildingPropertiesList()));
    return *ongoingRecords.back();
  }
  const app::DailyQuestProperties& DailyRecord(const std::string& lines) {
    const app::IPropertyDictionary& node = Node(lines);
    dailyRecords.push_back(std::make_unique<app::DailyQuestProperties>(node, properties.BuildingPropertiesList()));
    return *dailyRecords.back();
  }

  // A quest over `counter`, new (empty storage) or restored from `storage`.
  std::unique_ptr<Quest> SingleQuest(persistence::StorageDictionary storage, int64_t targetAmount,
                                     app::Currency reward, bool multiply = false) {
    const app::DailyQuestProperties& record = DailyRecord("q.questType = FeedAnimals\nq.randomTargets = [1]\n"
                                                          "q.randomRewards = [Cash,1]\n");
    std::unique_ptr<QuestTarget> target;
    std::optional<persistence::StorageDictionary> stored;
    if (storage.TryGetStorageDict("Target", stored)) {
      target = std::make_unique<SingleQuestTarget>(*stored, videoAds, steps, foundation::VideoSource::DoubleDailyQuestReward);
    } else {
      target = std::make_unique<SingleQuestTarget>(videoAds, steps, foundation::VideoSource::DoubleDailyQuestReward,
                                                   targetAmount, std::move(reward), multiply);
    }
    return MakeQuest(storage, record, std::move(target));
  }
  std::unique_ptr<Quest> OngoingQuest(persistence::StorageDictionary storage, const app::OngoingQuestProperties& record) {
    auto target = std::make_unique<OngoingQuestTarget>(storage.GetStorageDict("Target"), record, videoAds, steps,
                                                       foundation::VideoSource::DoubleOngoingQuestReward);
    return MakeQuest(storage, record, std::move(target));
  }
  // Progress counted from the counter's zero, as the ongoing and daily managers do.
  std::unique_ptr<Quest> MakeQuest(persistence::StorageDictionary storage, const app::QuestProperties& record,
                                   std::unique_ptr<QuestTarget> target) {
    auto progressor = std::make_unique<TrackedIntPropertyProgressor>(storage.GetStorageDict("Progressor"), counter,
                                                                     counter.Value(), counter.Value());
    return std::make_unique<Quest>(storage, record, std::move(target), std::move(progressor), QuestDescription(),
                                   *gameState, stats, steps);
  }

  // Saved through the tagged binary form and read back, as a restart would.
  static persistence::StorageDictionary Reloaded(const persistence::StorageDictionary& saved) {
    const std::vector<uint8_t> bytes = persistence::SaveGameSerialization::ToBytes(*saved.InternalDictionary());
    return persistence::StorageDictionary(persistence::SaveGameSerialization::FromBytes(bytes));
  }

  app::AbsentVideoAdsManager videoAds;
  economy::TrackedIntProperty counter{0};
  std::unique_ptr<economy::GameState> gameState = Build();
  std::vector<std::unique_ptr<app::PropertyDictionary>> trees;
  std::vector<std::unique_ptr<app::OngoingQuestProperties>> ongoingRecords;
  std::vector<std::unique_ptr<app::DailyQuestProperties>> dailyRecords;

 private:
  const app::IPropertyDictionary& Node(const std::string& lines) {
    trees.push_back(app::PropertiesFileParser::ParsePropertyFileFormat(lines));
    const app::IPropertyDictionary* node = nullptr;
    trees.back()->TryGetPropertyDictionary("q", node);
    return *node;
  }
};

}  // namespace fernwake::quests::testing
