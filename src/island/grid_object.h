#pragma once
// Anything placed on an island grid: buildings, roads, scenery, expansion signs and chests. The
// buildings subsystem implements it (GridTile); the grid only reads it, listens to its moves and
// embeds its save. The island owns its objects and may release one that left the grid at any time:
// whoever keeps an object from outside (a view, a builder) holds it with its Lifetime(), as a
// host::LifetimePtr or a subscription kept WhileAlive, and so finds it gone instead of dangling.

#include <string>

#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

class IGridObject;
class GridTile;
class IslandBuilding;
class IslandRoad;

// The delegate types of the grid objects' events, named as the grid's own.
namespace grid_events {
// (grid object, the area it came from): raised by the object after its Area changed.
using MovedEvent = host::Event<IGridObject&, foundation::GridArea>;
// (grid object): raised after IsFlipped changed.
using FlippedEvent = host::Event<IGridObject&>;
}  // namespace grid_events

class IGridObject : public persistence::IStorable {
 public:
  ~IGridObject() override = default;

  virtual foundation::IslandId IslandId() const = 0;
  virtual foundation::GridArea Area() const = 0;
  virtual bool IsFlipped() const = 0;
  // The surfaces it accepts, as a mask.
  virtual foundation::SurfaceType SurfaceType() const = 0;
  // Unique among all grid objects.
  virtual const std::string& UniqueIdentifier() const = 0;
  // The key of its balance record.
  virtual const std::string& BaseKey() const = 0;
  virtual grid_events::MovedEvent& MovedEvent() = 0;
  virtual grid_events::FlippedEvent& FlippedEvent() = 0;

  // The object's text in the grid's log lines; its identifier unless it says more.
  virtual std::string ToString() const { return UniqueIdentifier(); }

  // What the object is, answered as dynamic_cast answers but without walking the class tree: a
  // park's load sorts, looks up and pairs thousands of objects by kind.
  virtual GridTile* AsGridTile() { return nullptr; }
  virtual const GridTile* AsGridTile() const { return nullptr; }
  virtual IslandBuilding* AsIslandBuilding() { return nullptr; }
  virtual const IslandBuilding* AsIslandBuilding() const { return nullptr; }
  virtual IslandRoad* AsIslandRoad() { return nullptr; }
  virtual const IslandRoad* AsIslandRoad() const { return nullptr; }

  // Expires when the object is destroyed.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island
