#include "buildings/grid_tile_factory.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "buildings/decoration_building.h"
#include "buildings/expansion_chest.h"
#include "buildings/expansion_sign.h"
#include "buildings/road.h"
#include "buildings/scenery.h"
#include "host/core/log.h"

namespace fernwake::buildings {

namespace {

template <class T>
const T* As(const app::GridTileProperties* properties) {
  return dynamic_cast<const T*>(properties);
}

std::string ClassName(const app::GridTileProperties& properties) {
  // The class without its namespaces, then the record's key.
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(properties).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(properties).name();
  std::free(demangled);
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name + " (" + properties.BaseKey() + ")";
}

}  // namespace

std::unique_ptr<island::GridTile> GridTileFactory::DeserializeGridTile(persistence::StorageDictionary storage,
                                                                       const app::GridTileProperties& properties,
                                                                       foundation::GridIndex index,
                                                                       foundation::BuildingObtainSource obtainSource) {
  if (const auto* building = As<app::TARNBuildingProperties>(&properties)) {
    std::unique_ptr<island::IslandBuilding> made;
    if (TryDeserializeBuilding(storage, building, index, obtainSource, made)) return made;
  }
  std::unique_ptr<island::GridTile> tile;
  if (TryDeserializeGridTile(std::move(storage), &properties, index, tile)) return tile;
  host::EngineLog::Error("Unknown GridTileProperties: " + ClassName(properties));
  return nullptr;
}

std::unique_ptr<island::IslandBuilding> GridTileFactory::DeserializeBuilding(
    persistence::StorageDictionary storage, const app::TARNBuildingProperties& properties, foundation::GridIndex index,
    foundation::BuildingObtainSource obtainSource) {
  std::unique_ptr<island::IslandBuilding> building;
  if (TryDeserializeBuilding(std::move(storage), &properties, index, obtainSource, building)) return building;
  host::EngineLog::Error("Unknown TARNBuildingProperties: " + ClassName(properties));
  return nullptr;
}

bool GridTileFactory::TryDeserializeBuilding(persistence::StorageDictionary storage,
                                             const app::TARNBuildingProperties* properties,
                                             foundation::GridIndex index, foundation::BuildingObtainSource obtainSource,
                                             std::unique_ptr<island::IslandBuilding>& building) {
  building.reset();
  // The park building kinds in their test order; kinds still to come are not in the map yet.
  if (const auto* record = As<app::DecorationBuildingProperties>(properties))
    building = std::make_unique<DecorationBuilding>(std::move(storage), *record, _dependencies, index, obtainSource);
  if (!building) return false;
  building->InitializeState();
  return true;
}

bool GridTileFactory::TryDeserializeGridTile(persistence::StorageDictionary storage,
                                             const app::GridTileProperties* properties, foundation::GridIndex index,
                                             std::unique_ptr<island::GridTile>& tile) {
  tile.reset();
  if (const auto* road = As<app::RoadProperties>(properties))
    tile = std::make_unique<Road>(std::move(storage), *road, _dependencies, index);
  else if (const auto* chest = As<app::ExpansionChestProperties>(properties))
    tile = std::make_unique<ExpansionChest>(std::move(storage), *chest, _dependencies, index);
  else if (const auto* sign = As<app::ExpansionSignProperties>(properties))
    tile = std::make_unique<ExpansionSign>(std::move(storage), *sign, index);
  else if (const auto* scenery = As<app::SceneryProperties>(properties))
    tile = std::make_unique<Scenery>(std::move(storage), *scenery, index);
  if (!tile) return false;
  tile->InitializeState();
  return true;
}

std::unique_ptr<island::IslandRoadPreview> GridTileFactory::CreateRoadPreview(const app::RoadProperties& displayed,
                                                                              const app::RoadProperties* previewed,
                                                                              island::IslandRoad* existing,
                                                                              foundation::GridIndex index,
                                                                              island::BaseIsland& island) {
  auto preview = std::make_unique<RoadPreview>(displayed, previewed, existing, _dependencies, index);
  preview->InitializeState();
  preview->AddToIsland(island);
  preview->TryEvaluateIsland();
  return preview;
}

}  // namespace fernwake::buildings
