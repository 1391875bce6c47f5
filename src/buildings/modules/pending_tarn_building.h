/*
 * Declares a park building's life cycle states and the read-only interface through which other
 * code asks for its state, records and place.
 */
#pragma once
// TEMPORARY stand-in until the park building lands; removed at the merge.
#include <cstdint>
#include <string>
#include "app/records/building_properties.h"
#include "economy/stats/building_description.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"

namespace fernwake::buildings {
enum class BuildingState : int32_t {
  Preview = 0, Constructing = 1, WaitingForConstructionFinish = 2, Normal = 3, Demolishing = 4, Destroyed = 5,
};
class TARNBuilding : public economy::IBuildingDescription {
 public:
  virtual BuildingState State() const = 0;
  virtual const app::TARNBuildingProperties& BuildingProperties() const = 0;
  virtual const std::string& UniqueIdentifier() const = 0;
  virtual foundation::GridArea Area() const = 0;
  // The return type is qualified because the method has the same name and would hide it within the
  // class.
  virtual foundation::IslandId IslandId() const = 0;
};
}  // namespace fernwake::buildings
