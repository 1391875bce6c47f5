#pragma once
// Staff of a facility: the number of employee lounges that currently provide for it. A facility
// without any is suspended. The count is not saved: a loaded facility starts with none and the
// lounges provide for it again once they stand on their island.

#include <cstdint>
#include <memory>
#include <string>

#include "island/building_module_interfaces.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::buildings {

class EmployeesBuildingModule final : public island::IBuildingSuspensionModule {
 public:
  // Raises SuspensionChangedEvent when the count went from 0 to 1.
  void AddEmployee();
  // Never below 0; raises SuspensionChangedEvent when the count went from 1 to 0.
  void RemoveEmployee();

  int32_t EmployeesAvailable() const { return _employeesAvailable; }
  bool HasEmployees() const { return _employeesAvailable > 0; }

  host::Event<>& SuspensionChangedEvent() override { return _suspensionChangedEvent; }
  bool IsSuspended() const override { return _employeesAvailable < 1; }
  bool CanMoveBuilding() const override { return true; }

 private:
  int32_t _employeesAvailable = 0;
  host::Event<> _suspensionChangedEvent;
};

// A building that employee lounges provide for (the facilities).
class IEmployeeProvisionable {
 public:
  virtual ~IEmployeeProvisionable() = default;
  virtual const std::string& UniqueIdentifier() const = 0;
  virtual foundation::GridArea Area() const = 0;
  virtual EmployeesBuildingModule& EmployeesModule() = 0;
  // Expires with the building: a lounge never reaches a facility freed before it was withdrawn.
  std::weak_ptr<const void> ProvisionLifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::buildings
