#pragma once
// What the currency flights need of the buildings: the warehouse's stored-building event, the
// preview of a building being placed, and the image that draws a building; and the switch of the
// level icons over upgradable buildings. The warehouse's and the preview's sides
// (IBuildingWarehouseManager, ITARNBuildingPreview, BuildingAnimationSource) are declared by the
// buildings library, which comes first, so that its classes can implement them.

#include <cstdint>

#include "app/records/building_properties.h"
#include "buildings/ports/building_warehouse.h"
#include "buildings/tarn_building_preview.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::ui {

// Where a building that flies came from.
using BuildingAnimationSource = buildings::BuildingAnimationSource;

// The building shown while the player places it.
using ITARNBuildingPreview = buildings::ITARNBuildingPreview;

// The warehouse as the HUD and the flights follow it; declared by the buildings library, whose
// BuildingWarehouseManager implements it.
using IBuildingWarehouseManager = buildings::IBuildingWarehouseManager;

// What a building image draws when its filter gives no picture.
enum class BuildingImageFilterFallback : int32_t { FullyUnlocked = 0, FullyLocked = 1 };

// A UI image that draws a grid object (a park building, a plaza tile) from its balance record
// (views::BuildingImage).
class IBuildingImage : public host::Behaviour {
 public:
  // A maximum width of 0 or less gives none: the image's own limit holds.
  virtual void Initialize(const app::GridTileProperties& building, MaterialType materialType,
                          BuildingImageFilterFallback fallback, float maxWidth) = 0;
  // Releases what Initialize drew.
  virtual void Deinitialize() = 0;
};

// The class-wide switch of the level icons over upgradable buildings. The HUD's upgrade toggle flips
// it and the buildings' upgrade views follow it; it starts off.
class UpgradeBuildingModuleView {
 public:
  UpgradeBuildingModuleView() = delete;

  static bool UpgradeIconsActive();
  // Stores a changed value and raises ToggleLevelIconEvent (active); an unchanged one raises nothing.
  static void ToggleUpgradeIcons(bool active);
  static host::Event<bool>& ToggleLevelIconEvent();

  // Off again, for tests; the event keeps its handlers.
  static void ResetForTesting();
};

}  // namespace fernwake::ui
