#pragma once
// The view side of road editing. While the island's road builder is active, RoadBuilderView takes
// every tap on the island before any other pointer handler and hands the tapped cell to the
// builder, shows one preview view per preview of the builder (blue for a road, red for a removal)
// with its sound and animation, and switches the other island input and the overlays off through
// one input-disable request. Leaving the mode removes every preview view.
//
// RoadSelectionButton is one button of the road-selection popup; HoldAndLoopBehaviour repeats an
// action, ever faster, while its object is held down.

#include <functional>
#include <memory>
#include <vector>

#include "app/scenes/input_disable_port.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/event_handlers.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"
#include "island/input/island_input.h"
#include "island/input/island_pointer_handler.h"
#include "island/input/weak_interface.h"
#include "island/road_builder.h"
#include "views/island/ports/road_preview_views.h"

namespace fernwake::views {

class IsometricGridView;

class RoadBuilderView final : public host::Behaviour, public island::IIslandPointerHandler {
 public:
  // 8-bit colours of a previewed road and of a removal.
  static constexpr host::Color32 PreviewColor{128, 196, 255, 255};
  static constexpr host::Color32 RemoveColor{255, 128, 128, 255};

  // Set with the scene.
  void SetRoadPreviewTemplate(IRoadPreviewViewTemplate* roadPreviewTemplate) { _roadPreviewTemplate = roadPreviewTemplate; }

  // Registers with the island input and follows the builder's mode from its current state on. The
  // builder goes with the grid view's island (it must outlive the view when the grid view has no
  // island); the template and the dependencies must outlive the view; the grid view, the input and
  // the handler are scene objects and may go first.
  void Initialize(island::RoadBuilder& roadBuilder, IsometricGridView& isometricGridView, island::IslandInput* islandInput,
                  app::IInputDisableRequestHandler* inputDisableRequestHandler,
                  const IGridObjectViewDependencies& gridObjectViewDependencies);

  island::IslandPointerHandlerPriority Priority() const override {
    return island::IslandPointerHandlerPriority::RoadBuilder;
  }
  // Its own request blocks the island input, and it must still hear the taps.
  bool AllowWhileBlocked() const override { return true; }
  bool HandlePointerClick(host::PointerData& data) override;
  bool HandlePointerDown(host::PointerData& data) override;
  bool HandlePointerUp(host::PointerData& data) override;
  bool HandleDrag(host::PointerData& data) override;

  const app::InputDisableRequest& InputDisableRequest() const { return _inputDisableRequest; }
  // The preview views shown, in the order they were made.
  std::vector<IRoadPreviewView*> RoadPreviews() const;

 protected:
  void OnDestroy() override;

 private:
  bool IsActive() const;
  void OnIsActiveChanged(bool active);
  void OnRoadPreviewChanged(foundation::GridIndex index, island::IslandRoadPreview& preview);
  void OnRoadPreviewRemoved(foundation::GridIndex index, island::IslandRoadPreview& preview);
  void UpdateRoadPreview(foundation::GridIndex index, island::IslandRoadPreview& preview);
  // The shown view of the cell, or the end of the list.
  std::vector<island::WeakInterface<IRoadPreviewView>>::iterator FindPreview(foundation::GridIndex index);
  void SubscribePreviews();
  void UnsubscribePreviews();
  void RemoveAllPreviews();

  island::RoadBuilder* _roadBuilder = nullptr;
  // The builder lives as long as its island, which may go before the scene.
  std::weak_ptr<const void> _builderLifetime;
  bool _builderLifetimeKnown = false;
  host::Ref<IsometricGridView> _isometricGridView;
  host::Ref<island::IslandInput> _islandInput;
  island::WeakInterface<app::IInputDisableRequestHandler> _inputDisableRequestHandler;
  const IGridObjectViewDependencies* _gridObjectViewDependencies = nullptr;
  IRoadPreviewViewTemplate* _roadPreviewTemplate = nullptr;
  std::vector<island::WeakInterface<IRoadPreviewView>> _roadPreviews;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::RoadBuilder,
                                                app::InputHandlerFlags(6)};

  host::EventSubscription<bool> _isActiveChangedSubscription;
  host::EventSubscription<foundation::GridIndex, island::IslandRoadPreview&> _builtSubscription;
  host::EventSubscription<foundation::GridIndex, island::IslandRoadPreview&> _updatedSubscription;
  host::EventSubscription<foundation::GridIndex, island::IslandRoadPreview&> _removedSubscription;
};

// One button of the road-selection popup; its parts are set with the scene.
class RoadSelectionButton final : public host::Behaviour {
 public:
  foundation::RoadType _roadType = foundation::RoadType::None;
  host::Ref<host::Image> _buttonImage;
  host::Ref<host::Image> _iconImage;
  host::Ref<host::Text> _levelText;
  host::Ref<host::GameObject> _levelOverlay;

  foundation::RoadType RoadType() const { return _roadType; }
  host::Image* ButtonImage() const { return _buttonImage.get(); }
  host::Image* IconImage() const { return _iconImage.get(); }
  host::Text* LevelText() const { return _levelText.get(); }
  host::GameObject* LevelOverlay() const { return _levelOverlay.get(); }
  // Its own rectangle node (the popup moves its selection marker to it).
  host::RectTransform& RectTransform() const { return host::RectTransform::Ensure(gameObject()); }

  // Clicks of the button raise ClickedEvent.
  void BindButton(host::Button& button);
  void OnClicked() { ClickedEvent.Raise(*this); }

  host::Event<RoadSelectionButton&> ClickedEvent;

 private:
  host::EventSubscription<> _clickSubscription;
};

// Runs its action at the press and then again and again while held, each wait the previous one
// divided by the division factor; there is no lower bound and no cap on repetitions, so the owner
// bounds the effect. A wait that has shrunk to nothing still lasts until the next frame.
class HoldAndLoopBehaviour final : public host::Behaviour, public host::IPointerDownHandler, public host::IPointerUpHandler {
 public:
  float _initialHoldDelay = 0.25f;
  float _holdDivisionFactor = 1.25f;
  std::function<void()> _holdAction;

  void Initialize(std::function<void()> action) { _holdAction = std::move(action); }
  void OnPointerDown(host::PointerData& data) override;
  void OnPointerUp(host::PointerData& data) override;
  bool IsHolding() const { return _holding; }

 protected:
  void OnDisable() override { _holding = false; }

 private:
  host::Routine HoldAndLoop(float initialDelay, float divisionFactor);

  host::Routine _routine;
  bool _holding = false;
};

}  // namespace fernwake::views
