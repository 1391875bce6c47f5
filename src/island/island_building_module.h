#pragma once
// Every grid tile's membership of an island: it holds the island the tile stands on, puts the tile
// on that island's grid and takes it off again (unless the tile stays off the grid, as a road
// preview does), and keeps the tile suspended while it is on no island. The tile creates it.

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/building_module_interfaces.h"

namespace fernwake::island {

class GridTile;

class IslandBuildingModule final : public IBuildingSuspensionModule {
 public:
  // The tile is asked whether it enters the grid each time it joins or leaves: a tile's constructor
  // cannot yet ask its subclass.
  explicit IslandBuildingModule(GridTile& gridObject) : _gridObject(gridObject) {}
  IslandBuildingModule(const IslandBuildingModule&) = delete;
  IslandBuildingModule& operator=(const IslandBuildingModule&) = delete;

  // Takes the island and enters the tile into its grid. False (the tile stays on no island, nothing
  // raised) when the grid refuses it; the grid logs why.
  bool AddToIsland(BaseIsland& island);
  // Takes the tile off its grid and forgets the island; nothing when on no island.
  void RemoveFromIsland();

  foundation::IslandId IslandId() const;
  bool IsOnIsland() const { return _island != nullptr; }
  BaseIsland* Island() const { return _island; }

  host::Event<>& SuspensionChangedEvent() override { return _suspensionChanged; }
  bool IsSuspended() const override { return !IsOnIsland(); }
  bool CanMoveBuilding() const override { return IsOnIsland(); }

 private:
  GridTile& _gridObject;
  BaseIsland* _island = nullptr;
  host::Event<> _suspensionChanged;
};

}  // namespace fernwake::island
