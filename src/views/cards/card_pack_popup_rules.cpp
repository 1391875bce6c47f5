/*
 * Turns a pack's rewards into what the popup shows: the order of the reveal, the sorted currencies
 * and buildings, and the free, Challenge and default overview layouts. These are free functions
 * that keep no state between calls, so a result depends on the arguments and the rarity lookup,
 * and the only side effect is logging. The two sort functions are meant to run before the layout
 * functions, which keep the order they are given and often take the first match, so the sorting
 * decides who gets a limited place. Card rarity comes through the lookup, and a card without one
 * is laid out as a plain currency.
 */
#include "views/cards/card_pack_popup_rules.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::views {
namespace {

using foundation::AnimalRarity;
using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::CurrencyType;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The size check must come first, because std::equal reads as many characters from b as a has.
  // The casts are needed because std::tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// One value name, any case; no lists and no numbers.
template <class E>
std::optional<E> NamedValue(std::string_view text) {
  for (const auto& [name, value] : foundation::EnumInfo<E>::Values)
    if (SameIgnoringCase(name, text)) return value;
  return std::nullopt;
}

template <class T>
int32_t PositionIn(const std::vector<T>& list, T value) {
  // A value missing from the list gets -1, which is below every real index. In the sorts here,
  // unlisted types therefore come before listed ones: with three listed types the positions are 0,
  // 1 and 2, and a fourth type sorts ahead of them all.
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

// The card's rarity when the currency is a card with its records.
std::optional<AnimalRarity> CardRarity(const app::Currency& currency, const CardRarityLookup& cardRarity) {
  // An empty lookup is tested here because calling an empty std::function would throw; without a
  // lookup, each card counts as having no records.
  if (currency.ToCurrencyType() != CurrencyType::Card || !cardRarity) return std::nullopt;
  return cardRarity(currency.Name());
}

bool IsShownAsCard(const app::Currency& currency, const CardRarityLookup& cardRarity) {
  return CardRarity(currency, cardRarity).has_value();
}

bool IsRareOrLegendary(BuildingRarity rarity) {
  return rarity == BuildingRarity::Rare || rarity == BuildingRarity::Legendary;
}

}  // namespace

ui::UISpriteType CardPackBackSprite(foundation::CardPackType type) {
  switch (type) {
    case foundation::CardPackType::Basic: return ui::UISpriteType::BasicPackCardBack;
    case foundation::CardPackType::Explore: return ui::UISpriteType::ExplorePackCardBack;
    case foundation::CardPackType::Wild: return ui::UISpriteType::WildPackCardBack;
    case foundation::CardPackType::Challenge: return ui::UISpriteType::ChallengePackCardBack;
    // Free leaves the switch and shares the final return with any value outside the listed ones,
    // so there is a sprite for every input.
    case foundation::CardPackType::Free: break;
  }
  return ui::UISpriteType::FreePackCardBack;
}

// Gives the new tap count, or nothing when the tap must be ignored: while the tap routine runs, or
// once the maximum is reached. A negative count is treated as zero, so -1 becomes 1 just as 0
// does.
std::optional<int32_t> CardPackTapCount(int32_t amountTapped, bool tapRoutineRunning) {
  if (tapRoutineRunning || amountTapped >= CardPackMaxTaps) return std::nullopt;
  return std::max(amountTapped, 0) + 1;
}

// The offsets grow linearly from the origin: card 0 lies at (0, 0) and card 3 at three times each
// offset.
host::Vector3 CardDealPosition(int32_t index) {
  return {CardXOffset * static_cast<float>(index), CardYOffset * static_cast<float>(index), 0};
}

// Currencies come first, then buildings. An item with a null building is a currency; one with a
// building carries the invalid currency. The building pointers are borrowed from the reward's
// list, so the properties must outlive the items.
std::vector<CardPackRevealItem> CardPackRevealOrder(const app::Reward& reward) {
  std::vector<CardPackRevealItem> items;
  const app::Currencies& currencies = reward.Currencies();
  for (int i = 0; i < currencies.KeyCount(); ++i) items.push_back({currencies.GetCurrency(i), nullptr});
  for (const app::TARNBuildingProperties* building : reward.Buildings())
    items.push_back({app::Currency::Invalid(), building});
  return items;
}

bool CanFlipCard(int32_t remainingRewards, bool flipTimelinePlaying) {
  // The last card has to wait for a running flip, while earlier ones may interrupt it. With the
  // timeline playing, 2 remaining gives true and 1 gives false; with nothing remaining it is false
  // either way.
  return remainingRewards >= 1 && (!flipTimelinePlaying || remainingRewards != 1);
}

std::vector<app::Currency> SortCardPackCurrencies(const app::Currencies& currencies,
                                                  const std::vector<CurrencyType>& currencySorting,
                                                  const CardRarityLookup& cardRarity) {
  std::vector<app::Currency> sorted;
  for (int i = 0; i < currencies.KeyCount(); ++i) sorted.push_back(currencies.GetCurrency(i));
  // Types by position first; the order calls a card and another type of the same position equal,
  // so the cards of one position are ordered among the slots they hold and the rest stay put.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const app::Currency& a, const app::Currency& b) {
    return PositionIn(currencySorting, a.ToCurrencyType()) < PositionIn(currencySorting, b.ToCurrencyType());
  });
  auto runStart = sorted.begin();
  while (runStart != sorted.end()) {
    // Different types share a position only when both are missing from the sorting list, at -1. A
    // listed type forms a run of its own.
    const int32_t position = PositionIn(currencySorting, runStart->ToCurrencyType());
    // The element at runStart always matches its own position, so runEnd lies at least one past it
    // and the outer loop moves forward.
    auto runEnd = std::find_if(runStart, sorted.end(), [&](const app::Currency& c) {
      return PositionIn(currencySorting, c.ToCurrencyType()) != position;
    });
    // Only the slots held by cards are refilled. For a run of common card, other currency,
    // legendary card, the slots are 0 and 2; the legendary card goes to 0, the common one to 2,
    // and the other currency stays at 1.
    std::vector<size_t> slots;
    std::vector<app::Currency> cards;
    for (auto it = runStart; it != runEnd; ++it) {
      if (it->ToCurrencyType() != CurrencyType::Card) continue;
      slots.push_back(static_cast<size_t>(it - sorted.begin()));
      cards.push_back(*it);
    }
    // A card without its records ranks as common.
    std::stable_sort(cards.begin(), cards.end(), [&](const app::Currency& a, const app::Currency& b) {
      const auto ra = static_cast<int32_t>(CardRarity(a, cardRarity).value_or(AnimalRarity::Common));
      const auto rb = static_cast<int32_t>(CardRarity(b, cardRarity).value_or(AnimalRarity::Common));
      // Higher rarity values come first, which relies on the numeric order of the enum; between
      // equal rarities the larger amount wins.
      if (ra != rb) return ra > rb;
      return a.Value() > b.Value();
    });
    for (size_t k = 0; k < slots.size(); ++k) sorted[slots[k]] = cards[k];
    runStart = runEnd;
  }
  return sorted;
}

