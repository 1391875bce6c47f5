/*
 * Feeds pointer events to the tile a view shows and keeps that view's look in step with the map
 * switch and colour pulses. Initialize must run first: it finds the tile, applies the current
 * hidden state and then listens for changes. A press starts a delayed call that a release, a drag,
 * disabling or destruction cancels; if it fires, a flag tells the click handler to drop the click
 * that follows. A pulse is a routine whose handle is kept, so a new pulse, disabling or
 * destruction can end it.
 */
#include "views/buildings/grid_tile_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/routines/action_invoker.h"
#include "host/core/fast_cast.h"
#include "host/core/game_object.h"
#include "ui/collections/presentation_collections.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

GridTileView::GridTileView(GridTileViewParts parts)
    : GridObjectView(host::Ref<IGridObjectRendererGroup>(parts.rendererGroup.get())),
      _group(std::move(parts.rendererGroup)),
      _magnifyingGlassUnderlay(std::move(parts.magnifyingGlassUnderlay)),
      _makeMagnifyingGlassUnderlay(parts.makeMagnifyingGlassUnderlay) {}

// The raw pointer is handed out just while the base still reports a grid object, so callers must
// test for null on each use rather than keep the result.
island::GridTile* GridTileView::GridTile() const { return GridObject() != nullptr ? _gridTile : nullptr; }

bool GridTileView::IsLongPressPending() const {
  // The delayed call is looked up by target and method, and that pair needs a non-const target;
  // nothing is changed through it.
  auto* self = const_cast<GridTileView*>(this);
  return foundation::ActionInvoker::IsInvoking(*self, {self, &GridTileView::LongPressDue});
}

void GridTileView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  // 1
  _gridTile = host::FastCast<island::GridTile>(&gridObject);
  // A dependencies record of another class is accepted: timing and pling parent then stay empty
  // and the rest of the binding goes on.
  const auto* services = host::FastCast<const GridObjectViewDependencies>(&dependencies);
  _timing = services != nullptr ? services->Timing() : nullptr;
  OverlayManager* overlays = services != nullptr ? services->OverlayManager() : nullptr;
  _plingParent = overlays != nullptr ? &overlays->gameObject().transform() : nullptr;
  // 2
  GridObjectView::Initialize(gridObject, dependencies);
  // 3
  if (BuildingUnderlay* underlay = _magnifyingGlassUnderlay.get()) PlaceUnderlay(*underlay);
  // 4
  _isHidden = IsometricGridView::TilesHidden();
  // Applied by hand because the map view may already be open when this tile is bound. It has to
  // follow the base Initialize, since making an underlay needs the grid object.
  OnHiddenChanged(_isHidden);
  // 5
  _tilesHiddenSubscription = host::EventSubscription<bool>(IsometricGridView::TilesHiddenChangedEvent,
                                                           {this, &GridTileView::OnTilesHiddenChanged});
}

void GridTileView::OnTilesHiddenChanged(bool hidden) {
  _isHidden = hidden;
  OnHiddenChanged(hidden);
}

void GridTileView::OnHiddenChanged(bool hidden) {
  // A view that refuses to hide keeps its sprites, yet its underlay is still switched below.
  if (CanHide()) {
    if (GridObjectRendererGroup* group = _group.get()) group->SetHidden(hidden);
  }
  BuildingUnderlay* underlay = _magnifyingGlassUnderlay.get();
  // Made just on the way to hidden, so a tile that is never hidden never pays for an underlay.
  // Showing the tile again deactivates the underlay and keeps it for next time.
  if (underlay == nullptr && hidden) underlay = MakeMagnifyingGlassUnderlay();
  if (underlay != nullptr) underlay->gameObject().SetActive(hidden);
}

