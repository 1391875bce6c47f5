#include "views/buildings/building_preview_view.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "app/records/building_properties.h"
#include "app/services/fps_limiter.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/trash_can_building.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/fx/particle_system.h"
#include "host/input/pointer_module.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/presentation_collections.h"
#include "ui/flying/interface_ref.h"
#include "ui/tweening/tracks.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_tile_view.h"
#include "views/buildings/park_building_views.h"
#include "views/buildings/tarn_building_view.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

namespace {

constexpr float ElementWidth = IsometricGridView::ElementSize.x;
constexpr float ElementHeight = IsometricGridView::ElementSize.y;

void PlaySound(ui::Clip clip) { ui::AudioManager::PlayClip(clip, false, 1.0f, 0.0f); }

std::shared_ptr<host::Material> MaterialOf(ui::MaterialType type) {
  return ui::MaterialAssetCollection::ContainsAsset(type) ? ui::MaterialAssetCollection::GetAsset(type) : nullptr;
}

host::Color Scaled(host::Color c, float v) { return host::Color{c.r * v, c.g * v, c.b * v, c.a * v}; }

// How long the particles of an effect may still be seen once it played.
float ParticlesDuration(const ui::BuildingParticles& particles) {
  float longest = 0;
  for (const host::Ref<host::ParticleSystem>& system : {particles._backgroundParticles, particles._foregroundParticles}) {
    if (const host::ParticleSystem* s = system.get()) {
      longest = std::max(longest, s->main.duration + s->main.startLifetime.constantMax);
    }
  }
  return longest;
}

}  // namespace

BuildingPreviewView::~BuildingPreviewView() { Unsubscribe(); }

// ---- set-up ----

