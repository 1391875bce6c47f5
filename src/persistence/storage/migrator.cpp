/*
 * Brings a saved root up to the current layout by running, in order, the steps its stored version
 * says are still pending. The factories pair a root with a fixed step list; Migrate reads the
 * version, hands the same root map to one step after another and stores the new version at the
 * end. The steps reach into the tree through the lookup helpers, which report a missing key and a
 * value of another kind alike as false, so a step skips the parts a save does not have. Edits are
 * made in place on the shared maps, so a failure partway does not undo them.
 */
#include "persistence/storage/migrator.h"

#include <algorithm>
#include <exception>

namespace fernwake::persistence {

namespace MigratorUtilities {

// The MapPtr kind is what makes this a map lookup: a number or list under the key gives false and
// a null child.
bool MigratorTryGetStorage(const SaveMap& dictionary, std::string_view key, SaveValue::MapPtr& child) {
  return MigratorTryGetValue(dictionary, key, child);
}

bool MigratorTryGetStorage(const SaveMap& dictionary, SaveValue::MapPtr& child,
                           std::initializer_list<std::string_view> keys) {
  child.reset();
  // Without this check an empty path would skip the loop and return true with a null map.
  if (keys.size() == 0) return false;
  const SaveMap* current = &dictionary;
  SaveValue::MapPtr next;
  for (std::string_view key : keys) {
    if (!MigratorTryGetStorage(*current, key, next)) {
      child.reset();
      return false;
    }
    // A bare pointer into the tree: the following lookup overwrites next, so the parent's entry
    // must keep this map alive.
    current = next.get();
  }
  child = std::move(next);
  return true;
}

// Callers write through the returned pointer after the insert, as step 4 does, so it has to be the
// map held under the key and not a detached one.
SaveValue::MapPtr MigratorGetStorage(SaveMap& dictionary, std::string_view key) {
  SaveValue::MapPtr child;
  if (MigratorTryGetStorage(dictionary, key, child)) return child;
  child = std::make_shared<SaveMap>();
  dictionary.insert_or_assign(std::string(key), SaveValue(child));
  return child;
}

// Replaces whatever the target held under the key. When the source has no map there, both sides
// stay unchanged.
void MigratorTryMoveStorage(SaveMap& from, SaveMap& to, std::string_view key) {
  SaveValue::MapPtr child;
  if (!MigratorTryGetStorage(from, key, child)) return;
  to.insert_or_assign(std::string(key), SaveValue(child));
  from.erase(std::string(key));
}

}  // namespace MigratorUtilities

using namespace MigratorUtilities;

// ---- Migrator ----

Migrator::Migrator(std::string identifier, SaveValue::MapPtr storage, const Steps& migrators)
    : _storage(storage ? std::move(storage) : std::make_shared<SaveMap>()),
      _migrators(migrators),
      _identifier(std::move(identifier)) {}

// With an empty list the count is 0, so a stored version is accepted only if it is 0, and Migrate
// runs nothing and writes 0.
const Migrator::Steps& Migrator::ZodurodMigrators() {
  static const Steps steps;
  return steps;
}

const Migrator::Steps& Migrator::DeviceMigrators() {
  static const Steps steps;
  return steps;
}

// The list holds plain pointers, so the steps are statics that live as long as it does. Position
// is meaning: v03 at index 2 takes a root from version 2 to 3, so reordering or removing an entry
// would make existing saves skip or repeat steps.
const Migrator::Steps& Migrator::GameMigrators() {
  static const GameMigratorVersion01 v01;
  static const GameMigratorVersion02 v02;
  static const GameMigratorVersion03 v03;
  static const GameMigratorVersion04 v04;
  static const GameMigratorVersion05 v05;
  static const Steps steps{&v01, &v02, &v03, &v04, &v05};
  return steps;
}

Migrator Migrator::CreateZodurodMigrator(SaveValue::MapPtr storage) {
  return Migrator("Zodurod", std::move(storage), ZodurodMigrators());
}
Migrator Migrator::CreateDeviceMigrator(SaveValue::MapPtr storage) {
  return Migrator("Device", std::move(storage), DeviceMigrators());
}
Migrator Migrator::CreateGameMigrator(SaveValue::MapPtr storage) {
  return Migrator("Game", std::move(storage), GameMigrators());
}

// A root without the key counts as version 0 and gets every step. With five steps, a stored 6 or
// -1 throws and carries that number, while a value that is not an int throws with no number, so
// IsNewerBuild is true only for the 6.
int32_t Migrator::CurrentMigrationVersion() const {
  const int32_t count = static_cast<int32_t>(_migrators.size());
  auto it = _storage->find(std::string(MigrationVersionKey));
  if (it == _storage->end()) return 0;
  const int32_t* version = it->second.If<int32_t>();
  if (version && *version >= 0 && *version <= count) return *version;
  throw MigrationVersionError(_identifier + " Migration failed! MigrationVersion has been corrupted! Expected int between 0 and " +
                                  std::to_string(count) + ", Found " + it->second.ToString(),
                              version ? std::optional<int32_t>(*version) : std::nullopt, count);
}

// Answers without throwing, so it can be asked before Migrate. With five steps a stored 6 gives
// true; 5, a missing key or a value of another kind gives false.
bool Migrator::IsFromNewerBuild() const {
  auto it = _storage->find(std::string(MigrationVersionKey));
  if (it == _storage->end()) return false;
  const int32_t* version = it->second.If<int32_t>();
  return version && *version > static_cast<int32_t>(_migrators.size());
}

void Migrator::SetCurrentMigrationVersion(int32_t value) {
  _storage->insert_or_assign(std::string(MigrationVersionKey), SaveValue(value));
}

void Migrator::Migrate() {
  const int32_t version = CurrentMigrationVersion();
  const int32_t count = static_cast<int32_t>(_migrators.size());
  // The version is also the index of the first pending step: a root at 3 runs indexes 3 and 4,
  // then is stored as 5.
  for (int32_t i = version; i < count; ++i) {
    try {
      _migrators[static_cast<size_t>(i)]->Migrate(*_storage);
    } catch (const std::exception&) {
      // Has to be thrown inside the handler, where the step's exception is still current and can
      // be nested.
      std::throw_with_nested(MigrationError(
          _identifier + " Migrator '" + std::string(_migrators[static_cast<size_t>(i)]->Name()) +
          "' failed! currentVersion=" + std::to_string(i) + "->" + std::to_string(i + 1) +
          ", MigrationVersion=" + std::to_string(version) + ", Migrators.Count=" + std::to_string(count)));
    }
  }
  // Written once, after the last step. If a step throws, a retry on the same map starts again from
  // the old version, so finished steps must tolerate a second run.
  SetCurrentMigrationVersion(count);
}

// ---- steps ----

namespace {

constexpr std::string_view kIsland01 = "Island01";

// The lookup's result can be ignored because a failed lookup leaves grid null, which callers test.
SaveValue::MapPtr IslandGrid(SaveMap& root) {
  SaveValue::MapPtr grid;
  MigratorTryGetStorage(root, grid, {kIsland01, "IsometricGrid"});
  return grid;
}

}  // namespace

void GameMigratorVersion01::Migrate(SaveMap& storageRoot) const {
  SaveValue::MapPtr grid = IslandGrid(storageRoot);
  if (!grid) return;
  struct Cell {
    int u, v;
  };
  // Grid entries are keyed by cell as text without spaces, here "(87,103)" and "(87,97)". The
  // prefab check keeps anything other than a bench that stands there.
  for (Cell cell : {Cell{87, 103}, Cell{87, 97}}) {
    std::string key = "(";
    key.append(std::to_string(cell.u)).append(",").append(std::to_string(cell.v)).append(")");
    SaveValue::MapPtr tile;
    if (!MigratorTryGetStorage(*grid, key, tile)) continue;
    std::string prefab;
    if (MigratorTryGetValue(*tile, "PrefabName", prefab) && prefab == "bench") grid->erase(key);
  }
}

// Drops from the warehouse list each building whose identifier is also found on the island grid,
// so the placed one remains.
void GameMigratorVersion02::Migrate(SaveMap& storageRoot) const {
  SaveValue::MapPtr grid = IslandGrid(storageRoot);
  if (!grid) return;
  std::vector<std::string> placed;
  for (const auto& [key, value] : *grid) {
    const SaveMap* object = value.AsMap();
    if (!object) continue;
    SaveValue::MapPtr tile;
    if (!MigratorTryGetStorage(*object, "GridTile", tile)) continue;
    auto id = tile->find("UniqueIdentifier");
    if (id != tile->end()) placed.push_back(id->second.ToString());
  }
  SaveValue::MapPtr manager;
  if (!MigratorTryGetStorage(storageRoot, "BuildingWarehouseManager", manager)) return;
  SaveValue::ListPtr stored;
  if (!MigratorTryGetValue(*manager, "StoredBuildings", stored)) return;
  auto& items = stored->items;
  // Runs from the back because an erase shifts only the items after it, which have been visited
  // already. With three items i is 2, 1, 0; an empty list ends at once, without the unsigned index
  // wrapping.
  for (size_t i = items.size(); i-- > 0;) {
    const SaveMap* entry = items[i].AsMap();
    if (!entry) continue;
    SaveValue::MapPtr building;
    if (!MigratorTryGetStorage(*entry, "Building", building)) continue;
    std::string id;
    if (!MigratorTryGetValue(*building, "UniqueIdentifier", id)) continue;
    if (std::find(placed.begin(), placed.end(), id) != placed.end()) items.erase(items.begin() + static_cast<ptrdiff_t>(i));
  }
}

void GameMigratorVersion03::Migrate(SaveMap& storageRoot) const {
  static constexpr std::string_view kIslands[] = {"Island01"};
  static constexpr std::string_view kBalloons[] = {"Cash", "XP", "BasicToken", "VisitorQuest", "Event"};
  for (std::string_view island : kIslands) {
    SaveValue::MapPtr factory;
    if (!MigratorTryGetStorage(storageRoot, factory, {island, "WalkerBalloonSpawner", "WalkerBalloonFactory"})) continue;
    for (std::string_view balloon : kBalloons) {
      SaveValue::MapPtr entry;
      if (!MigratorTryGetStorage(*factory, balloon, entry)) continue;
      entry->erase("MinutesPlayedAtLastClick");
      // Keys match letter by letter, so the capital L is part of the key removed here.
      entry->erase("MinutesPLayedAtLastShown");
    }
  }
}

void GameMigratorVersion04::Migrate(SaveMap& storageRoot) const {
  SaveValue::MapPtr manager;
  if (!MigratorTryGetStorage(storageRoot, "TutorialManager", manager)) return;
  // Tutorials are keyed by their number as decimal text, so BuildFirstHabitat is looked up under
  // "2".
  auto key = [](TutorialType t) { return std::to_string(static_cast<int>(t)); };
  auto begun = [&](TutorialType t) {
    SaveValue::MapPtr child;
    if (!MigratorTryGetStorage(*manager, key(t), child)) return false;
    return MigratorGetValue(*child, "IsCompleted", false) || MigratorGetValue(*child, "HasSentBeginEvent", false);
  };
  using T = TutorialType;
  // If the left tutorial was begun, the right one is marked completed. One may imply several: 5
  // completes 18 and 24. No right-hand tutorial appears on the left, so pairs do not trigger each
  // other and their order does not matter.
  static constexpr std::pair<T, T> kPairs[] = {
      {T::BuildFirstHabitat, T::BuildHabitatIntroduction},
      {T::AddFirstHabitatAnimal, T::BuildHabitatRoad},
      {T::BuildFirstFoodStorage, T::BuildFirstFoodStorageIntroduction},
      {T::BuildFirstEmployeeLounge, T::BuildFirstEmployeeLoungeIntroduction},
      {T::BuildFirstEmployeeLounge, T::BuildFoodRoad},
      {T::BuildFirstFacility, T::BuildFacilityIntroduction},
      {T::FeedFirstAnimal, T::BuildFacilityRoad},
      {T::FeedFirstAnimal, T::BuildFacilitiesEpilogue},
      {T::AddFirstHabitatItem, T::Outro},
  };
  for (auto [old, added] : kPairs) {
    if (!begun(old)) continue;
    // Only IsCompleted is set; an entry that already exists keeps its other keys.
    MigratorGetStorage(*manager, key(added))->insert_or_assign("IsCompleted", SaveValue(true));
  }
}

void GameMigratorVersion05::Migrate(SaveMap& storageRoot) const {
  SaveValue::MapPtr stats;
  if (!MigratorTryGetStorage(storageRoot, stats, {"GameStats", "BuildingStats"})) return;
  static constexpr std::pair<std::string_view, std::string_view> kValueDuplicationMapping[] = {
      {"NumberOfHabitatBuildingsBuilt", "NumberOfHabitatBuildingsOnIsland"},
      {"NumberOfFacilityBuildingsBuilt", "NumberOfFacilityBuildingsOnIsland"},
      {"NumberOfDecorationBuildingsBuilt", "NumberOfDecorationBuildingsOnIsland"},
      {"NumberOfRareFacilityBuildingsBuilt", "NumberOfRareFacilityBuildingsOnIsland"},
      {"GlobalBuildingsBuilt", "NumberOfBuildingsOnIsland"},
  };
  static constexpr std::pair<std::string_view, std::string_view> kDictionaryDuplicationMapping[] = {
      {"BuildCountPerDecorationType", "BuildCountPerDecorationOnIslandType"},
  };
  for (auto [source, target] : kValueDuplicationMapping) {
    // A counter already present wins, which also makes a second run harmless.
    if (stats->find(std::string(target)) != stats->end()) continue;
    auto it = stats->find(std::string(source));
    if (it == stats->end()) continue;
    // Copied out first, so the insert does not read from an entry of the map it is changing.
    SaveValue copy = it->second;
    stats->insert_or_assign(std::string(target), std::move(copy));
  }
  for (auto [source, target] : kDictionaryDuplicationMapping) {
    if (stats->find(std::string(target)) != stats->end()) continue;
    SaveValue::MapPtr child;
    // Unlike the counters above, which are taken over whatever their kind, a source that is not a
    // map is skipped.
    if (!MigratorTryGetStorage(*stats, source, child)) continue;
    stats->insert_or_assign(std::string(target), SaveValue(child));
  }
}

}  // namespace fernwake::persistence
