#pragma once
// Build and move mode on one island view: while the island's builder shows a preview, island input
// is off and a ghost view follows the preview; the camera moves to the ghost when the builder asks.
// A cancelled placement is announced (BuilidCancelledEvent, spelled so) for the currency flights.
//
// The view asks for island input back whenever the preview's ghost is done with, and once more
// when it goes itself, so an island view unloaded in the middle of build mode leaves no request.

#include <memory>

#include "app/scenes/input_disable_port.h"
#include "island/input/input_disable_request_handler.h"
#include "buildings/builder/building_builder.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/scenes/template.h"
#include "ui/ports/islands.h"
#include "views/buildings/building_preview_view.h"

namespace fernwake::views {

class IsometricGridView;
class IslandCameraOperatorView;
class IGridObjectViewDependencies;

class BuildingBuilderView final : public host::Behaviour, public ui::IBuildingBuilderView {
 public:
  static constexpr float CameraScrollDuration = 0.6f;

  // The game's ghost by default.
  void SetPreviewViewTemplate(const host::Template<BuildingPreviewView>* previewTemplate) {
    _previewViewTemplate = previewTemplate;
  }

  // Each may be none but the builder and the grid view; all must outlive the view.
  void Initialize(buildings::BuildingBuilder& builder, IsometricGridView& gridView,
                  IslandCameraOperatorView* cameraOperatorView, island::InputDisableRequestHandler* inputDisableRequestHandler,
                  const IGridObjectViewDependencies& dependencies);

  // None before Initialize or once the builder is gone.
  buildings::BuildingBuilder* Builder() const { return _builderLifetime.expired() ? nullptr : _builder; }
  // The ghost of the running preview; none between previews (a ghost playing its outro is no
  // longer the view's).
  BuildingPreviewView* PreviewView() const { return _previewView.get(); }

  host::Event<ui::ITARNBuildingPreview&>& BuilidCancelledEvent() override { return _builidCancelledEvent; }

  const app::InputDisableRequest& Request() const { return _request; }

 protected:
  void OnDestroy() override;

 private:
  void OnStartBuilding(buildings::IPlacementPreview& preview, bool moveCamera);
  void OnStopBuilding(buildings::IPlacementPreview& preview);
  void OnFinishBuilding(buildings::TARNBuilding& building);
  void EnableInput();
  void Unsubscribe();

  buildings::BuildingBuilder* _builder = nullptr;
  std::weak_ptr<const void> _builderLifetime;
  host::Ref<IsometricGridView> _gridView;
  host::Ref<IslandCameraOperatorView> _cameraOperatorView;
  host::Ref<island::InputDisableRequestHandler> _inputDisableRequestHandler;
  const IGridObjectViewDependencies* _dependencies = nullptr;
  const host::Template<BuildingPreviewView>* _previewViewTemplate = &BuildingPreviewView::DefaultTemplate();
  host::Ref<BuildingPreviewView> _previewView;
  app::InputDisableRequest _request{app::InputDisableRequestSource::BuildingBuilder, app::InputHandlerFlags::IslandInput};
  host::Event<ui::ITARNBuildingPreview&> _builidCancelledEvent;
  host::EventSubscription<buildings::IPlacementPreview&, bool> _startSubscription;
  host::EventSubscription<buildings::IPlacementPreview&> _stopSubscription;
  host::EventSubscription<buildings::TARNBuilding&> _finishSubscription;
};

}  // namespace fernwake::views
