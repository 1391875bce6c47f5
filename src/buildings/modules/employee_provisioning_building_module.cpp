/*
 * Keeps one employee from this lounge at the facilities in its area of effect by comparing what
 * the grid holds now with what was provided before. A changed range, a suspension update, removal
 * from the island and the two Evaluate calls end in UpdateProvisioning, which either matches the
 * records to the grid or withdraws everything. A new building area only moves the area of effect;
 * provision follows with EvaluateArea. The saved identifiers and the unsaved list of pointers with
 * lifetimes describe the same facilities, so both must change together.
 */
#include "buildings/modules/employee_provisioning_building_module.h"

#include <algorithm>

#include "app/device/record_reads.h"
#include "host/core/fast_cast.h"
#include "island/base_island.h"
#include "island/isometric_grid.h"

namespace fernwake::buildings {
namespace {

constexpr const char* kOwner = "EmployeeProvisioningBuildingModule";

// Returns the nearest record for an index out of range, and null only for an empty list. With
// three records, index 3 gives the last one, so the level after the top is the top itself.
template <class L>
const typename L::value_type* Clamped(const L& list, int64_t index) {
  if (list.empty()) return nullptr;
  if (index < 0) return &list.front();
  if (static_cast<uint64_t>(index) >= list.size()) return &list.back();
  return &list[static_cast<size_t>(index)];
}

}  // namespace

EmployeeProvisioningBuildingModule::EmployeeProvisioningBuildingModule(
    persistence::StorageDictionary storage,
    const std::vector<app::EmployeeLoungeBuildingLevelProperties>& levelProperties)
    : _storage(std::move(storage)), _levelProperties(levelProperties) {
  try {
    _provisionedIdentifiers = _storage.GetHashSet<std::string>(ProvisionedBuildingsIDsKey);
  } catch (const persistence::StorageError& e) {
    // The set stays empty after a failed read, and the lounge still loads.
    app::records::LogBadValue(kOwner, e.what());
  }
  _employeeRange = app::records::Read<int32_t>(_storage, EmployeeRangeKey, 0, kOwner);
}

std::vector<IEmployeeProvisionable*> EmployeeProvisioningBuildingModule::ProvisionedBuildings() const {
  std::vector<IEmployeeProvisionable*> buildings;
  // A freed facility stays listed until the next evaluation drops it, so its dangling pointer is
  // filtered out here.
  for (const Provisioned& p : _provisionedBuildings)
    if (!p.lifetime.expired()) buildings.push_back(p.building);
  return buildings;
}

void EmployeeProvisioningBuildingModule::SetAreaOfEffect(foundation::GridArea area) {
  // Set before the event, so that a listener reading AreaOfEffect sees the new area.
  _areaOfEffect = area;
  AreaOfEffectChangedEvent.Raise();
}

void EmployeeProvisioningBuildingModule::UpdateBuildingArea(foundation::GridArea area) {
  _buildingArea = area;
  SetAreaOfEffect(area.AddRange(_employeeRange));
}

void EmployeeProvisioningBuildingModule::AddToIsland(island::BaseIsland& island) { _grid = &island.Grid(); }

void EmployeeProvisioningBuildingModule::RemoveFromIsland(island::BaseIsland&) {
  // Cleared first: without a grid UpdateProvisioning takes the withdrawing branch even while the
  // lounge is enabled.
  _grid = nullptr;
  UpdateProvisioning();
}

void EmployeeProvisioningBuildingModule::SetSuspensionStatus(bool isSuspended) {
  _isEnabled = !isSuspended;
  UpdateProvisioning();
}

void EmployeeProvisioningBuildingModule::SetBuildingLevel(int32_t level) {
  const auto* current = Clamped(_levelProperties, level);
  // Widened to 64 bits so that adding 1 cannot overflow at the largest level.
  const auto* next = Clamped(_levelProperties, int64_t{level} + 1);
  const int32_t oldRange = _employeeRange;
  _employeeRange = current ? current->Range() : 0;
  // Worked out before the early return, because the next level's range can differ even when the
  // current one stays. With ranges 3, 5 and 5, level 0 gives 2 and level 1 gives 0.
  _extraRangeNextLevel = next && current ? next->Range() - current->Range() : 0;
  if (_employeeRange == oldRange) return;
  // The lounge's area grown by the new range: the old area of effect grown by the difference, without
  // carrying a stored range that was never the level's into the new size.
  SetAreaOfEffect(_buildingArea.AddRange(_employeeRange));
  UpdateProvisioning();
}

void EmployeeProvisioningBuildingModule::UpdateProvisioning() {
  if (_isEnabled && _grid) {
    SetBuildingsProvisioned();
  } else {
    SetBuildingsUnprovisioned();
  }
}

void EmployeeProvisioningBuildingModule::SetBuildingsProvisioned() {
  std::vector<IEmployeeProvisionable*> inRange;
  // Asked of every object in range whenever a lounge evaluates (each of a restored park's): a
  // remembered cast.
  for (island::IGridObject* object : _grid->GetInArea(_areaOfEffect))
    if (auto* facility = host::FastCast<IEmployeeProvisionable>(object)) inRange.push_back(facility);
  // Must precede the loop below, which calls into each remaining building through its raw pointer.
  DropFreedBuildings();
  // Walks a copy, since SetBuildingUnprovisioned erases from the list itself.
  for (const Provisioned& p : std::vector<Provisioned>(_provisionedBuildings)) {
    if (std::find(inRange.begin(), inRange.end(), p.building) == inRange.end()) SetBuildingUnprovisioned(*p.building);
  }
  for (IEmployeeProvisionable* facility : inRange)
    if (!_provisionedIdentifiers.contains(facility->UniqueIdentifier())) SetBuildingProvisioned(*facility);
}

void EmployeeProvisioningBuildingModule::SetBuildingProvisioned(IEmployeeProvisionable& building) {
  if (!_isEnabled || _provisionedIdentifiers.contains(building.UniqueIdentifier())) return;
  // Recorded before AddEmployee, which may raise the facility's suspension event: a listener that
  // leads back here finds the facility already provided for and adds no second employee.
  _provisionedIdentifiers.insert(building.UniqueIdentifier());
  _provisionedBuildings.push_back({&building, building.UniqueIdentifier(), building.ProvisionLifetime()});
  building.EmployeesModule().AddEmployee();
}

void EmployeeProvisioningBuildingModule::SetBuildingUnprovisioned(IEmployeeProvisionable& building) {
  if (!_provisionedIdentifiers.contains(building.UniqueIdentifier())) return;
  _provisionedIdentifiers.erase(building.UniqueIdentifier());
  std::erase_if(_provisionedBuildings, [&](const Provisioned& p) { return p.building == &building; });
  building.EmployeesModule().RemoveEmployee();
}

void EmployeeProvisioningBuildingModule::DropFreedBuildings() {
  std::erase_if(_provisionedBuildings, [this](const Provisioned& p) {
    if (!p.lifetime.expired()) return false;
    // Uses the identifier copied when the facility was provided for, as the freed building can no
    // longer be asked for it.
    _provisionedIdentifiers.erase(p.identifier);
    return true;
  });
}

void EmployeeProvisioningBuildingModule::SetBuildingsUnprovisioned() {
  DropFreedBuildings();
  for (const Provisioned& p : std::vector<Provisioned>(_provisionedBuildings)) SetBuildingUnprovisioned(*p.building);
  _provisionedBuildings.clear();
  // Identifiers restored from the save have no entry in the list, so the loop cannot reach them.
  // Left in place, they would make SetBuildingsProvisioned skip those facilities.
  _provisionedIdentifiers.clear();
}

persistence::StorageDictionary EmployeeProvisioningBuildingModule::Serialize() const {
  // Starts from the loaded node, so keys this module does not write are kept.
  persistence::StorageDictionary node = _storage;
  node.Set(ProvisionedBuildingsIDsKey, std::vector<std::string>(_provisionedIdentifiers.begin(),
                                                                _provisionedIdentifiers.end()));
  node.Set(EmployeeRangeKey, _employeeRange);
  return node;
}

}  // namespace fernwake::buildings
