/*
 * Holds the rewards of the two daily bonus tracks and moves them from Locked through Unlocked to
 * Collected. A day lapse changes _day and may generate a new set; TryUnlockRewards then puts the
 * rewards now due in _unclaimedRewards. TryCollectNextReward shows the head of that queue, which
 * leaves it only when the popup reports back to OnCollected. The queue is separate from the set,
 * so rewards waiting there survive a new set. Each module needs Initialize before its first day
 * lapse, because generation draws on what is given there.
 */
#include "economy/dailybonus/daily_bonus_module.h"

#include <algorithm>
#include <limits>

#include "app/device/record_reads.h"
#include "app/popups/reward_popup_requests.h"
#include "economy/stored_reads.h"
#include "foundation/collections/list_queries.h"
#include "foundation/text/enum_extensions.h"

namespace fernwake::economy {
namespace {
constexpr std::string_view Owner = "DailyBonusModule";
}  // namespace

// Brings the spellings of a known currency to one key. A name that parses to no known type is kept
// as it is, and whatever parses to Card becomes plain "Card".
std::string NormalisedCurrencyName(const std::string& name) {
  foundation::CurrencyType type = foundation::EnumExtensions::ToCurrencyType(name);
  if (type == foundation::CurrencyType::Unknown) return name;
  if (type == foundation::CurrencyType::Card) return "Card";
  return foundation::EnumExtensions::ToCurrencyString(type);
}

DailyBonusModule::DailyBonusModule(persistence::StorageDictionary storage, app::PopupManager& popupManager,
                                   const app::Properties& properties, RewardType storedRewardType,
                                   foundation::IRandomProvider& randomProvider)
    : _storage(std::move(storage)), _popupManager(popupManager), _properties(properties), _random(randomProvider) {
  const app::BuildingPropertiesList& buildings = properties.BuildingPropertiesList();
  for (auto& node : stored::ReadNodes(_storage, RewardsKey, Owner))
    _dailyBonusRewards.push_back(std::make_unique<DailyBonusReward>(node, buildings, storedRewardType));
  _day = app::records::Read<int32_t>(_storage, DayKey, 0, Owner);
  for (auto& node : stored::ReadNodes(_storage, UnclaimedRewardsKey, Owner))
    _unclaimedRewards.emplace_back(node, buildings);
}

persistence::StorageDictionary DailyBonusModule::Serialize() const {
  _storage.Set(RewardsKey, _dailyBonusRewards);
  _storage.Set(DayKey, _day);
  _storage.Set(UnclaimedRewardsKey, _unclaimedRewards);
  return _storage;
}

// The candidates must not be empty, as one is read without a check. Each call removes at least the
// picked entry, which is what ends the callers' loops. A valid pick takes its namesakes with it:
// from Cash 10, Cash 20 and Card 1, picking Cash 20 leaves only Card 1.
void DailyBonusModule::PickCurrency(std::vector<app::Currency>& candidates, app::Currencies& into) {
  int index = _random.Range(0, static_cast<int>(candidates.size()));
  if (index < 0 || index >= static_cast<int>(candidates.size())) index = 0;
  // A copy, because the erase below would invalidate a reference.
  app::Currency picked = candidates[static_cast<size_t>(index)];
  if (!picked.IsValid()) {
    candidates.erase(candidates.begin() + index);
    return;
  }
  std::erase_if(candidates, [&](const app::Currency& c) { return c.IsMatchingName(picked); });
  into.SetValue(NormalisedCurrencyName(picked.Name()), picked.Value());
}

void DailyBonusModule::TryUnlockRewards() {
  // Catches up on earlier days: with _day 3, locked rewards of days 1, 2 and 3 are all due. The
  // pointers do not own the rewards, so listeners of the change event must not cause a new set to
  // be generated.
  std::vector<DailyBonusReward*> due;
  for (const auto& reward : _dailyBonusRewards)
    if (reward->State() == DailyRewardState::Locked && reward->Day() <= _day) due.push_back(reward.get());
  for (DailyBonusReward* reward : due) {
    bool queued = std::any_of(_unclaimedRewards.begin(), _unclaimedRewards.end(),
                              [&](const auto& u) { return u.UniqueIdentifier == reward->UniqueIdentifier(); });
    // For a reward that is already queued only the state is brought in line, so it is not offered
    // twice.
    if (!queued) {
      bool last = !_dailyBonusRewards.empty() && _dailyBonusRewards.back().get() == reward;
      _unclaimedRewards.emplace_back(*reward, reward->RewardType() == RewardType::Milestone || last);
      FireUnclaimedRewardsChangedEvent();
    }
    reward->SetState(DailyRewardState::Unlocked);
  }
}

void DailyBonusModule::TryCollectNextReward() {
  if (_unclaimedRewards.empty()) return;
  const DailyBonusUnclaimedReward& head = _unclaimedRewards.front();
  // The gift box is known only once built; the receive popup's callback must not keep it alive.
  auto giftBox = std::make_shared<std::weak_ptr<app::PopupRequest>>();
  // Copied because head refers into the queue, which may change before the callback runs.
  std::string id = head.UniqueIdentifier;
  auto receive = std::make_shared<app::ReceiveRewardPopupRequest>(
      *head.Reward, foundation::CurrenciesEarnedReason::DailyBonus, foundation::WarehouseSource::DailyBonus,
      _properties, false, [this, id, giftBox](const app::Reward&) { OnCollected(id, *giftBox); }, true,
      foundation::RewardHeaderTitleType::Default, std::nullopt);
  std::shared_ptr<app::PopupRequest> request = receive;
  if (head.ShowGiftBox) {
    // The box's callback owns receive, so a strong pointer back to the box would form a cycle that
    // frees neither. Without a box the weak pointer stays empty and OnCollected closes nothing.
    auto box = std::make_shared<app::GiftBoxRewardPopupRequest>(
        head.GiftBoxType, [this, receive] { _popupManager.RequestInActiveSequence(receive); }, nullptr, false, false,
        std::nullopt, nullptr, false);
    *giftBox = box;
    request = box;
  }
  _popupManager.RequestInActiveSequence(request);
}

void DailyBonusModule::OnCollected(const std::string& uniqueIdentifier,
                                   const std::weak_ptr<app::PopupRequest>& giftBox) {
  if (auto box = giftBox.lock()) _popupManager.ClosePopup(box, true);
  auto it = std::find_if(_dailyBonusRewards.begin(), _dailyBonusRewards.end(),
                         [&](const auto& r) { return r->UniqueIdentifier() == uniqueIdentifier; });
  // There is no match when a new set has replaced the one this reward came from; the queue entry
  // is still removed below.
  if (it != _dailyBonusRewards.end()) (*it)->SetState(DailyRewardState::Collected);
  // The popup hands back a copy of the reward: the head is matched by its identifier.
  if (!_unclaimedRewards.empty() && _unclaimedRewards.front().UniqueIdentifier == uniqueIdentifier) {
    _unclaimedRewards.pop_front();
    FireUnclaimedRewardsChangedEvent();
  }
}

// ---- progress ----

DailyBonusProgressModule::DailyBonusProgressModule(persistence::StorageDictionary storage,
                                                   app::PopupManager& popupManager, const app::Properties& properties,
                                                   IPlayerLevel& gameState, foundation::IRandomProvider& randomProvider)
    : DailyBonusModule(std::move(storage), popupManager, properties, RewardType::Milestone, randomProvider),
      _gameState(gameState),
      _buildingList(properties.BuildingPropertiesList()) {}

// Ignores the length of the gap, so missed days do not reset this track. With milestones on days 3
// and 7, day 7 becomes 8, which is past the last one, and a new set starts at day 1. An empty set
// has last day 0, so the first lapse generates one.
void DailyBonusProgressModule::LapseDay(foundation::TimeSpan) {
  ++_day;
  int32_t lastDay = 0;
  for (const auto& reward : _dailyBonusRewards) lastDay = std::max(lastDay, reward->Day());
  if (lastDay < _day) {
    _day = 1;
    GenerateRewards();
  }
  TryUnlockRewards();
}

void DailyBonusProgressModule::GenerateRewards() {
  std::vector<std::unique_ptr<DailyBonusReward>> rewards;
  for (const auto& milestone : _milestones) rewards.push_back(GenerateMilestoneReward(milestone));
  _dailyBonusRewards = std::move(rewards);
}

std::unique_ptr<DailyBonusReward> DailyBonusProgressModule::GenerateMilestoneReward(
    const app::DailyBonusMilestoneProperties& milestone) {
  app::Reward reward;
  if (milestone.CanContainBuilding() && _random.Range() <= milestone.BuildingChance()) {
    // Summed in 64 bits and clamped, so a large offset cannot overflow. At player level 10 with an
    // offset of 3, buildings unlocked at level 13 qualify.
    int64_t level = static_cast<int64_t>(_gameState.Level()) + milestone.MaxHigherBuildingLevel();
    auto unlockLevel = static_cast<int32_t>(std::clamp<int64_t>(level, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
    std::vector<const app::TARNBuildingProperties*> candidates;
    for (const auto* building : _buildingList.GetBuildings(foundation::BuildingAvailability::DailyBonus,
                                                           milestone.BuildingType())) {
      if (building->BuildingRarity() == milestone.BuildingRarity() && building->IsUnlocked(unlockLevel))
        candidates.push_back(building);
    }
    auto shuffled = foundation::Shuffle(candidates, &_random);
    // If no building matches, the reward goes without one and the currencies below fill the whole
    // count.
    if (!shuffled.empty()) reward.AddBuilding(shuffled.front());
  }
  std::vector<app::Currency> candidates;
  for (const auto& currency : milestone.RandomRewards())
    if (currency.IsValid()) candidates.push_back(currency);
  app::Currencies currencies;
  // A building uses up one of the rewards: 3 rewards with one building leave two currency picks.
  // The loop ends early when the candidates run out.
  for (int64_t left = static_cast<int64_t>(milestone.NumberOfRewards()) - static_cast<int64_t>(reward.Buildings().size());
       left > 0 && !candidates.empty(); --left)
    PickCurrency(candidates, currencies);
  reward.SetCurrencies(std::move(currencies));
  return std::make_unique<DailyBonusReward>(std::move(reward), milestone.Day(), RewardType::Milestone,
                                            milestone.GiftBoxType());
}

// ---- rewards ----

DailyBonusRewardsModule::DailyBonusRewardsModule(persistence::StorageDictionary storage,
                                                 app::PopupManager& popupManager, const app::Properties& properties,
                                                 GameStats& gameStats, foundation::IRandomProvider& randomProvider)
    : DailyBonusModule(std::move(storage), popupManager, properties, RewardType::Daily, randomProvider),
      _gameStats(gameStats) {}

void DailyBonusRewardsModule::Initialize(std::vector<app::Currency> rewardsPool, int32_t daySevenRewardAmount,
                                         foundation::GiftBoxType finalRewardGiftBoxType) {
  _rewardsPool = std::move(rewardsPool);
  _daySevenRewardAmount = daySevenRewardAmount;
  _finalRewardGiftBoxType = finalRewardGiftBoxType;
}

void DailyBonusRewardsModule::LapseDay(foundation::TimeSpan timeSinceLapse) { IncrementStreak(timeSinceLapse.TotalDays()); }

// A gap under one full day continues the streak; a longer one, or an empty set, restarts it at day
// 1. With seven rewards, day 7 becomes 8, which wraps to day 1 with a new set and counts a
// completed streak, whether or not the rewards were collected.
void DailyBonusRewardsModule::IncrementStreak(double days) {
  if (!_dailyBonusRewards.empty() && days < 1.0) {
    ++_day;
    if (_day > static_cast<int64_t>(_dailyBonusRewards.size())) {
      // Set before GenerateRewards, which unlocks by _day: a value still at 8 would unlock the
      // whole new set at once.
      _day = 1;
      GenerateRewards();
      TryUnlockRewards();
      _gameStats.DailyRewardStreakCompleted();
    }
  } else {
    _day = 1;
    GenerateRewards();
  }
  TryUnlockRewards();
}

void DailyBonusRewardsModule::GenerateRewards() {
  std::vector<std::unique_ptr<DailyBonusReward>> rewards;
  for (int32_t day = 1; day <= DailyRewardsCount; ++day)
    rewards.push_back(GenerateDailyReward(1, day, foundation::GiftBoxType::BlueYellow));
  rewards.push_back(GenerateDailyReward(_daySevenRewardAmount, DailyRewardsCount + 1, _finalRewardGiftBoxType));
  _dailyBonusRewards = std::move(rewards);
  TryUnlockRewards();
}

// Rewards already in the unclaimed queue stay there; only the set and the day start over.
void DailyBonusRewardsModule::ResetStreak() {
  _day = 1;
  GenerateRewards();
  TryUnlockRewards();
}

// Counts distinct keys rather than picks, so an invalid pool entry costs no slot. A rewardCount of
// 3 on a pool with two currency names yields two. The pool is copied because PickCurrency consumes
// its candidates.
std::unique_ptr<DailyBonusReward> DailyBonusRewardsModule::GenerateDailyReward(int32_t rewardCount, int32_t day,
                                                                               foundation::GiftBoxType giftBoxType) {
  std::vector<app::Currency> candidates = _rewardsPool;
  app::Currencies currencies;
  while (currencies.KeyCount() < rewardCount && !candidates.empty()) PickCurrency(candidates, currencies);
  return std::make_unique<DailyBonusReward>(std::move(currencies), day, RewardType::Daily, giftBoxType);
}

}  // namespace fernwake::economy
