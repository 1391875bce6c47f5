#pragma once
// Which walkers to find: up to five filters, each unset or holding a value, checked in this order
// with the first mismatch rejecting: has an override task, carries a balloon, walker type, the
// kind's task group, and the area that holds the cell under the walker. A new query matches every
// walker. Setters chain.

#include <optional>

#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "walkers/walker.h"

namespace fernwake::walkers {

class WalkerQuery {
 public:
  WalkerQuery& SetWalkerTypeFilter(foundation::WalkerType walkerType) {
    _walkerType = walkerType;
    return *this;
  }
  WalkerQuery& SetTaskGroupFilter(foundation::AgentTaskGroupType taskGroup) {
    _taskGroup = taskGroup;
    return *this;
  }
  // None clears the filter.
  WalkerQuery& SetAreaFilter(std::optional<foundation::GridArea> area) {
    _area = area;
    return *this;
  }
  WalkerQuery& SetOverrideBehaviourFilter(bool hasOverrideBehaviour) {
    _hasOverrideBehaviour = hasOverrideBehaviour;
    return *this;
  }
  WalkerQuery& SetHasActiveBalloonFilter(bool hasActiveBalloon) {
    _hasActiveBalloon = hasActiveBalloon;
    return *this;
  }

  bool DoesMatchWalker(const Walker& walker) const {
    if (_hasOverrideBehaviour && walker.HasOverrideBehaviour() != *_hasOverrideBehaviour) return false;
    if (_hasActiveBalloon && (walker.GetWalkerBalloon() != nullptr) != *_hasActiveBalloon) return false;
    if (_walkerType && walker.WalkerType() != *_walkerType) return false;
    if (_taskGroup && walker.WalkerProperties().TaskGroup() != *_taskGroup) return false;
    if (_area && !_area->IsWithinBounds(foundation::GridIndex(walker.Position()))) return false;
    return true;
  }

 private:
  std::optional<foundation::WalkerType> _walkerType;
  std::optional<foundation::AgentTaskGroupType> _taskGroup;
  std::optional<foundation::GridArea> _area;
  std::optional<bool> _hasOverrideBehaviour;
  std::optional<bool> _hasActiveBalloon;
};

}  // namespace fernwake::walkers
