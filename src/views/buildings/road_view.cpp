/*
 * Draws a road cell from its tile module and passes pointer input on to the road model.
 * RoadViewBase is the part that placed roads and previews share: Initialize finds the road's
 * module, and UpdateSprites turns road type and tile into sprites, running again whenever the
 * module's directions change. RoadView adds plings and trash for placed roads and builds its own
 * template in code. The road is held as a pointer plus its lifetime, so input and redraws go
 * through Road() and tolerate a road that is gone.
 */
#include "views/buildings/road_view.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "foundation/text/enum_extensions.h"
#include "host/core/fast_cast.h"
#include "host/core/log.h"
#include "host/input/colliders2d.h"
#include "host/core/layers.h"
#include "host/scenes/template.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_tile_view.h"

namespace fernwake::views {

namespace {

// Road types already reported as a template error: once each, however many roads they have.
std::set<foundation::RoadType>& ReportedRoadTypes() {
  // Created on first use and shared by all road views, so the once-per-type rule holds across them
  // and not just within one view.
  static std::set<foundation::RoadType> reported;
  return reported;
}

void ReportTemplateError(foundation::RoadType type, const char* why) {
  // insert reports false in second when the type is already in the set. A hundred roads of one
  // broken type thus log one line, not a hundred, even though each redraw comes through here.
  if (!ReportedRoadTypes().insert(type).second) return;
  host::EngineLog::Error("[RoadView] Road type " + foundation::EnumExtensions::EnumName(type) + " " + why +
                         ": its roads draw nothing.");
}

// Null when the collection lacks the material; callers then skip setting it.
std::shared_ptr<host::Material> RoadSpriteMaterial() {
  return ui::MaterialAssetCollection::ContainsAsset(ui::MaterialType::SpriteTransparent)
             ? ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteTransparent)
             : nullptr;
}

// Tries the placed road first, then the preview. Any other kind of road gives null, and
// UpdateSprites then clears its sprites.
buildings::RoadTileModule* TileModuleOf(island::IslandRoad& road) {
  if (auto* placed = host::FastCast<buildings::Road>(&road)) return &placed->GetRoadTileModule();
  if (auto* preview = host::FastCast<buildings::RoadPreview>(&road)) return &preview->GetRoadTileModule();
  return nullptr;
}

}  // namespace

// ---- RoadViewBase ------------------------------------------------------------------------------

RoadViewBase::RoadViewBase(RoadViewParts parts)
    : GridObjectView(host::Ref<IGridObjectRendererGroup>(parts.rendererGroup.get())), _parts(std::move(parts)) {}

// After this, a type that was already reported is logged again the next time it fails.
void RoadViewBase::ResetReportsForTesting() { ReportedRoadTypes().clear(); }

// When the grid object is not a road the cast gives null, and only the GridObjectView part is
// initialised.
void RoadViewBase::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  _road = host::FastCast<island::IslandRoad>(&gridObject);
  GridObjectView::Initialize(gridObject, dependencies);
  if (_road == nullptr) return;
  // Has to be set before UpdateSprites, which asks Road(); with an expired lifetime that returns
  // null and the sprites would be cleared instead of drawn.
  _roadLifetime = _road->Lifetime();
  _tileModule = TileModuleOf(*_road);
  UpdateSprites();
  if (_tileModule != nullptr) {
    // The subscription is bound to the road's lifetime, while the view's own end is handled by the
    // Reset in OnDestroy, as the callback captures this.
    _directionsSubscription = host::EventSubscription<>::WhileAlive(_roadLifetime, _tileModule->DirectionsChangedEvent,
                                                                    [this] { UpdateSprites(); });
  }
}

// Guards against a road destroyed before its view: the pointer is handed out only while the
// lifetime holds.
island::IslandRoad* RoadViewBase::Road() const { return _roadLifetime.expired() ? nullptr : _road; }

