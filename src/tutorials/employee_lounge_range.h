#pragma once
// Where the employee-lounge tutorial lets the first lounge go: while the island has a facility
// building (commercial buildings, food and water storages), only where at least one building that
// takes employees lies within the lounge's first-level range; anywhere on an island without one.
// It also remembers whether a placement was tested since the last build confirmation, so that the
// tutorial's line can change from "move it towards" to "move it closer to" once the player tried.
//
// The lounge tutorial asks CanPlace for the shop build request's placement test and ResetRange at
// the build confirmation. Main thread only.

#include <cstdint>

#include "app/records/building_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"

namespace fernwake::island {
class Island;
}  // namespace fernwake::island

namespace fernwake::tutorials {

class EmployeeLoungeRangeCheck {
 public:
  // The tutorial's target record (may be none); the rule holds only when it is a lounge's.
  explicit EmployeeLoungeRangeCheck(const app::TARNBuildingProperties* targetProperties);

  const app::EmployeeLoungeBuildingProperties* EmployeeLoungeBuildingProperties() const { return _lounge; }
  // A new target record (the story may name it after construction); the checked flag stays.
  void SetTarget(const app::TARNBuildingProperties* targetProperties);
  // The island has at least one facility building; false without an island.
  static bool FacilityRequirementMet(const island::Island* island);
  // The range of the lounge's first level (0 for a record without levels).
  static int32_t FirstLevelRange(const app::EmployeeLoungeBuildingProperties& lounge);

  // True (no restriction) for another record, without a lounge target or without a facility on
  // the island; else whether a building that takes employees lies within the first level's range
  // of the preview area, and the range counts as checked.
  bool CanPlace(const app::TARNBuildingProperties& properties, const foundation::GridArea& previewArea,
                island::Island* island);

  bool RangeChecked() const { return _rangeChecked; }
  // The build confirmation: the next placement starts unchecked.
  void ResetRange() { SetRangeChecked(false); }

  // Raised on every change of RangeChecked.
  host::Event<> RangeCheckedEvent;

 private:
  void SetRangeChecked(bool checked);

  const app::TARNBuildingProperties* _target;
  const app::EmployeeLoungeBuildingProperties* _lounge;
  bool _rangeChecked = false;
};

}  // namespace fernwake::tutorials
