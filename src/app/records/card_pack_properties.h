#pragma once
// Balance records of the card packs: the settings of the feature ("cardPacks"), one record per pack
// type ("cardPack", named by its type) with its fixed rewards and its weighted reward options
// ("cardPackRewardOption", one item of each is picked per opening).
//
// The records own their reward items and hand out pointers to them; they move but never copy, so
// the pointers stay valid for as long as the balance root lives.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/reward_item_properties.h"
#include "foundation/collections/random_provider.h"
#include "foundation/collections/weighted_list.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// Which card-count layout the shop items use.
enum class CardCountViewType : int32_t { BottomLeftRows = 0, BottomLeft = 1, TopLeft = 2 };

}  // namespace fernwake::app

namespace fernwake::foundation {
template <>
struct EnumInfo<app::CardCountViewType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::CardCountViewType> Values[] = {
      {"BottomLeftRows", app::CardCountViewType::BottomLeftRows},
      {"BottomLeft", app::CardCountViewType::BottomLeft},
      {"TopLeft", app::CardCountViewType::TopLeft}};
};
}  // namespace fernwake::foundation

namespace fernwake::app {

// The building, card and currency items nested under one node, each kind in its nested order.
class CardPackRewardItems {
 public:
  explicit CardPackRewardItems(const IPropertyDictionary& node);
  CardPackRewardItems(CardPackRewardItems&&) = default;
  CardPackRewardItems& operator=(CardPackRewardItems&&) = default;
  CardPackRewardItems(const CardPackRewardItems&) = delete;
  CardPackRewardItems& operator=(const CardPackRewardItems&) = delete;

  // Buildings, then cards, then currencies; only enabled items.
  std::vector<const RewardItemProperties*> EnabledItems() const;

 private:
  std::vector<RewardBuildingItemProperties> _buildings;
  std::vector<RewardCardItemProperties> _cards;
  std::vector<RewardCurrencyItemProperties> _currencies;
};

class CardPackRewardOptionProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "cardPackRewardOption";

  // Fills the weighted list with the enabled items whose chance is not about 0, and rescales the
  // shown chances when the weights do not add up to 1.
  explicit CardPackRewardOptionProperties(const IPropertyDictionary& node);
  CardPackRewardOptionProperties(CardPackRewardOptionProperties&&) = default;
  CardPackRewardOptionProperties& operator=(CardPackRewardOptionProperties&&) = default;

  bool HasRewards() const { return _rewardOptions.Count() > 0; }
  // One item drawn by weight; nullptr when the option has none.
  const RewardItemProperties* PickReward(foundation::IRandomProvider* randomProvider = nullptr) const;
  // Every item of the weighted list, in order (for display).
  std::vector<const RewardItemProperties*> Rewards() const { return _rewardOptions.GetAllKeys(); }

 private:
  // Holds the items the weighted list points to; their shown chances are set here, once.
  std::vector<RewardBuildingItemProperties> _buildings;
  std::vector<RewardCardItemProperties> _cards;
  std::vector<RewardCurrencyItemProperties> _currencies;
  foundation::WeightedList<const RewardItemProperties*> _rewardOptions;
};

class CardPackProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "cardPack";

  // The record of a node whose base key names a pack type; nullopt, logged, for any other key.
  static std::optional<CardPackProperties> TryCreate(const IPropertyDictionary& node);
  // Every "cardPack" entry of the root in order; of two entries of one type the first is kept.
  static std::vector<CardPackProperties> CreateAll(const IPropertyDictionaryRoot& root);

  CardPackProperties(CardPackProperties&&) = default;
  CardPackProperties& operator=(CardPackProperties&&) = default;

  foundation::CardPackType CardPackType() const { return _cardPackType; }
  // The token price of a paid pack; the invalid currency when there is none.
  const Currency& Cost() const { return _cost; }
  // "unknown" when no store product sells the pack.
  const std::string& IAPGameProductName() const { return _iapGameProductName; }
  bool HasBonusReward() const { return _hasBonusReward; }
  // The fixed rewards: enabled building, then card, then currency items.
  const std::vector<const RewardItemProperties*>& Rewards() const { return _rewards; }
  const std::vector<CardPackRewardOptionProperties>& RewardOptions() const { return _rewardOptions; }

 private:
  CardPackProperties(const IPropertyDictionary& node, foundation::CardPackType type);

  foundation::CardPackType _cardPackType;
  Currency _cost;
  std::string _iapGameProductName;
  bool _hasBonusReward;
  CardPackRewardItems _items;
  std::vector<const RewardItemProperties*> _rewards;
  std::vector<CardPackRewardOptionProperties> _rewardOptions;
};

class CardPackManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "cardPacks";

  // Every key of "cardPacks" is required; the pack records come from the root's "cardPack" entries.
  explicit CardPackManagerProperties(const IPropertyDictionaryRoot& root);

  const std::vector<CardPackProperties>& AllCardPackProperties() const { return _allCardPackProperties; }
  // The pack of that type, or nullptr.
  const CardPackProperties* GetCardPackProperties(foundation::CardPackType type) const;

  double FreeCardPackRefreshTimerHours() const { return _freeCardPackRefreshTimerHours; }
  int32_t FreeCardPackSkipRefreshTimeLevel() const { return _freeCardPackSkipRefreshTimeLevel; }
  int32_t MaxHigherBuildingLevel() const { return _maxHigherBuildingLevel; }
  const std::vector<foundation::CurrencyType>& CurrencySorting() const { return _currencySorting; }
  const std::vector<foundation::BuildingType>& BuildingSorting() const { return _buildingSorting; }
  // Each names a BuildingType or a CurrencyType.
  const std::vector<std::string>& ScrollableRewardsSorting() const { return _scrollableRewardsSorting; }
  bool HasCardCountViews() const { return _hasCardCountViews; }
  app::CardCountViewType CardCountViewType() const { return _cardCountViewType; }
  bool HasRewardedInterstitial() const { return _hasRewardedInterstitial; }
  bool HasCardCarousel() const { return _hasCardCarousel; }

 private:
  std::vector<CardPackProperties> _allCardPackProperties;
  double _freeCardPackRefreshTimerHours;
  int32_t _freeCardPackSkipRefreshTimeLevel;
  int32_t _maxHigherBuildingLevel;
  std::vector<foundation::CurrencyType> _currencySorting;
  std::vector<foundation::BuildingType> _buildingSorting;
  std::vector<std::string> _scrollableRewardsSorting;
  bool _hasCardCountViews;
  app::CardCountViewType _cardCountViewType;
  bool _hasRewardedInterstitial;
  bool _hasCardCarousel;
};

}  // namespace fernwake::app
