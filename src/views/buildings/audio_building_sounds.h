#pragma once
// The building models' sounds through the audio manager; silent while there is none.

#include "buildings/modules/building_sounds.h"

namespace fernwake::views {

class AudioBuildingSounds final : public buildings::IBuildingSounds {
 public:
  void PlayUpgradeBuilding() override;
};

}  // namespace fernwake::views
