// Arbitrary rewards of the shipped buildings, cards, currencies and walkers, framed with a large
// frame count from -2 to 40 and arbitrary sorting entries (names of the sorting's kinds in any
// case, and noise), all chosen by the input's bytes. After every build: each distinct building,
// each card and each other currency is framed exactly once, the large frames number at most
// max(0, count) and come first, the walker shows at most once and only in the last large frame,
// and the indexes run from 0 without a gap.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "host/testing/headless_host.h"
#include "views/shop/content_pack_rules.h"
#include "fuzz_bytes.h"

using namespace fernwake;

namespace {

struct World {
  host::HeadlessHost fx{1.0f};
  app::Properties properties{app::PropertiesFileParser::Providers{}};
  std::vector<const app::TARNBuildingProperties*> buildings = properties.BuildingPropertiesList().AllBuildings();
  views::CardRarityLookup rarities = views::CardRaritiesOf(properties);
};

const char* const SortingWords[] = {"Habitat",  "habitat",     "CARD",         "Card",       "Decoration",
                                    "Commercial", "FoodStorage", "SpecialDecoration", "AllBuildings", "None",
                                    "Gold",     "",            "Nonsense",     "AllDecorations", "trashcan"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World();
  FuzzBytes bytes(data, size);
  const int32_t largeFrames = static_cast<int32_t>(bytes.Next() % 43) - 2;
  std::vector<std::string> sorting;
  for (int n = bytes.Next() % 8; n > 0; --n)
    sorting.emplace_back(SortingWords[bytes.Next() % (sizeof(SortingWords) / sizeof(SortingWords[0]))]);

  std::vector<const app::TARNBuildingProperties*> buildings;
  std::vector<app::Currency> currencies;
  std::vector<const app::WalkerProperties*> walkers;
  const auto& cards = world->properties.AllCardProperties();
  const auto& allWalkers = world->properties.WalkerPropertiesList().All();
  for (int items = 0; items < 40 && !bytes.Empty(); ++items) {
    const uint8_t pick = bytes.Next();
    const uint8_t which = bytes.Next();
    switch (pick % 4) {
      case 0:
        if (!world->buildings.empty()) buildings.push_back(world->buildings[which % world->buildings.size()]);
        break;
      case 1:
        if (!cards.empty()) currencies.emplace_back(cards[which % cards.size()].CurrencyName(), 1 + which % 5);
        break;
      case 2:
        currencies.emplace_back(which % 2 == 0 ? "Gold" : "Cash", 1 + which);
        break;
      default:
        if (!allWalkers.empty()) walkers.push_back(&allWalkers[which % allWalkers.size()]);
        break;
    }
  }
  const app::Reward reward(app::Currencies(currencies), buildings, walkers);
  const auto frames = views::BuildContentPackFrames(reward, largeFrames, sorting, world->rarities);

  // Every distinct building once; every currency entry of the reward once.
  std::set<const app::TARNBuildingProperties*> expectedBuildings(reward.Buildings().begin(), reward.Buildings().end());
  std::multiset<std::string> expectedCurrencies;
  for (int i = 0; i < reward.Currencies().KeyCount(); ++i) expectedCurrencies.insert(reward.Currencies()[i].Name());
  std::set<const app::TARNBuildingProperties*> framedBuildings;
  std::multiset<std::string> framedCurrencies;
  int32_t large = 0;
  bool smallSeen = false;
  int walkersShown = 0;
  std::vector<int32_t> indexes;
  for (size_t i = 0; i < frames.size(); ++i) {
    const views::ContentPackFrame& frame = frames[i];
    if (frame.kind == views::ContentPackFrame::Kind::Building) {
      if (frame.building == nullptr || !framedBuildings.insert(frame.building).second) std::abort();
      const auto listed = std::count(reward.Buildings().begin(), reward.Buildings().end(), frame.building);
      if (frame.amount != listed) std::abort();
    } else {
      framedCurrencies.insert(frame.currency.Name());
    }
    if (frame.large) {
      if (smallSeen) std::abort();
      ++large;
    } else {
      smallSeen = true;
    }
    indexes.push_back(frame.index);
    if (frame.walker != nullptr) {
      ++walkersShown;
      if (!frame.large || frame.walker != reward.Walkers().front()) std::abort();
      // The last large frame: none follows.
      if (i + 1 < frames.size() && frames[i + 1].large) std::abort();
      indexes.push_back(frame.walkerIndex);
    }
  }
  if (framedBuildings != expectedBuildings || framedCurrencies != expectedCurrencies) std::abort();
  if (large > std::max(0, largeFrames) || walkersShown > 1) std::abort();
  for (size_t i = 0; i < indexes.size(); ++i)
    if (indexes[i] != static_cast<int32_t>(i)) std::abort();
  return 0;
}