BuildingUnderlay* GridTileView::MakeMagnifyingGlassUnderlay() {
  // Placed over the tile as it is bound: before that there is nothing to place it by.
  if (_makeMagnifyingGlassUnderlay == nullptr || GridObject() == nullptr) return nullptr;
  BuildingUnderlay& underlay = _makeMagnifyingGlassUnderlay(gameObject());
  _magnifyingGlassUnderlay = &underlay;
  PlaceUnderlay(underlay);
  return &underlay;
}

// The colour is set even without a grid view; the position needs both the grid view and the
// object's area, and is otherwise left as it was.
void GridTileView::PlaceUnderlay(BuildingUnderlay& underlay) {
  underlay.SetColor(UnderlayColor());
  IsometricGridView* gridView = GridView();
  island::IGridObject* gridObject = GridObject();
  if (gridView != nullptr && gridObject != nullptr) underlay.SetWorldPositionWithArea(*gridView, gridObject->Area());
}

// ---- presses ----

void GridTileView::OnPointerDown(host::PointerData& data) { OnPressDown(data.position); }

void GridTileView::OnPressDown(host::Vector2 position) {
  _swallowNextClick = false;
  const host::Action longPress{this, &GridTileView::LongPressDue};
  // A second press while the delay is running doesn't restart it: with presses at 0 s and 0.2 s
  // the long press is still due at 0.35 s. The tile hears of both presses either way.
  if (isActiveAndEnabled() && !foundation::ActionInvoker::IsInvoking(*this, longPress)) {
    foundation::ActionInvoker::Invoke(*this, longPress, LongPressDelay, false);
  }
  if (island::GridTile* tile = GridTile()) tile->OnPressDown(position);
}

void GridTileView::OnPointerUp(host::PointerData&) {
  // A release at 0.2 s cancels the pending call, so the click that follows counts as a tap. After
  // 0.35 s the call has already fired and the swallow flag decides instead.
  CancelLongPress();
  if (island::GridTile* tile = GridTile()) tile->OnPressUp();
}

void GridTileView::OnDrag(host::PointerData& data) { OnDrag(data.position); }

void GridTileView::OnDrag(host::Vector2 position) {
  // A moving pointer is a drag and must not turn into a long press midway.
  CancelLongPress();
  if (island::GridTile* tile = GridTile()) tile->OnDrag(position);
}

void GridTileView::OnPointerClick(host::PointerData&) {
  if (_swallowNextClick) {
    _swallowNextClick = false;
    return;
  }
  OnPressed();
}

void GridTileView::OnPressed() {
  if (island::GridTile* tile = GridTile()) tile->OnPressed();
}

void GridTileView::LongPressDue() {
  // Set before the overridable handler runs, and even when the tile is gone, so the click of this
  // hold is dropped whatever the handler does.
  _swallowNextClick = true;
  OnLongPressed();
}

void GridTileView::OnLongPressed() {
  if (island::GridTile* tile = GridTile()) tile->OnLongPressed();
}

void GridTileView::CancelLongPress() {
  foundation::ActionInvoker::CancelInvoke(*this, {this, &GridTileView::LongPressDue});
}

// ---- pulse ----

std::shared_ptr<host::Material> GridTileView::Material(ui::MaterialType type) const {
  // Without the collections (a scene being torn down) the look stays as it is.
  return ui::MaterialAssetCollection::ContainsAsset(type) ? ui::MaterialAssetCollection::GetAsset(type) : nullptr;
}

void GridTileView::PulseColor(host::Color color, float duration) {
  // The running pulse ends even when the new one is then refused because the view is inactive.
  StopPulseRoutine();
  if (!gameObject().activeInHierarchy() || !isActiveAndEnabled()) return;
  host::Routine routine = Pulse(color, duration);
  // Stored before the start: should the routine finish during StartRoutine, as a zero duration
  // allows, its own reset of the handle is not overwritten afterwards.
  _pulseRoutine = routine;
  if (!StartRoutine(routine)) _pulseRoutine.reset();
}

