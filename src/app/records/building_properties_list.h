#pragma once
// Every record of an object that can stand on the island grid, collected once from the balance and
// queried constantly: the park buildings (in the order of their ten kinds, each kind in file
// order), scenery by surface, roads by road type, the plaza tiles, the park entrance with its
// extension, and the expansion chest and sign. Lookups never fail: they give nullptr and, where
// the message says so, log.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "app/records/building_properties.h"
#include "app/records/grid_tile_properties.h"
#include "app/records/multiplier_properties.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class BuildingPropertiesList {
 public:
  using BuildingPredicate = std::function<bool(const TARNBuildingProperties&)>;

  // The four required groups ("ExpansionChest", "BuySign", "zooEntrance", "zooEntranceExtension")
  // throw KeyNotFoundError when missing. The multipliers must outlive the list.
  BuildingPropertiesList(const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers);
  BuildingPropertiesList(const BuildingPropertiesList&) = delete;
  BuildingPropertiesList& operator=(const BuildingPropertiesList&) = delete;

  const app::ExpansionChestProperties& ExpansionChestProperties() const { return *_expansionChest; }
  const app::ExpansionSignProperties& ExpansionSignProperties() const { return *_expansionSign; }
  const ZooEntranceBuildingProperties& ZooEntranceProperties() const { return *_zooEntrance; }
  const ZooEntranceExtensionBuildingProperties& ZooEntranceExtensionProperties() const { return *_zooEntranceExtension; }

  std::vector<const TARNBuildingProperties*> AllBuildings() const;
  std::vector<const ZooEntrancePlazaBuildingProperties*> PlazaBuildings() const;
  // Buildings, scenery, roads, plaza tiles, then the entrance, its extension, the chest and the sign.
  const std::vector<const GridTileProperties*>& AllGridTiles() const { return _gridTiles; }

  const TARNBuildingProperties* GetBuildingProperties(std::string_view baseKey) const;
  // In the keys' order; a key without a building logs "Invalid key for TARNBuildingProperties:
  // '<key>'" and is skipped.
  std::vector<const TARNBuildingProperties*> GetAllBuildingProperties(std::span<const std::string> baseKeys) const;
  std::vector<const TARNBuildingProperties*> GetAllBuildingProperties(const BuildingPredicate& predicate) const;
  // Availability sharing a bit with the given one, and a type wholly within the given flags.
  std::vector<const TARNBuildingProperties*> GetBuildings(foundation::BuildingAvailability availability,
                                                          foundation::BuildingType types) const;
  // Whether a building of those types (Nowhere excluded) is unlocked at the level and passes the
  // predicate when one is given.
  bool IsBuildingOfTypeUnlocked(foundation::BuildingType types, int32_t playerLevel,
                                const BuildingPredicate& predicate = {}) const;

  const GridTileProperties* GetGridTileProperties(std::string_view baseKey) const;
  template <class T>
  const T* GetGridTilePropertiesOfType() const {
    for (const GridTileProperties* tile : _gridTiles) {
      if (const T* typed = dynamic_cast<const T*>(tile)) return typed;
    }
    return nullptr;
  }
  // ZooEntrance, ZooEntranceExtension, or the plaza tile of that base key; another value logs
  // "Invalid SpecialBuildingType: <value>".
  const SpecialGridTileProperties* GetSpecialBuildingProperties(foundation::SpecialBuildingType type,
                                                                std::string_view baseKey) const;
  const HabitatBuildingProperties* GetHabitatBuilding(foundation::AnimalType animalType) const;

  const RoadProperties* GetRoadProperties(foundation::RoadType roadType) const;
  // The roads of one layer (crossings excluded), in record order.
  std::vector<const RoadProperties*> GetAllRoadProperties() const;
  bool TryGetSceneryProperties(foundation::SurfaceType surface, std::vector<const SceneryProperties*>& scenery) const;

 private:
  template <class T>
  void AddBuildings(std::vector<std::unique_ptr<T>> records);
  template <class T>
  void AddPlazas(std::vector<std::unique_ptr<T>> records);

  std::unique_ptr<app::ExpansionChestProperties> _expansionChest;
  std::unique_ptr<app::ExpansionSignProperties> _expansionSign;
  std::unique_ptr<ZooEntranceBuildingProperties> _zooEntrance;
  std::unique_ptr<ZooEntranceExtensionBuildingProperties> _zooEntranceExtension;
  std::vector<std::unique_ptr<SceneryProperties>> _scenery;
  OrderedMap<foundation::SurfaceType, std::vector<const SceneryProperties*>> _sceneryBySurface;
  std::vector<std::unique_ptr<RoadProperties>> _roadRecords;
  OrderedMap<foundation::RoadType, const RoadProperties*> _roads;
  std::vector<std::unique_ptr<TARNBuildingProperties>> _buildings;
  std::vector<std::unique_ptr<ZooEntrancePlazaBuildingProperties>> _plazas;
  std::vector<const GridTileProperties*> _gridTiles;
};

// Balance records that name buildings by base key.
namespace PropertyDictionaryExtensions {

// The required string key looked up by base key.
const TARNBuildingProperties* GetBuildingProperties(const IPropertyDictionary& node,
                                                    const BuildingPropertiesList& buildings, std::string_view key);
// nullptr when the key is absent.
const TARNBuildingProperties* GetOptionalBuildingProperties(const IPropertyDictionary& node,
                                                            const BuildingPropertiesList& buildings,
                                                            std::string_view key);
// The required string list looked up with GetAllBuildingProperties.
std::vector<const TARNBuildingProperties*> GetBuildingPropertiesList(const IPropertyDictionary& node,
                                                                     const BuildingPropertiesList& buildings,
                                                                     std::string_view key);
// Empty when the key is absent.
std::vector<const TARNBuildingProperties*> GetOptionalBuildingPropertiesList(const IPropertyDictionary& node,
                                                                             const BuildingPropertiesList& buildings,
                                                                             std::string_view key);

}  // namespace PropertyDictionaryExtensions

}  // namespace fernwake::app
