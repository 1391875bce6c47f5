/*
 * Wires an island's model to the views that draw it. The one-argument base Initialize records the
 * island, and the longer base overload then hands its setup to the overlays, input, background,
 * camera, walkers and weather. IslandView runs both, with the grid and its object views set up in
 * between, and adds the building, road and expansion views afterwards. Each child view is optional
 * and skipped when absent, but the order matters, as later steps are given objects that earlier
 * ones prepared.
 */
#include "views/island/island_view.h"

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::views {

// ---------------------------------------------------------------- BaseIslandView

void BaseIslandView::Initialize(island::BaseIsland& island) {
  // Has to run before the longer overload, which fetches the island through Island() and stops
  // with an error when there is none. The lifetime is stored beside the pointer because the view
  // does not own the island.
  _island = &island;
  _islandLifetime = island.Lifetime();
}

void BaseIslandView::Initialize(const foundation::Timing& timing, views::IsometricGridView& gridView,
                                island::ExpansionManager* expansionManager,
                                island::InputDisableRequestHandler* inputDisableRequestHandler,
                                island::IGameplayModeManager* gameplayModeManager, host::Camera* uiCamera) {
  island::BaseIsland* island = Island();
  if (island == nullptr) {
    host::EngineLog::Error("[BaseIslandView] Initialize without an island");
    return;
  }
  const island::IslandSetup& setup = island->Setup();
  // 1
  _isometricGridView = &gridView;
  // 2
  if (OverlayManager* overlays = _overlayManager.get()) {
    overlays->Initialize(inputDisableRequestHandler, app::InputHandlerFlags::IslandOverlay);
  }
  // 3
  if (island::IslandInput* input = _islandInput.get()) input->Initialize(inputDisableRequestHandler);
  // 4
  if (BackgroundLoader* background = _backgroundLoader.get()) {
    background->Initialize(setup.BackgroundImageBytes(), setup.XBackgroundImages());
  }
  // 5
  if (GridOverlay* overlay = _gridOverlay.get()) {
    overlay->Initialize(setup.Size(), setup.Offset(), views::IsometricGridView::ElementSize, false);
  }
  // 6
  if (IslandCameraOperatorView* camera = _islandCameraOperatorView.get()) {
    // Comes after step 3, so the input object passed on here has already been initialized.
    camera->Initialize(timing, inputDisableRequestHandler, &island->CameraOperator(), _islandInput.get(),
                       setup.IslandBounds(), &gridView, expansionManager, uiCamera);
  }
  // 7
  if (RoadAgentManagerView* agents = _roadAgentManagerView.get()) {
    // The island hands out its manager as a more general type. If it is not the walkers' own
    // class, or there is none, the walkers' view is left uninitialized.
    if (auto* manager = dynamic_cast<walkers::RoadAgentManager*>(island->RoadAgentManager())) {
      agents->Initialize(*manager, timing, gridView, _overlayManager.get(), gameplayModeManager, *island);
    }
  }
  // 8
  if (const auto& weatherTemplate = setup.WeatherManagerViewTemplate()) {
    auto* playerIsland = dynamic_cast<island::Island*>(island);
    // Only an island::Island has a weather manager, so for other islands this is null and no
    // weather view is made, even if the setup names a template.
    auto* weather = playerIsland != nullptr ? dynamic_cast<walkers::WeatherManager*>(playerIsland->WeatherManager()) : nullptr;
    const host::Template<WeatherManagerView>* source = WeatherViewTemplates::Find(*weatherTemplate);
    if (source != nullptr && weather != nullptr) {
      // Destroying the earlier view first keeps a second Initialize from leaving two weather views
      // on the island.
      if (WeatherManagerView* old = _weatherManagerView.get()) host::Destroy(old->gameObject());
      _weatherManagerView = &host::Instantiate(*source, &gameObject());
      _weatherManagerView->Initialize(*weather, timing);
    }
  }
  // 9 no particle templates are authored in this build
  if (setup.ParticlesTemplate()) {
    host::EngineLog::Warning("[BaseIslandView] No particles template named '" + *setup.ParticlesTemplate() +
                             "' in this build");
  }
}

host::Camera* BaseIslandView::IslandCamera() const {
  const IslandCameraOperatorView* view = _islandCameraOperatorView.get();
  return view != nullptr ? view->CameraToOperate() : nullptr;
}

host::Vector3 BaseIslandView::WorldToScreenPoint(host::Vector3 world) const {
  const host::Camera* camera = IslandCamera();
  // Without a camera the point comes back unchanged: (3, 4, 0) stays (3, 4, 0), still in world
  // units. Callers that need real screen positions should check IslandCamera() first.
  return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
}

// ---------------------------------------------------------------- IslandView

void IslandView::Initialize(island::Island& island, const foundation::Timing& timing,
                            island::InputDisableRequestHandler* inputDisableRequestHandler,
                            island::IGameplayModeManager* gameplayModeManager, app::PopupManager& popupManager,
                            popups::PopupManagerView* popupManagerView, host::Camera* uiCamera,
                            economy::GameState& gameState, IGridObjectViews* objectViews) {
  // 1
  BaseIslandView::Initialize(island);
  IslandIsometricGridView* gridView = _islandIsometricGridView.get();
  // By now the base class already knows the island, so Island() works although none of the child
  // views were set up.
  if (gridView == nullptr) {
    host::EngineLog::Error("[IslandView] The island view has no grid view: nothing is shown of " +
                           foundation::EnumExtensions::EnumName(island.IslandId()));
    return;
  }
  // 2
  if (objectViews != nullptr) {
    // Kept in a member because the grid, building and road views are all given this same object
    // below.
    _dependencies = objectViews->CreateDependencies(GridObjectViewServices{
        .timing = timing,
        .gridView = *gridView,
        .overlayManager = _overlayManager.get(),
        .buildingBuilder = island.BuildingBuilder(),
        .cameraOperator = &island.CameraOperator(),
        .visitorQuestManager = island.VisitorQuestManager(),
        .popupManager = popupManager,
        .gameplayModeManager = gameplayModeManager,
        .gameState = gameState,
    });
  }
  // 3 (without the buildings subsystem's object views the grid view shows no objects)
  if (_dependencies != nullptr) {
    gridView->Initialize(island, _islandInput.get(), *_dependencies, objectViews->ViewFactory(), _overlayManager.get());
  }
  // 4
  BaseIslandView::Initialize(timing, *gridView, &island.Expansions(), inputDisableRequestHandler, gameplayModeManager,
                             uiCamera);
  // 5 (its ghosts are object views too)
  auto* builder = dynamic_cast<buildings::BuildingBuilder*>(island.BuildingBuilder());
  if (BuildingBuilderView* buildMode = _buildingBuilderView.get();
      buildMode != nullptr && builder != nullptr && _dependencies != nullptr) {
    buildMode->Initialize(*builder, *gridView, _islandCameraOperatorView.get(), inputDisableRequestHandler,
                          *_dependencies);
  }
  // 6
  if (GridColorManager* colors = _gridColorManager.get(); colors != nullptr && _gridOverlay) {
    colors->Initialize(*gridView, builder, &island.Expansions(), *_gridOverlay);
  }
  // 7 (its previews are object views: without them there is no road editing view)
  if (RoadBuilderView* roads = _roadBuilderView.get(); roads != nullptr && _dependencies != nullptr) {
    roads->Initialize(island.GetRoadBuilder(), *gridView, _islandInput.get(), inputDisableRequestHandler,
                      *_dependencies);
  }
  // 8
  if (ExpansionManagerView* expansions = _expansionManagerView.get()) {
    expansions->Initialize(island.Expansions(), *gridView, _islandInput.get(), popupManagerView);
  }
  // 9 (it greys object views)
  _objectOfInterestManager.reset();
  if (gameplayModeManager != nullptr && _dependencies != nullptr) {
    _objectOfInterestManager = std::make_unique<TARNBuildingObjectOfInterestManager>(
        builder, *gridView, *gameplayModeManager, inputDisableRequestHandler);
  }
}

void IslandView::OnDestroy() {
  // Released here, while the view's other members still exist; the manager itself is freed later,
  // with the view.
  if (_objectOfInterestManager) _objectOfInterestManager->Release();
}

}  // namespace fernwake::views