void BuildingPreviewView::Initialize(buildings::TARNBuildingPreview& preview,
                                     const IGridObjectViewDependencies& dependencies) {
  // 1
  Unsubscribe();
  _preview = host::LifetimePtr<buildings::TARNBuildingPreview>(preview, static_cast<island::IGridObject&>(preview).Lifetime());
  _record = &preview.BuildingProperties();
  _area = preview.Area();
  const auto* services = dynamic_cast<const GridObjectViewDependencies*>(&dependencies);
  _timing = services != nullptr ? services->Timing() : nullptr;
  _gridView = dependencies.GridView();
  gameObject().transform().SetLocalPosition(IsometricGridView::GridIndexToLocalPosition(_area.Index));
  buildings::TARNBuilding* existing = preview.OriginalBuilding();

  // 2
  const BuildingViewTemplatePtr viewTemplate = BuildingsAssetCollection::TemplateFor(*_record);
  if (BuildingSprite* sprite = parts.buildingSprite.get(); sprite != nullptr && viewTemplate != nullptr) {
    sprite->Initialize(*_record, existing, *viewTemplate, SortingLayerName, FilterFallbackBehaviour::FullyLocked);
    sprite->SetFlipped(preview.IsFlipped());
  }
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) {
    // The flights find the preview by the address of the whole object, as the animator names it.
    source->Initialize(ui::SourceIdentity(static_cast<const buildings::ITARNBuildingPreview*>(&preview)));
  }

  // 3
  if (host::Transform* hover = parts.hoverTransform.get()) _hoverBaseOffset = hover->localPosition();
  gameObject().name = std::string(NamePrefix) + (viewTemplate != nullptr ? viewTemplate->BaseKey() : _record->BaseKey());

  // 4
  const foundation::GridSize size = _record->Size();
  _tileScale = host::Vector3{static_cast<float>(size.u) / static_cast<float>(DefaultHoleSize.u),
                             static_cast<float>(size.v) / static_cast<float>(DefaultHoleSize.v), 1};
  for (const host::Ref<host::Transform>& tile : parts.floorTileTransforms) {
    if (host::Transform* t = tile.get()) t->SetLocalScale(_tileScale);
  }
  if (ui::SurfaceSpriteAssetCollection::ContainsAsset(_record->SurfaceType())) {
    const auto& surface = ui::SurfaceSpriteAssetCollection::GetAsset(_record->SurfaceType());
    if (surface != nullptr) {
      if (host::SpriteRendererComponent* floor = parts.floorRenderer.get(); floor != nullptr && surface->Floor) {
        floor->sprite = surface->Floor;
      }
      if (host::SpriteRendererComponent* hole = parts.holeRenderer.get(); hole != nullptr && surface->Hole) {
        hole->sprite = surface->Hole;
      }
    }
  }
  const std::pair<const host::Ref<host::Transform>*, host::Vector3> arrows[] = {
      {&parts.arrowNW, DefaultArrowNWLocalPosition},
      {&parts.arrowNE, DefaultArrowNELocalPosition},
      {&parts.arrowSW, DefaultArrowSWLocalPosition},
      {&parts.arrowSE, DefaultArrowSELocalPosition}};
  for (const auto& [arrow, position] : arrows) {
    if (host::Transform* t = arrow->get()) {
      t->SetLocalPosition({position.x * _tileScale.x, position.y * _tileScale.y, position.z * _tileScale.z});
    }
  }

  // 5
  std::optional<int32_t> range;
  if (const auto* lounge = dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(_record)) {
    if (auto* moved = dynamic_cast<buildings::EmployeeLoungeBuilding*>(existing)) {
      range = moved->EmployeeProvisioningModule().EmployeeRange();
    } else if (!lounge->LevelPropertiesList().empty()) {
      range = lounge->LevelPropertiesList().front().Range();
    }
    _underlayColor = LoungeUnderlayColor;
  } else if (const auto* can = dynamic_cast<const app::TrashCanBuildingProperties*>(_record)) {
    if (auto* moved = dynamic_cast<buildings::TrashCanBuilding*>(existing)) {
      range = moved->TrashCollectorModule().Range();
    } else if (!can->LevelPropertiesList().empty()) {
      range = can->LevelPropertiesList().front().Range();
    }
    _underlayColor = TrashCanUnderlayColor;
  }
  _underlayRange = range;
  _underlayArea.reset();
  if (range) _underlayArea = _area.AddRange(*range);
  if (BuildingUnderlay* underlay = parts.underlay.get()) {
    underlay->gameObject().SetActive(_underlayArea.has_value());
    if (_underlayArea) {
      underlay->SetColor(_underlayColor);
      if (IsometricGridView* gridView = _gridView.get()) underlay->SetWorldPositionWithArea(*gridView, *_underlayArea);
    }
  }

  // 6
  if (host::PolygonCollider2D* collider = parts.buildingCollider.get(); collider != nullptr && viewTemplate != nullptr) {
    const std::vector<host::Vector2>& path = viewTemplate->Collider();
    collider->SetPathCount(path.empty() ? 0 : 1);
    if (!path.empty()) collider->SetPath(0, path);
  }
  if (host::PolygonCollider2D* floor = parts.floorCollider.get()) {
    const float w = ElementWidth * static_cast<float>(size.u);
    const float h = ElementHeight * static_cast<float>(size.v);
    floor->SetPathCount(1);
    floor->SetPath(0, {{0, 0}, {w / 2, h / 2}, {0, h}, {-w / 2, h / 2}});
  }

  // 7
  MoveTo(_area.Index);

  // 8
  const bool move = existing != nullptr && existing->IsOnIsland();
  if (move) {
    if (IsometricGridView* gridView = _gridView.get()) gridView->HideGridObject(*existing);
  }
  StartIntro(move);

  // 9
  _isFacility = dynamic_cast<const app::FacilityBuildingProperties*>(_record) != nullptr;
  if (_isFacility || dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(_record) != nullptr) {
    host::Routine loop = PulseLoop();
    _pulseLoopRoutine = loop;
    if (!StartRoutine(loop)) _pulseLoopRoutine.reset();
  }

  // 10
  if (ui::tweening::Tweener* outro = parts.outroTweener.get()) {
    _outroSubscription = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *outro, outro->FinishedPlaying, {this, &BuildingPreviewView::OnOutroFinished});
  }
  if (ui::tweening::Tweener* flipIntro = parts.flipIntroTweener.get()) {
    _flipIntroSubscription = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *flipIntro, flipIntro->FinishedPlaying, {this, &BuildingPreviewView::OnFlipIntroFinished});
  }
  const std::weak_ptr<const void> previewLifetime = static_cast<island::IGridObject&>(preview).Lifetime();
  _movedSubscription = host::EventSubscription<island::IGridObject&, foundation::GridArea>::WhileAlive(
      previewLifetime, preview.MovedEvent(), {this, &BuildingPreviewView::OnPreviewMoved});
  _flippedSubscription = host::EventSubscription<island::IGridObject&>::WhileAlive(
      previewLifetime, preview.FlippedEvent(), {this, &BuildingPreviewView::OnPreviewFlipped});
}

