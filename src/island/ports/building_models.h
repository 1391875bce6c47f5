#pragma once
// What the island's overlays and icons read of the buildings subsystem's models. Each class of the
// same name without the I (StackingProfitProcess, ProfitBuildingModule, ZooEntranceBuilding, in
// src/buildings/) implements its interface when that subsystem lands; until then only tests supply
// them.

#include <memory>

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

}  // namespace fernwake::island