std::vector<const app::TARNBuildingProperties*> SortCardPackBuildings(
    const app::Reward::BuildingList& buildings, const std::vector<BuildingType>& buildingSorting) {
  std::vector<const app::TARNBuildingProperties*> sorted(buildings.begin(), buildings.end());
  // Rarity descends, then the position in the sorting list ascends. Buildings equal in both keep
  // their incoming order, because the sort is stable.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const auto* a, const auto* b) {
    const auto ra = static_cast<int32_t>(a->BuildingRarity());
    const auto rb = static_cast<int32_t>(b->BuildingRarity());
    if (ra != rb) return ra > rb;
    return PositionIn(buildingSorting, a->BuildingType()) < PositionIn(buildingSorting, b->BuildingType());
  });
  return sorted;
}

CardPackOverviewEntry CardPackCurrencyEntry(const app::Currency& currency, const CardRarityLookup& cardRarity,
                                            bool bonus) {
  CardPackOverviewEntry entry;
  entry.currency = currency;
  entry.bonus = bonus;
  // The kind changes to Card only when a rarity was found. Callers rely on this to tell a card
  // with records from one that must be treated as a currency.
  if (const auto rarity = CardRarity(currency, cardRarity)) {
    entry.kind = CardPackOverviewEntry::Kind::Card;
    entry.cardRarity = *rarity;
  } else if (currency.ToCurrencyType() == CurrencyType::Card) {
    host::EngineLog::Error("[CardPackPopup] The card currency '" + currency.Name() +
                           "' has no card or animal record; it is shown as a currency");
  }
  return entry;
}