void BuildingPreviewView::StartIntro(bool move) {
  ui::tweening::Tweener* intro = move ? parts.moveIntroTweener.get() : parts.buildIntroTweener.get();
  if (ui::BuildingParticles* particles = move ? parts.moveIntroParticles.get() : parts.buildIntroParticles.get()) {
    particles->Play();
  }
  PlaySound(move ? ui::Clip::LiftBuilding : ui::Clip::NewBuilding);
  if (intro == nullptr) {
    if (ui::tweening::Tweener* idle = parts.idleTweener.get()) idle->PlayFromStart();
    return;
  }
  _introSubscription = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
      *intro, intro->FinishedPlaying, {this, &BuildingPreviewView::OnIntroFinished});
  intro->StopAndReset(false);
  intro->Play();
}

void BuildingPreviewView::OnIntroFinished(ui::tweening::Tweener&) {
  _introSubscription.Reset();
  if (_outroPlaying) return;
  if (ui::tweening::Tweener* idle = parts.idleTweener.get()) idle->PlayFromStart();
}

// ---- dragging ----

void BuildingPreviewView::OnBeginDrag(host::PointerData&) {
  if (_dragging) return;
  _dragging = true;
  app::FPSLimiter::PushUnlimitedFPSRequest(app::FPSLimitRequestSource::BuildingBuilder);
}

void BuildingPreviewView::OnDrag(host::PointerData& data) {
  IsometricGridView* gridView = _gridView.get();
  if (!_preview || gridView == nullptr || !data.pointerCurrentRaycast.isValid()) return;
  host::Vector3 position = data.pointerCurrentRaycast.worldPosition;
  // The finger holds the building's middle, not its bottom corner.
  position.y -= ElementHeight * static_cast<float>(_preview->Area().Size.v) * 0.5f;
  MoveTo(gridView->WorldPositionToGridIndex(position));
  if (host::Transform* hover = parts.hoverTransform.get()) {
    const host::Vector3 cell = gridView->GridIndexToWorldPosition(_preview->Area().Index);
    hover->SetLocalPosition(_hoverBaseOffset + (position - cell));
  }
}

void BuildingPreviewView::OnEndDrag(host::PointerData&) {
  EndDrag();
  if (_preview) MoveTo(_preview->Area().Index);
  if (host::Transform* hover = parts.hoverTransform.get()) hover->SetLocalPosition(_hoverBaseOffset);
}

void BuildingPreviewView::EndDrag() {
  if (!_dragging) return;
  _dragging = false;
  app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::BuildingBuilder);
}

void BuildingPreviewView::OnPointerEnter(host::PointerData& data) {
  // A drag that began on the warehouse list carries on with the ghost, once in its life.
  if (!_transferDrag || !data.pressInProgress || !_preview) return;
  _transferDrag = false;
  host::PointerModule::TakeOverPress(data, gameObject());
}

void BuildingPreviewView::MoveTo(foundation::GridIndex index) {
  if (!_preview) return;
  // The whole footprint stays on the grid, so the ghost never ends partly outside it.
  const foundation::GridArea target(index, _preview->Area().Size);
  if (_preview->Island().Grid().IsWithinBounds(target)) _preview->MoveTo(index);
  SetTint(_preview->CanPlace());
}

