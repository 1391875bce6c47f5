/*
 * Decides whether a previewed building may be placed while a lounge is the target: some
 * employee-provisionable building must lie within its first level's range. Other buildings, a
 * target that is no lounge and an island without a facility pass unchecked.
 */
#include "tutorials/employee_lounge_range.h"

#include "buildings/facility_building.h"
#include "buildings/modules/employees_building_module.h"
#include "island/island.h"

namespace fernwake::tutorials {

EmployeeLoungeRangeCheck::EmployeeLoungeRangeCheck(const app::TARNBuildingProperties* targetProperties)
    : _target(nullptr), _lounge(nullptr) {
  SetTarget(targetProperties);
}

// The cast gives null for a null target or another kind of building, which turns the range check
// off in CanPlace.
void EmployeeLoungeRangeCheck::SetTarget(const app::TARNBuildingProperties* targetProperties) {
  _target = targetProperties;
  _lounge = dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(targetProperties);
}

bool EmployeeLoungeRangeCheck::FacilityRequirementMet(const island::Island* island) {
  return island != nullptr && island->FindBuilding<buildings::FacilityBuilding>() != nullptr;
}

int32_t EmployeeLoungeRangeCheck::FirstLevelRange(const app::EmployeeLoungeBuildingProperties& lounge) {
  const auto& levels = lounge.LevelPropertiesList();
  return levels.empty() ? 0 : levels.front().Range();
}

bool EmployeeLoungeRangeCheck::CanPlace(const app::TARNBuildingProperties& properties,
                                        const foundation::GridArea& previewArea, island::Island* island) {
  // Records are compared by address, so only the very record set as target is checked.
  if (&properties != _target || _lounge == nullptr || !FacilityRequirementMet(island)) return true;
  const foundation::GridArea reach = previewArea.AddRange(FirstLevelRange(*_lounge));
  bool found = false;
  for (island::IGridObject* object : island->Grid().GetInArea(reach)) {
    if (dynamic_cast<buildings::IEmployeeProvisionable*>(object) != nullptr) {
      found = true;
      break;
    }
  }
  // Set whether or not something was found: it records that a check ran, not that it passed.
  SetRangeChecked(true);
  return found;
}

void EmployeeLoungeRangeCheck::SetRangeChecked(bool checked) {
  // Repeated previews raise the event only on the first change.
  if (_rangeChecked == checked) return;
  _rangeChecked = checked;
  RangeCheckedEvent.Raise();
}

}  // namespace fernwake::tutorials
