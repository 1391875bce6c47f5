/*
 * Turns balance nodes into card pack records and prepares the weighted draws made when a pack is
 * opened. The manager record builds the list of packs first and then reads its own settings, while
 * each pack gathers its fixed items and its reward options from its own node. A pack with an
 * unknown or repeated type is logged and dropped, and a bad optional value falls back to its
 * default. The manager's own settings have no such fallback. Reward pointers aim into vectors
 * owned by the same record, so they are good only while that record lives.
 */
#include "app/records/card_pack_properties.h"

#include "app/properties/property_errors.h"
#include "app/records/grid_tile_properties.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::app {

namespace {

// An optional value that is present but does not parse reads as its default, logged: one bad
// line must not take the whole pack feature down.
template <class M>
M OptionalOrDefault(const IPropertyDictionary& node, std::string_view key, M defaultValue) {
  // A missing key is normal and gives the default silently; only a value that is present but
  // malformed is logged.
  if (!node.HasProperty(key)) return defaultValue;
  try {
    // Only PropertyError is turned into the default; an exception of another kind passes through
    // to the caller.
    return node.GetProperty<M>(key);
  } catch (const PropertyError& error) {
    host::EngineLog::Error("[CardPackProperties] '" + node.FullBaseKey() + "." + std::string(key) +
                           "' is not a valid value, using its default: " + error.what());
    return defaultValue;
  }
}

// A template because the three item vectors hold different types that share only their base. It
// stores the address of each element, so the vector passed in must not grow or shrink afterwards.
template <class Items>
void AppendEnabled(const Items& items, std::vector<const RewardItemProperties*>& out) {
  for (const auto& item : items) {
    if (item.IsEnabled()) out.push_back(&item);
  }
}

}  // namespace

CardPackRewardItems::CardPackRewardItems(const IPropertyDictionary& node)
    : _buildings(RewardBuildingItemProperties::CreateAllNested(node)),
      _cards(RewardCardItemProperties::CreateAllNested(node)),
      _currencies(RewardCurrencyItemProperties::CreateAllNested(node)) {}

std::vector<const RewardItemProperties*> CardPackRewardItems::EnabledItems() const {
  std::vector<const RewardItemProperties*> items;
  AppendEnabled(_buildings, items);
  AppendEnabled(_cards, items);
  AppendEnabled(_currencies, items);
  return items;
}

// The item vectors are filled in the initializer list and never resized later, which is what
// allows the body to store pointers to their elements.
CardPackRewardOptionProperties::CardPackRewardOptionProperties(const IPropertyDictionary& node)
    : _buildings(RewardBuildingItemProperties::CreateAllNested(node)),
      _cards(RewardCardItemProperties::CreateAllNested(node)),
      _currencies(RewardCurrencyItemProperties::CreateAllNested(node)) {
  // The weighted list keeps const pointers, so the same items are also remembered here as mutable
  // ones for the update of their shown chance.
  std::vector<RewardItemProperties*> added;
  auto add = [&](auto& items) {
    for (auto& item : items) {
      // An item left out here is also missing from Rewards() and from the total below. If no item
      // passes, HasRewards() is false.
      if (!item.IsEnabled() || RewardItemProperties::ApproximatelyEqual(item.Chance(), 0.0f)) continue;
      _rewardOptions.Add(&item, item.Chance());
      added.push_back(&item);
    }
  };
  add(_buildings);
  add(_cards);
  add(_currencies);

  // Chances of 2, 1 and 1 add up to 4, so each of the three items is updated with 4; 0.5, 0.3 and
  // 0.2 add up to about 1 and stay as they are. The sum must be complete before the first update,
  // and the comparison is approximate because float sums seldom hit 1 exactly.
  float total = 0.0f;
  for (const RewardItemProperties* item : added) total += item->Chance();
  if (added.empty() || RewardItemProperties::ApproximatelyEqual(total, 1.0f)) return;
  for (RewardItemProperties* item : added) item->UpdateVisualChance(total);
}

const RewardItemProperties* CardPackRewardOptionProperties::PickReward(
    foundation::IRandomProvider* randomProvider) const {
  return _rewardOptions.PickRandom(randomProvider);
}

