#pragma once
// The rules of the card-pack popup that need no UI tree: the order in which the cards are dealt
// and revealed and when a tap may flip one, how many taps the pack counts, the order of the
// overview's currencies and buildings, and what each of the overview's three layouts places where.
//
// A card currency without a card or animal record is placed as a plain currency, with an error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"
#include "host/math/vector.h"
#include "ui/collections/ui_sprite_collection.h"
#include "views/shop/content_pack_rules.h"

namespace fernwake::views {

// ---- the opening and the cards ----

// The pack counts at most this many taps; a tap while the last one's delay runs is ignored.
inline constexpr int32_t CardPackMaxTaps = 4;
// The tap count after a tap, or none when the tap changes nothing.
std::optional<int32_t> CardPackTapCount(int32_t amountTapped, bool tapRoutineRunning);

inline constexpr float CardXOffset = 2.0f;
inline constexpr float CardYOffset = 5.0f;
// Where the i-th face-down card of the deck lies under its parent.
host::Vector3 CardDealPosition(int32_t index);

// The back of the cards, and the face of the pack, of a pack type.
ui::UISpriteType CardPackBackSprite(foundation::CardPackType type);

// One revealed card: a currency (first, in the reward's order) or a building (then, in order).
struct CardPackRevealItem {
  app::Currency currency = app::Currency::Invalid();
  const app::TARNBuildingProperties* building = nullptr;
};
std::vector<CardPackRevealItem> CardPackRevealOrder(const app::Reward& reward);

// A tap may flip a card while one remains, except that the last one waits for the flip in flight.
bool CanFlipCard(int32_t remainingRewards, bool flipTimelinePlaying);

// ---- the overview ----

// Ascending by the position of the type in the sorting (a type not listed comes first); two
// different cards by animal rarity, highest first, then by amount, largest first. Entries the
// order calls equal keep the reward's order.
std::vector<app::Currency> SortCardPackCurrencies(const app::Currencies& currencies,
                                                  const std::vector<foundation::CurrencyType>& currencySorting,
                                                  const CardRarityLookup& cardRarity);
// By building rarity, highest first, then ascending by the position of the type in the sorting.
std::vector<const app::TARNBuildingProperties*> SortCardPackBuildings(
    const app::Reward::BuildingList& buildings, const std::vector<foundation::BuildingType>& buildingSorting);

// One reward view of a layout.
struct CardPackOverviewEntry {
  enum class Kind { Building, Card, Currency };
  Kind kind = Kind::Currency;
  app::Currency currency = app::Currency::Invalid();
  const app::TARNBuildingProperties* building = nullptr;
  // Cards only.
  foundation::AnimalRarity cardRarity = foundation::AnimalRarity::Common;
  // A won bonus reward.
  bool bonus = false;
};

// A currency view: a card with its records, else a plain currency (logged when it is a card).
CardPackOverviewEntry CardPackCurrencyEntry(const app::Currency& currency, const CardRarityLookup& cardRarity,
                                            bool bonus);

// The free pack: the won bonus (only when the gift box offers it), then the main currencies.
std::vector<CardPackOverviewEntry> CardPackFreeLayout(const std::vector<app::Currency>& sortedCurrencies,
                                                      const std::vector<app::Currency>& sortedBonusCurrencies,
                                                      bool bonusGiven, bool showBonusFlag,
                                                      const CardRarityLookup& cardRarity);

// The free pack's buttons: what the video button, the won bonus and the fillers show.
struct CardPackButtonsState {
  bool fillersShown = false;
  bool videoButtonShown = false;
  // The won bonus's first currency, or none when the view is hidden.
  std::optional<app::Currency> bonusCurrency;
};
CardPackButtonsState CardPackButtons(const app::Reward& bonusReward, bool bonusGiven, bool showBonusFlag);

// The Challenge pack: a bottom row of up to two plain currencies, and the rest.
struct CardPackChallengeLayout {
  std::vector<app::Currency> bottomRow;
  std::vector<CardPackOverviewEntry> rest;
};
CardPackChallengeLayout CardPackChallenge(const std::vector<app::Currency>& sortedCurrencies,
                                          const CardRarityLookup& cardRarity);

// The Basic, Explore and Wild packs.
inline constexpr int32_t DynamicViewCurrencyRewardLimit = 3;
struct CardPackDefaultLayout {
  const app::TARNBuildingProperties* highlightedBuilding = nullptr;
  // The left column beside a highlighted building, else the right one.
  bool leftColumnShown = false;
  // Per static view of the shown column, its currency or none (the view is hidden).
  std::vector<std::optional<app::Currency>> columnCurrencies;
  std::vector<CardPackOverviewEntry> scrollable;
  std::vector<app::Currency> dynamicCurrencies;
};
// The first sorted habitat of rarity Rare or Legendary, else the first such facility building.
const app::TARNBuildingProperties* CardPackHighlightedBuilding(
    const std::vector<const app::TARNBuildingProperties*>& sortedBuildings);
// The column types are those of each column's static views. Sorting entries that name no type are
// logged once per call.
CardPackDefaultLayout CardPackDefault(std::vector<const app::TARNBuildingProperties*> sortedBuildings,
                                      std::vector<app::Currency> sortedCurrencies,
                                      const std::vector<foundation::CurrencyType>& leftColumnTypes,
                                      const std::vector<foundation::CurrencyType>& rightColumnTypes,
                                      const std::vector<std::string>& scrollableRewardsSorting,
                                      const CardRarityLookup& cardRarity);

}  // namespace fernwake::views
