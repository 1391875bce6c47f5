/*
 * Turns a property record and a saved node into the live tile of the matching class. Two chains of
 * type tests do the choosing, one for the park buildings and one for the other tiles, and the
 * first match wins. DeserializeGridTile tries the buildings first and then the tiles, while
 * DeserializeBuilding stops after the buildings. Whatever a chain makes is initialized before it
 * is handed out, and a record that fits nowhere is logged and gives null. Road previews take a
 * separate path that also places them on the island.
 */
#include "buildings/grid_tile_factory.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "buildings/breeding_center_building.h"
#include "buildings/decoration_building.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/expansion_chest.h"
#include "buildings/expansion_sign.h"
#include "buildings/facility_building.h"
#include "buildings/movie_theater_building.h"
#include "buildings/road.h"
#include "buildings/scenery.h"
#include "buildings/tarn_building.h"
#include "buildings/trash_can_building.h"
#include "buildings/zoo_entrance_building.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "buildings/zoo_entrance_plaza_building.h"
#include "host/core/fast_cast.h"
#include "host/core/log.h"

namespace fernwake::buildings {

namespace {

// A restore asks these of every saved tile, down a chain of record kinds: remembered casts.
template <class T>
const T* As(const app::GridTileProperties* properties) {
  // Gives null when the record is not a T. A record derived from T matches too, which is why the
  // order of the tests below matters.
  return host::FastCast<const T>(properties);
}

// For the error logs: a record of class fernwake::app::RoadProperties with the key "road_a" reads
// "RoadProperties (road_a)".
std::string ClassName(const app::GridTileProperties& properties) {
  // The class without its namespaces, then the record's key.
  int status = 0;
  // The demangler allocates its result with malloc and leaves it to the caller, hence std::free
  // below, once the text has been copied into name. On failure the pointer is null, the raw type
  // name is used instead, and freeing null does nothing.
  char* demangled = abi::__cxa_demangle(typeid(properties).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(properties).name();
  std::free(demangled);
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name + " (" + properties.BaseKey() + ")";
}

}  // namespace

// The obtain source matters to the park buildings alone; the second chain does not take it.
std::unique_ptr<island::GridTile> GridTileFactory::DeserializeGridTile(persistence::StorageDictionary storage,
                                                                       const app::GridTileProperties& properties,
                                                                       foundation::GridIndex index,
                                                                       foundation::BuildingObtainSource obtainSource) {
  if (const auto* building = As<app::TARNBuildingProperties>(&properties)) {
    std::unique_ptr<island::IslandBuilding> made;
    // The storage is passed as a copy here because the second chain still needs it when this one
    // makes nothing. Moving it would hand that chain an emptied node.
    if (TryDeserializeBuilding(storage, building, index, obtainSource, made)) return made;
  }
  std::unique_ptr<island::GridTile> tile;
  // Also reached by a building record that the first chain could not make. A habitat without a
  // maker, for example, fails above, matches nothing here either, and ends in null without a
  // second log line.
  if (TryDeserializeGridTile(std::move(storage), &properties, index, tile)) return tile;
  // A habitat that could not be made is logged where it failed; its class is known.
  if (!As<app::HabitatBuildingProperties>(&properties))
    host::EngineLog::Error("Unknown GridTileProperties: " + ClassName(properties));
  return nullptr;
}

// No second chain follows, so the storage can be moved on at once. A record that belongs to the
// other tiles is not a building record and cannot be passed in.
std::unique_ptr<island::IslandBuilding> GridTileFactory::DeserializeBuilding(
    persistence::StorageDictionary storage, const app::TARNBuildingProperties& properties, foundation::GridIndex index,
    foundation::BuildingObtainSource obtainSource) {
  std::unique_ptr<island::IslandBuilding> building;
  if (TryDeserializeBuilding(std::move(storage), &properties, index, obtainSource, building)) return building;
  if (!As<app::HabitatBuildingProperties>(&properties))
    host::EngineLog::Error("Unknown TARNBuildingProperties: " + ClassName(properties));
  return nullptr;
}

// Answers true just when building holds a finished, initialized object. The branches exclude each
// other, so the storage is moved out once at most. When adding a kind whose record derives from
// one already tested, put it before that one, or the base kind takes it.
bool GridTileFactory::TryDeserializeBuilding(persistence::StorageDictionary storage,
                                             const app::TARNBuildingProperties* properties,
                                             foundation::GridIndex index, foundation::BuildingObtainSource obtainSource,
                                             std::unique_ptr<island::IslandBuilding>& building) {
  // Clears whatever the caller passed in, so a false answer always comes with an empty pointer.
  building.reset();
  // The park building kinds in their test order; a record class of no kind gives none.
  if (const auto* habitat = As<app::HabitatBuildingProperties>(properties))
    building = MakeHabitat(std::move(storage), *habitat, index, obtainSource);
  else if (const auto* facility = As<app::FacilityBuildingProperties>(properties))
    building = std::make_unique<FacilityBuilding>(std::move(storage), *facility, _dependencies, index, obtainSource);
  else if (const auto* lounge = As<app::EmployeeLoungeBuildingProperties>(properties))
    building =
        std::make_unique<EmployeeLoungeBuilding>(std::move(storage), *lounge, _dependencies, index, obtainSource);
  else if (const auto* decoration = As<app::DecorationBuildingProperties>(properties))
    building = std::make_unique<DecorationBuilding>(std::move(storage), *decoration, _dependencies, index, obtainSource);
  else if (const auto* special = As<app::SpecialDecorationBuildingProperties>(properties))
    building =
        std::make_unique<SpecialDecorationBuilding>(std::move(storage), *special, _dependencies, index, obtainSource);
  else if (const auto* trashCan = As<app::TrashCanBuildingProperties>(properties))
    building = std::make_unique<TrashCanBuilding>(std::move(storage), *trashCan, _dependencies, index, obtainSource);
  else if (const auto* center = As<app::BreedingCenterBuildingProperties>(properties))
    building =
        std::make_unique<BreedingCenterBuilding>(std::move(storage), *center, _dependencies, index, obtainSource);
  else if (const auto* theater = As<app::MovieTheaterBuildingProperties>(properties))
    building = std::make_unique<MovieTheaterBuilding>(std::move(storage), *theater, _dependencies, index, obtainSource);
  // Covers both a record of no building kind and a habitat that was not made; the caller tells
  // them apart by the record's class.
  if (!building) return false;
  // Called once the whole object exists, in one place for all kinds. A habitat from the maker
  // passes through here too, so the maker should not initialize it itself.
  building->InitializeState();
  return true;
}

// Works like the building chain, for tiles that are not park buildings. Order counts at the end: a
// gift shop's record is also a plaza record, so testing the plaza first would build a plain
// ZooEntrancePlazaBuilding for it.
bool GridTileFactory::TryDeserializeGridTile(persistence::StorageDictionary storage,
                                             const app::GridTileProperties* properties, foundation::GridIndex index,
                                             std::unique_ptr<island::GridTile>& tile) {
  tile.reset();
  if (const auto* road = As<app::RoadProperties>(properties))
    tile = std::make_unique<Road>(std::move(storage), *road, _dependencies, index);
  else if (const auto* entrance = As<app::ZooEntranceBuildingProperties>(properties))
    tile = std::make_unique<ZooEntranceBuilding>(std::move(storage), *entrance, _dependencies, index);
  else if (const auto* extension = As<app::ZooEntranceExtensionBuildingProperties>(properties))
    tile = std::make_unique<ZooEntranceExtensionBuilding>(std::move(storage), *extension, index);
  else if (const auto* chest = As<app::ExpansionChestProperties>(properties))
    tile = std::make_unique<ExpansionChest>(std::move(storage), *chest, _dependencies, index);
  else if (const auto* sign = As<app::ExpansionSignProperties>(properties))
    tile = std::make_unique<ExpansionSign>(std::move(storage), *sign, index);
  else if (const auto* scenery = As<app::SceneryProperties>(properties))
    tile = std::make_unique<Scenery>(std::move(storage), *scenery, index);
  // The plaza kinds derive their records from the plaza's: they come first.
  else if (const auto* center = As<app::VisitorCenterBuildingProperties>(properties))
    tile = std::make_unique<VisitorCenterBuilding>(std::move(storage), *center, _dependencies, index);
  else if (const auto* giftShop = As<app::GiftShopBuildingProperties>(properties))
    tile = std::make_unique<GiftShopBuilding>(std::move(storage), *giftShop, _dependencies, index);
  else if (const auto* terrain = As<app::FestivalTerrainBuildingProperties>(properties))
    tile = std::make_unique<FestivalTerrainBuilding>(std::move(storage), *terrain, _dependencies, index);
  else if (const auto* plaza = As<app::ZooEntrancePlazaBuildingProperties>(properties))
    tile = std::make_unique<ZooEntrancePlazaBuilding>(std::move(storage), *plaza, _dependencies, index);
  if (!tile) return false;
  tile->InitializeState();
  return true;
}

// A null result makes TryDeserializeBuilding answer false. The failure is logged here with the
// record's key, which is why both public methods leave habitats out of their own "Unknown"
// messages.
std::unique_ptr<island::IslandBuilding> GridTileFactory::MakeHabitat(persistence::StorageDictionary storage,
                                                                     const app::HabitatBuildingProperties& properties,
                                                                     foundation::GridIndex index,
                                                                     foundation::BuildingObtainSource obtainSource) const {
  if (!_habitatMaker) {
    host::EngineLog::Error("[GridTileFactory]: no habitat maker; the habitat " + properties.BaseKey() +
                           " is not built.");
    return nullptr;
  }
  return _habitatMaker->MakeHabitat(std::move(storage), properties, _dependencies, index, obtainSource);
}

// Builds from records and not from a saved node, and the caller owns the result.
std::unique_ptr<island::IslandRoadPreview> GridTileFactory::CreateRoadPreview(const app::RoadProperties& displayed,
                                                                              const app::RoadProperties* previewed,
                                                                              island::IslandRoad* existing,
                                                                              foundation::GridIndex index,
                                                                              island::BaseIsland& island) {
  auto preview = std::make_unique<RoadPreview>(displayed, previewed, existing, _dependencies, index);
  preview->InitializeState();
  // The order is needed: the preview is initialized before the island receives it, and it can be
  // evaluated against its surroundings just after it has been added.
  preview->AddToIsland(island);
  preview->TryEvaluateIsland();
  return preview;
}

}  // namespace fernwake::buildings
