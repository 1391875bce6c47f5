/*
 * Builds the ordered list of what a pack can give and splits it for display.
 * AllCardPackContentItems gathers the item pointers, OrderCardPackContents moves them from a
 * working list into the result in stages, and SplitCardPackContents divides that result by the
 * chance flag. Each stage uses Take, which removes what it picks, so an item lands in the first
 * stage that claims it and cannot appear twice. The lists hold borrowed pointers, so the pack's
 * records must outlive them.
 */
#include "views/cards/card_pack_contents_rules.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <set>

#include "cards/card.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::views {

using foundation::AnimalRarity;
using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::CurrencyType;

namespace {

// The size test comes first because std::equal walks b for as long as a lasts. The casts matter
// too: std::tolower is undefined for negative values, which a plain char can hold.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Scans the enum's names from the start and returns the value of the first match in any letter
// case. Text that names nothing gives nullopt, which callers use to try another enum or to warn.
template <class E>
std::optional<E> NamedValue(std::string_view text) {
  for (const auto& [name, value] : foundation::EnumInfo<E>::Values)
    if (SameIgnoringCase(name, text)) return value;
  return std::nullopt;
}

// An unlisted value gives -1 and so sorts before position 0. With a sorting of {Cash, Gold}, Gold
// is 1 and XP is -1, so the order becomes XP, Cash, Gold.
template <class T>
int32_t PositionIn(const std::vector<T>& list, T value) {
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

const app::RewardBuildingItemProperties* AsBuilding(const app::RewardItemProperties* item) {
  return dynamic_cast<const app::RewardBuildingItemProperties*>(item);
}
const app::RewardCardItemProperties* AsCard(const app::RewardItemProperties* item) {
  return dynamic_cast<const app::RewardCardItemProperties*>(item);
}
// A card item can pass this cast as well, which is why currencyPosition asks AsCard before it
// reads the key.
const app::RewardCurrencyItemProperties* AsCurrency(const app::RewardItemProperties* item) {
  return dynamic_cast<const app::RewardCurrencyItemProperties*>(item);
}

// One unlocked building with the exact rarity and an overlapping type is enough. Types are
// compared by overlap, not equality, so an entry may cover several types. Without a building list
// nothing counts as available.
bool BuildingAvailable(BuildingType type, BuildingRarity rarity, int32_t levelLimit, const CardPackContentsWorld& world) {
  if (world.applicableBuildings == nullptr) return false;
  return std::any_of(world.applicableBuildings->begin(), world.applicableBuildings->end(),
                     [&](const app::TARNBuildingProperties* building) {
                       return building != nullptr && foundation::EnumExtensions::HasOverlap(building->BuildingType(), type) &&
                              building->BuildingRarity() == rarity && building->IsUnlocked(levelLimit);
                     });
}

// The rarity belongs to the animal and the unlock to the card, so the two tables are joined on the
// animal type. If a table or the stats are null the answer is false, and the card items of that
// rarity are then left out.
bool CardAvailable(AnimalRarity rarity, int32_t level, const CardPackContentsWorld& world) {
  if (world.animals == nullptr || world.cards == nullptr || world.gameStats == nullptr) return false;
  for (const app::AnimalProperties& animal : *world.animals) {
    if (animal.AnimalRarity() != rarity) continue;
    for (const app::CardProperties& card : *world.cards)
      if (card.AnimalType() == animal.AnimalType() && cards::IsCardUnlocked(card, level, *world.gameStats)) return true;
  }
  return false;
}

// Moves the items the predicate picks out of `items`, in order.
template <class Pick>
CardPackContentItems Take(CardPackContentItems& items, Pick pick) {
  CardPackContentItems taken;
  // The partition is stable, so both halves keep their order: from {a, X, b, Y}, picking the
  // capitals leaves {a, b} and returns {X, Y}.
  auto keep = std::stable_partition(items.begin(), items.end(), [&](const app::RewardItemProperties* i) { return !pick(i); });
  taken.assign(keep, items.end());
  items.erase(keep, items.end());
  return taken;
}

}  // namespace

CardPackContentItems AllCardPackContentItems(const app::CardPackProperties& pack) {
  CardPackContentItems items = pack.Rewards();
  for (const app::CardPackRewardOptionProperties& option : pack.RewardOptions()) {
    if (!option.HasRewards()) continue;
    for (const app::RewardItemProperties* item : option.Rewards()) items.push_back(item);
  }
  return items;
}

CardPackContentItems OrderCardPackContents(CardPackContentItems items, const CardPackContentsSortings& sortings,
                                           int32_t level, const CardPackContentsWorld& world) {
  // With the nulls dropped here the result holds none, which SplitCardPackContents needs because
  // it dereferences each item.
  items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
  // A balance that adds an absurd margin must not wrap the level around.
  const int64_t wide = static_cast<int64_t>(level) + sortings.maxHigherBuildingLevel;
  // For example, level 20 with a margin of 2147483647 adds up to 2147483667 in 64 bits and is
  // clamped to 2147483647.
  const auto levelLimit = static_cast<int32_t>(std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max()));

