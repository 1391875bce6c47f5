#pragma once
// A building's own game clock, which stops while the building is suspended (scale 0) and runs at
// scale 1 otherwise. The profit of facilities and of the entrance and the deterioration of special
// decorations run on it, so a suspended building neither earns nor wilts. The clock runs on the
// trusted clock and is saved with its scale: a building suspended at save time gains nothing while
// the game is closed.
//
// Saved on its own node (the building's child "SuspendableTimingModule"): the clock under
// "TimeGroup". A clock may carry event time groups (a live event's multiplier on top of the
// scale); without the event querier it carries none, keeps their stored records, and answers for
// every event type itself.

#include <optional>
#include <vector>

#include "foundation/text/enum_types.h"
#include "foundation/time/time_group.h"
#include "island/grid_tile.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class SuspendableTimingBuildingModule final : public island::IBuildingSuspendableModule,
                                              public persistence::IStorable {
 public:
  static constexpr const char* TimeGroupKey = "TimeGroup";

  // A plain clock.
  explicit SuspendableTimingBuildingModule(persistence::StorageDictionary storage);
  // A clock with one event time group per given type; the querier may be none and must otherwise
  // outlive the module.
  SuspendableTimingBuildingModule(persistence::StorageDictionary storage, foundation::EventQuerier* eventQuerier,
                                  const std::vector<std::optional<foundation::EventTimeGroupType>>& eventTimeGroupTypes);
  SuspendableTimingBuildingModule(const SuspendableTimingBuildingModule&) = delete;
  SuspendableTimingBuildingModule& operator=(const SuspendableTimingBuildingModule&) = delete;

  foundation::TimeGroup& TimeGroup() { return *_timeGroup; }
  const foundation::TimeGroup& TimeGroup() const { return *_timeGroup; }
  // The clock's event time group of that type, or the clock itself when it carries none.
  foundation::IBaseTimeGroup& GetEventTimeGroup(std::optional<foundation::EventTimeGroupType> type) const;

  void SetSuspensionStatus(bool isSuspended) override;
  persistence::StorageDictionary Serialize() const override;

 private:
  persistence::StorageDictionary _storage;
  std::unique_ptr<foundation::TimeGroup> _timeGroup;
};

}  // namespace fernwake::buildings
