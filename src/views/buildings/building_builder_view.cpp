/*
 * Follows the building builder's events and keeps one ghost view in step with them. A start event
 * disables input and creates the ghost; a stop event cancels it and a finish event hands it the
 * placed building, and both enable input again. Initialize has to run first, as it supplies the
 * grid, the dependencies and the subscriptions.
 */
#include "views/buildings/building_builder_view.h"

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "views/island/camera_operator_view.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

void BuildingBuilderView::Initialize(buildings::BuildingBuilder& builder, IsometricGridView& gridView,
                                     IslandCameraOperatorView* cameraOperatorView,
                                     island::InputDisableRequestHandler* inputDisableRequestHandler,
                                     const IGridObjectViewDependencies& dependencies) {
  // Drops the old subscriptions first, so a second call does not leave this view listening to the
  // previous builder.
  Unsubscribe();
  _builder = &builder;
  _builderLifetime = static_cast<buildings::IPlacementMode&>(builder).Lifetime();
  _gridView = &gridView;
  _cameraOperatorView = cameraOperatorView;
  _inputDisableRequestHandler = inputDisableRequestHandler;
  _dependencies = &dependencies;
  buildings::IPlacementMode& mode = builder;
  _startSubscription = host::EventSubscription<buildings::IPlacementPreview&, bool>::WhileAlive(
      _builderLifetime, mode.StartBuildingEvent, {this, &BuildingBuilderView::OnStartBuilding});
  _stopSubscription = host::EventSubscription<buildings::IPlacementPreview&>::WhileAlive(
      _builderLifetime, mode.StopBuildingEvent, {this, &BuildingBuilderView::OnStopBuilding});
  _finishSubscription = host::EventSubscription<buildings::TARNBuilding&>::WhileAlive(
      _builderLifetime, builder.FinishBuildingEvent, {this, &BuildingBuilderView::OnFinishBuilding});
}

void BuildingBuilderView::OnStartBuilding(buildings::IPlacementPreview& placement, bool moveCamera) {
  // Comes before the checks below, so input is disabled even when no ghost can be shown; stopping
  // or finishing enables it either way.
  if (island::InputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) handler->RequestDisableInput(_request);
  auto* preview = dynamic_cast<buildings::TARNBuildingPreview*>(&placement);
  IsometricGridView* gridView = _gridView.get();
  if (preview == nullptr || gridView == nullptr || _dependencies == nullptr || _previewViewTemplate == nullptr) {
    host::EngineLog::Error("[BuildingBuilderView] No ghost can be shown for this preview");
    return;
  }
  BuildingPreviewView& view = host::Instantiate(*_previewViewTemplate, &gridView->gameObject());
  _previewView = &view;
  view.Initialize(*preview, *_dependencies);
  if (moveCamera) {
    if (IslandCameraOperatorView* camera = _cameraOperatorView.get()) {
      camera->ScrollTo(view.gameObject(), 0, CameraScrollDuration);
    }
  }
}

void BuildingBuilderView::OnStopBuilding(buildings::IPlacementPreview& placement) {
  if (BuildingPreviewView* view = _previewView.get()) {
    // Cleared before the calls below, so code they trigger no longer finds this ghost here. The
    // cancelled event is raised only if a ghost was being shown.
    _previewView = nullptr;
    view->CancelPreview();
    if (auto* preview = dynamic_cast<ui::ITARNBuildingPreview*>(&placement)) _builidCancelledEvent.Raise(*preview);
  }
  EnableInput();
}

void BuildingBuilderView::OnFinishBuilding(buildings::TARNBuilding& building) {
  if (BuildingPreviewView* view = _previewView.get()) {
    _previewView = nullptr;
    view->PlaceBuilding(building);
  }
  // Outside the check, because input was disabled even if no ghost was created.
  EnableInput();
}

void BuildingBuilderView::EnableInput() {
  // Passes the same _request object that OnStartBuilding used to disable input, which ties the two
  // calls together.
  if (island::InputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) handler->RequestEnableInput(_request);
}

void BuildingBuilderView::Unsubscribe() {
  _startSubscription.Reset();
  _stopSubscription.Reset();
  _finishSubscription.Reset();
}

void BuildingBuilderView::OnDestroy() {
  Unsubscribe();
  // A ghost nobody follows any more would stand on the island until it is unloaded.
  if (BuildingPreviewView* view = _previewView.get()) host::Destroy(view->gameObject());
  _previewView = nullptr;
  // Destruction in the middle of a placement gets no stop or finish event here, so input is
  // released at this point.
  EnableInput();
}

}  // namespace fernwake::views
