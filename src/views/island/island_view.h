#pragma once
// The scene view of one island, made from the island view template when the island becomes
// current. BaseIslandView holds what every island view has (input, overlays, background, camera)
// and wires it to the island; IslandView, the playable island's view, adds the grid view, the
// expansion view and the other editing views and wires them all in a fixed order: the grid view
// first, so that every later view can look up the view of any object.
//
// The walker views follow the island's road agent manager; the weather view is made from the
// setup's weather template and follows a player island's weather manager. Build mode and the object-of-interest manager need the island's own builder and
// object views; an island without them goes without both.

#include <memory>

#include "app/popups/popup_manager.h"
#include "economy/state/game_state.h"
#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/render/camera.h"
#include "island/expansions/expansion_manager.h"
#include "island/input/input_disable_request_handler.h"
#include "island/input/island_input.h"
#include "island/island.h"
#include "island/ports/gameplay_mode_manager.h"
#include "popups/popup_manager_view.h"
#include "ui/ports/islands.h"
#include "views/buildings/building_builder_view.h"
#include "views/buildings/tarn_building_object_of_interest_manager.h"
#include "views/island/background_loader.h"
#include "views/island/camera_operator_view.h"
#include "views/island/expansion_manager_view.h"
#include "views/island/grid_overlay.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/overlays/overlay_manager.h"
#include "views/island/road_builder_view.h"
#include "views/island/ports/grid_object_views.h"
#include "views/walkers/road_agent_manager_view.h"
#include "views/walkers/weather_views.h"

namespace fernwake::views {

class BaseIslandView : public host::Behaviour, public virtual ui::IBaseIslandView {
 public:
  // Set with the scene; each may be absent.
  host::Ref<island::IslandInput> _islandInput;
  host::Ref<OverlayManager> _overlayManager;
  host::Ref<BackgroundLoader> _backgroundLoader;
  host::Ref<GridOverlay> _gridOverlay;
  // It operates the island camera, which the UI camera is stacked over.
  host::Ref<IslandCameraOperatorView> _islandCameraOperatorView;
  host::Ref<RoadAgentManagerView> _roadAgentManagerView;

  void Initialize(island::BaseIsland& island);
  // Wires the common views to the island (set first).
  void Initialize(const foundation::Timing& timing, IsometricGridView& gridView,
                  island::ExpansionManager* expansionManager,
                  island::InputDisableRequestHandler* inputDisableRequestHandler,
                  island::IGameplayModeManager* gameplayModeManager, host::Camera* uiCamera);

  // None before the first Initialize, or once the island went.
  island::BaseIsland* Island() const { return _islandLifetime.expired() ? nullptr : _island; }
  island::IslandInput* IslandInput() const { return _islandInput.get(); }
  GridOverlay* GetGridOverlay() const { return _gridOverlay.get(); }
  IslandCameraOperatorView* CameraOperatorView() const { return _islandCameraOperatorView.get(); }
  // The camera the camera view operates; none without one.
  host::Camera* IslandCamera() const override;
  // The grid view given to the second Initialize.
  views::IsometricGridView* GridView() const { return _isometricGridView.get(); }
  // Made from the setup's weather view template; none without one.
  WeatherManagerView* GetWeatherManagerView() const { return _weatherManagerView.get(); }

  // Through the island camera; the point unchanged without one.
  host::Vector3 WorldToScreenPoint(host::Vector3 world) const override;

 protected:
  island::BaseIsland* _island = nullptr;
  std::weak_ptr<const void> _islandLifetime;
  host::Ref<views::IsometricGridView> _isometricGridView;
  host::Ref<WeatherManagerView> _weatherManagerView;
};

class IslandView final : public BaseIslandView, public ui::IIslandView {
 public:
  // Set with the scene; each may be absent.
  host::Ref<IslandIsometricGridView> _islandIsometricGridView;
  host::Ref<GridColorManager> _gridColorManager;
  host::Ref<BuildingBuilderView> _buildingBuilderView;
  host::Ref<RoadBuilderView> _roadBuilderView;
  host::Ref<ExpansionManagerView> _expansionManagerView;

  // The services must outlive the view; the object views (none: the island shows no objects) too.
  void Initialize(island::Island& island, const foundation::Timing& timing,
                  island::InputDisableRequestHandler* inputDisableRequestHandler,
                  island::IGameplayModeManager* gameplayModeManager, app::PopupManager& popupManager,
                  popups::PopupManagerView* popupManagerView, host::Camera* uiCamera, economy::GameState& gameState,
                  IGridObjectViews* objectViews);

  ui::IBuildingBuilderView* GetBuildingBuilderView() override { return _buildingBuilderView.get(); }
  BuildingBuilderView* BuildModeView() const { return _buildingBuilderView.get(); }
  // None without a gameplay mode manager or object views.
  TARNBuildingObjectOfInterestManager* ObjectOfInterestManager() const { return _objectOfInterestManager.get(); }
  GridColorManager* GetGridColorManager() const { return _gridColorManager.get(); }
  IslandIsometricGridView* IslandGridView() const { return _islandIsometricGridView.get(); }
  RoadBuilderView* GetRoadBuilderView() const { return _roadBuilderView.get(); }
  ExpansionManagerView* ExpansionView() const { return _expansionManagerView.get(); }
  // The dependencies every object view of this island was given; none without object views.
  const IGridObjectViewDependencies* ObjectViewDependencies() const { return _dependencies.get(); }

 private:
  void OnDestroy() override;

  std::unique_ptr<IGridObjectViewDependencies> _dependencies;
  std::unique_ptr<TARNBuildingObjectOfInterestManager> _objectOfInterestManager;
};

}  // namespace fernwake::views
