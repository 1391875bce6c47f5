/*
 * Turns the road builder's mode and preview events into views, sounds and input blocking, and the
 * player's taps into road placements. A tap only asks the builder to place a road; a view is made,
 * changed or removed when the builder raises its event, so the list of views follows the builder.
 * The preview subscriptions and the input-disable request are taken when the mode starts and given
 * up when it ends or the view is destroyed. Two input helpers follow: a button that reports its
 * click with itself attached, and a hold that repeats an action.
 */
#include "views/island/road_builder_view.h"

#include <algorithm>
#include <cmath>

#include "host/core/log.h"
#include "ui/audio/audio_manager.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

namespace {

using PreviewSub = host::EventSubscription<foundation::GridIndex, island::IslandRoadPreview&>;

host::Color Tint(host::Color32 color) { return color; }

}  // namespace

// ---- RoadBuilderView ----

void RoadBuilderView::Initialize(island::RoadBuilder& roadBuilder, IsometricGridView& isometricGridView,
                                 island::IslandInput* islandInput,
                                 app::IInputDisableRequestHandler* inputDisableRequestHandler,
                                 const IGridObjectViewDependencies& gridObjectViewDependencies) {
  _roadBuilder = &roadBuilder;
  // The builder is a raw pointer, so the island's lifetime token tells whether it still exists.
  // Without an island the token is already expired here, and the flag keeps that from being read
  // as a builder that is gone.
  _builderLifetime = isometricGridView.IslandLifetime();
  _builderLifetimeKnown = !_builderLifetime.expired();
  _isometricGridView = &isometricGridView;
  _islandInput = islandInput;
  _inputDisableRequestHandler = inputDisableRequestHandler;
  _gridObjectViewDependencies = &gridObjectViewDependencies;
  if (islandInput != nullptr) islandInput->RegisterPointerHandler(this);
  if (_builderLifetimeKnown) {
    _isActiveChangedSubscription = host::EventSubscription<bool>::WhileAlive(
        _builderLifetime, roadBuilder.IsActiveChangedEvent, {this, &RoadBuilderView::OnIsActiveChanged});
  } else {
    _isActiveChangedSubscription =
        host::EventSubscription<bool>(roadBuilder.IsActiveChangedEvent, {this, &RoadBuilderView::OnIsActiveChanged});
  }
  // Applies the current state once, so a builder that was active before the subscription still
  // gets its input request.
  OnIsActiveChanged(roadBuilder.IsActive());
}

bool RoadBuilderView::IsActive() const {
  // The lifetime is checked before the pointer is used, since the builder goes with its island.
  return _roadBuilder != nullptr && !(_builderLifetimeKnown && _builderLifetime.expired()) && _roadBuilder->IsActive();
}

bool RoadBuilderView::HandlePointerClick(host::PointerData& data) {
  if (!IsActive()) return false;
  const IsometricGridView* gridView = _isometricGridView.get();
  if (gridView == nullptr) return true;
  const foundation::GridPoint point = gridView->WorldPositionToGridPoint(data.pointerCurrentRaycast.worldPosition);
  // Toward zero, as the cell of a point is found everywhere else on the island; a point beyond the
  // integer range has no cell and goes to the builder as an invalid one.
  const auto truncate = [](float x) {
    // 3.7 becomes 3. The limit of 2.0e9 stays under the int32_t maximum of 2147483647, because
    // casting a float beyond that range is undefined; NaN, infinity and larger values become -1.
    return std::isfinite(x) && std::fabs(x) < 2.0e9f ? static_cast<int32_t>(x) : int32_t{-1};
  };
  _roadBuilder->PlaceRoad(foundation::GridIndex(truncate(point.U), truncate(point.V)));
  return true;
}

// Presses, releases and drags are claimed in road mode but do nothing; only a click places a road.
bool RoadBuilderView::HandlePointerDown(host::PointerData&) { return IsActive(); }
bool RoadBuilderView::HandlePointerUp(host::PointerData&) { return IsActive(); }
bool RoadBuilderView::HandleDrag(host::PointerData&) { return IsActive(); }

std::vector<IRoadPreviewView*> RoadBuilderView::RoadPreviews() const {
  std::vector<IRoadPreviewView*> views;
  for (const auto& view : _roadPreviews)
    if (IRoadPreviewView* shown = view.get()) views.push_back(shown);
  return views;
}

void RoadBuilderView::SubscribePreviews() {
  if (_roadBuilder == nullptr) return;
  const auto subscribe = [this](host::Event<foundation::GridIndex, island::IslandRoadPreview&>& event,
                                PreviewSub::Handler handler) {
    return _builderLifetimeKnown ? PreviewSub::WhileAlive(_builderLifetime, event, std::move(handler))
                                 : PreviewSub(event, std::move(handler));
  };
  // Built and updated share one handler, since UpdateRoadPreview makes a view only when the cell
  // has none.
  _builtSubscription = subscribe(_roadBuilder->RoadPreviewBuiltEvent, {this, &RoadBuilderView::OnRoadPreviewChanged});
  _updatedSubscription =
      subscribe(_roadBuilder->RoadPreviewUpdatedEvent, {this, &RoadBuilderView::OnRoadPreviewChanged});
  _removedSubscription =
      subscribe(_roadBuilder->RoadPreviewRemovedEvent, {this, &RoadBuilderView::OnRoadPreviewRemoved});
}

void RoadBuilderView::UnsubscribePreviews() {
  _builtSubscription.Reset();
  _updatedSubscription.Reset();
  _removedSubscription.Reset();
}

