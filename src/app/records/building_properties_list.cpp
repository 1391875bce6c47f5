/*
 * Loads and owns the building, scenery, road, plaza and entrance records and finds them again by
 * key, type, surface or animal. The constructor does all the loading: it fills the owning
 * containers first and then builds indexes of raw pointers into them. Queries hand out those
 * non-owning pointers, which stay valid while the list lives. The PropertyDictionaryExtensions
 * functions at the end resolve building keys stored in other property nodes through these lookups.
 */
#include "app/records/building_properties_list.h"

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::app {

namespace EE = foundation::EnumExtensions;
using foundation::BuildingAvailability;
using foundation::BuildingType;
using foundation::RoadType;
using foundation::SpecialBuildingType;
using foundation::SurfaceType;

// Moves ownership from a vector of one concrete kind into the common one. The records stay where
// they are on the heap, so pointers to them survive growth of _buildings.
template <class T>
void BuildingPropertiesList::AddBuildings(std::vector<std::unique_ptr<T>> records) {
  for (auto& record : records) _buildings.push_back(std::move(record));
}

// Same for plazas, which are kept apart from _buildings; the building lookups and filters
// therefore do not find them.
template <class T>
void BuildingPropertiesList::AddPlazas(std::vector<std::unique_ptr<T>> records) {
  for (auto& record : records) _plazas.push_back(std::move(record));
}

// Order matters here: the pointer indexes can be filled only after the records they refer to have
// been loaded and moved to their owners.
BuildingPropertiesList::BuildingPropertiesList(const IPropertyDictionaryRoot& root,
                                               const MultiplierProperties& multipliers)
    : _expansionChest(std::make_unique<app::ExpansionChestProperties>(root)),
      _expansionSign(std::make_unique<app::ExpansionSignProperties>(root)),
      _zooEntrance(std::make_unique<ZooEntranceBuildingProperties>(root)),
      _zooEntranceExtension(std::make_unique<ZooEntranceExtensionBuildingProperties>(root)),
      _scenery(SceneryProperties::CreateAll(root)),
      _roadRecords(RoadProperties::CreateAll(root)) {
  // Groups by the exact surface value, keeping the load order within a group.
  for (const auto& scenery : _scenery) _sceneryBySurface[scenery->SurfaceType()].push_back(scenery.get());

  for (const auto& road : _roadRecords) {
    // insert leaves an existing entry alone, so the first road of a type wins and a later one is
    // logged. The duplicate still exists in _roadRecords but cannot be reached through _roads or
    // _gridTiles.
    if (!_roads.insert({road->RoadTypeIdentifier(), road.get()}).second) {
      host::EngineLog::Error("Duplicate RoadProperties found for RoadType: " + EE::EnumName(road->RoadTypeIdentifier()));
    }
  }

  // The order of these calls is the order of _buildings, and so of AllBuildings() and the filtered
  // lists. It also decides which record a lookup returns if two share a base key.
  AddBuildings(HabitatBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(EmployeeLoungeBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(BreedingCenterBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(FoodStorageBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(WaterStorageBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(CommercialBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(DecorationBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(SpecialDecorationBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(TrashCanBuildingProperties::CreateAll(root, multipliers));
  AddBuildings(MovieTheaterBuildingProperties::CreateAll(root, multipliers));

  AddPlazas(ZooEntrancePlazaBuildingProperties::CreateAll(root));
  AddPlazas(VisitorCenterBuildingProperties::CreateAll(root));
  AddPlazas(GiftShopBuildingProperties::CreateAll(root));
  AddPlazas(FestivalTerrainBuildingProperties::CreateAll(root));

  // Lookup goes from front to back, so a building takes precedence over scenery, road, plaza or
  // entrance with the same base key.
  for (const auto& building : _buildings) _gridTiles.push_back(building.get());
  for (const auto& scenery : _scenery) _gridTiles.push_back(scenery.get());
  // Walks the map instead of _roadRecords so that rejected duplicates stay out.
  for (const auto& [type, road] : _roads) _gridTiles.push_back(road);
  for (const auto& plaza : _plazas) _gridTiles.push_back(plaza.get());
  _gridTiles.push_back(_zooEntrance.get());
  _gridTiles.push_back(_zooEntranceExtension.get());
  _gridTiles.push_back(_expansionChest.get());
  _gridTiles.push_back(_expansionSign.get());
}

// Builds a new vector on each call; keep the result when iterating repeatedly.
std::vector<const TARNBuildingProperties*> BuildingPropertiesList::AllBuildings() const {
  std::vector<const TARNBuildingProperties*> all;
  all.reserve(_buildings.size());
  for (const auto& building : _buildings) all.push_back(building.get());
  return all;
}

std::vector<const ZooEntrancePlazaBuildingProperties*> BuildingPropertiesList::PlazaBuildings() const {
  std::vector<const ZooEntrancePlazaBuildingProperties*> all;
  for (const auto& plaza : _plazas) all.push_back(plaza.get());
  return all;
}

// A linear search for an exact key. An unknown key gives nullptr without a log entry, so the
// caller decides whether that is an error.
const TARNBuildingProperties* BuildingPropertiesList::GetBuildingProperties(std::string_view baseKey) const {
  for (const auto& building : _buildings) {
    if (building->BaseKey() == baseKey) return building.get();
  }
  return nullptr;
}

// Keeps the order and repetitions of the input but drops unknown keys after logging them. With one
// unknown key among three, two records come back, so positions in the result need not match
// positions in baseKeys.
std::vector<const TARNBuildingProperties*> BuildingPropertiesList::GetAllBuildingProperties(
    std::span<const std::string> baseKeys) const {
  std::vector<const TARNBuildingProperties*> found;
  for (const std::string& key : baseKeys) {
    if (const TARNBuildingProperties* building = GetBuildingProperties(key)) {
      found.push_back(building);
    } else {
      host::EngineLog::Error("Invalid key for TARNBuildingProperties: '" + key + "'");
    }
  }
  return found;
}

// The predicate is called without a check, so it must not be empty; IsBuildingOfTypeUnlocked does
// accept an empty one.
std::vector<const TARNBuildingProperties*> BuildingPropertiesList::GetAllBuildingProperties(
    const BuildingPredicate& predicate) const {
  std::vector<const TARNBuildingProperties*> found;
  for (const auto& building : _buildings) {
    if (predicate(*building)) found.push_back(building.get());
  }
  return found;
}

std::vector<const TARNBuildingProperties*> BuildingPropertiesList::GetBuildings(BuildingAvailability availability,
                                                                                BuildingType types) const {
  return GetAllBuildingProperties([&](const TARNBuildingProperties& building) {
    // Two different tests: one shared availability flag is enough, while the building's kind has
    // to lie within the types mask. Capturing by reference is fine because the lambda is used up
    // before this method returns.
    return EE::HasOverlap(building.Availability(), availability) && EE::Contains(types, building.BuildingType());
  });
}

// Answers whether at least one matching building is available at this level and stops at the
// first. An empty predicate means no extra condition.
bool BuildingPropertiesList::IsBuildingOfTypeUnlocked(BuildingType types, int32_t playerLevel,
                                                      const BuildingPredicate& predicate) const {
  for (const auto& building : _buildings) {
    // A building offered nowhere must not make its kind count as unlocked, even if its unlock
    // level has been reached.
    if (building->Availability() == BuildingAvailability::Nowhere) continue;
    if (!EE::Contains(types, building->BuildingType())) continue;
    if (building->IsUnlocked(playerLevel) && (!predicate || predicate(*building))) return true;
  }
  return false;
}

// Covers more than GetBuildingProperties: scenery, roads, plazas, the entrance records, and the
// expansion chest and sign are searched too.
const GridTileProperties* BuildingPropertiesList::GetGridTileProperties(std::string_view baseKey) const {
  for (const GridTileProperties* tile : _gridTiles) {
    if (tile->BaseKey() == baseKey) return tile;
  }
  return nullptr;
}

// baseKey matters just for plazas, of which there can be several; the other two types have a
// single record and ignore it.
const SpecialGridTileProperties* BuildingPropertiesList::GetSpecialBuildingProperties(SpecialBuildingType type,
                                                                                      std::string_view baseKey) const {
  switch (type) {
    case SpecialBuildingType::ZooEntrance: return _zooEntrance.get();
    case SpecialBuildingType::ZooEntranceExtension: return _zooEntranceExtension.get();
    case SpecialBuildingType::ZooEntrancePlaza:
      for (const auto& plaza : _plazas) {
        if (plaza->BaseKey() == baseKey) return plaza.get();
      }
      return nullptr;
  }
  // Reached for a value outside the cases above, such as a number cast to the enum; the plaza case
  // returns on its own when nothing matches.
  host::EngineLog::Error("Invalid SpecialBuildingType: " + EE::EnumName(type));
  return nullptr;
}

// The animal type exists on habitats alone, so the cast filters out other kinds, for which it
// yields nullptr.
const HabitatBuildingProperties* BuildingPropertiesList::GetHabitatBuilding(foundation::AnimalType animalType) const {
  for (const auto& building : _buildings) {
    const auto* habitat = dynamic_cast<const HabitatBuildingProperties*>(building.get());
    if (habitat && habitat->AnimalType() == animalType) return habitat;
  }
  return nullptr;
}

const RoadProperties* BuildingPropertiesList::GetRoadProperties(RoadType roadType) const {
  auto it = _roads.find(roadType);
  return it == _roads.end() ? nullptr : it->second;
}

// Leaves out crossings, which GetRoadProperties still returns when asked for their type.
std::vector<const RoadProperties*> BuildingPropertiesList::GetAllRoadProperties() const {
  std::vector<const RoadProperties*> roads;
  for (const auto& [type, road] : _roads) {
    if (!road->IsCrossing()) roads.push_back(road);
  }
  return roads;
}

// Needs the exact surface value: scenery filed under a combination of surfaces is not found by
// asking for one of them.
bool BuildingPropertiesList::TryGetSceneryProperties(SurfaceType surface,
                                                     std::vector<const SceneryProperties*>& scenery) const {
  auto it = _sceneryBySurface.find(surface);
  if (it == _sceneryBySurface.end()) {
    // Clears what the caller passed in, so results of an earlier call cannot be mistaken for this
    // one.
    scenery.clear();
    return false;
  }
  scenery = it->second;
  return true;
}

namespace PropertyDictionaryExtensions {

// Returns nullptr when the key names no known building, so check the result even though the
// property itself is mandatory.
const TARNBuildingProperties* GetBuildingProperties(const IPropertyDictionary& node,
                                                    const BuildingPropertiesList& buildings, std::string_view key) {
  return buildings.GetBuildingProperties(node.GetProperty<std::string>(key));
}

// nullptr has two meanings here: the property is absent, or its value matches no building. Callers
// that must tell them apart have to read the property themselves.
const TARNBuildingProperties* GetOptionalBuildingProperties(const IPropertyDictionary& node,
                                                            const BuildingPropertiesList& buildings,
                                                            std::string_view key) {
  std::optional<std::string> baseKey = node.GetOptionalProperty<std::string>(key, std::nullopt);
  return baseKey ? buildings.GetBuildingProperties(*baseKey) : nullptr;
}

// Unknown keys are logged and skipped by GetAllBuildingProperties, so the result can be shorter
// than the list in the node.
std::vector<const TARNBuildingProperties*> GetBuildingPropertiesList(const IPropertyDictionary& node,
                                                                     const BuildingPropertiesList& buildings,
                                                                     std::string_view key) {
  return buildings.GetAllBuildingProperties(node.GetPropertyList<std::string>(key));
}

// An empty key list resolves to an empty result without logging anything.
std::vector<const TARNBuildingProperties*> GetOptionalBuildingPropertiesList(const IPropertyDictionary& node,
                                                                             const BuildingPropertiesList& buildings,
                                                                             std::string_view key) {
  return buildings.GetAllBuildingProperties(node.GetOptionalPropertyList<std::string>(key));
}

}  // namespace PropertyDictionaryExtensions

}  // namespace fernwake::app
