/*
 * Draws one previewed road cell and keeps the placed road beneath it hidden while the preview
 * covers it. Initialize hides that road and ties the sprite to the preview's type.
 * PlayPlaceAnimation runs the drop as a routine, with floor and hole switched on until it lands
 * and particles at the end. DestroyRoadPreview and OnDestroy both bring the hidden road back. The
 * preview model is held as a pointer plus its lifetime, so the methods reach it through Preview()
 * and cope with null. The last part builds the template's object tree in code.
 */
#include "views/buildings/road_preview_view.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/input/colliders2d.h"
#include "ui/collections/presentation_collections.h"
#include "ui/particles/particles_asset_collection.h"
#include "ui/tweening/tracks.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_object_renderer.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

namespace {

// Null when the collection has no such material; the template then leaves its renderers' material
// as it is.
std::shared_ptr<host::Material> SpriteMaterial() {
  return ui::MaterialAssetCollection::ContainsAsset(ui::MaterialType::SpriteTransparent)
             ? ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteTransparent)
             : nullptr;
}

}  // namespace

// The base copies parts.road before parts is moved into _parts, because bases are initialised
// before members.
RoadPreviewView::RoadPreviewView(RoadPreviewViewParts parts) : RoadViewBase(parts.road), _parts(std::move(parts)) {}

// May run again on the same view: what the previous preview subscribed to and hid is released
// before the new one is taken.
void RoadPreviewView::Initialize(island::IslandRoadPreview& preview, const IGridObjectViewDependencies& dependencies) {
  _roadTypeSubscription.Reset();
  // Must come before a new road is covered. _coveredRoad holds a single road, so overwriting it
  // would leave the earlier one hidden for good.
  ShowCoveredRoad();
  RoadViewBase::Initialize(preview, dependencies);
  _preview = &preview;
  _previewLifetime = preview.Lifetime();
  // A road without a view in the grid is neither hidden nor remembered, so there is nothing to
  // bring back later.
  if (island::IslandRoad* existing = preview.ExistingRoad()) {
    if (IsometricGridView* gridView = GridView(); gridView != nullptr && gridView->GetGridObjectView(existing) != nullptr) {
      _coveredRoad = host::LifetimePtr<island::IslandRoad>(*existing, existing->Lifetime());
      gridView->HideGridObject(*existing);
    }
  }
  // The base already redraws when the directions change; a change of road type comes through its
  // own event and needs this second subscription.
  if (auto* road = dynamic_cast<buildings::RoadPreview*>(&preview)) {
    _roadTypeSubscription =
        host::EventSubscription<>::WhileAlive(_previewLifetime, road->RoadTypeChangedEvent, [this] { UpdateSprites(); });
  }
}

// The raw pointer may outlive the model, so the lifetime decides. A weak pointer that was never
// set also counts as expired, which covers the time before Initialize.
island::IslandRoadPreview* RoadPreviewView::Preview() const { return _previewLifetime.expired() ? nullptr : _preview; }

foundation::GridIndex RoadPreviewView::Index() const {
  const island::IslandRoadPreview* preview = Preview();
  return preview != nullptr ? preview->Area().Index : foundation::GridArea::Invalid.Index;
}