// Members are initialized in the order the class declares them, so _items must stay declared
// before _rewards, which collects pointers into it.
CardPackProperties::CardPackProperties(const IPropertyDictionary& node, foundation::CardPackType type)
    : _cardPackType(type),
      _cost(OptionalOrDefault<Currency>(node, "cost", Currency::Invalid())),
      _iapGameProductName(OptionalOrDefault<std::string>(node, "iap", "unknown")),
      _hasBonusReward(OptionalOrDefault<bool>(node, "hasBonusReward", false)),
      _items(node),
      _rewards(_items.EnabledItems()),
      _rewardOptions(node.GetAllNestedPropertyDictionariesWithType(
          CardPackRewardOptionProperties::PropertiesTypeKey,
          [](const IPropertyDictionary& child) { return CardPackRewardOptionProperties(child); })) {}

std::optional<CardPackProperties> CardPackProperties::TryCreate(const IPropertyDictionary& node) {
  // Exactly a type's name: a number or another spelling would name a pack by accident.
  std::optional<foundation::CardPackType> type;
  for (const auto& [name, value] : foundation::EnumInfo<foundation::CardPackType>::Values) {
    if (name == node.BaseKey()) type = value;
  }
  if (!type) {
    host::EngineLog::Error("[CardPackProperties] '" + node.FullBaseKey() +
                           "' names no card pack type; the record is skipped");
    return std::nullopt;
  }
  // The private constructor is called only here, so a pack's type is one that EnumInfo lists.
  return CardPackProperties(node, *type);
}

std::vector<CardPackProperties> CardPackProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  std::vector<CardPackProperties> packs;
  const IPropertyDictionary& rootNode = root.RootPropertyDictionary();
  for (size_t i = 0, n = rootNode.NestedPropertyDictionaryCount(); i < n; ++i) {
    const IPropertyDictionary& node = rootNode.NestedPropertyDictionaryAt(i);
    // The type tag is tested before the base key, so the root's other records are passed over
    // silently instead of being logged as packs with a bad name.
    if (!node.Type() || *node.Type() != PropertiesTypeKey) continue;
    std::optional<CardPackProperties> pack = TryCreate(node);
    if (!pack) continue;
    bool duplicate = false;
    // GetCardPackProperties stops at the first match, so a second record of a type could never be
    // reached through it, yet would still show up in AllCardPackProperties().
    for (const CardPackProperties& kept : packs) duplicate = duplicate || kept.CardPackType() == pack->CardPackType();
    if (duplicate) {
      host::EngineLog::Error("[CardPackProperties] a second record of the card pack type " +
                             foundation::EnumExtensions::EnumName(pack->CardPackType()) + " ('" + node.FullBaseKey() +
                             "') is skipped; the first is kept");
      continue;
    }
    // Growing this vector moves the earlier packs. Their reward pointers survive, since moving a
    // vector hands over its buffer and leaves the elements where they are.
    packs.push_back(std::move(*pack));
  }
  return packs;
}

CardPackManagerProperties::CardPackManagerProperties(const IPropertyDictionaryRoot& root)
    : _allCardPackProperties(CardPackProperties::CreateAll(root)) {
  const IPropertyDictionary& node = records_detail::RootNode(root, PropertiesBaseKey);
  _freeCardPackRefreshTimerHours = node.GetProperty<double>("freeCardPackRefreshTimerHours");
  _freeCardPackSkipRefreshTimeLevel = node.GetProperty<int32_t>("skipRefreshTimeLevel");
  _maxHigherBuildingLevel = node.GetProperty<int32_t>("maxHigherBuildingLevel");
  _currencySorting = node.GetPropertyList<foundation::CurrencyType>("currencySorting");
  _buildingSorting = node.GetPropertyList<foundation::BuildingType>("buildingSorting");
  _scrollableRewardsSorting = node.GetPropertyList<std::string>("scrollableRewardsSorting");
  _hasCardCountViews = node.GetProperty<bool>("hasCardCountViews");
  _cardCountViewType = node.GetProperty<app::CardCountViewType>("cardCountType");
  _hasRewardedInterstitial = node.GetProperty<bool>("hasRewardedInterstitial");
  _hasCardCarousel = node.GetProperty<bool>("hasCardCarousel");
}

// The pointer leads into the manager's own list, which does not change after construction.
const CardPackProperties* CardPackManagerProperties::GetCardPackProperties(foundation::CardPackType type) const {
  for (const CardPackProperties& pack : _allCardPackProperties) {
    if (pack.CardPackType() == type) return &pack;
  }
  return nullptr;
}

}  // namespace fernwake::app
