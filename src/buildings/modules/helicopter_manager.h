#pragma once
// The pool of the delivery helicopter: one worker unless the save says more. Animal and habitat
// object deliveries book it under their identifier until their timer ends; those timers run on the
// Game clock, so their jobs are booked with JobClock::Game (see TrackDelivery).

#include <string>

#include "island/cranes/limited_work_manager.h"

namespace fernwake::buildings {

class HelicopterManager final : public island::LimitedWorkManager {
 public:
  static constexpr int32_t DefaultWorkerCount = 1;

  // The timing must outlive the pool.
  HelicopterManager(persistence::StorageDictionary storage, const foundation::Timing& timing)
      : LimitedWorkManager(std::move(storage), timing, DefaultWorkerCount) {}

  // Books one helicopter until `finishTime` on the Game clock.
  void TrackDelivery(const std::string& uniqueIdentifier, double finishTime) {
    StartTracking(uniqueIdentifier, finishTime, 1, island::JobClock::Game);
  }
};

}  // namespace fernwake::buildings