void BuildingPreviewView::SetTint(bool canPlace) {
  _canPlaceShown = canPlace;
  const host::Color tint = canPlace ? host::Color{1, 1, 1, 1} : BlockedColor;
  if (BuildingUnderlay* underlay = parts.underlay.get()) underlay->SetColor(canPlace ? _underlayColor : BlockedColor);
  // A running pulse owns the sprite's colour; it puts the tint back when it ends.
  if (BuildingSprite* sprite = parts.buildingSprite.get(); sprite != nullptr && !_pulseRoutine) sprite->SetColor(tint);
  for (host::SpriteRendererComponent* renderer : {parts.floorRenderer.get(), parts.holeRenderer.get()}) {
    if (renderer != nullptr) renderer->color = tint;
  }
}

void BuildingPreviewView::OnPreviewMoved(island::IGridObject& preview, foundation::GridArea) {
  _area = preview.Area();
  gameObject().transform().SetLocalPosition(IsometricGridView::GridIndexToLocalPosition(_area.Index));
  if (_underlayRange) {
    _underlayArea = _area.AddRange(*_underlayRange);
    if (BuildingUnderlay* underlay = parts.underlay.get()) {
      if (IsometricGridView* gridView = _gridView.get()) underlay->SetWorldPositionWithArea(*gridView, *_underlayArea);
    }
  }
  PlaySound(ui::Clip::MoveBuilding);
}

// ---- flipping ----

void BuildingPreviewView::OnPreviewFlipped(island::IGridObject&) {
  ui::tweening::Tweener* intro = parts.flipIntroTweener.get();
  if (ui::tweening::Tweener* outro = parts.flipOutroTweener.get()) outro->StopAndReset(false);
  PlaySound(ui::Clip::FlipBuilding);
  if (intro == nullptr) {
    if (BuildingSprite* sprite = parts.buildingSprite.get(); sprite != nullptr && _preview) {
      sprite->SetFlipped(_preview->IsFlipped());
    }
    return;
  }
  intro->StopAndReset(false);
  intro->Play();
}

void BuildingPreviewView::OnFlipIntroFinished(ui::tweening::Tweener&) {
  if (BuildingSprite* sprite = parts.buildingSprite.get(); sprite != nullptr && _preview) {
    sprite->SetFlipped(_preview->IsFlipped());
  }
  if (ui::tweening::Tweener* outro = parts.flipOutroTweener.get()) outro->Play();
}

// ---- pulsing ----

host::Routine BuildingPreviewView::PulseLoop() {
  while (true) {
    IsometricGridView* gridView = _gridView.get();
    if (gridView != nullptr) {
      if (_underlayArea) {
        TARNBuildingView::PulseBuildingsOfTypeInArea(
            *gridView, *_underlayArea, TARNBuildingView::EmployeePulseColorTarget, TARNBuildingView::PulseDuration,
            {std::type_index(typeid(FacilityBuildingView)), std::type_index(typeid(FoodStorageBuildingView))});
      }
      if (_isFacility) {
        bool served = false;
        for (GridObjectView* view : gridView->GridObjectViews()) {
          auto* lounge = view != nullptr ? dynamic_cast<buildings::EmployeeLoungeBuilding*>(view->GridObject()) : nullptr;
          if (lounge != nullptr && typeid(*lounge) == typeid(buildings::EmployeeLoungeBuilding) &&
              lounge->EmployeeProvisioningModule().IsInRange(_area)) {
            served = true;
            break;
          }
        }
        if (served) PulseSelf(TARNBuildingView::EmployeePulseColorTarget, TARNBuildingView::PulseDuration);
      }
    }
    co_yield host::RealSeconds{PulseInterval};
  }
}

void BuildingPreviewView::PulseSelf(host::Color color, float duration) {
  if (_pulseRoutine) {
    StopRoutine(*_pulseRoutine);
    _pulseRoutine.reset();
  }
  if (!gameObject().activeInHierarchy() || !isActiveAndEnabled()) return;
  host::Routine routine = Pulse(color, duration);
  _pulseRoutine = routine;
  if (!StartRoutine(routine)) _pulseRoutine.reset();
}

