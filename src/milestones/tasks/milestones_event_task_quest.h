#pragma once
// The quest a milestone event task holds: a goal on a tracked statistic, counted from the moment it
// was drawn, that pays event points. Its target keeps the drawn amount and a reward in the event's
// point currency; the reward is a video-multiplied one with factor 2 that is multiplied at once,
// without a video, so the full drawn amount is what shows and what pays.
//
// Its analytics report the goal reached and nothing at collection: the task reports the claim
// itself, and the tasks module reports a quest as started when it draws a new one.
//
// The quests library comes before this one and cannot name these classes, so the assembly lives
// here too, over the quest factory's pieces (CreateMilestonesEventTaskQuest).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/currency/currency.h"
#include "app/records/milestones_event_task_quest_properties.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "foundation/collections/random_provider.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/base_quest.h"
#include "quests/ports/quest_actions.h"
#include "quests/quest_analytics.h"
#include "quests/quest_factory.h"
#include "quests/quest_target.h"
#include "quests/quest_types.h"

namespace fernwake::milestones {

class IMilestonesEvent;

class MilestonesEventTaskQuestTarget final : public quests::QuestTarget {
 public:
  static constexpr std::string_view TargetAmountKey = "TargetAmount";
  static constexpr std::string_view CollectedKey = "CollectedKey";

  // A new goal on a new node.
  MilestonesEventTaskQuestTarget(app::BaseVideoAdsManager& videoAdsManager, app::GameEventSequenceManager& stepLog,
                                 foundation::VideoSource videoSource, int64_t targetAmount, app::Currency reward);
  // A saved goal: "TargetAmount" (0 when absent), "Reward" (none: the invalid currency, not
  // multiplied) and "CollectedKey" (false). Values of the wrong kind read as those defaults with a
  // logged error.
  MilestonesEventTaskQuestTarget(persistence::StorageDictionary storage, app::BaseVideoAdsManager& videoAdsManager,
                                 app::GameEventSequenceManager& stepLog, foundation::VideoSource videoSource);

  int64_t TargetAmount() const override { return _targetAmount; }
  economy::VideoMultipliedReward* Reward() const override { return _reward.get(); }
  bool Completed() const override { return _collected; }
  app::Currency Collect() override;
  persistence::StorageDictionary Serialize() const override;

 private:
  mutable persistence::StorageDictionary _storage;
  int64_t _targetAmount;
  std::unique_ptr<economy::VideoMultipliedReward> _reward;
  bool _collected;
};

// "event_milestones_event_task_quest_completed" when the goal is reached; the claim is the task's.
class MilestonesEventTaskQuestAnalytics final : public quests::IQuestAnalytics {
 public:
  // The event outlives the quest.
  explicit MilestonesEventTaskQuestAnalytics(const IMilestonesEvent& event) : _event(event) {}

  void QuestAchieved(const std::string& identifier, int64_t targetAmount, const app::Currency& reward) override;
  void RewardCollected(const std::string& identifier) override;

  // "event_milestones_event_task_quest_started", sent by the draw of a new quest.
  static void QuestStarted(const IMilestonesEvent& event, const std::string& identifier);

 private:
  const IMilestonesEvent& _event;
};

class MilestonesEventTaskQuest final
    : public quests::BaseQuest<app::MilestonesEventTaskQuestProperties, MilestonesEventTaskQuestTarget> {
 public:
  MilestonesEventTaskQuest(const persistence::StorageDictionary& storage,
                           const app::MilestonesEventTaskQuestProperties& properties,
                           std::unique_ptr<MilestonesEventTaskQuestTarget> target,
                           std::unique_ptr<quests::QuestProgressor> progressor, quests::QuestDescription description,
                           economy::GameState& gameState, std::unique_ptr<quests::IQuestActions> questActions,
                           const IMilestonesEvent& event);
  ~MilestonesEventTaskQuest() override { ReleaseActions(); }

  // The actions first, then the quest.
  void Release() override {
    ReleaseActions();
    BaseQuest::Release();
  }

  // None for a quest type without "go to" actions.
  quests::IQuestActions* QuestActions() const { return _questActions.get(); }

 private:
  void ReleaseActions() {
    if (_questActions) _questActions->Release();
    _questActions.reset();
  }

  std::unique_ptr<quests::IQuestActions> _questActions;
};

// What a task quest is assembled from: the quest factory's progressors and goal texts, the budget
// and step log of its reward, the game state (the player's progress scales the target) and the
// random source of the draw. All of it outlives every quest built from it.
struct MilestonesEventTaskQuestParts {
  const quests::QuestTypes& Types;
  app::BaseVideoAdsManager& VideoAdsManager;
  app::GameEventSequenceManager& StepLog;
  economy::GameState& GameState;
  foundation::IRandomProvider& Random;

  static MilestonesEventTaskQuestParts Of(const quests::QuestFactory& factory) {
    return {factory.Types(), factory.VideoAdsManager(), factory.StepLog(), factory.GameState(),
            factory.RandomProvider()};
  }
};

// A task quest on `storage`: its target restored from the node's "Target" child when there is one,
// else drawn from the record (no more than maxValue); progress counted from now; the reward in the
// event's point currency. None when the quest type has no progressor.
std::unique_ptr<MilestonesEventTaskQuest> CreateMilestonesEventTaskQuest(
    const MilestonesEventTaskQuestParts& parts, persistence::StorageDictionary& storage,
    const app::MilestonesEventTaskQuestProperties& properties, foundation::VideoSource videoSource,
    const IMilestonesEvent& event, std::optional<int32_t> maxValue, std::unique_ptr<quests::IQuestActions> actions);

// What the tasks module asks about task quests: whether a record may be offered now (and the most
// its target may ask for), and the quest itself. The game's form is over the quest factory; tests
// and the fuzzer give their own start rule.
class IMilestonesEventTaskQuestFactory {
 public:
  virtual ~IMilestonesEventTaskQuestFactory() = default;
  virtual quests::MilestoneTaskStart CanStartMilestonesEventTaskQuest(
      const app::MilestonesEventTaskQuestProperties& properties) const = 0;
  virtual std::unique_ptr<MilestonesEventTaskQuest> CreateMilestonesEventTaskQuest(
      persistence::StorageDictionary& storage, const app::MilestonesEventTaskQuestProperties& properties,
      foundation::VideoSource videoSource, const IMilestonesEvent& event, std::optional<int32_t> maxValue) = 0;
};

class MilestonesEventTaskQuestFactory final : public IMilestonesEventTaskQuestFactory {
 public:
  // The factory outlives this and every quest it builds.
  explicit MilestonesEventTaskQuestFactory(quests::QuestFactory& questFactory) : _questFactory(questFactory) {}

  quests::MilestoneTaskStart CanStartMilestonesEventTaskQuest(
      const app::MilestonesEventTaskQuestProperties& properties) const override {
    return _questFactory.CanStartMilestonesEventTaskQuest(&properties);
  }
  std::unique_ptr<MilestonesEventTaskQuest> CreateMilestonesEventTaskQuest(
      persistence::StorageDictionary& storage, const app::MilestonesEventTaskQuestProperties& properties,
      foundation::VideoSource videoSource, const IMilestonesEvent& event, std::optional<int32_t> maxValue) override {
    return milestones::CreateMilestonesEventTaskQuest(MilestonesEventTaskQuestParts::Of(_questFactory), storage,
                                                      properties, videoSource, event, maxValue,
                                                      _questFactory.GetQuestActions(properties));
  }

 private:
  quests::QuestFactory& _questFactory;
};

}  // namespace fernwake::milestones
