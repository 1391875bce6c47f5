#pragma once
// A goal on one tracked statistic: the progressor follows the statistic, the target holds the
// amount and the reward, and the quest combines them into InProgress, Achieved or Completed, pays
// the reward when the player collects it, reports analytics and raises events for the views.
//
// The achieved latch keeps a reached goal reached whatever the statistic does afterwards, until it
// is collected. It is set whenever the quest becomes Achieved, so a save never holds an achieved
// quest without it and the achieved analytics go out once per goal.
//
// The owner calls Release before dropping a quest; the destructor lets go of the statistic too.
// Events are raised synchronously inside the call that caused them, on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/currency/currency.h"
#include "app/device/record_reads.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/quest_analytics.h"
#include "quests/quest_description.h"
#include "quests/quest_progressor.h"
#include "quests/quest_state.h"
#include "quests/quest_target.h"

namespace fernwake::quests {

inline constexpr std::string_view QuestProgressorKey = "Progressor";
inline constexpr std::string_view QuestTargetKey = "Target";
inline constexpr std::string_view QuestIsAchievedKey = "IsAchieved";

template <class P, class T>
class BaseQuest {
 public:
  BaseQuest(const persistence::StorageDictionary& storage, const P& properties, std::unique_ptr<T> target,
            std::unique_ptr<QuestProgressor> progressor, QuestDescription description,
            std::unique_ptr<IQuestAnalytics> questAnalytics, economy::GameState& gameState,
            foundation::CurrenciesEarnedReason earnReason)
      : _gameState(gameState),
        _progressor(std::move(progressor)),
        _target(std::move(target)),
        _description(std::move(description)),
        _earnReason(earnReason),
        _questAnalytics(std::move(questAnalytics)),
        _isAchieved(app::records::Read<bool>(storage, QuestIsAchievedKey, false, "Quest")),
        _properties(properties),
        _progressSubscription(_progressor->ProgressChangedEvent,
                              ProgressHandler(this, &BaseQuest::OnProgressChanged)) {
    _state = DeterminedState();
    // Catches goals reached while the quest was not listening: the progressor has already caught up.
    if (_state == QuestState::Achieved && !_isAchieved) {
      _isAchieved = true;
      SendAchievedAnalytics();
    }
  }
  virtual ~BaseQuest() { ReleaseProgressor(); }
  BaseQuest(const BaseQuest&) = delete;
  BaseQuest& operator=(const BaseQuest&) = delete;

  // Lets go of the progressor and its statistic.
  virtual void Release() { ReleaseProgressor(); }

  // A new dictionary: "Progressor", "Target" and "IsAchieved".
  virtual persistence::StorageDictionary Serialize() const {
    persistence::StorageDictionary storage;
    storage.Set(QuestProgressorKey, _progressor->Serialize());
    storage.Set(QuestTargetKey, _target->Serialize());
    storage.Set(QuestIsAchievedKey, _isAchieved);
    return storage;
  }

  // The player collects the reward; only in state Achieved.
  void Collect() {
    if (_state != QuestState::Achieved) return;
    ForceCollect();
  }

  const P& Properties() const { return _properties; }
  const std::string& Identifier() const { return _properties.Identifier(); }
  foundation::QuestType QuestType() const { return _properties.QuestType(); }
  QuestState State() const { return _state; }
  foundation::LocalizedString Description() const { return _description.Translate(TargetAmount()); }
  // The target amount while latched, otherwise the progressor's progress (which may pass it).
  int64_t Progress() const { return _isAchieved ? TargetAmount() : _progressor->Progress(); }
  int64_t TargetAmount() const { return _target->TargetAmount(); }
  economy::VideoMultipliedReward* Reward() const { return _target->Reward(); }
  // 0 to 1.
  float ProgressPercent() const {
    if (_isAchieved) return 1.0f;
    const int64_t target = TargetAmount();
    const int64_t progress = _progressor->Progress();
    // A goal of 0 is reached by any progress that is not negative (and 0 / 0 has no value).
    if (target == 0) return progress >= 0 ? 1.0f : 0.0f;
    const float percent = static_cast<float>(progress) / static_cast<float>(target);
    if (!(percent > 0.0f)) return 0.0f;
    return percent > 1.0f ? 1.0f : percent;
  }
  bool Achieved() const {
    if (_isAchieved) return true;
    if (_target->Completed()) return false;
    return _progressor->Progress() >= TargetAmount();
  }
  bool IsAchievedLatched() const { return _isAchieved; }
  const T& Target() const { return *_target; }
  const QuestProgressor& Progressor() const { return *_progressor; }

  // (previous state, new state).
  host::Event<QuestState, QuestState> StateChangedEvent;
  // (old progress, new progress), while not latched.
  host::Event<int64_t, int64_t> ProgressChangedEvent;
  host::Event<BaseQuest&> RewardCollectedEvent;

  // Expires with the quest: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 protected:
  // The collection without the state test.
  void ForceCollect() {
    EarnRewards();
    _questAnalytics->RewardCollected(Identifier());
    RewardCollectedEvent.Raise(*this);
    _isAchieved = false;
    if (_state != QuestState::InProgress) {
      const QuestState old = _state;
      _state = QuestState::InProgress;
      StateChangedEvent.Raise(old, QuestState::InProgress);
    }
    SetState(DeterminedState());
  }

  virtual void EarnRewards() {
    const app::Currency currency = _target->Collect();
    if (!currency.IsValid()) return;
    _gameState.EarnCurrencies(currency * foundation::decimal(1), _earnReason,
                              economy::FlyingCurrenciesData(this, 1, 1.0f));
  }

 private:
  using ProgressHandler = host::Event<int64_t, int64_t>::Handler;

  QuestState DeterminedState() const {
    if (_target->Completed()) return QuestState::Completed;
    return Achieved() ? QuestState::Achieved : QuestState::InProgress;
  }

  void SetState(QuestState state) {
    if (state == _state) return;
    const QuestState previous = _state;
    _state = state;
    if (state == QuestState::Achieved) {
      // Also after a collection that lands on a goal already reached, so that goal stays reached
      // and a save in between does not report it twice.
      _isAchieved = true;
      SendAchievedAnalytics();
    }
    StateChangedEvent.Raise(previous, state);
  }

  void OnProgressChanged(int64_t oldProgress, int64_t newProgress) {
    if (_isAchieved) return;
    _isAchieved = !_target->Completed() && _progressor->Progress() >= TargetAmount();
    SetState(DeterminedState());
    ProgressChangedEvent.Raise(oldProgress, newProgress);
  }

  void SendAchievedAnalytics() {
    const economy::VideoMultipliedReward* reward = _target->Reward();
    _questAnalytics->QuestAchieved(Identifier(), TargetAmount(),
                                   reward != nullptr ? reward->Currency() : app::Currency::Invalid());
  }

  void ReleaseProgressor() {
    if (_released) return;
    _released = true;
    _progressSubscription.Reset();
    _progressor->Release();
  }

  economy::GameState& _gameState;
  std::unique_ptr<QuestProgressor> _progressor;
  std::unique_ptr<T> _target;
  QuestDescription _description;
  foundation::CurrenciesEarnedReason _earnReason;
  std::unique_ptr<IQuestAnalytics> _questAnalytics;
  QuestState _state = QuestState::InProgress;
  bool _isAchieved;
  const P& _properties;
  bool _released = false;
  host::EventSubscription<int64_t, int64_t> _progressSubscription;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::quests