  // An unsupported entry is met again for each of the four rarities; the set lets its message
  // through once.
  std::set<std::string> warned;
  const auto warn = [&](const std::string& message) {
    if (warned.insert(message).second) host::EngineLog::Warning(message);
  };

  CardPackContentItems ordered;
  using foundation::VisualRarity;
  for (VisualRarity visual : {VisualRarity::Special, VisualRarity::Legendary, VisualRarity::Rare, VisualRarity::Common}) {
    const std::string rarityName = foundation::EnumExtensions::EnumName(visual);
    for (const std::string& entry : sortings.scrollableRewardsSorting) {
      // The building names are tried first, so a name found in both enums counts as a building
      // type. The visual rarity is then matched to the building or animal rarity by its name, not
      // by its number.
      if (const auto type = NamedValue<BuildingType>(entry)) {
        const auto rarity = NamedValue<BuildingRarity>(rarityName);
        if (!rarity) {
          warn(rarityName + " is not a supported BuildingRarity.");
          continue;
        }
        CardPackContentItems taken = Take(items, [&](const app::RewardItemProperties* item) {
          const auto* building = AsBuilding(item);
          return building != nullptr && foundation::EnumExtensions::HasOverlap(building->BuildingType(), *type) &&
                 building->BuildingRarity() == *rarity;
        });
        // Take has already removed these items, so an unavailable group is dropped here and does
        // not come back in the sorted groups below.
        if (!taken.empty() && BuildingAvailable(*type, *rarity, levelLimit, world))
          ordered.insert(ordered.end(), taken.begin(), taken.end());
      } else if (const auto currency = NamedValue<CurrencyType>(entry)) {
        if (*currency != CurrencyType::Card) {
          warn("Non-Card CurrencyType rewards are not yet supported fo the scrollable rewards, these will currently be "
               "shown in a different section");
          // Nothing was taken, so these items stay in the list and join the currency group at the
          // end.
          continue;
        }
        const auto rarity = NamedValue<AnimalRarity>(rarityName);
        if (!rarity) {
          warn(rarityName + " is not a supported AnimalRarity.");
          continue;
        }
        CardPackContentItems taken = Take(items, [&](const app::RewardItemProperties* item) {
          const auto* card = AsCard(item);
          return card != nullptr && card->AnimalRarity() == *rarity;
        });
        // Cards are tested at the plain level; the margin for higher levels applies to buildings
        // alone.
        if (!taken.empty() && CardAvailable(*rarity, level, world)) ordered.insert(ordered.end(), taken.begin(), taken.end());
      } else {
        warn(entry + " is not a supported BuildingType or CurrencyType.");
      }
    }
  }

  // What no scrollable entry claimed is only sorted, not tested for availability. Here the type
  // must equal a listed one, while the entries above match by overlap.
  CardPackContentItems buildings = Take(items, [](const app::RewardItemProperties* i) { return AsBuilding(i) != nullptr; });
  std::stable_sort(buildings.begin(), buildings.end(), [&](const auto* a, const auto* b) {
    return PositionIn(sortings.buildingSorting, AsBuilding(a)->BuildingType()) <
           PositionIn(sortings.buildingSorting, AsBuilding(b)->BuildingType());
  });
  ordered.insert(ordered.end(), buildings.begin(), buildings.end());

  CardPackContentItems currencies = Take(items, [](const app::RewardItemProperties* i) { return AsCurrency(i) != nullptr; });
  const auto currencyPosition = [&](const app::RewardItemProperties* item) {
    // A card item's key names its node, not a currency: its currency is the cards'.
    const CurrencyType type =
        AsCard(item) != nullptr ? CurrencyType::Card : foundation::EnumExtensions::ToCurrencyType(item->Key());
    return PositionIn(sortings.currencySorting, type);
  };
  std::stable_sort(currencies.begin(), currencies.end(),
                   [&](const auto* a, const auto* b) { return currencyPosition(a) < currencyPosition(b); });
  ordered.insert(ordered.end(), currencies.begin(), currencies.end());
  return ordered;
}

CardPackContentGroups SplitCardPackContents(const CardPackContentItems& ordered) {
  CardPackContentGroups groups;
  for (const app::RewardItemProperties* item : ordered) (item->IsChanceItem() ? groups.rare : groups.guaranteed).push_back(item);
  return groups;
}

}  // namespace fernwake::views
