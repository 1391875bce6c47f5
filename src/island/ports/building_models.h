#pragma once
// What the island's overlays and icons, and the popups of the plaza, read of the buildings
// subsystem's models. Each class of the same name without the I (StackingProfitProcess,
// ProfitBuildingModule, ZooEntranceBuilding, ZooEntrancePlazaBuilding, in src/buildings/)
// implements its interface when that subsystem lands; until then only tests supply them.

#include <cstdint>
#include <memory>

#include "app/records/building_properties.h"
#include "app/records/grid_tile_properties.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::island {

// A profit process that fills one stack after another.
class IStackingProfitProcess {
 public:
  virtual ~IStackingProfitProcess() = default;
  // Progress towards the next stack, 0 to 1.
  virtual float CompletionPercentage() const = 0;
  // Seconds until the next stack, at least 0.
  virtual double TimeLeft() const = 0;
};

// The profit module of a building that stacks its profit.
class IProfitBuildingModule {
 public:
  virtual ~IProfitBuildingModule() = default;
  // Stacks divided by the maximum stacks.
  virtual float CurrentProfitPercentFraction() const = 0;
  // Raised when the available profit changed.
  host::Event<> AvailableProfitChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// The park entrance tile.
class IZooEntranceBuilding {
 public:
  virtual ~IZooEntranceBuilding() = default;
  // Whether the entrance's button overlay shows; its view creates or removes the overlay on a change.
  virtual void UpdateZooEntranceButtonOverlay(bool visible) = 0;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// A tile of the park entrance's plaza, which unlocks with the player level.
class IZooEntrancePlazaBuilding {
 public:
  virtual ~IZooEntrancePlazaBuilding() = default;
  // The player level that unlocks the tile.
  virtual int32_t UnlockLevel() const = 0;
  // The player level is below the unlock level.
  virtual bool IsLevelLocked() const = 0;
  // Whether a tap on it opens anything.
  virtual bool IsClickable() const = 0;
  // The widest the tile's picture is drawn in a popup.
  virtual float BuildingPreviewWidth() const = 0;
  // The tile's balance record (a special grid tile's); its string reference is the key of the
  // tile's name.
  virtual const app::ZooEntrancePlazaBuildingProperties& BuildingProperties() const = 0;
  // Expires with the tile: a request that names it may wait in the popup queue meanwhile.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island