// A drop still running is stopped first, so two routines never drive the one tweener. With
// playAnimation false the floor and hole go off and no particles play.
void RoadPreviewView::PlayPlaceAnimation(bool playAnimation) {
  if (_placeRoutine) {
    StopRoutine(*_placeRoutine);
    _placeRoutine.reset();
  }
  ui::tweening::Tweener* tweener = _parts.placeRoadTweener.get();
  if (!playAnimation) {
    if (tweener != nullptr) tweener->StopAndReset(true);
    SetFloorEnabled(false);
    return;
  }
  // The floor and hole of the ground the road lands on.
  const IsometricGridView* gridView = GridView();
  const island::IsometricGrid* grid = gridView != nullptr ? gridView->IsometricGrid() : nullptr;
  const island::IslandRoadPreview* preview = Preview();
  // Without a grid, a live preview or sprites for this surface, both renderers keep the sprites
  // they had and the drop still plays.
  if (grid != nullptr && preview != nullptr) {
    const foundation::SurfaceType surface = grid->GetSurfaceType(preview->Area().Index);
    if (ui::SurfaceSpriteAssetCollection::ContainsAsset(surface)) {
      if (const auto& sprites = ui::SurfaceSpriteAssetCollection::GetAsset(surface)) {
        if (host::SpriteRendererComponent* floor = _parts.floorRenderer.get()) floor->sprite = sprites->Floor;
        if (host::SpriteRendererComponent* hole = _parts.holeRenderer.get()) hole->sprite = sprites->Hole;
      }
    }
  }
  SetFloorEnabled(true);
  host::Routine routine = PlaceRoad();
  // Stored before the start because PlaceRoad clears _placeRoutine itself when it ends. Without a
  // tweener it never yields, so storing the handle afterwards could leave IsPlacing() true for a
  // finished drop.
  _placeRoutine = routine;
  if (!StartRoutine(routine)) {
    // PlaceRoad will not run to clean up after itself here, so the handle and the floor are undone
    // by hand.
    _placeRoutine.reset();
    SetFloorEnabled(false);
  }
}

host::Routine RoadPreviewView::PlaceRoad() {
  if (ui::tweening::Tweener* tweener = _parts.placeRoadTweener.get()) {
    tweener->StopAndReset(false);
    tweener->Play();
    // The tweener is fetched anew on each turn of the wait below, since it may be destroyed
    // between frames; the wait then ends and the landing steps still run. At 60 frames a second
    // the template's 0.2 second fall takes about 12 turns.
    co_yield host::NextFrame{};
    while (_parts.placeRoadTweener.get() != nullptr && _parts.placeRoadTweener->IsPlaying()) co_yield host::NextFrame{};
  }
  _placeRoutine.reset();
  SetFloorEnabled(false);
  PlayParticles();
}

void RoadPreviewView::SetFloorEnabled(bool enabled) {
  for (host::SpriteRendererComponent* renderer : {_parts.floorRenderer.get(), _parts.holeRenderer.get()}) {
    if (renderer != nullptr) renderer->enabled = enabled;
  }
}

void RoadPreviewView::PlayParticles() {
  const island::IslandRoadPreview* preview = Preview();
  const IsometricGridView* gridView = GridView();
  if (preview == nullptr || gridView == nullptr || !ui::ParticlesAssetCollection::ContainsAsset(ui::ParticleType::RoadPlacement)) {
    return;
  }
  const ui::ParticlesTemplatePtr source = ui::ParticlesAssetCollection::GetAsset(ui::ParticleType::RoadPlacement);
  if (source == nullptr) return;
  // No parent is passed: under this view the particles would go with it when DestroyRoadPreview
  // destroys the object right after playing them.
  ui::SpawnedParticles& particles = host::Instantiate(*source);
  particles.gameObject().transform().SetPosition(gridView->GridPointToWorldPosition(preview->Area().Center()));
  const GridObjectRendererGroup* group = Group();
  const GridObjectRenderer* main = group != nullptr ? group->MainRenderer() : nullptr;
  const host::SpriteRendererComponent* renderer = main != nullptr ? main->Renderer() : nullptr;
  particles.Play(renderer != nullptr ? renderer->sortingOrder : 0);
}

void RoadPreviewView::ShowCoveredRoad() {
  island::IslandRoad* covered = _coveredRoad.get();
  // Cleared before anything is shown, so a second call does nothing. That matters because
  // DestroyRoadPreview calls this and OnDestroy calls it again.
  _coveredRoad.reset();
  if (covered == nullptr) return;
  if (IsometricGridView* gridView = GridView(); gridView != nullptr && gridView->GetGridObjectView(covered) != nullptr) {
    gridView->ShowGridObject(*covered);
  }
}

void RoadPreviewView::DestroyRoadPreview(bool playParticles) {
  ShowCoveredRoad();
  if (playParticles) PlayParticles();
  host::Destroy(gameObject());
}

