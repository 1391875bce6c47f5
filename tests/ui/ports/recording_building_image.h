#pragma once
// A building image that records what it was last initialised with, and forgets the building when
// deinitialised.

#include "app/records/building_properties.h"
#include "ui/ports/buildings.h"

namespace fernwake::ui::testing {

class RecordingBuildingImage final : public IBuildingImage {
 public:
  void Initialize(const app::GridTileProperties& record, MaterialType materialType,
                  BuildingImageFilterFallback fallbackBehaviour, float width) override {
    building = &record;
    material = materialType;
    fallback = fallbackBehaviour;
    maxWidth = width;
  }
  void Deinitialize() override { building = nullptr; }
  const app::GridTileProperties* building = nullptr;
  MaterialType material = MaterialType::None;
  BuildingImageFilterFallback fallback = BuildingImageFilterFallback::FullyUnlocked;
  float maxWidth = -1;
};

}  // namespace fernwake::ui::testing