host::Routine GridTileView::Pulse(host::Color color, float duration) {
  if (GridObjectRendererGroup* group = _group.get()) {
    if (auto material = Material(ui::MaterialType::SpriteAddColor)) group->SetMaterial(material);
  }
  float t = 0;
  const float half = duration * 0.5f;
  const float period = 2 * half;
  while (t < duration) {
    // Time advances at half the clock's speed. With duration 1, value is 0.25 after 0.5 s, peaks
    // at 0.5 after 1 s, and the loop ends after 2 s.
    t += 0.5f * (_timing != nullptr ? _timing->GetDeltaTime(foundation::DeltaTimeType::Animation) : 0.0f);
    // A ping-pong of period 2·half: up from nothing to half, and back.
    float r = period > 0 ? t - period * std::floor(t / period) : 0;
    r = std::clamp(r, 0.0f, period);
    // The peak is half the duration, capped at 1: duration 0.4 reaches 0.2, while duration 3 holds
    // 1 as r goes from 1 to 2.
    const float value = std::clamp(half - std::fabs(r - half), 0.0f, 1.0f);
    if (GridObjectRendererGroup* group = _group.get()) {
      group->SetColor(host::Color{color.r * value, color.g * value, color.b * value, color.a * value});
    }
    co_yield host::NextFrame{};
  }
  // The routine ends here; forgetting it first keeps StopPulseRoutine from stopping itself.
  _pulseRoutine.reset();
  // With the handle already empty this just restores the material and colour.
  StopPulseRoutine();
}

void GridTileView::StopPulseRoutine() {
  if (_pulseRoutine) {
    // Copied and cleared before stopping, so IsPulsing is already false while the routine is being
    // stopped.
    host::Routine routine = *_pulseRoutine;
    _pulseRoutine.reset();
    StopRoutine(routine);
  }
  if (GridObjectRendererGroup* group = _group.get()) {
    if (auto material = Material(ui::MaterialType::SpriteTransparent)) group->SetMaterial(material);
    group->SetColor(host::Color{1, 1, 1, 1});
  }
}

// ---- the picture ----

BuildingImageDefinition GridTileView::GetBuildingImageDefinition(
    const app::GridTileProperties& properties, const island::GridTile* tile,
    GridObjectRendererGroup::FilterFallbackBehaviour filter) const {
  const GridObjectRendererGroup* group = _group.get();
  const GridObjectRenderer* main = group != nullptr ? group->MainRenderer() : nullptr;
  // Without a main renderer the picture still gets a main entry, one with no sprite, so the result
  // has the same shape in both cases.
  BuildingImageChildDefinition mainImage =
      main != nullptr ? BuildingImageChildDefinition(*main)
                      : BuildingImageChildDefinition(nullptr, {}, {1, 1, 1}, false, false, 0, true);
  return {std::move(mainImage), GetImageChildDefinitions(properties, tile, filter)};
}

std::vector<BuildingImageChildDefinition> GridTileView::GetImageChildDefinitions(
    const app::GridTileProperties&, const island::GridTile*, GridObjectRendererGroup::FilterFallbackBehaviour) const {
  std::vector<BuildingImageChildDefinition> children;
  if (const GridObjectRendererGroup* group = _group.get()) {
    children.reserve(group->ChildRenderers().size());
    for (const auto& child : group->ChildRenderers()) {
      // Renderers that are gone are skipped, so the list can be shorter than the group's and an
      // index here need not match an index there.
      if (const GridObjectRenderer* renderer = child.get()) children.emplace_back(*renderer);
    }
  }
  return children;
}

// ---- life ----

void GridTileView::OnDisable() {
  CancelLongPress();
  StopPulseRoutine();
}

void GridTileView::OnDestroy() {
  CancelLongPress();
  // Stops the routine directly instead of through StopPulseRoutine, which would also fetch a
  // material and recolour renderers during teardown.
  if (_pulseRoutine) {
    StopRoutine(*_pulseRoutine);
    _pulseRoutine.reset();
  }
  _tilesHiddenSubscription.Reset();
  GridObjectView::OnDestroy();
}

}  // namespace fernwake::views