void RoadPreviewView::OnDestroy() {
  if (_placeRoutine) {
    StopRoutine(*_placeRoutine);
    _placeRoutine.reset();
  }
  _roadTypeSubscription.Reset();
  // Covers views destroyed without DestroyRoadPreview. It runs before the base's OnDestroy because
  // it still asks the base for the grid view.
  ShowCoveredRoad();
  _preview = nullptr;
  RoadViewBase::OnDestroy();
}

// ---- the game's template ----------------------------------------------------------------------

const host::Template<RoadPreviewView>& RoadPreviewView::DefaultTemplate() {
  static const host::Template<RoadPreviewView> source("RoadPreview", []() -> RoadPreviewView& {
    namespace tw = ui::tweening;
    // A negative layer number becomes layer 0.
    const int layer = std::max(0, host::LayerMask::NameToLayer("GridObjects"));
    const std::shared_ptr<host::Material> material = SpriteMaterial();
    host::GameObject& root = host::GameObject::Create("RoadPreview");
    root.SetLayer(layer);
    auto Child = [layer](const std::string& name, host::GameObject& parent) -> host::GameObject& {
      host::GameObject& object = host::GameObject::Create(name, &parent);
      object.SetLayer(layer);
      return object;
    };
    // Floor and hole lie under the road, which falls onto them from above the cell.
    host::GameObject& floorObject = Child("Floor", root);
    auto& floor = floorObject.Add<host::SpriteRendererComponent>();
    // Lower orders are drawn first: the floor at -2, the hole over it at -1, and the road over
    // both at 0 or above.
    floor.sortingOrder = -2;
    if (material) floor.SetSharedMaterial(material);
    floor.enabled = false;
    host::GameObject& holeObject = Child("Hole", root);
    auto& hole = holeObject.Add<host::SpriteRendererComponent>();
    hole.sortingOrder = -1;
    if (material) hole.SetSharedMaterial(material);
    hole.enabled = false;

    host::GameObject& renderers = Child("Renderers", root);
    host::GameObject& mainObject = Child("Main", renderers);
    auto& mainRenderer = mainObject.Add<host::SpriteRendererComponent>();
    if (material) mainRenderer.SetSharedMaterial(material);
    auto& main = mainObject.Add<GridObjectRenderer>(
        GridObjectRendererParts{host::Ref<host::SpriteRendererComponent>(&mainRenderer), {}, {}, 0, true});
    auto& group = renderers.Add<GridObjectRendererGroup>(host::Ref<GridObjectRenderer>(&main));
    auto& collider = renderers.Add<host::PolygonCollider2D>();
    collider.SetPathCount(1);
    collider.SetPath(0, BuildingViewTemplate::FootprintPolygon({1, 1}));

    host::GameObject& foregroundObject = Child("Foreground", root);
    auto& foreground = foregroundObject.Add<host::SpriteRendererComponent>();
    if (material) foreground.SetSharedMaterial(material);
    foreground.enabled = false;

    host::GameObject& tweenObject = Child("PlaceRoad", root);
    // The track moves the Renderers object, so the road sprite and its collider drop together from
    // a local height of 40 to 0. Floor and hole hang on the root and stay where they are.
    auto& fall = tweenObject.Add<tw::TransformLocalPositionYTweenerTrack>(tw::TransformLocalPositionYTweenerTrack::Settings{
        .component = &renderers.transform(), .from = 40, .to = 0, .timing = {.duration = 0.2f}});
    auto& tweener = tweenObject.Add<tw::Tweener>(tw::TweenerSettings{.tracks = {&fall}});

    RoadPreviewViewParts parts;
    parts.road = RoadViewParts{&group, &foreground};
    parts.placeRoadTweener = &tweener;
    parts.floorRenderer = &floor;
    parts.holeRenderer = &hole;
    return root.Add<RoadPreviewView>(std::move(parts));
  });
  return source;
}

// The caller does not own the returned view: it lives under parent until its object is destroyed,
// as DestroyRoadPreview does.
IRoadPreviewView* RoadPreviewViewTemplate::Instantiate(host::GameObject& parent) {
  return &host::Instantiate(RoadPreviewView::DefaultTemplate(), &parent);
}

RoadPreviewViewTemplate& RoadPreviewViewTemplate::Default() {
  static RoadPreviewViewTemplate instance;
  return instance;
}

}  // namespace fernwake::views
