/*
 * Keeps a facility's employee count between 0 and the int32 maximum, and raises the suspension
 * event only on the steps between 0 and 1.
 */
#include "buildings/modules/employees_building_module.h"

#include <limits>

namespace fernwake::buildings {

void EmployeesBuildingModule::AddEmployee() {
  if (_employeesAvailable == std::numeric_limits<int32_t>::max()) return;
  if (++_employeesAvailable == 1) _suspensionChangedEvent.Raise();
}

void EmployeesBuildingModule::RemoveEmployee() {
  if (_employeesAvailable < 1) return;
  if (--_employeesAvailable == 0) _suspensionChangedEvent.Raise();
}

}  // namespace fernwake::buildings
