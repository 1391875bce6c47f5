#pragma once
// The view of a habitat: the park building's view with the habitat's module views (the family's
// balloons, the food balloon, the element views inside its picture), and the helicopter that
// brings bought animals and objects: one flight at a time, an animal before an object; the crate's
// drop lets the model in. While a helicopter flies the habitat takes no press.
//
// A habitat that does not check for roads (one on water) has no road module and counts as
// connected. A view made while something is already on its way (the island view reloaded mid-
// flight) calls the helicopter at once. A view destroyed mid-flight takes its helicopter with it.
// A flight whose leaving ends before the crate lands is kept until the crate is down, so that the
// delivery is not lost.

#include <utility>
#include <vector>

#include "habitats/habitat_building.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/buildings/tarn_building_view.h"
#include "views/habitats/modules/habitat_food_needs_building_module_view.h"
#include "views/habitats/modules/habitat_objects_building_module_view.h"
#include "views/habitats/modules/habitat_upgrade_building_module_view.h"

namespace fernwake::views {

class HelicopterOverlay;

struct HabitatBuildingViewParts {
  host::Ref<HabitatUpgradeBuildingModuleView> upgradeModuleView;
  host::Ref<HabitatFoodNeedsBuildingModuleView> foodNeedsModuleView;
  host::Ref<HabitatObjectsBuildingModuleView> objectsModuleView;
};

class HabitatBuildingView : public TARNBuildingView {
 public:
  static constexpr float ScrollDuration = 0.6f;

  HabitatBuildingView(GridTileViewParts tile, TARNBuildingViewParts parts, HabitatBuildingViewParts habitatParts)
      : TARNBuildingView(std::move(tile), std::move(parts)), habitatParts(std::move(habitatParts)) {}

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  host::Color UnderlayColor() const override { return host::Color{0.2f, 0.6f, 1, 0.7f}; }

  // The parts that are not element views; then what has arrived (a placed habitat) or, for a
  // habitat record alone, its objects as the filter asks.
  std::vector<BuildingImageChildDefinition> GetImageChildDefinitions(
      const app::GridTileProperties& properties, const island::GridTile* tile,
      GridObjectRendererGroup::FilterFallbackBehaviour filter) const override;

  habitats::HabitatBuilding* Habitat() const { return Building() != nullptr ? _habitat : nullptr; }
  HelicopterOverlay* Helicopter() const;
  HabitatUpgradeBuildingModuleView* UpgradeModuleView() const { return habitatParts.upgradeModuleView.get(); }
  HabitatFoodNeedsBuildingModuleView* FoodNeedsModuleView() const { return habitatParts.foodNeedsModuleView.get(); }
  HabitatObjectsBuildingModuleView* ObjectsModuleView() const { return habitatParts.objectsModuleView.get(); }
  host::RectTransform* HabitatItemReadyMaskTransform() const;

  HabitatBuildingViewParts habitatParts;

 protected:
  void OnPressDown(host::Vector2 position) override;
  void OnPressed() override;
  void OnDestroy() override;

 private:
  bool HasRoadConnection() const;
  void OnSlotStateChanged();
  void OnObjectStateChanged();
  void TryStartDelivery();
  void OnCrateDropped();
  void OnSequenceCompleted();
  void RemoveHelicopter();

  habitats::HabitatBuilding* _habitat = nullptr;
  host::Ref<HelicopterOverlay> _helicopter;
  // The flight may end before its crate lands (the crate waits on its own clock): the helicopter
  // then stays until the crate is down.
  bool _crateDropped = false;
  bool _sequenceCompleted = false;
  host::EventSubscription<> _slotSubscription;
  host::EventSubscription<habitats::HabitatBaseObject&> _objectSubscription;
  host::EventSubscription<> _crateSubscription;
  host::EventSubscription<> _sequenceSubscription;
};

// The habitat records get a HabitatBuildingView, its module views, and one element view per
// animal slot and object entry of the record (stand-in pictures).
void RegisterHabitatBuildingView(GridObjectViewFactory& factory);

// The element views of a habitat record under the renderer group's object, each renderer added to
// the group; the objects' kinds come from the habitat's objects (a key without one gets a
// decoration view, which binding turns off).
std::vector<host::Ref<HabitatElementBaseView>> BuildHabitatElementViews(GridObjectRendererGroup& group,
                                                                        const habitats::HabitatBuilding& habitat);

}  // namespace fernwake::views
