#pragma once
// What the statistics read of a placed building and of a road tile. Read-only: counting never
// changes a building. The buildings and their modules (and the island's road tiles) implement it
// when they land; until then only tests provide descriptions.

#include <optional>
#include <string>
#include <vector>

#include "foundation/text/enum_types.h"

namespace fernwake::economy {

// The building's class as the statistics group it.
enum class BuildingCategory {
  Other,           // breeding center, movie theater, trash can, zoo entrance and the rest
  Habitat,         // a habitat building
  Facility,        // a facility building or one of its subclasses
  EmployeeLounge,  // counted with the facilities, except in the facility upgrade counter
  Decoration,      // a decoration building or one of its subclasses
};

struct HabitatObjectState {
  foundation::HabitatObjectType Type = foundation::HabitatObjectType::Decoration;
  bool Unlocked = false;
};

struct AnimalSlotState {
  foundation::AnimalType Type = foundation::AnimalType::None;
  foundation::AnimalAge Age = foundation::AnimalAge::Baby;
  foundation::AnimalGender Gender = foundation::AnimalGender::Male;
  bool Unlocked = false;
};

// The building's upgrade module, when it is a level-based upgrade module.
struct UpgradeLevelState {
  int32_t Level = 0;
  int32_t MaxLevel = 0;
};

class IBuildingDescription {
 public:
  virtual ~IBuildingDescription() = default;
  virtual BuildingCategory Category() const = 0;
  // The balance base key (the same as its record's).
  virtual const std::string& BaseKey() const = 0;
  // From the building's balance record.
  virtual foundation::BuildingType Type() const = 0;
  virtual foundation::BuildingRarity Rarity() const = 0;
  // Decorations only.
  virtual foundation::DecorationType DecorationType() const = 0;
  // Habitats only: their objects and animal slots, with the unlocked state of each.
  virtual std::vector<HabitatObjectState> HabitatObjects() const = 0;
  virtual std::vector<AnimalSlotState> AnimalSlots() const = 0;
  // None when the building has no level-based upgrade module.
  virtual std::optional<UpgradeLevelState> UpgradeModule() const = 0;
  // Habitats only: the habitat upgrade is at its maximum level (every animal slot unlocked).
  virtual bool IsHabitatUpgradeAtMaxLevel() const = 0;
};

class IRoadTileDescription {
 public:
  virtual ~IRoadTileDescription() = default;
  virtual bool IsCrossing() const = 0;
};

}  // namespace fernwake::economy
