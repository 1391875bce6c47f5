#pragma once
// The views of the park-building kinds: each sets the colour its footprint shows in the map view
// and the pins of its own. The breeding center's pins are set from the breeding manager's last
// check; the movie theatre's video pin follows the theatre.

#include "buildings/breeding_center_building.h"
#include "buildings/movie_theater_building.h"
#include "habitats/breeding/breeding_manager.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/buildings/tarn_building_view.h"

namespace fernwake::views {

class DecorationBuildingView : public TARNBuildingView {
 public:
  using TARNBuildingView::TARNBuildingView;
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  host::Color UnderlayColor() const override { return host::Color{0.6f, 0.3f, 0.2f, 0.7f}; }
};

class SpecialDecorationBuildingView : public TARNBuildingView {
 public:
  using TARNBuildingView::TARNBuildingView;
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
};

class FacilityBuildingView : public TARNBuildingView {
 public:
  using TARNBuildingView::TARNBuildingView;
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  host::Color UnderlayColor() const override { return host::Color{0.2f, 0.6f, 1, 0.7f}; }
  host::Transform* ProfitIconMaskTransform() const;
};

class FoodStorageBuildingView : public FacilityBuildingView {
 public:
  using FacilityBuildingView::FacilityBuildingView;
};

class EmployeeLoungeBuildingView : public TARNBuildingView {
 public:
  static constexpr host::Color AreaOfEffectColor{0, 1, 0.9f, 0.75f};
  using TARNBuildingView::TARNBuildingView;
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
};

class TrashCanBuildingView : public TARNBuildingView {
 public:
  static constexpr host::Color AreaOfEffectColor{1, 0.968f, 0, 1};
  using TARNBuildingView::TARNBuildingView;
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
};

class BreedingCenterBuildingView : public TARNBuildingView {
 public:
  using TARNBuildingView::TARNBuildingView;
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  // (any breeding slot finished, breeding options with a free slot)
  void UpdatePins(bool hasFinishedBreedingSlots, bool hasBreedingOptions);

 protected:
  void OnDestroy() override;

 private:
  // The breeding manager's last check.
  void UpdatePinsFromManager();

  buildings::BreedingCenterBuilding* _breedingCenter = nullptr;
  host::LifetimePtr<habitats::BreedingManager> _breedingManager;
  host::EventSubscription<> _breedingSubscription;
};

class MovieTheaterBuildingView : public TARNBuildingView {
 public:
  using TARNBuildingView::TARNBuildingView;
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  void UpdatePin();

 protected:
  void OnDestroy() override;

 private:
  buildings::MovieTheaterBuilding* _theater = nullptr;
  bool _hasPin = false;
  host::EventSubscription<> _pinSubscription;
  host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState> _stateSubscription;
};

// The parts every building template holds beside its sprites: icons, plings from the main sprite,
// the collider of the renderers and the road module view.
TARNBuildingViewParts AddBaseBuildingViewParts(host::GameObject& root, const GridTileViewParts& tile);

// Registers the kinds' views with the factory, the habitat's among them.
void RegisterParkBuildingViews(GridObjectViewFactory& factory);

}  // namespace fernwake::views
