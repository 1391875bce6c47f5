#pragma once
// What a quest must reach and what it pays: the amount, the reward (a video-multiplied currency
// with multiplier 2, so the balance gives the doubled amount) and whether the target offers a goal
// at all. Each target keeps the save dictionary it was restored from (or a new one) and writes its
// keys back into it.
//
// Save values come from the player's save: a value of the wrong kind reads as its default with a
// logged error.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/currency/currency.h"
#include "app/records/quest_properties.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "foundation/text/enum_types.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {
class GameState;
}

namespace fernwake::quests {

class QuestTarget {
 public:
  static constexpr std::string_view RewardKey = "Reward";

  QuestTarget() = default;
  virtual ~QuestTarget() = default;
  QuestTarget(const QuestTarget&) = delete;
  QuestTarget& operator=(const QuestTarget&) = delete;

  virtual int64_t TargetAmount() const = 0;
  // None when the target pays no currency.
  virtual economy::VideoMultipliedReward* Reward() const = 0;
  // The target offers no further goal.
  virtual bool Completed() const = 0;
  // Marks the current goal collected; the currency to pay (Currency::Invalid() for none).
  virtual app::Currency Collect() = 0;
  virtual persistence::StorageDictionary Serialize() const = 0;

 protected:
  // A fresh reward with the same budget, step log, full amount, multiplier, video source and
  // multiplied flag; the plain amount is recomputed from the full one. Subscribers of the old
  // reward do not carry over.
  static std::unique_ptr<economy::VideoMultipliedReward> ValidateReward(
      const economy::VideoMultipliedReward& currentReward);
};

// One goal with a reward fixed when the quest was drawn.
class SingleQuestTarget final : public QuestTarget {
 public:
  static constexpr std::string_view TargetAmountKey = "TargetAmount";
  static constexpr std::string_view CollectedKey = "CollectedKey";

  // A new goal; the reward is not multiplied unless multiply is set (then at once, without a video).
  SingleQuestTarget(app::BaseVideoAdsManager& videoAdsManager, app::GameEventSequenceManager& stepLog,
                    foundation::VideoSource videoSource, int64_t targetAmount, app::Currency rewardCurrency,
                    bool multiply);
  // A stored goal; a missing reward is the invalid currency, not multiplied.
  SingleQuestTarget(persistence::StorageDictionary storage, app::BaseVideoAdsManager& videoAdsManager,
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

// The endless ladder of an ongoing quest: the predefined targets and rewards by index, then one
// step and one reward for every further goal. It ends when the step is below 1 or the reward past
// the list is invalid (and at once when the record has no targets or rewards). Its rewards always
// pay the full amount.
class OngoingQuestTarget final : public QuestTarget {
 public:
  static constexpr std::string_view TargetIndexKey = "TargetIndex";

  OngoingQuestTarget(persistence::StorageDictionary storage, const app::OngoingQuestProperties& properties,
                     app::BaseVideoAdsManager& videoAdsManager, app::GameEventSequenceManager& stepLog,
                     foundation::VideoSource videoSource);

  int64_t TargetAmount() const override { return _targetAmount; }
  economy::VideoMultipliedReward* Reward() const override { return _reward.get(); }
  bool Completed() const override { return _completed; }
  // The reward of the goal just reached; the target moves to the next index.
  app::Currency Collect() override;
  persistence::StorageDictionary Serialize() const override;

  int32_t TargetIndex() const { return _targetIndex; }

  // The amount of a goal index: P[index] within the list, else P[n-1] + step * (index - n + 1) in
  // 64 bits, saturated; false when the ladder has no goal there (the amount is then P[n-1], or 0
  // for an empty list).
  static bool TargetAmountAt(const app::OngoingQuestProperties& properties, int32_t index, int64_t& amount);

 private:
  void UpdateTarget(int32_t index);
  bool UpdateTargetAmount();
  bool UpdateReward(bool indexChanged);

  mutable persistence::StorageDictionary _storage;
  app::BaseVideoAdsManager& _videoAdsManager;
  app::GameEventSequenceManager& _gameEventSequenceManager;
  const app::OngoingQuestProperties& _properties;
  bool _completed = false;
  int32_t _targetIndex = 0;
  int64_t _targetAmount = 0;
  std::unique_ptr<economy::VideoMultipliedReward> _reward;
};

// A story task's goal: the amount always comes from the balance, and it pays nothing itself.
class StoryChapterTaskQuestTarget final : public QuestTarget {
 public:
  static constexpr std::string_view CollectedKey = "Collected";

  explicit StoryChapterTaskQuestTarget(int64_t targetAmount);
  StoryChapterTaskQuestTarget(persistence::StorageDictionary storage, economy::GameState& gameState,
                              int64_t targetAmount);

  int64_t TargetAmount() const override { return _targetAmount; }
  economy::VideoMultipliedReward* Reward() const override { return nullptr; }
  bool Completed() const override { return _collected; }
  app::Currency Collect() override;
  persistence::StorageDictionary Serialize() const override;

 private:
  mutable persistence::StorageDictionary _storage;
  int64_t _targetAmount;
  bool _collected;
};

}  // namespace fernwake::quests
