// Builds the entrance styles from arbitrary balance entries and an arbitrary save node. The first
// byte gives up to seven "zooEntranceStyle" entries, two bytes each (the look; the identifier: none,
// so the base key, or one of a few, shared on purpose); the rest is read through the save reader as
// the manager's node. Whatever they hold, building never fails and at most one style comes back
// active, every saved entry whose identifier no style has is written back unchanged, and a second
// build on the bytes written reads without an error and writes the same bytes again; only a second
// entry with a taken identifier is left out and logged again on every build.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/performance/performance_monitor.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/balance_groups.h"
#include "app/records/zoo_entrance_style_properties.h"
#include "buildings/styles/zoo_entrance_styles_manager.h"
#include "device_environment.h"
#include "foundation/text/enum_types.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/islands_manager.h"
#include "persistence/savegame/save_game_serialization.h"
#include "save_round_trip.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace buildings = fernwake::buildings;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;

namespace {

// A new game's islands manager over a small grass island; its island has no entrance, so showing a
// style reaches nothing.
struct Park : fernwake::testing::ShippedGameServices {
  Park() : ShippedGameServices(fernwake::testing::ShippedRoutines::OnEngine, "FUZZ") {
    island::IslandServices islandServices{properties, factory, gameState, stats, cranes, requirements, steps, popups,
                                          timing, runner, nullptr, nullptr, nullptr, {}, [] { return 0.5f; }};
    islandServices.makeBuildingBuilder = [](island::Island& i) {
      return std::make_unique<island::testing::KitBuilder>(i);
    };
    islands = std::make_unique<island::IslandsManager>(game.GetStorageDict(island::IslandsManager::StorageKey), game,
                                                       std::vector<const island::IslandSetup*>{&setup}, islandServices,
                                                       monitor);
  }
  island::IslandSetup setup{[] {
    island::IslandSetup::Fields f;
    f.Size = {8, 8};
    f.Tiles.assign(8 * 8, foundation::SurfaceType::Grass);
    f.Expansions.push_back({{0, 0}, true, false, 8, false});
    return f;
  }()};
  island::testing::KitFactory factory;
  island::ExpansionRequirementManager requirements{StorageDictionary{}, properties.ExpansionRequirementProperties()};
  island::CraneManager cranes{StorageDictionary{}, timing, popups, steps, abTests, properties, store};
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  StorageDictionary game;
  std::unique_ptr<island::IslandsManager> islands;
};

constexpr const char* StyleNames[] = {"Default", "Arctic", "Oriental", "African", "Jungle", "SeaLife"};
constexpr const char* Identifiers[] = {nullptr, "a", "b", "s1", "entrance_style_jungle"};

app::ZooEntranceStylesProperties StylesOf(const uint8_t* data, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    const std::string entry = "zooEntranceStyles.s" + std::to_string(i) + ".";
    text += entry + "type = zooEntranceStyle\n";
    text += entry + "style = " + StyleNames[data[2 * i] % 6] + "\n";
    if (const char* identifier = Identifiers[data[2 * i + 1] % 5]) text += entry + "identifier = " + identifier + "\n";
  }
  // The group must exist even with no entry.
  text += "zooEntranceStyles.note = none\n";
  auto tree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
  return app::ZooEntranceStylesProperties(app::records_detail::RootNode(*tree, "zooEntranceStyles"));
}

bool LeftOutEveryTime(std::string_view error) { return error.find("' has the identifier '") != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Park park;
  if (size == 0) return 0;
  const size_t count = std::min<size_t>(data[0] % 8, (size - 1) / 2);
  const app::ZooEntranceStylesProperties properties = StylesOf(data + 1, count);
  const size_t used = 1 + 2 * count;
  return fernwake::fuzzing::CheckSaveRoundTrip(
      data + used, size - used,
      [&](const SaveValue::MapPtr& root) {
        StorageDictionary node(root);
        // What the node held before the manager touched it.
        std::vector<std::pair<std::string, SaveValue>> saved;
        if (const SaveValue* styles = root->contains(buildings::ZooEntranceStylesManager::ZooEntranceStylesKey)
                                          ? &root->at(buildings::ZooEntranceStylesManager::ZooEntranceStylesKey)
                                          : nullptr;
            styles != nullptr && styles->AsMap() != nullptr) {
          for (auto it = styles->AsMap()->begin(); it != styles->AsMap()->end(); ++it)
            saved.emplace_back(it.key(), it.value());
        }
        buildings::ZooEntranceStylesManager manager(node, properties, *park.islands);
        int active = 0;
        for (const auto& style : manager.ZooEntranceStyles()) active += style->IsActive() ? 1 : 0;
        if (active > 1) std::abort();
        manager.PreviewZooEntranceStyle(foundation::ZooEntranceStyleType::Arctic);
        manager.ReturnToActiveStyle();
        StorageDictionary written = manager.Serialize();
        StorageDictionary styles = written.GetStorageDict(buildings::ZooEntranceStylesManager::ZooEntranceStylesKey);
        for (const auto& [key, value] : saved) {
          bool known = false;
          for (const auto& style : manager.ZooEntranceStyles()) known = known || style->Identifier() == key;
          if (known) continue;
          auto found = styles.InternalDictionary()->find(key);
          if (found == styles.InternalDictionary()->end() || !(found.value() == value)) std::abort();
        }
        return SaveGameSerialization::ToBytes(*written.InternalDictionary());
      },
      LeftOutEveryTime);
}