host::Routine BuildingPreviewView::Pulse(host::Color color, float duration) {
  if (BuildingSprite* sprite = parts.buildingSprite.get()) {
    if (auto material = MaterialOf(ui::MaterialType::SpriteAddColor)) sprite->SetMaterial(material);
  }
  float t = 0;
  const float half = duration * 0.5f;
  while (t < duration) {
    t += 0.5f * (_timing != nullptr ? _timing->GetDeltaTime(foundation::DeltaTimeType::Animation) : 0.0f);
    float r = duration > 0 ? t - duration * std::floor(t / duration) : 0;
    r = std::clamp(r, 0.0f, duration);
    const float value = std::clamp(half - std::fabs(r - half), 0.0f, 1.0f);
    if (BuildingSprite* sprite = parts.buildingSprite.get()) sprite->SetColor(Scaled(color, value));
    co_yield host::NextFrame{};
  }
  _pulseRoutine.reset();
  StopPulse();
}

void BuildingPreviewView::StopPulse() {
  if (_pulseRoutine) {
    StopRoutine(*_pulseRoutine);
    _pulseRoutine.reset();
  }
  if (BuildingSprite* sprite = parts.buildingSprite.get()) {
    if (auto material = MaterialOf(ui::MaterialType::SpriteTransparent)) sprite->SetMaterial(material);
    // Back to the tint of where it stands: a blocked ghost stays red.
    sprite->SetColor(_canPlaceShown ? host::Color{1, 1, 1, 1} : BlockedColor);
  }
}

// ---- ending ----

void BuildingPreviewView::CancelPreview() {
  if (!_preview) return;
  buildings::TARNBuilding* moved = _preview->OriginalBuilding();
  if (moved != nullptr && moved->IsOnIsland()) {
    _buildingToReveal = host::LifetimePtr<buildings::TARNBuilding>(*moved, moved->Lifetime());
    // Back onto the building's own cell, wherever the ghost was dragged.
    _area = moved->Area();
    gameObject().transform().SetLocalPosition(IsometricGridView::GridIndexToLocalPosition(_area.Index));
    LetGoOfPreview();
    PlayOutro();
    return;
  }
  LetGoOfPreview();
  PlaySound(ui::Clip::DropBuilding);
  host::Destroy(gameObject());
}

void BuildingPreviewView::PlaceBuilding(buildings::TARNBuilding& building) {
  _buildingToReveal = host::LifetimePtr<buildings::TARNBuilding>(building, building.Lifetime());
  if (IsometricGridView* gridView = _gridView.get()) gridView->HideGridObject(building);
  LetGoOfPreview();
  PlayOutro();
}

void BuildingPreviewView::LetGoOfPreview() {
  EndDrag();
  _movedSubscription.Reset();
  _flippedSubscription.Reset();
  _preview.reset();
}

void BuildingPreviewView::PlayOutro() {
  if (_outroPlaying) return;
  _outroPlaying = true;
  if (ui::tweening::Tweener* idle = parts.idleTweener.get()) idle->StopAndReset(false);
  SetCollidersEnabled(false);
  ui::tweening::Tweener* outro = parts.outroTweener.get();
  if (outro == nullptr) {
    FinishOutro();
    return;
  }
  outro->StopAndReset(false);
  outro->Play();
}

void BuildingPreviewView::OnOutroFinished(ui::tweening::Tweener&) { FinishOutro(); }

void BuildingPreviewView::FinishOutro() {
  _outroSubscription.Reset();
  if (ui::BuildingParticles* particles = parts.outroParticles.get()) {
    particles->Play();
    particles->gameObject().transform().SetParent(nullptr);
    host::Destroy(particles->gameObject(), ParticlesDuration(*particles));
  }
  PlaySound(ui::Clip::DropBuilding);
  if (buildings::TARNBuilding* building = _buildingToReveal.get()) {
    if (IsometricGridView* gridView = _gridView.get()) gridView->ShowGridObject(*building);
  }
  _buildingToReveal.reset();
  host::Destroy(gameObject());
}

void BuildingPreviewView::SetCollidersEnabled(bool enabled) {
  for (host::PolygonCollider2D* collider : {parts.buildingCollider.get(), parts.floorCollider.get()}) {
    if (collider != nullptr) collider->SetEnabled(enabled);
  }
}

void BuildingPreviewView::Unsubscribe() {
  _introSubscription.Reset();
  _outroSubscription.Reset();
  _flipIntroSubscription.Reset();
  _movedSubscription.Reset();
  _flippedSubscription.Reset();
}

