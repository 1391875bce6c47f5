// Arbitrary card-pack rewards of the shipped buildings, cards (and a card without records) and
// currencies, with arbitrary currency, building and scrollable sortings and column types, all
// chosen by the input's bytes, through the overview's order and layout functions. After every
// call: each reward is placed at most once, and nothing is placed that the pack lacks; the orders
// keep every entry.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "views/cards/card_pack_popup_rules.h"
#include "fuzz_bytes.h"

using namespace fernwake;

namespace {

// Members are built in declaration order, and buildings and rarities are read from properties, so
// properties must stay above them.
struct World {
  host::HeadlessHost fx{1.0f};
  app::Properties properties{app::PropertiesFileParser::Providers{}};
  std::vector<const app::TARNBuildingProperties*> buildings = properties.BuildingPropertiesList().AllBuildings();
  views::CardRarityLookup rarities = views::CardRaritiesOf(properties);
};

const char* const SortingWords[] = {"Habitat", "habitat", "CARD", "Card", "Decoration", "Commercial", "FoodStorage",
                                    "SpecialDecoration", "AllBuildings", "None", "Gold", "", "Nonsense",
                                    "AllDecorations", "trashcan", "Cash"};
const char* const CurrencyNames[] = {"Gold", "Cash", "XP", "BasicToken", "Shovel", "Ticket", "PurpleGem", "LostCard"};

using Key = std::pair<std::string, int64_t>;

// Every placed currency must be one the pack has (name and amount), at most once.
void Place(std::map<Key, int>& left, const app::Currency& currency) {
  // The key is the exact pair of name and amount, so a layout that changes an amount fails just
  // like one that invents a currency. A used-up entry stays in the map at zero, which makes a
  // second placing abort.
  auto it = left.find({currency.Name(), currency.Value()});
  if (it == left.end() || it->second == 0) std::abort();
  --it->second;
}

// Buildings are matched by pointer, so a layout has to hand back the pack's own pointers.
void PlaceBuilding(std::map<const app::TARNBuildingProperties*, int>& left, const app::TARNBuildingProperties* b) {
  auto it = left.find(b);
  if (b == nullptr || it == left.end() || it->second == 0) std::abort();
  --it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for the whole run, since loading the balance for each input
  // would be slow. Nothing below may change it, or a result would depend on earlier inputs.
  static World* world = new World();
  static host::LogCapture* quiet = new host::LogCapture();
  quiet->Clear();
  FuzzBytes bytes(data, size);

  std::vector<foundation::CurrencyType> currencySorting;
  // Values run from -1 to 24 (byte 0 gives -1, byte 51 gives 24), whether or not the enum names
  // them, and may repeat.
  for (int n = bytes.Next() % 6; n > 0; --n) currencySorting.push_back(static_cast<foundation::CurrencyType>(bytes.Next() % 26 - 1));
  std::vector<foundation::BuildingType> buildingSorting;
  // Each entry is a single bit from 1 to 512; byte 13 gives 1 << 3, which is 8.
  for (int n = bytes.Next() % 6; n > 0; --n) buildingSorting.push_back(static_cast<foundation::BuildingType>(1 << (bytes.Next() % 10)));
  std::vector<std::string> scrollSorting;
  for (int n = bytes.Next() % 8; n > 0; --n)
    scrollSorting.emplace_back(SortingWords[bytes.Next() % (sizeof(SortingWords) / sizeof(SortingWords[0]))]);
  std::vector<foundation::CurrencyType> left, right;
  // Both columns are drawn independently, so one type may stand in both or twice in one.
  for (int n = bytes.Next() % 4; n > 0; --n) left.push_back(static_cast<foundation::CurrencyType>(bytes.Next() % 26 - 1));
  for (int n = bytes.Next() % 4; n > 0; --n) right.push_back(static_cast<foundation::CurrencyType>(bytes.Next() % 26 - 1));

  std::vector<const app::TARNBuildingProperties*> buildings;
  std::vector<app::Currency> currencies;
  const auto& cards = world->properties.AllCardProperties();
  // Each item takes two bytes: the first picks the kind, the second the entry and, for currencies,
  // the amount.
  for (int items = 0; items < 40 && !bytes.Empty(); ++items) {
    const uint8_t pick = bytes.Next();
    const uint8_t which = bytes.Next();
    switch (pick % 3) {
      case 0:
        if (!world->buildings.empty()) buildings.push_back(world->buildings[which % world->buildings.size()]);
        break;
      case 1:
        // Amounts run from 0 to 4, so cards worth nothing occur too.
        if (!cards.empty()) currencies.emplace_back(cards[which % cards.size()].CurrencyName(), which % 5);
        break;
      default:
        currencies.emplace_back(CurrencyNames[which % (sizeof(CurrencyNames) / sizeof(CurrencyNames[0]))], which % 7);
        break;
    }
  }
  // The checks below count against this reward and not the vectors above, so they hold however
  // Currencies treats repeated names.
  const app::Reward reward(app::Currencies(currencies), buildings);
  const app::Currencies& set = reward.Currencies();

  const auto sorted = views::SortCardPackCurrencies(set, currencySorting, world->rarities);
  // Equal size alone would miss an entry swapped for a copy of another; together with the Place
  // pass below it proves that each entry is kept exactly once.
  if (static_cast<int>(sorted.size()) != set.KeyCount()) std::abort();
  const auto sortedBuildings = views::SortCardPackBuildings(reward.Buildings(), buildingSorting);
  if (sortedBuildings.size() != reward.Buildings().size()) std::abort();

  // Placing uses a pool up, so each layout starts from a new one.
  const auto fresh = [&] {
    std::map<Key, int> all;
    for (int i = 0; i < set.KeyCount(); ++i) ++all[{set[i].Name(), set[i].Value()}];
    return all;
  };
  const auto freshBuildings = [&] {
    std::map<const app::TARNBuildingProperties*, int> all;
    for (const auto* b : reward.Buildings()) ++all[b];
    return all;
  };

  {
    auto pool = fresh();
    for (const auto& c : sorted) Place(pool, c);
    auto bpool = freshBuildings();
    for (const auto* b : sortedBuildings) PlaceBuilding(bpool, b);
  }
  {
    auto pool = fresh();
    // The bottom row and the rest draw on one pool, so a currency shown in both aborts. One left
    // out of both does not.
    const auto challenge = views::CardPackChallenge(sorted, world->rarities);
    if (challenge.bottomRow.size() > 2) std::abort();
    for (const auto& c : challenge.bottomRow) Place(pool, c);
    for (const auto& e : challenge.rest) Place(pool, e.currency);
  }
  {
    auto pool = fresh();
    // The two flags come from the input's length, not its bytes: a size of 6 gives false, then
    // true.
    for (const auto& e : views::CardPackFreeLayout(sorted, {}, (size & 1) != 0, (size & 2) != 0, world->rarities))
      Place(pool, e.currency);
  }
  {
    auto pool = fresh();
    auto bpool = freshBuildings();
    const auto layout =
        views::CardPackDefault(sortedBuildings, sorted, left, right, scrollSorting, world->rarities);
    // The highlighted building leaves the pool first, so the scrollable part may show it again
    // only if the pack holds another copy.
    if (layout.highlightedBuilding != nullptr) PlaceBuilding(bpool, layout.highlightedBuilding);
    // The shown column has one slot for each requested type, and a slot may be empty.
    if (layout.columnCurrencies.size() != (layout.leftColumnShown ? left.size() : right.size())) std::abort();
    for (const auto& c : layout.columnCurrencies)
      if (c) Place(pool, *c);
    for (const auto& e : layout.scrollable) {
      if (e.kind == views::CardPackOverviewEntry::Kind::Building) {
        PlaceBuilding(bpool, e.building);
      } else {
        Place(pool, e.currency);
      }
    }
    // Currencies may remain in the pool after this, unlike buildings, whose counts must all reach
    // zero.
    if (layout.dynamicCurrencies.size() > static_cast<size_t>(views::DynamicViewCurrencyRewardLimit)) std::abort();
    for (const auto& c : layout.dynamicCurrencies) Place(pool, c);
    // Buildings are never dropped.
    for (const auto& [b, n] : bpool)
      if (n != 0) std::abort();
  }
  return 0;
}