void RoadViewBase::UpdateSprites() {
  // Starting from null means each failure below ends in empty sprites, never in the sprite of an
  // earlier type or tile.
  _spriteData = nullptr;
  island::IslandRoad* road = Road();
  // A missing road, module or tile just draws nothing. Only a type with no usable settings counts
  // as a template error and is logged.
  if (road != nullptr && _tileModule != nullptr && _tileModule->Tile()) {
    const foundation::RoadType type = _tileModule->RoadType();
    std::shared_ptr<const ui::RoadTileSettings> settings =
        ui::RoadTileAssetCollection::ContainsAsset(type) ? ui::RoadTileAssetCollection::GetAsset(type) : nullptr;
    if (settings == nullptr) {
      ReportTemplateError(type, "has no road tile settings");
    } else if (settings->RoadTileDatas.empty()) {
      ReportTemplateError(type, "has road tile settings without sprite data");
    } else {
      _spriteData = settings->GetRoadTileData(*_tileModule->Tile());
    }
  }
  GridObjectRendererGroup* group = _parts.rendererGroup.get();
  if (GridObjectRenderer* main = group != nullptr ? group->MainRenderer() : nullptr) {
    if (host::SpriteRendererComponent* renderer = main->Renderer()) renderer->sprite = _spriteData ? _spriteData->Sprite : nullptr;
  }
  if (host::SpriteRendererComponent* foreground = _parts.foregroundRenderer.get()) {
    foreground->sprite = _spriteData ? _spriteData->ForegroundSprite : nullptr;
    // A tile with a main sprite but no foreground sprite shows the first and switches the second
    // renderer off; a later tile that has one switches it on again.
    foreground->enabled = foreground->sprite != nullptr;
  }
}

// The foreground renderer is held apart from the renderer group, so the colour has to be set on it
// separately. The overload with a material does the same for the material.
void RoadViewBase::SetColor(host::Color color) {
  if (GridObjectRendererGroup* group = _parts.rendererGroup.get()) group->SetColor(color);
  if (host::SpriteRendererComponent* foreground = _parts.foregroundRenderer.get()) foreground->color = color;
}

void RoadViewBase::SetColor(host::Color color, const std::shared_ptr<host::Material>& material) {
  SetColor(color);
  if (GridObjectRendererGroup* group = _parts.rendererGroup.get()) group->SetMaterial(material);
  if (host::SpriteRendererComponent* foreground = _parts.foregroundRenderer.get()) foreground->SetSharedMaterial(material);
}

// Input on a view whose road is gone is dropped, here and in the two handlers below. Only the
// press down passes the pointer's position on.
void RoadViewBase::OnPointerClick(host::PointerData&) {
  if (island::IslandRoad* road = Road()) road->OnPressed();
}

void RoadViewBase::OnPointerDown(host::PointerData& data) {
  if (island::IslandRoad* road = Road()) road->OnPressDown(data.position);
}

void RoadViewBase::OnPointerUp(host::PointerData&) {
  if (island::IslandRoad* road = Road()) road->OnPressUp();
}

// Moves the foreground along with the road. The group does not hold it, so without this it would
// keep its old order and lose its fixed offset from the road.
void RoadViewBase::OnSortingOrderChanged(int sortingOrder) {
  GridObjectView::OnSortingOrderChanged(sortingOrder);
  if (host::SpriteRendererComponent* foreground = _parts.foregroundRenderer.get())
    foreground->sortingOrder = sortingOrder + ForegroundOrderOffset;
}

void RoadViewBase::OnDestroy() {
  // Dropped first, so that no change of directions can redraw the view while its fields are being
  // cleared.
  _directionsSubscription.Reset();
  // With the pointer null, Road() returns null even if the road itself is still alive.
  _road = nullptr;
  _tileModule = nullptr;
  _spriteData = nullptr;
  GridObjectView::OnDestroy();
}

// ---- RoadView ----------------------------------------------------------------------------------

RoadView::RoadView(RoadViewParts parts, host::Ref<ui::PlingManager> plingManager,
                   host::Ref<TrashSpawnerBuildingModuleView> trashSpawnerView)
    : RoadViewBase(std::move(parts)),
      _plingManager(std::move(plingManager)),
      _trashSpawnerView(std::move(trashSpawnerView)) {}

