/*
 * Turns balance records into plain lists and values that a view can draw directly, without
 * touching any view itself. The largest part orders a reward: buildings and cards wait in two
 * lists, are taken out in passes by rarity and sorting entry, and whatever remains follows at the
 * end together with the other currencies. A single placing step hands out large frames, indices
 * and the walker, so the order of its calls is the display order. Results point into the records
 * passed in, which must outlive them.
 */
#include "views/shop/content_pack_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "app/properties/properties.h"
#include "host/core/log.h"

namespace fernwake::views {
namespace {

// The sizes are compared first because std::equal takes its length from the first text alone and
// would read past a shorter second one. The casts matter too: tolower is undefined for negative
// char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Matches a whole name only, with no trimming: "card" finds Card, while " card" finds nothing.
template <class E>
std::optional<E> ParseIgnoringCase(std::string_view text) {
  for (const auto& [name, value] : foundation::EnumInfo<E>::Values)
    if (SameIgnoringCase(name, text)) return value;
  return std::nullopt;
}

// The view points at the name in the enum's table, so nothing is allocated; a value the table does
// not list gives an empty view.
template <class E>
std::string_view NameOf(E value) {
  for (const auto& [name, v] : foundation::EnumInfo<E>::Values)
    if (v == value) return name;
  return {};
}

}  // namespace

std::optional<int32_t> ContentPackDiscountPercentage(foundation::decimal price, foundation::decimal oldPrice) {
  const float p = price.ToSingle();
  const float o = oldPrice.ToSingle();
  // Written as negated comparisons so that a NaN is turned away along with zero and negative
  // prices. This also keeps the division below from dividing by zero.
  if (!(p > 0.0f) || !(o > 0.0f)) return std::nullopt;
  // A price of 7 against 8 gives 12.5, which rounds to 12, and 5 against 8 gives 37.5, which
  // rounds to 38. A price above the old one gives a negative number: 10 against 8 is -25.
  const float percentage = (o - p) / o * 100.0f;
  // The default rounding mode rounds halves to even.
  return static_cast<int32_t>(std::nearbyint(percentage));
}

std::string ContentPackDiscountText(int32_t percentage) {
  std::string text = ContentPackDiscountPriceText;
  // The 3 is the length of "{X}", and the constant must keep that placeholder, since replace
  // throws when find does not locate it. A percentage of 30 gives " 30%\nOFF".
  text.replace(text.find("{X}"), 3, std::to_string(percentage));
  return text;
}

CardRarityLookup CardRaritiesOf(const app::Properties& properties) {
  // The returned function keeps this pointer, so the properties must outlive every use of it.
  const app::Properties* source = &properties;
  return [source](const std::string& currencyName) -> std::optional<foundation::AnimalRarity> {
    for (const app::CardProperties& card : source->AllCardProperties()) {
      if (card.CurrencyName() != currencyName) continue;
      for (const app::AnimalProperties& animal : source->AllAnimalProperties())
        if (animal.AnimalType() == card.AnimalType()) return animal.AnimalRarity();
      // The first card record of that name decides. If its animal has no record the answer is
      // none, and later cards are not tried.
      return std::nullopt;
    }
    return std::nullopt;
  };
}

std::vector<ContentPackFrame> BuildContentPackFrames(const app::Reward& reward, int32_t largeFramesAmount,
                                                     const std::vector<std::string>& contentSorting,
                                                     const CardRarityLookup& cardRarity) {
  struct WaitingBuilding {
    const app::TARNBuildingProperties* building;
    int32_t amount;
  };
  std::vector<WaitingBuilding> buildings;
  for (const app::TARNBuildingProperties* building : reward.Buildings()) {
    if (building == nullptr) continue;
    // Duplicates are found by record address, and the place of the first one is kept: A, B, A
    // becomes A with amount 2, then B with amount 1.
    auto same = std::find_if(buildings.begin(), buildings.end(),
                             [building](const WaitingBuilding& w) { return w.building == building; });
    if (same != buildings.end())
      ++same->amount;
    else
      buildings.push_back({building, 1});
  }
  std::vector<app::Currency> cards;
  std::vector<app::Currency> currencies;
  const app::Currencies& all = reward.Currencies();
  for (int i = 0; i < all.KeyCount(); ++i) {
    app::Currency currency = all.GetCurrency(i);
    (currency.ToCurrencyType() == foundation::CurrencyType::Card ? cards : currencies).push_back(std::move(currency));
  }

  std::vector<ContentPackFrame> frames;
  // Exact, as each waiting item becomes one frame and a walker joins an existing frame.
  frames.reserve(buildings.size() + cards.size() + currencies.size());
  int32_t largeLeft = std::max(0, largeFramesAmount);
  int32_t itemCount = 0;
  const app::WalkerProperties* walker = reward.Walkers().empty() ? nullptr : reward.Walkers().front();
  auto place = [&](ContentPackFrame frame) {
    frame.large = largeLeft > 0;
    if (frame.large) --largeLeft;
    frame.index = itemCount++;
    // With two large frames, three rewards and a walker, the first reward gets index 0, the second
    // index 1 with the walker at 2, and the third, small, index 3. With fewer rewards than large
    // frames largeLeft never reaches 0 and the walker is not placed.
    if (frame.large && largeLeft == 0 && walker != nullptr) {
      frame.walker = walker;
      frame.walkerIndex = itemCount++;
    }
    frames.push_back(std::move(frame));
  };
  auto placeBuilding = [&](const WaitingBuilding& waiting) {
    ContentPackFrame frame;
    frame.kind = ContentPackFrame::Kind::Building;
    frame.building = waiting.building;
    frame.amount = waiting.amount;
    place(std::move(frame));
  };
  auto placeCurrency = [&](const app::Currency& currency, ContentPackFrame::Kind kind) {
    ContentPackFrame frame;
    frame.kind = kind;
    frame.currency = currency;
    place(std::move(frame));
  };

  // Entries parsed once; the rarities' loop walks them for each rarity.
  struct Entry {
    std::optional<foundation::BuildingType> buildingType;
    bool cards = false;
  };
  std::vector<Entry> entries;
  entries.reserve(contentSorting.size());
  for (const std::string& text : contentSorting) {
    Entry entry;
    entry.buildingType = ParseIgnoringCase<foundation::BuildingType>(text);
    // A building type name wins over a currency name. Text that is neither leaves an entry that
    // matches nothing.
    if (!entry.buildingType) entry.cards = ParseIgnoringCase<foundation::CurrencyType>(text) == foundation::CurrencyType::Card;
    entries.push_back(entry);
  }
  std::unordered_map<std::string, std::optional<foundation::AnimalRarity>> cardRarities;
  auto rarityOfCard = [&](const app::Currency& card) {
    auto found = cardRarities.find(card.Name());
    // A missing rarity is stored as well, so an unknown card is looked up once and not again in
    // each pass.
    if (found == cardRarities.end())
      found = cardRarities.emplace(card.Name(), cardRarity ? cardRarity(card.Name()) : std::nullopt).first;
    return found->second;
  };

  static constexpr foundation::VisualRarity Rarities[] = {foundation::VisualRarity::Special,
                                                          foundation::VisualRarity::Legendary,
                                                          foundation::VisualRarity::Rare, foundation::VisualRarity::Common};
  for (foundation::VisualRarity rarity : Rarities) {
    const std::string_view rarityName = NameOf(rarity);
    // The three rarity enums are matched by name, not by number. A rarity that one of them lacks
    // gives none, and that kind is skipped in this pass.
    const auto buildingRarity = ParseIgnoringCase<foundation::BuildingRarity>(rarityName);
    const auto animalRarity = ParseIgnoringCase<foundation::AnimalRarity>(rarityName);
    for (const Entry& entry : entries) {
      if (entry.buildingType) {
        const auto flags = static_cast<int32_t>(*entry.buildingType);
        for (auto it = buildings.begin(); it != buildings.end();) {
          // Building types are compared as bits, so an entry whose value combines several types
          // takes buildings of each of them.
          if ((static_cast<int32_t>(it->building->BuildingType()) & flags) != 0 && buildingRarity &&
              it->building->BuildingRarity() == *buildingRarity) {
            placeBuilding(*it);
            // Taking the building out keeps a later entry that also matches from placing it twice;
            // erase returns the next position, so the loop must not advance as well.
            it = buildings.erase(it);
          } else {
            ++it;
          }
        }
      } else if (entry.cards && animalRarity) {
        for (auto it = cards.begin(); it != cards.end();) {
          // A card without a rarity never matches here, because animalRarity is known to be set,
          // and it stays for the leftovers.
          if (rarityOfCard(*it) == animalRarity) {
            placeCurrency(*it, ContentPackFrame::Kind::Card);
            it = cards.erase(it);
          } else {
            ++it;
          }
        }
      }
    }
  }
  // The leftovers go through the same placing step, so they still receive large frames if the
  // sorted rewards did not use them up.
  for (const WaitingBuilding& waiting : buildings) placeBuilding(waiting);
  for (const app::Currency& card : cards) placeCurrency(card, ContentPackFrame::Kind::Card);
  for (const app::Currency& currency : currencies) placeCurrency(currency, ContentPackFrame::Kind::Currency);
  return frames;
}

ui::FrameGradientType ContentPackFrameGradient(foundation::VisualRarity rarity) {
  switch (rarity) {
    case foundation::VisualRarity::Common:
      return ui::FrameGradientType::PolaroidCommon;
    case foundation::VisualRarity::Rare:
      return ui::FrameGradientType::PolaroidRare;
    case foundation::VisualRarity::Legendary:
    case foundation::VisualRarity::Special:
      return ui::FrameGradientType::PolaroidLegendary;
  }
  host::EngineLog::Error("ContentPackRewardFrameView: unknown visualRarity " +
                         std::to_string(static_cast<int32_t>(rarity)) + "; drawn as Common");
  return ui::FrameGradientType::PolaroidCommon;
}

std::vector<const app::ContentPackVariantProperties*> VisibleContentPackVariants(const app::ContentPackProperties& pack) {
  std::vector<const app::ContentPackVariantProperties*> visible;
  // Bound by reference because the address is kept; the address of a loop copy would dangle.
  for (const app::ContentPackVariantProperties& variant : pack.ContentPackVariants())
    if (!variant.IsHiddenVariant()) visible.push_back(&variant);
  return visible;
}

std::vector<PremiumShopListing> PremiumShopListings(const app::ContentPacksProperties& packs,
                                                    const std::function<bool(foundation::ContentPackType)>& eventRuns) {
  std::vector<PremiumShopListing> listed;
  int32_t position = 0;
  const auto& all = packs.ContentPacks();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (!it->AvailableInPremiumShop()) continue;
    // Counted before the exclusive check. For packs A, B, C in balance order, with B exclusive and
    // its event not running, the list is C at 0 and A at 2. Packs not offered at all take no
    // position.
    const int32_t at = position++;
    // Without an eventRuns function no exclusive pack is listed.
    if (it->IsExclusive() && !(eventRuns && eventRuns(it->ContentPackEventType()))) continue;
    listed.push_back({&*it, at, it->IsExclusive()});
  }
  return listed;
}

}  // namespace fernwake::views
