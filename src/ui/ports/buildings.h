#pragma once
// What the currency flights need of the buildings: the warehouse's stored-building event, the
// preview of a building being placed, and the image that draws a building; and the switch of the
// level icons over upgradable buildings. The building subsystem implements these; until it lands
// only tests provide them. The preview's side (ITARNBuildingPreview, BuildingAnimationSource) is
// declared by the buildings library, which comes first, so that its TARNBuildingPreview can
// implement it.

#include <cstdint>

#include "app/records/building_properties.h"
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

class IBuildingWarehouseManager {
 public:
  virtual ~IBuildingWarehouseManager() = default;
  // Raised with the building's record each time a building is stored in the warehouse.
  virtual host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingAddedEvent() = 0;
  // Raised with the building's record when a building leaves the warehouse.
  virtual host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingRemovedEvent() = 0;
  // Raised when stored buildings are marked as seen.
  virtual host::Event<>& ViewedSlotsChangedEvent() = 0;
  // A stored building has not been looked at yet.
  virtual bool HasNewBuildings() const = 0;
  // Set while a building taken from the warehouse is being placed.
  virtual bool IsBuildingFromWarehouse() const = 0;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// What a building image draws when its filter gives no picture.
enum class BuildingImageFilterFallback : int32_t { FullyUnlocked = 0, FullyLocked = 1 };

// A UI image that draws a building from its balance record (views::BuildingImage).
class IBuildingImage : public host::Behaviour {
 public:
  // A maximum width of 0 or less gives none: the image's own limit holds.
  virtual void Initialize(const app::TARNBuildingProperties& building, MaterialType materialType,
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
