/*
 * Colours the island's ground cell by cell through two small textures stretched over one
 * diamond-shaped mesh. The colour manager listens to the grid, the builder, the expansions and the
 * hidden-tiles switch, works out a colour for each affected cell and writes it to the overlay.
 * Writes only mark a texture as changed, and the upload happens once in the late frame. The
 * overlay must be initialized before the colour manager, whose Initialize ends by painting the
 * whole grid.
 */
#include "views/island/grid_overlay.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/core/transform.h"
#include "host/render/material.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

namespace {

using foundation::SurfaceType;
using host::Color;

// One pixel stands for one grid cell. Point filtering keeps neighbouring cells from blending into
// each other, and clamping keeps the far edge from picking up colours from the opposite side.
std::shared_ptr<host::Texture> TransparentTexture(host::Vector2Int size, const char* name) {
  auto texture = std::make_shared<host::Texture>(size.x, size.y, host::TextureFormat::RGBA32, false);
  texture->name = name;
  texture->filterMode = host::FilterMode::Point;
  texture->wrapMode = host::TextureWrapMode::Clamp;
  // The pixels are filled explicitly so that cells nobody has coloured yet are transparent.
  texture->SetPixels(std::vector<host::Color32>(static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()),
                                                static_cast<host::Color32>(GridOverlay::TransparentColor)));
  texture->Apply(false);
  return texture;
}

}  // namespace

// ---- GridOverlay ----

