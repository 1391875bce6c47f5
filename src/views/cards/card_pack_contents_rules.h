#pragma once
// The list of the card-pack contents popup without a UI tree: every item a pack's records can give,
// in the order the pack's sortings ask, left out where the player could not receive it now, and
// split into the guaranteed and the chance group.

#include <cstdint>
#include <string>
#include <vector>

#include "app/records/animal_properties.h"
#include "app/records/building_properties.h"
#include "app/records/card_pack_properties.h"
#include "app/records/card_properties.h"
#include "app/records/reward_item_properties.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/enum_types.h"

namespace fernwake::views {

using CardPackContentItems = std::vector<const app::RewardItemProperties*>;

// The pack's fixed rewards, then those of every option that has rewards, in option order.
CardPackContentItems AllCardPackContentItems(const app::CardPackProperties& pack);

// What the order reads besides the items.
struct CardPackContentsSortings {
  std::vector<foundation::CurrencyType> currencySorting;
  std::vector<foundation::BuildingType> buildingSorting;
  std::vector<std::string> scrollableRewardsSorting;
  int32_t maxHigherBuildingLevel = 0;
};

// What the player could receive: the buildings packs may hold, and the species and cards.
struct CardPackContentsWorld {
  const std::vector<const app::TARNBuildingProperties*>* applicableBuildings = nullptr;
  const std::vector<app::AnimalProperties>* animals = nullptr;
  const std::vector<app::CardProperties>* cards = nullptr;
  economy::GameStats* gameStats = nullptr;
};

// Rarest first (Special, Legendary, Rare, Common), within a rarity the scrollable entries in order:
// a building type's items of that rarity while a building they could give is unlocked at
// level + MaxHigherBuildingLevel, the card items of that rarity while a card of it is unlocked at
// the level; items an entry takes but that are not available are left out. Then the remaining
// building items by the building sorting, then the remaining currency and card items by the
// currency sorting (a type not listed first). Equal positions keep the records' order. Unsupported
// entries and rarities are logged as warnings, once per call, and skipped.
CardPackContentItems OrderCardPackContents(CardPackContentItems items, const CardPackContentsSortings& sortings,
                                           int32_t level, const CardPackContentsWorld& world);

// The two groups of the popup, each in list order: the certain items, and the chance items.
struct CardPackContentGroups {
  CardPackContentItems guaranteed;
  CardPackContentItems rare;
};
CardPackContentGroups SplitCardPackContents(const CardPackContentItems& ordered);

}  // namespace fernwake::views