std::vector<CardPackOverviewEntry> CardPackFreeLayout(const std::vector<app::Currency>& sortedCurrencies,
                                                      const std::vector<app::Currency>& sortedBonusCurrencies,
                                                      bool bonusGiven, bool showBonusFlag,
                                                      const CardRarityLookup& cardRarity) {
  std::vector<CardPackOverviewEntry> entries;
  // Won bonus currencies lead the list and carry the bonus mark. With the flag off they are left
  // out here, and CardPackButtons supplies the bonus currency instead.
  if (showBonusFlag && bonusGiven) {
    for (const app::Currency& currency : sortedBonusCurrencies)
      entries.push_back(CardPackCurrencyEntry(currency, cardRarity, true));
  }
  for (const app::Currency& currency : sortedCurrencies)
    entries.push_back(CardPackCurrencyEntry(currency, cardRarity, false));
  return entries;
}

// The flag turns on the fillers and rules out both other parts. With it off, an unclaimed,
// non-empty bonus shows the video button, and a won bonus shows its first currency, so the button
// and the currency never appear together.
CardPackButtonsState CardPackButtons(const app::Reward& bonusReward, bool bonusGiven, bool showBonusFlag) {
  CardPackButtonsState state;
  state.fillersShown = showBonusFlag;
  if (bonusGiven) {
    // A won bonus with nothing in it shows no currency at all.
    if (!showBonusFlag && bonusReward.Currencies().KeyCount() > 0)
      state.bonusCurrency = bonusReward.Currencies().GetCurrency(0);
  } else {
    state.videoButtonShown = !bonusReward.IsEmpty() && !showBonusFlag;
  }
  return state;
}

CardPackChallengeLayout CardPackChallenge(const std::vector<app::Currency>& sortedCurrencies,
                                          const CardRarityLookup& cardRarity) {
  CardPackChallengeLayout layout;
  // The bottom row takes the first two entries not shown as cards. Sorted input of card, A, B, C
  // gives a row of A and B, and leaves the card and C for the rest, in that order.
  for (const app::Currency& currency : sortedCurrencies) {
    if (layout.bottomRow.size() == 2) break;
    if (!IsShownAsCard(currency, cardRarity)) layout.bottomRow.push_back(currency);
  }
  for (const app::Currency& currency : sortedCurrencies) {
    const bool inRow = std::any_of(layout.bottomRow.begin(), layout.bottomRow.end(), [&](const app::Currency& c) {
      return c.Name() == currency.Name() && c.Value() == currency.Value();
    });
    if (!inRow) layout.rest.push_back(CardPackCurrencyEntry(currency, cardRarity, false));
  }
  return layout;
}

const app::TARNBuildingProperties* CardPackHighlightedBuilding(
    const std::vector<const app::TARNBuildingProperties*>& sortedBuildings) {
  // Habitats are searched before facilities, so a rare habitat is chosen over a legendary
  // facility. Within each group the first match wins, which is the rarest one when the list comes
  // from SortCardPackBuildings. Null means nothing qualifies.
  for (const auto* building : sortedBuildings)
    if (building->BuildingType() == BuildingType::Habitat && IsRareOrLegendary(building->BuildingRarity()))
      return building;
  for (const auto* building : sortedBuildings)
    if (foundation::EnumExtensions::IsFacilityBuilding(building->BuildingType()) &&
        IsRareOrLegendary(building->BuildingRarity()))
      return building;
  return nullptr;
}