void RoadView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  RoadViewBase::Initialize(gridObject, dependencies);
  const auto* services = host::FastCast<const GridObjectViewDependencies>(&dependencies);
  ui::PlingManager* plings = _plingManager.get();
  // The pling manager gets its timing before the trash view below is handed the same manager. With
  // dependencies of another type the cast gives null: this step is skipped and the trash view gets
  // no overlay manager.
  if (plings != nullptr && services != nullptr && services->Timing() != nullptr) plings->Initialize(*services->Timing());
  auto* road = host::FastCast<buildings::Road>(Road());
  TrashSpawnerBuildingModuleView* trash = _trashSpawnerView.get();
  // The trash view is set up for placed roads only, since it needs the module that buildings::Road
  // provides.
  if (road == nullptr || trash == nullptr) return;
  if (buildings::TrashSpawnerBuildingModule* module = road->TrashSpawnerModule()) {
    trash->Initialize(*module, road->Lifetime(), plings, services != nullptr ? services->OverlayManager() : nullptr);
  } else {
    // No trash without the game's trash group.
    trash->gameObject().SetActive(false);
  }
}

RoadView& RoadView::Instantiate(host::GameObject& parent) {
  // The static keeps one template for all roads; each call copies it under the given parent.
  static const host::Template<RoadView> source("Road", []() -> RoadView& {
    const int layer = std::max(0, host::LayerMask::NameToLayer("GridObjects"));
    const std::shared_ptr<host::Material> material = RoadSpriteMaterial();
    host::GameObject& root = host::GameObject::Create("Road");
    root.SetLayer(layer);
    host::GameObject& renderers = host::GameObject::Create("Renderers", &root);
    renderers.SetLayer(layer);
    host::GameObject& mainObject = host::GameObject::Create("Main", &renderers);
    mainObject.SetLayer(layer);
    auto& mainRenderer = mainObject.Add<host::SpriteRendererComponent>();
    if (material) mainRenderer.SetSharedMaterial(material);
    auto& main = mainObject.Add<GridObjectRenderer>(
        GridObjectRendererParts{host::Ref<host::SpriteRendererComponent>(&mainRenderer), {}, {}, 0, true});
    auto& group = renderers.Add<GridObjectRendererGroup>(host::Ref<GridObjectRenderer>(&main));
    auto& collider = renderers.Add<host::PolygonCollider2D>();
    collider.SetPathCount(1);
    // The clickable area is the footprint of a single cell, 1 by 1, given as the collider's only
    // path.
    collider.SetPath(0, BuildingViewTemplate::FootprintPolygon({1, 1}));

    host::GameObject& foregroundObject = host::GameObject::Create("Foreground", &root);
    foregroundObject.SetLayer(layer);
    auto& foreground = foregroundObject.Add<host::SpriteRendererComponent>();
    if (material) foreground.SetSharedMaterial(material);
    // Stays off until UpdateSprites finds a foreground sprite for the tile.
    foreground.enabled = false;

    // The trash lies in the middle of the cell, drawn over the road.
    host::GameObject& trashObject = host::GameObject::Create("Trash", &root);
    trashObject.SetLayer(layer);
    // The offset is taken from the root, which therefore stands half a cell's height below the
    // middle of the cell.
    trashObject.transform().SetLocalPosition({0, IsometricGridView::ElementSize.y / 2, 0});
    auto& trashRenderer = trashObject.Add<host::SpriteRendererComponent>();
    if (material) trashRenderer.SetSharedMaterial(material);
    trashRenderer.sortingOrder = 1;
    // The trash sprite and its collider both start switched off, so a new road neither shows trash
    // nor takes clicks for it. Both are handed to the trash view through its parts.
    trashRenderer.enabled = false;
    auto& trashCollider = trashObject.Add<host::CircleCollider2D>();
    trashCollider.SetRadius(15);
    trashCollider.SetEnabled(false);
    TrashSpawnerBuildingModuleViewParts trashParts;
    trashParts.currencyAnimationSource = &trashObject.Add<ui::CurrencyAnimationSource>();
    trashParts.trashRenderer = &trashRenderer;
    trashParts.collider = &trashCollider;
    auto& trash = root.Add<TrashSpawnerBuildingModuleView>(std::move(trashParts));

    auto& plings = root.Add<ui::SpriteRendererPlingManager>();
    // Plings are given the road's main renderer, not the foreground or the trash one.
    plings._renderer = &mainRenderer;
    return root.Add<RoadView>(RoadViewParts{&group, &foreground}, host::Ref<ui::PlingManager>(&plings),
                              host::Ref<TrashSpawnerBuildingModuleView>(&trash));
  });
  // The host:: is needed: inside this method a plain Instantiate would mean RoadView::Instantiate
  // itself.
  return host::Instantiate(source, &parent);
}

}  // namespace fernwake::views
