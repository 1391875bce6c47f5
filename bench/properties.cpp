// Building the balance key tree from a balance-sized text (about 6,000 lines of levels, buildings
// with their level records, prices and lists), and reading typed values from the built tree, so the
// start-up cost of the balance shows apart from the cost of each record's reads.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/properties/properties_file_parser.h"
#include "app/properties/property_dictionary.h"

namespace {

using fernwake::app::Currencies;
using fernwake::app::IPropertyDictionary;
using fernwake::app::PropertiesFileParser;
using fernwake::app::PropertyDictionary;

// Writes 150 levels of 3 lines and 400 buildings of 13 lines (4 of their own and 3 for each of 3
// levels), which with the heading line makes 5,651 lines. The values come from the loop counters
// alone, so every run gets the same text.
std::string BalanceText() {
  std::string text = "# generated balance for the benchmark\n";
  for (int level = 1; level <= 150; ++level) {
    const std::string key = "playerLevel" + std::to_string(level);
    text += key + ".type = playerLevel\n";
    text += key + ".xp = " + std::to_string(level * 1250) + "\n";
    // The gold amount cycles through 1 to 7: level 6 gives 7, and level 7 starts again at 1.
    text += key + ".reward = [Cash," + std::to_string(level * 300) + ",Gold," + std::to_string(level % 7 + 1) + "]\n";
  }
  for (int building = 0; building < 400; ++building) {
    const std::string key = "building" + std::to_string(building);
    text += key + ".type = decoration\n";
    text += key + ".surface = Grass,Beach\n";
    text += key + ".appeal = " + std::to_string(building % 40 + 1) + "\n";
    text += key + ".size = 2~3\n";
    for (int level = 1; level <= 3; ++level) {
      const std::string lk = key + ".level" + std::to_string(level);
      text += lk + ".type = buildingLevel\n";
      // Building 5 gets prices of 1005, 2005 and 3005 for its three levels, so prices differ
      // between neighbouring buildings.
      text += lk + ".price = [Cash," + std::to_string(1000 * level + building) + "]\n";
      text += lk + ".upgradeMinutes = " + std::to_string(level * 15) + ".0\n";
    }
  }
  return text;
}

// The text is built on the first call and kept for the process. Both benchmarks call this ahead of
// their timed loops, so assembling the string is not measured.
const std::string& Text() {
  static const std::string text = BalanceText();
  return text;
}

void BM_ParseBalanceFile(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    // The tree is owned by this variable and freed at the end of each pass, so the measured time
    // covers its destruction too.
    auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
    benchmark::DoNotOptimize(root.get());
  }
  // Bytes are iterations times text size, which lets the library report throughput that stays
  // comparable if the text changes length.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseBalanceFile)->Unit(benchmark::kMillisecond);

void BM_ReadTypedRecords(benchmark::State& state) {
  // One tree serves all passes, which keeps the parse out of the timing.
  auto root = PropertiesFileParser::ParsePropertyFileFormat(Text());
  for (auto _ : state) {
    int64_t total = 0;
    auto levels = root->GetPropertyDictionariesWithType("buildingLevel", [](const IPropertyDictionary&) { return 0; });
    // This callback captures by reference because it adds to the total while it runs a second,
    // nested search on the building it was handed.
    auto buildings = root->GetPropertyDictionariesWithType("decoration", [&](const IPropertyDictionary& node) {
      int32_t appeal = node.GetProperty<int32_t>("appeal");
      for (auto& price : node.GetAllNestedPropertyDictionariesWithType(
               "buildingLevel", [](const IPropertyDictionary& level) { return level.GetProperty<Currencies>("price"); })) {
        total += price.SumValues();
      }
      return appeal;
    });
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(buildings.data());
    benchmark::DoNotOptimize(levels.data());
  }
}
BENCHMARK(BM_ReadTypedRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