void GridOverlay::Initialize(host::Vector2Int size, host::Vector2 offset, host::Vector2 elementSize, bool readOnly) {
  _readOnly = readOnly;
  _elementSize = elementSize;
  // A grid without cells has no texture to write into.
  _size = {size.x > 0 ? size.x : 0, size.y > 0 ? size.y : 0};
  _cellColorsTexture = TransparentTexture(_size, "GridCellColors");
  _lineColorsTexture = TransparentTexture(_size, "GridLineColors");
  // The new textures were already applied when created, so nothing is pending, and marks left from
  // earlier textures are dropped.
  _cellColorsChanged = _lineColorsChanged = false;

  // An assigned component is used first, then one already on the object, and a new one is added
  // last. Calling Initialize again therefore reuses the same filter and renderer.
  if (!_meshFilter) _meshFilter = gameObject().Get<host::MeshFilter>();
  if (!_meshFilter) _meshFilter = &gameObject().Add<host::MeshFilter>();
  if (!_meshRenderer) _meshRenderer = gameObject().Get<host::MeshRenderer>();
  if (!_meshRenderer) _meshRenderer = &gameObject().Add<host::MeshRenderer>();

  // The diamond of grid points (0, 0), (Su, 0), (Su, Sv), (0, Sv): texture coordinate × size is the
  // grid point under a fragment.
  const float su = static_cast<float>(_size.x), sv = static_cast<float>(_size.y);
  const float w = elementSize.x, h = elementSize.y;
  auto mesh = std::make_shared<host::Mesh>();
  mesh->name = "GridOverlay";
  // A step in u goes right and down, a step in v left and down, each by half an element. With
  // elements of 2 by 1 and a grid of 4 by 3 the corners are (0, 0), (4, -2), (1, -3.5) and (-3,
  // -1.5).
  mesh->vertices = {{0, 0, 0},
                    {w / 2 * su, -h / 2 * su, 0},
                    {w / 2 * (su - sv), -h / 2 * (su + sv), 0},
                    {-w / 2 * sv, -h / 2 * sv, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Two triangles that share the diagonal from the grid's origin to its far corner.
  mesh->triangles = {0, 1, 2, 2, 3, 0};
  mesh->RecalculateNormals();
  _meshFilter->mesh = mesh;

  host::MeshRenderer& renderer = *_meshRenderer;
  // A material set beforehand is kept. When the shader is missing, setup still goes on, so later
  // colour writes find their textures and only the drawing is absent.
  if (!renderer.sharedMaterial()) {
    if (std::shared_ptr<host::Material> material = host::Material::Create(ShaderName)) {
      renderer.SetSharedMaterial(material);
    } else {
      host::EngineLog::Warning(std::string("[GridOverlay] No shader \"") + ShaderName + "\"; the grid is not drawn.");
    }
  }
  host::MaterialPropertyBlock block;
  // The block is read before it is changed, so properties set on the renderer by others survive.
  // Using a block instead of the material keeps these textures out of the shared material.
  renderer.GetPropertyBlock(block);
  block.SetTexture(CellColorsTexProperty, _cellColorsTexture);
  block.SetTexture(LineColorsTexProperty, _lineColorsTexture);
  block.SetFloat(GridUProperty, su);
  block.SetFloat(GridVProperty, sv);
  renderer.SetPropertyBlock(block);
  renderer.sortingLayerID = host::SortingLayer::NameToID(SortingLayerName);

  gameObject().transform().SetLocalPosition({offset.x, offset.y, -1});
}

void GridOverlay::SetCellColor(int u, int v, Color color) {
  // Tested before the texture, so a read-only overlay ignores cell colours silently, even before
  // Initialize.
  if (_readOnly) return;
  if (!_cellColorsTexture) {
    host::EngineLog::Error("Trying to set the color of the cell texture before it is initialized.");
    return;
  }
  _cellColorsTexture->SetPixel(u, v, static_cast<host::Color32>(color));
  // The pixel is changed in memory only; OnLateFrame uploads it. Painting a whole grid in one
  // frame thus costs one upload, not one per cell.
  _cellColorsChanged = true;
}

void GridOverlay::SetLineColor(int u, int v, Color color) {
  if (!_lineColorsTexture) {
    host::EngineLog::Error("Trying to set the color of the line texture before it is initialized.");
    return;
  }
  _lineColorsTexture->SetPixel(u, v, static_cast<host::Color32>(color));
  _lineColorsChanged = true;
}

void GridOverlay::OnLateFrame() {
  if (_cellColorsChanged && _cellColorsTexture) _cellColorsTexture->Apply(false);
  if (_lineColorsChanged && _lineColorsTexture) _lineColorsTexture->Apply(false);
  // Cleared so that frames without new writes upload nothing.
  _cellColorsChanged = _lineColorsChanged = false;
}

void GridOverlay::OnDestroy() {
  if (host::MeshRenderer* renderer = _meshRenderer.get()) {
    host::MaterialPropertyBlock block;
    // An empty block replaces the one holding the textures, so the renderer no longer refers to
    // them when they are released below.
    renderer->SetPropertyBlock(block);
  }
  _cellColorsTexture.reset();
  _lineColorsTexture.reset();
}

// ---- GridColorManager ----

Color GridColorManager::ElementTypeColor(SurfaceType surface) {
  // Matches single surfaces exactly; a value that equals none of the cases gets the default
  // colour. None has zero alpha.
  switch (surface) {
    case SurfaceType::None: return {1, 1, 1, 0};
    case SurfaceType::Grass: return {0.53f, 0.54f, 0.12f, 1};
    case SurfaceType::Beach: return {0.69f, 0.57f, 0.32f, 1};
    case SurfaceType::Water: return {0, 0.28f, 0.34f, 1};
    case SurfaceType::Sand: return {0.71f, 0.59f, 0.24f, 1};
    case SurfaceType::Rock: return {0.31f, 0.41f, 0.49f, 1};
    case SurfaceType::Mud: return {0.36f, 0.23f, 0.13f, 1};
    case SurfaceType::Snow: return {0.42f, 0.64f, 0.79f, 1};
    case SurfaceType::Plaza: return {0.31f, 0.41f, 0.49f, 1};
    default: return DefaultTypeColor;
  }
}

Color GridColorManager::BuildableElementTypeColor(SurfaceType surface) {
  // A second palette, used while something is being placed. Its result is multiplied by
  // BuildableTileColor, and GetColorForElement asks for it only on unlocked cells whose surface is
  // accepted.
  switch (surface) {
    case SurfaceType::None: return {1, 1, 1, 0};
    case SurfaceType::Grass: return {0.94f, 0.95f, 0.42f, 1};
    case SurfaceType::Beach: return {1, 0.94f, 0.84f, 1};
    case SurfaceType::Water: return {0.21f, 0.8f, 0.99f, 1};
    case SurfaceType::Sand: return {1, 0.89f, 0.53f, 1};
    case SurfaceType::Rock: return {0.67f, 0.75f, 0.84f, 1};
    case SurfaceType::Mud: return {0.57f, 0.33f, 0.17f, 1};
    case SurfaceType::Snow: return {0.88f, 0.95f, 1, 1};
    case SurfaceType::Plaza: return {0.31f, 0.41f, 0.49f, 1};
    default: return DefaultTypeColor;
  }
}

void GridColorManager::Initialize(IsometricGridView& gridView, IBuildingBuilder* buildingBuilder,
                                  island::ExpansionManager* expansions, GridOverlay& gridOverlay) {
  // Handlers from an earlier Initialize go first, so they cannot fire while the pointers below are
  // being replaced.
  Unsubscribe();
  _gridOverlay = &gridOverlay;
  _isometricGridView = &gridView;
  _isometricGrid = gridView.IsometricGrid();
  _islandLifetime = gridView.IslandLifetime();
  _expansions = expansions;
  // Without expansions this token is empty and counts as expired. No cell then finds a block, and
  // the whole grid is painted transparent.
  _expansionsLifetime = expansions != nullptr ? expansions->Lifetime() : std::weak_ptr<const void>{};
  _buildableTileType = SurfaceType::None;

  // This event is static and is bound to no lifetime, so it relies on Unsubscribe to detach the
  // manager before it is destroyed.
  _tilesHiddenSubscription = host::EventSubscription<bool>(IsometricGridView::TilesHiddenChangedEvent,
                                                           {this, &GridColorManager::OnTilesHiddenChanged});
  if (_isometricGrid != nullptr) {
    using Sub = host::EventSubscription<island::IGridObject&>;
    // Tied to the island's lifetime because the grid is held as a raw pointer and may go before
    // this manager does.
    _addedSubscription = Sub::WhileAlive(gridView.IslandLifetime(), _isometricGrid->GridObjectAddedEvent,
                                         {this, &GridColorManager::OnGridObjectChanged});
    _removedSubscription = Sub::WhileAlive(gridView.IslandLifetime(), _isometricGrid->GridObjectRemovedEvent,
                                           {this, &GridColorManager::OnGridObjectChanged});
  }
  if (buildingBuilder != nullptr) {
    _startBuildingSubscription = host::EventSubscription<IBuildingPreview&, bool>::WhileAlive(
        buildingBuilder->Lifetime(), buildingBuilder->StartBuildingEvent, {this, &GridColorManager::OnStartBuilding});
    _stopBuildingSubscription = host::EventSubscription<IBuildingPreview&>::WhileAlive(
        buildingBuilder->Lifetime(), buildingBuilder->StopBuildingEvent, {this, &GridColorManager::OnStopBuilding});
  }
  if (expansions != nullptr) {
    using Sub = host::EventSubscription<island::ExpansionBlock&>;
    _unlockedSubscription = Sub::WhileAlive(_expansionsLifetime, expansions->ExpansionUnlockedEvent,
                                            {this, &GridColorManager::OnBlockChanged});
    _canUnlockSubscription = Sub::WhileAlive(_expansionsLifetime, expansions->ExpansionCanUnlockChangedEvent,
                                             {this, &GridColorManager::OnBlockChanged});
  }
  // Runs last because the colours depend on the grid, the expansions and the buildable type set
  // above.
  ResetAllColors();
}

const island::ExpansionBlock* GridColorManager::BlockFor(int u, int v) const {
  if (_expansions == nullptr || _expansionsLifetime.expired()) return nullptr;
  return _expansions->GetBlockForIndex(u, v);
}

Color GridColorManager::GetColorForElement(int u, int v, const island::ExpansionBlock* block) const {
  using State = island::ExpansionBlockUnlockState;
  const island::IsometricGrid* grid = Grid();
  // The checks below run in order and the first that applies decides: hidden tiles, then building
  // mode, then unlocked ground, then land for sale. A cell outside any block is left clear.
  if (block == nullptr || grid == nullptr) return GridOverlay::TransparentColor;
  const island::IGridObject* object = grid->FindGridObject(u, v);
  const SurfaceType surface = grid->GetSurfaceType(u, v);
  const bool unlocked = block->State() == State::Unlocked;
  if (object != nullptr && IsometricGridView::TilesHidden() && unlocked) {
    // A building still drawn while the others are hidden (the one being moved) keeps its ground
    // clear. An object without a view counts as hidden.
    const IsometricGridView* gridView = _isometricGridView.get();
    const GridObjectView* view = gridView != nullptr ? gridView->GetGridObjectView(object) : nullptr;
    if (view != nullptr && view->gameObject().activeInHierarchy()) return GridOverlay::TransparentColor;
  }
  // In building mode a cell is either highlighted or clear. Locked land and unsuitable surfaces
  // both end up clear, and the usual chequerboard is not drawn. Occupied cells are not excluded
  // here.
  if (_buildableTileType != SurfaceType::None) {
    if (unlocked && foundation::EnumExtensions::Contains(_buildableTileType, surface))
      return BuildableElementTypeColor(surface) * BuildableTileColor;
    return GridOverlay::TransparentColor;
  }
  if (unlocked) {
    // Ground under an object stays clear, so the pattern marks only free cells that have a
    // surface.
    if (object != nullptr || surface == SurfaceType::None) return GridOverlay::TransparentColor;
    // Forms a chequerboard: cell (2, 3) sums to 5 and takes the odd colour, its neighbour (2, 4)
    // sums to 6 and takes the even one.
    return (u + v) % 2 != 0 ? AvailableTileOddColor : AvailableTileEvenColor;
  }
  const State state = block->State();
  // Only blocks that can be bought or are on their way to being opened are tinted; land in another
  // locked state stays clear.
  if (surface == SurfaceType::None ||
      (state != State::CanUnlock && state != State::Unlocking && state != State::WaitingToFinish))
    return GridOverlay::TransparentColor;
  // The block's own coordinates are used, not the cell's, so a block gets one tint throughout.
  // Block (1, 2) sums to 3 and takes the odd colour, while block (2, 2) takes the even one.
  const Color tint = (block->U() + block->V()) % 2 == 0 ? AvailableExpansionEvenColor : AvailableExpansionOddColor;
  return tint * ElementTypeColor(surface);
}

void GridColorManager::SetColor(int u, int v, Color cellColor, Color lineColor) {
  GridOverlay* overlay = _gridOverlay.get();
  if (overlay == nullptr) return;
  overlay->SetCellColor(u, v, cellColor);
  overlay->SetLineColor(u, v, lineColor);
}

void GridColorManager::SetColors(const island::ExpansionBlock& block, Color cellColor, Color lineColor) {
  // Touches only the cells the block lists as available, so gaps inside its rectangle keep their
  // colour.
  for (const foundation::GridIndex& index : block.AvailableIndices()) SetColor(index.u, index.v, cellColor, lineColor);
}

void GridColorManager::ResetColors(const island::ExpansionBlock& block) {
  // Puts back the colours the current state calls for and clears the lines, undoing what SetColors
  // painted on the same cells.
  for (const foundation::GridIndex& index : block.AvailableIndices())
    SetColor(index.u, index.v, GetColorForElement(index.u, index.v, &block), GridOverlay::TransparentColor);
}

void GridColorManager::UpdateColor(int u, int v) {
  SetColor(u, v, GetColorForElement(u, v, BlockFor(u, v)), GridOverlay::TransparentColor);
}

void GridColorManager::ResetAllColors() {
  const island::IsometricGrid* grid = Grid();
  if (grid == nullptr) return;
  GridOverlay* overlay = _gridOverlay.get();
  if (overlay == nullptr) return;
  // The overlay and the expansions are looked up once for the whole grid, not once per cell.
  const island::ExpansionManager* expansions = _expansionsLifetime.expired() ? nullptr : _expansions;
  const foundation::GridSize size = grid->Size();
  for (int v = 0; v < size.v; ++v) {
    for (int u = 0; u < size.u; ++u) {
      const island::ExpansionBlock* block = expansions != nullptr ? expansions->GetBlockForIndex(u, v) : nullptr;
      overlay->SetCellColor(u, v, GetColorForElement(u, v, block));
      overlay->SetLineColor(u, v, GridOverlay::TransparentColor);
    }
  }
}

void GridColorManager::UpdateColorForBlock(const island::ExpansionBlock& block) {
  GridOverlay* overlay = _gridOverlay.get();
  if (overlay == nullptr) return;
  const foundation::GridIndex origin = block.Origin();
  const foundation::GridSize size = block.Size();
  // The upper bounds are exclusive: origin (4, 8) with size 4 by 4 covers u from 4 to 7 and v from
  // 8 to 11. Line colours are left as they are.
  for (int v = origin.v; v < origin.v + size.v; ++v)
    for (int u = origin.u; u < origin.u + size.u; ++u) overlay->SetCellColor(u, v, GetColorForElement(u, v, &block));
}

void GridColorManager::UpdateColorsOfArea(const island::IGridObject& gridObject) {
  const foundation::GridArea area = gridObject.Area();
  if (!area.HasCells()) return;
  // Index is the corner with the largest u and v and is itself included. With TopU 4, TopV 6 and
  // Index (5, 7), four cells are repainted. The 64-bit counters can step past the largest int
  // without overflowing.
  for (int64_t v = area.TopV(); v <= area.Index.v; ++v)
    for (int64_t u = area.TopU(); u <= area.Index.u; ++u) UpdateColor(static_cast<int>(u), static_cast<int>(v));
}

void GridColorManager::OnStartBuilding(IBuildingPreview& preview, bool) {
  // Stored before the repaint, because GetColorForElement reads it to decide which cells accept
  // the preview.
  _buildableTileType = preview.SurfaceType();
  ResetAllColors();
}

void GridColorManager::OnStopBuilding(IBuildingPreview&) {
  // None ends building mode, so the repaint brings back the chequerboard and the land tints.
  _buildableTileType = SurfaceType::None;
  ResetAllColors();
}

// Serves both adding and removing: each cell is worked out again from what the grid holds now, so
// the handler need not know which of the two happened.
void GridColorManager::OnGridObjectChanged(island::IGridObject& gridObject) { UpdateColorsOfArea(gridObject); }

// Switching hidden tiles can change any unlocked cell with an object on it, so the whole grid is
// repainted.
void GridColorManager::OnTilesHiddenChanged(bool) { ResetAllColors(); }

void GridColorManager::OnBlockChanged(island::ExpansionBlock& block) { UpdateColorForBlock(block); }

// Resets all seven subscriptions, whether or not they were made, so both Initialize and OnDestroy
// can call it. A subscription added to Initialize needs its reset here too.
void GridColorManager::Unsubscribe() {
  _tilesHiddenSubscription.Reset();
  _addedSubscription.Reset();
  _removedSubscription.Reset();
  _startBuildingSubscription.Reset();
  _stopBuildingSubscription.Reset();
  _unlockedSubscription.Reset();
  _canUnlockSubscription.Reset();
}

void GridColorManager::OnDestroy() { Unsubscribe(); }

}  // namespace fernwake::views