void BuildingPreviewView::OnDestroy() {
  Unsubscribe();
  if (_pulseLoopRoutine) {
    StopRoutine(*_pulseLoopRoutine);
    _pulseLoopRoutine.reset();
  }
  if (_pulseRoutine) {
    StopRoutine(*_pulseRoutine);
    _pulseRoutine.reset();
  }
  // Only the request this view made: another ghost may be dragged by now.
  EndDrag();
  _preview.reset();
}

}  // namespace fernwake::views

// ---- the game's template ----------------------------------------------------------------------

namespace fernwake::views {

namespace {

namespace tw = ui::tweening;

// The ghost's parts draw on its own sorting layer, over every grid object: underlay, floor, hole,
// then the building.
constexpr int UnderlayOrder = -3;
constexpr int FloorOrder = -2;
constexpr int HoleOrder = -1;

tw::Tweener& ScaleTweener(const std::string& name, host::GameObject& parent, host::Transform& target,
                          host::Vector3 from, host::Vector3 to, float duration, bool loop = false) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  auto& track = object.Add<tw::TransformScaleTweenerTrack>(
      tw::TransformScaleTweenerTrack::Settings{.component = &target, .from = from, .to = to, .timing = {.duration = duration}});
  return object.Add<tw::Tweener>(tw::TweenerSettings{.loop = loop, .tracks = {&track}});
}

host::SpriteRendererComponent& Renderer(host::GameObject& object, std::shared_ptr<host::Sprite> sprite, int order) {
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  renderer.sprite = std::move(sprite);
  renderer.sortingLayerID = host::SortingLayer::NameToID(BuildingPreviewView::SortingLayerName);
  renderer.sortingOrder = order;
  if (auto material = MaterialOf(ui::MaterialType::SpriteTransparent)) renderer.SetSharedMaterial(material);
  return renderer;
}

std::shared_ptr<host::Sprite> CentredCellSprite() {
  static const std::shared_ptr<host::Sprite> sprite = [] {
    const BuildingViewTemplatePtr cell = BuildingViewTemplate::StandIn("BuildingPreviewUnderlay", {1, 1});
    auto centred = std::make_shared<host::Sprite>(*cell->Main().sprite);
    centred->pivot = {0.5f, 0.5f};
    centred->name = "BuildingPreviewUnderlay";
    return centred;
  }();
  return sprite;
}

BuildingPreviewView& BuildPreview() {
  // The ghost is dragged while island input is off, and that stops the island's raycaster from
  // hitting the "GridObjects" layer: the ghost's colliders live on the default layer.
  const int layer = 0;
  host::GameObject& root = host::GameObject::Create("BuildingPreview");
  root.SetLayer(layer);
  auto Child = [layer](const std::string& name, host::GameObject& parent) -> host::GameObject& {
    host::GameObject& object = host::GameObject::Create(name, &parent);
    object.SetLayer(layer);
    return object;
  };

  host::GameObject& underlayObject = Child("Underlay", root);
  auto& underlayRenderer = Renderer(underlayObject, CentredCellSprite(), UnderlayOrder);
  auto& underlay = underlayObject.Add<BuildingUnderlay>(host::Ref<host::SpriteRendererComponent>(&underlayRenderer));
  underlayObject.SetActive(false);

  host::GameObject& floorObject = Child("Floor", root);
  auto& floorCollider = floorObject.Add<host::PolygonCollider2D>();
  host::GameObject& floorTile = Child("FloorTile", floorObject);
  auto& floorRenderer =
      Renderer(floorTile, BuildingViewTemplate::StandIn("BuildingPreviewFloor", BuildingPreviewView::DefaultHoleSize)->Main().sprite,
               FloorOrder);
  host::GameObject& holeTile = Child("HoleTile", floorObject);
  auto& holeRenderer = Renderer(holeTile, nullptr, HoleOrder);

  host::GameObject& arrowNW = Child("ArrowNW", floorObject);
  host::GameObject& arrowNE = Child("ArrowNE", floorObject);
  host::GameObject& arrowSW = Child("ArrowSW", floorObject);
  host::GameObject& arrowSE = Child("ArrowSE", floorObject);

  host::GameObject& hover = Child("Hover", root);
  auto& buildingCollider = hover.Add<host::PolygonCollider2D>();
  host::GameObject& flip = Child("Flip", hover);
  BuildingSprite& sprite = BuildingSprite::Build(flip);
  sprite.gameObject().SetLayer(layer);
  auto& currencySource = root.Add<ui::CurrencyAnimationSource>();

  host::GameObject& tweens = Child("Tweens", root);
  host::Transform& lift = hover.transform();
  tw::Tweener& buildIntro = ScaleTweener("BuildIntro", tweens, lift, {0.6f, 0.6f, 1}, {1, 1, 1}, 0.25f);
  tw::Tweener& moveIntro = ScaleTweener("MoveIntro", tweens, lift, {1.1f, 1.1f, 1}, {1, 1, 1}, 0.2f);
  host::GameObject& idleObject = Child("Idle", tweens);
  auto& idleUp = idleObject.Add<tw::TransformScaleTweenerTrack>(tw::TransformScaleTweenerTrack::Settings{
      .component = &lift, .from = {1, 1, 1}, .to = {1.03f, 1.03f, 1}, .timing = {.duration = 0.6f}});
  auto& idleDown = idleObject.Add<tw::TransformScaleTweenerTrack>(tw::TransformScaleTweenerTrack::Settings{
      .component = &lift, .from = {1.03f, 1.03f, 1}, .to = {1, 1, 1}, .timing = {.delay = 0.6f, .duration = 0.6f}});
  tw::Tweener& idle = idleObject.Add<tw::Tweener>(tw::TweenerSettings{.loop = true, .tracks = {&idleUp, &idleDown}});
  tw::Tweener& outro = ScaleTweener("Outro", tweens, lift, {1, 1, 1}, {0.85f, 0.85f, 1}, 0.2f);
  host::GameObject& flipIntroObject = Child("FlipIntro", tweens);
  auto& flipIn = flipIntroObject.Add<tw::TransformScaleXTweenerTrack>(tw::TransformScaleXTweenerTrack::Settings{
      .component = &flip.transform(), .from = 1, .to = 0, .timing = {.duration = 0.1f}});
  tw::Tweener& flipIntro = flipIntroObject.Add<tw::Tweener>(tw::TweenerSettings{.tracks = {&flipIn}});
  host::GameObject& flipOutroObject = Child("FlipOutro", tweens);
  auto& flipOut = flipOutroObject.Add<tw::TransformScaleXTweenerTrack>(tw::TransformScaleXTweenerTrack::Settings{
      .component = &flip.transform(), .from = 0, .to = 1, .timing = {.duration = 0.1f}});
  tw::Tweener& flipOutro = flipOutroObject.Add<tw::Tweener>(tw::TweenerSettings{.tracks = {&flipOut}});

  BuildingPreviewViewParts parts;
  parts.buildingSprite = &sprite;
  parts.buildingCollider = &buildingCollider;
  parts.floorCollider = &floorCollider;
  parts.hoverTransform = &hover.transform();
  parts.floorTileTransforms = {&floorTile.transform(), &holeTile.transform()};
  parts.currencyAnimationSource = &currencySource;
  parts.buildIntroTweener = &buildIntro;
  parts.moveIntroTweener = &moveIntro;
  parts.outroTweener = &outro;
  parts.idleTweener = &idle;
  parts.flipIntroTweener = &flipIntro;
  parts.flipOutroTweener = &flipOutro;
  parts.arrowNW = &arrowNW.transform();
  parts.arrowNE = &arrowNE.transform();
  parts.arrowSW = &arrowSW.transform();
  parts.arrowSE = &arrowSE.transform();
  parts.floorRenderer = &floorRenderer;
  parts.holeRenderer = &holeRenderer;
  parts.underlay = &underlay;
  return root.Add<BuildingPreviewView>(std::move(parts));
}

}  // namespace

const host::Template<BuildingPreviewView>& BuildingPreviewView::DefaultTemplate() {
  static const host::Template<BuildingPreviewView> preview("BuildingPreview", BuildPreview);
  return preview;
}

}  // namespace fernwake::views
