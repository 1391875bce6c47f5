// The frame order of a content pack variant of 30 rewards (every shipped building, up to 16, the
// first listed twice, the three shipped cards, other currencies up to 30 and two walkers) with
// three large frames, sorted by the shipped sorting, the card rarities looked up through the
// shipped records. Target: under 20 µs a build on average in Release. Run from the repository or
// with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "views/shop/content_pack_rules.h"

namespace {

namespace app = fernwake::app;
namespace views = fernwake::views;

struct World {
  World() { host::EngineLog::SetEcho(false); }
  host::HeadlessHost fx{1.0f};
  app::Properties properties{app::PropertiesFileParser::Providers{}};
};

void BM_ContentPackFrames(benchmark::State& state) {
  World w;
  std::vector<const app::TARNBuildingProperties*> all = w.properties.BuildingPropertiesList().AllBuildings();
  if (all.size() < 10) throw std::runtime_error("the shipped balance has fewer than 10 buildings");
  std::vector<const app::TARNBuildingProperties*> buildings(all.begin(), all.begin() + std::min<size_t>(all.size(), 16));
  buildings.push_back(all.front());
  std::vector<app::Currency> currencies;
  for (const app::CardProperties& card : w.properties.AllCardProperties())
    if (currencies.size() < 3) currencies.emplace_back(card.CurrencyName(), 2);
  for (const char* name : {"Gold", "Cash", "XP", "Ticket", "ExploreToken", "WildToken", "CardDust", "BasicToken",
                           "PurpleGem", "GreenGem", "OrangeGem", "Shovel", "Water", "FoodVegetables", "FoodMeat",
                           "FoodFish"})
    if (buildings.size() + currencies.size() < 30) currencies.emplace_back(name, 100);
  std::vector<const app::WalkerProperties*> walkers;
  for (const app::WalkerProperties& walker : w.properties.WalkerPropertiesList().All())
    if (walkers.size() < 2) walkers.push_back(&walker);
  const app::Reward reward(app::Currencies(currencies), buildings, walkers);
  const views::CardRarityLookup rarities = views::CardRaritiesOf(w.properties);
  const auto& sorting = w.properties.ContentPacksProperties().ContentSorting();
  size_t frames = 0;
  for (auto _ : state) {
    auto built = views::BuildContentPackFrames(reward, 3, sorting, rarities);
    frames = built.size();
    benchmark::DoNotOptimize(built);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["rewards"] = static_cast<double>(buildings.size() + currencies.size());
}
BENCHMARK(BM_ContentPackFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
