#pragma once
// Where a building bought in the shop may be placed: while a tutorial leads a purchase, it has the
// say (the tutorials subsystem implements this); otherwise every area is allowed. A request holds
// it weakly: the tutorials may go first.

#include <memory>

#include "app/records/building_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/lifetime.h"

namespace fernwake::buildings {

class IShopPlacementRules {
 public:
  virtual ~IShopPlacementRules() = default;
  // Whether the bought building may stand on the preview's area.
  virtual bool CanPlace(const app::TARNBuildingProperties& buildingProperties,
                        const foundation::GridArea& previewArea) const = 0;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::buildings
