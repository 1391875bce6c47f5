#pragma once
// Tells the visitor quests whether a building may be the target of one: a building in state Normal
// that is no habitat, or a habitat with at least one animal. It saves nothing and files under no
// role; its building holds it.

#include <cstdint>
#include <functional>
#include <utility>

#include "buildings/building_state.h"
#include "buildings/tarn_building.h"

namespace fernwake::buildings {

class VisitorQuestBuildingModule final {
 public:
  // A habitat passes the count of its animals (its upgrade module's, which lives above this
  // library); any other building passes none. The building must outlive the module.
  explicit VisitorQuestBuildingModule(const TARNBuilding& building, std::function<int32_t()> habitatAnimalCount = {})
      : _building(building), _habitatAnimalCount(std::move(habitatAnimalCount)) {}

  bool CanBeVisitorQuestTarget() const {
    return _building.State() == BuildingState::Normal && (!_habitatAnimalCount || _habitatAnimalCount() >= 1);
  }

 private:
  const TARNBuilding& _building;
  std::function<int32_t()> _habitatAnimalCount;
};

}  // namespace fernwake::buildings
