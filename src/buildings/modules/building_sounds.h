#pragma once
// The sounds the building models ask for. The audio manager plays them (src/views/buildings/);
// without one the models stay silent.

namespace fernwake::buildings {

class IBuildingSounds {
 public:
  virtual ~IBuildingSounds() = default;
  // A paid upgrade started or finished at once.
  virtual void PlayUpgradeBuilding() = 0;
};

}  // namespace fernwake::buildings