void RoadBuilderView::OnIsActiveChanged(bool active) {
  app::IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get();
  if (active) {
    SubscribePreviews();
    if (handler != nullptr) handler->RequestDisableInput(_inputDisableRequest);
    return;
  }
  // Unsubscribed first, so removals the builder reports from here on do not play a demolish sound
  // for each cell.
  UnsubscribePreviews();
  if (handler != nullptr) handler->RequestEnableInput(_inputDisableRequest);
  RemoveAllPreviews();
}

void RoadBuilderView::RemoveAllPreviews() {
  // Taken out first: destroying a view may call back into this view.
  std::vector<island::WeakInterface<IRoadPreviewView>> previews;
  previews.swap(_roadPreviews);
  for (auto& view : previews)
    if (IRoadPreviewView* shown = view.get()) shown->DestroyRoadPreview(false);
}

std::vector<island::WeakInterface<IRoadPreviewView>>::iterator RoadBuilderView::FindPreview(foundation::GridIndex index) {
  return std::find_if(_roadPreviews.begin(), _roadPreviews.end(), [index](const auto& view) {
    return view.get() != nullptr && view->Index() == index;
  });
}

void RoadBuilderView::OnRoadPreviewChanged(foundation::GridIndex index, island::IslandRoadPreview& preview) {
  UpdateRoadPreview(index, preview);
}

void RoadBuilderView::UpdateRoadPreview(foundation::GridIndex index, island::IslandRoadPreview& preview) {
  // Views destroyed from elsewhere are forgotten, so a cell never keeps a dead view.
  std::erase_if(_roadPreviews, [](const auto& view) { return view.get() == nullptr; });
  IRoadPreviewView* view = nullptr;
  if (auto found = FindPreview(index); found != _roadPreviews.end()) view = found->get();
  if (view == nullptr) {
    IsometricGridView* gridView = _isometricGridView.get();
    if (_roadPreviewTemplate == nullptr || gridView == nullptr || _gridObjectViewDependencies == nullptr) {
      host::EngineLog::Error("[RoadBuilderView] No road preview template; the preview of " + index.ToString() +
                             " is not shown.");
      return;
    }
    view = _roadPreviewTemplate->Instantiate(gridView->gameObject());
    if (view == nullptr) return;
    // Initialised before it joins the list, because FindPreview asks each listed view for its
    // cell, which comes from the preview.
    view->Initialize(preview, *_gridObjectViewDependencies);
    _roadPreviews.emplace_back(view);
  }
  // A preview type of None picks the demolish sound and the removal tint; the animation below
  // follows IsDestroyPreview instead.
  const bool road = preview.PreviewRoadType() != foundation::RoadType::None;
  ui::AudioManager::PlayClip(road ? ui::Clip::PlaceRoad : ui::Clip::Demolish, false, 1.0f, 0.0f);
  view->SetColor(Tint(road ? PreviewColor : RemoveColor));
  view->PlayPlaceAnimation(!preview.IsDestroyPreview());
}

void RoadBuilderView::OnRoadPreviewRemoved(foundation::GridIndex index, island::IslandRoadPreview& preview) {
  const auto found = FindPreview(index);
  if (found == _roadPreviews.end()) return;
  // The pointer is read before the erase invalidates the iterator. The list holds weak references,
  // so erasing does not destroy the view.
  IRoadPreviewView* view = found->get();
  _roadPreviews.erase(found);
  view->DestroyRoadPreview(!preview.IsDestroyPreview());
  ui::AudioManager::PlayClip(ui::Clip::Demolish, false, 1.0f, 0.0f);
}

void RoadBuilderView::OnDestroy() {
  _isActiveChangedSubscription.Reset();
  UnsubscribePreviews();
  if (island::IslandInput* input = _islandInput.get()) input->UnregisterPointerHandler(this);
  // Withdraws the request even when the view goes in the middle of road mode; otherwise it would
  // stay in force after its owner.
  if (app::IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get())
    handler->RequestEnableInput(_inputDisableRequest);
}

// ---- RoadSelectionButton ----

void RoadSelectionButton::BindButton(host::Button& button) {
  _clickSubscription = host::EventSubscription<>::WhileAlive(button, button.onClick, {this, &RoadSelectionButton::OnClicked});
}

// ---- HoldAndLoopBehaviour ----

void HoldAndLoopBehaviour::OnPointerDown(host::PointerData&) {
  if (_holding) return;
  _holding = true;
  _routine = HoldAndLoop(_initialHoldDelay, _holdDivisionFactor);
  // If the routine could not start, a flag left set would make the next press be ignored.
  if (!StartRoutine(_routine)) _holding = false;
}

void HoldAndLoopBehaviour::OnPointerUp(host::PointerData&) {
  if (!_holding) return;
  StopRoutine(_routine);
  _holding = false;
}

// With the default 0.25 and 1.25 the waits are 0.25, 0.2, 0.16, 0.128 seconds and so on, adding up
// to no more than 1.25 seconds; after that the frame rate sets the pace. Both values are copied at
// the press, so changing the fields affects the next hold only.
host::Routine HoldAndLoopBehaviour::HoldAndLoop(float initialDelay, float divisionFactor) {
  float delay = initialDelay;
  while (true) {
    if (_holdAction) _holdAction();
    co_yield host::Seconds{delay};
    delay /= divisionFactor;
  }
}

}  // namespace fernwake::views