// Both lists are taken by value because they are used up: a reward is erased once it is placed, so
// later steps work on what is left. The order of the steps therefore sets the priority: highlight,
// column, scrollable entries by rarity, then the leftovers.
CardPackDefaultLayout CardPackDefault(std::vector<const app::TARNBuildingProperties*> sortedBuildings,
                                      std::vector<app::Currency> sortedCurrencies,
                                      const std::vector<CurrencyType>& leftColumnTypes,
                                      const std::vector<CurrencyType>& rightColumnTypes,
                                      const std::vector<std::string>& scrollableRewardsSorting,
                                      const CardRarityLookup& cardRarity) {
  CardPackDefaultLayout layout;
  layout.highlightedBuilding = CardPackHighlightedBuilding(sortedBuildings);
  layout.leftColumnShown = layout.highlightedBuilding != nullptr;
  if (layout.highlightedBuilding != nullptr)
    sortedBuildings.erase(std::find(sortedBuildings.begin(), sortedBuildings.end(), layout.highlightedBuilding));

  for (CurrencyType type : layout.leftColumnShown ? leftColumnTypes : rightColumnTypes) {
    const auto match = std::find_if(sortedCurrencies.begin(), sortedCurrencies.end(),
                                    [&](const app::Currency& c) { return c.ToCurrencyType() == type; });
    if (match == sortedCurrencies.end()) {
      // An empty value holds the place of a type the pack lacks, so index i of the column still
      // belongs to type i of the list.
      layout.columnCurrencies.emplace_back(std::nullopt);
      continue;
    }
    layout.columnCurrencies.emplace_back(*match);
    // Erasing invalidates match, so the currency must be stored before this. Only the first
    // currency of a type is taken; another of the same type stays for the later steps.
    sortedCurrencies.erase(match);
  }

  // Cards with records move to their own list for the rarity passes. Cards without them stay among
  // the currencies and are placed with those at the end.
  std::vector<CardPackOverviewEntry> cards;
  for (auto it = sortedCurrencies.begin(); it != sortedCurrencies.end();) {
    if (it->ToCurrencyType() != CurrencyType::Card) {
      ++it;
      continue;
    }
    CardPackOverviewEntry card = CardPackCurrencyEntry(*it, cardRarity, false);
    if (card.kind == CardPackOverviewEntry::Kind::Card) {
      cards.push_back(card);
      it = sortedCurrencies.erase(it);
    } else {
      ++it;
    }
  }

  std::set<std::string> warnings;
  // The same sorting entries are read again for each rarity, so the set keeps an unknown name from
  // being logged four times in one call.
  const auto warn = [&](std::string message) {
    if (warnings.insert(message).second) host::EngineLog::Warning(message);
  };
  using foundation::VisualRarity;
  // Rarity is the outer loop and the authored sorting the inner one, so everything placed at one
  // rarity precedes the next, whatever its type. The rarity is matched by name because buildings
  // and cards use separate enums, which need not have every visual rarity.
  for (VisualRarity rarity : {VisualRarity::Special, VisualRarity::Legendary, VisualRarity::Rare, VisualRarity::Common}) {
    const std::string rarityName = foundation::EnumExtensions::EnumName(rarity);
    for (const std::string& entry : scrollableRewardsSorting) {
      // Building names are tried first, so a name found in both enums is read as a building type.
      if (const auto type = NamedValue<BuildingType>(entry)) {
        const auto buildingRarity = NamedValue<BuildingRarity>(rarityName);
        if (!buildingRarity) {
          warn(rarityName + " is not a supported BuildingRarity.");
          continue;
        }
        for (auto it = sortedBuildings.begin(); it != sortedBuildings.end();) {
          if (foundation::EnumExtensions::HasOverlap((*it)->BuildingType(), *type) &&
              (*it)->BuildingRarity() == *buildingRarity) {
            CardPackOverviewEntry building;
            building.kind = CardPackOverviewEntry::Kind::Building;
            building.building = *it;
            layout.scrollable.push_back(building);
            it = sortedBuildings.erase(it);
          } else {
            ++it;
          }
        }
      } else if (const auto currencyType = NamedValue<CurrencyType>(entry)) {
        // Other currency types are valid names but place nothing here; those currencies are
        // handled after the loops.
        if (*currencyType != CurrencyType::Card) continue;
        const auto animalRarity = NamedValue<AnimalRarity>(rarityName);
        if (!animalRarity) {
          warn(rarityName + " is not a supported AnimalRarity.");
          continue;
        }
        for (auto it = cards.begin(); it != cards.end();) {
          if (it->cardRarity == *animalRarity) {
            layout.scrollable.push_back(*it);
            it = cards.erase(it);
          } else {
            ++it;
          }
        }
      } else {
        warn(entry + " is not a supported BuildingType or CurrencyType.");
      }
    }
  }
  // Buildings that no sorting entry matched still go in, after the sorted ones and in their
  // incoming order.
  for (const auto* building : sortedBuildings) {
    CardPackOverviewEntry entry;
    entry.kind = CardPackOverviewEntry::Kind::Building;
    entry.building = building;
    layout.scrollable.push_back(entry);
  }

  for (size_t i = 0; i < sortedCurrencies.size(); ++i) {
    // The first currencies up to the limit get the dynamic views and the rest go to the end of the
    // scrollable list. If three more than the limit remain, those last three scroll.
    if (i < static_cast<size_t>(DynamicViewCurrencyRewardLimit)) {
      layout.dynamicCurrencies.push_back(sortedCurrencies[i]);
    } else {
      CardPackOverviewEntry entry;
      entry.currency = sortedCurrencies[i];
      layout.scrollable.push_back(entry);
    }
  }
  return layout;
}

}  // namespace fernwake::views
