/*
 * Gives a building one clock of its own and ties it to a storage node. The constructors build the
 * clock from the record found in that node, a suspension changes nothing but the clock's scale,
 * and Serialize writes the clock's current record back.
 */
#include "buildings/modules/suspendable_timing_building_module.h"

#include "app/device/record_reads.h"
#include "persistence/clock/time_storage.h"

namespace fernwake::buildings {
namespace {

constexpr const char* kOwner = "SuspendableTimingBuildingModule";

foundation::TimeGroupRecord StoredClock(persistence::StorageDictionary& storage) {
  std::optional<persistence::StorageDictionary> node =
      app::records::OptionalChild(storage, SuspendableTimingBuildingModule::TimeGroupKey, kOwner);
  // A node without a saved clock gives a default record, so a new building needs no special case.
  return node ? persistence::ReadTimeGroupRecord(*node) : foundation::TimeGroupRecord{};
}

}  // namespace

// _storage is declared before _timeGroup and is therefore filled first. StoredClock must read the
// member, since the parameter has been moved from by then.
SuspendableTimingBuildingModule::SuspendableTimingBuildingModule(persistence::StorageDictionary storage)
    : _storage(std::move(storage)), _timeGroup(std::make_unique<foundation::TimeGroup>(StoredClock(_storage))) {}

SuspendableTimingBuildingModule::SuspendableTimingBuildingModule(
    persistence::StorageDictionary storage, foundation::EventQuerier* eventQuerier,
    const std::vector<std::optional<foundation::EventTimeGroupType>>& eventTimeGroupTypes)
    : _storage(std::move(storage)),
      _timeGroup(std::make_unique<foundation::TimeGroup>(StoredClock(_storage), eventQuerier, eventTimeGroupTypes)) {}

foundation::IBaseTimeGroup& SuspendableTimingBuildingModule::GetEventTimeGroup(
    std::optional<foundation::EventTimeGroupType> type) const {
  if (foundation::IBaseTimeGroup* group = _timeGroup->GetEventTimeGroup(type)) return *group;
  return *_timeGroup;
}

void SuspendableTimingBuildingModule::SetSuspensionStatus(bool isSuspended) {
  _timeGroup->SetScale(isSuspended ? 0.0 : 1.0);
}

persistence::StorageDictionary SuspendableTimingBuildingModule::Serialize() const {
  // Starting from the loaded node keeps its other entries.
  persistence::StorageDictionary storage = _storage;
  persistence::WriteTimeGroupRecord(storage, TimeGroupKey, _timeGroup->Serialize());
  return storage;
}

}  // namespace fernwake::buildings
