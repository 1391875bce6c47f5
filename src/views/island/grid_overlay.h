#pragma once
// The tinted grid on the island's ground. GridOverlay draws it: one quad over the whole grid whose
// material colours every cell's diamond from two small textures holding one pixel per cell, a cell
// colour and a line colour. Pixel writes only change the textures' readable copies; each changed
// texture is uploaded once after the frame's updates, so a whole repaint costs one upload each.
// GridColorManager decides the colours from the grid, the expansion blocks and the build mode,
// and repaints cells when any of them changes.

#include <memory>

#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/math/color.h"
#include "host/math/vector.h"
#include "host/render/mesh.h"
#include "host/render/texture.h"
#include "island/expansions/expansion_block.h"
#include "island/expansions/expansion_manager.h"
#include "island/grid_object.h"
#include "island/isometric_grid.h"
#include "views/island/ports/building_builder.h"

namespace fernwake::views {

class IsometricGridView;

class GridOverlay : public host::Behaviour {
 public:
  static constexpr host::Color TransparentColor{0, 0, 0, 0};
  static constexpr const char* CellColorsTexProperty = "_CellColorsTex";
  static constexpr const char* LineColorsTexProperty = "_LineColorsTex";
  static constexpr const char* GridUProperty = "_GridU";
  static constexpr const char* GridVProperty = "_GridV";
  // The shader the overlay's material draws with when the scene gives it none.
  static constexpr const char* ShaderName = "Island/GridOverlay";
  static constexpr const char* SortingLayerName = "Background";

  // Set with the scene; without them the overlay adds its own to its object.
  void SetMeshParts(host::MeshFilter* meshFilter, host::MeshRenderer* meshRenderer) {
    _meshFilter = meshFilter;
    _meshRenderer = meshRenderer;
  }

  // Creates both textures transparent and the quad over the grid's diamond, and places the overlay
  // at (offset, −1). The island view passes its setup's size and offset, (100, 50) and false.
  void Initialize(host::Vector2Int size, host::Vector2 offset, host::Vector2 elementSize, bool readOnly);

  // Ignored while read-only; logged before Initialize.
  void SetCellColor(int u, int v, host::Color color);
  // Not affected by read-only; logged before Initialize.
  void SetLineColor(int u, int v, host::Color color);

  bool ReadOnly() const { return _readOnly; }
  host::Vector2Int Size() const { return _size; }
  const std::shared_ptr<host::Texture>& CellColorsTexture() const { return _cellColorsTexture; }
  const std::shared_ptr<host::Texture>& LineColorsTexture() const { return _lineColorsTexture; }
  host::MeshRenderer* MeshRenderer() const { return _meshRenderer.get(); }
  host::MeshFilter* MeshFilter() const { return _meshFilter.get(); }

 protected:
  // Uploads the textures changed during the frame.
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  host::Ref<host::MeshFilter> _meshFilter;
  host::Ref<host::MeshRenderer> _meshRenderer;
  bool _readOnly = false;
  host::Vector2 _elementSize;
  host::Vector2Int _size;
  std::shared_ptr<host::Texture> _cellColorsTexture;
  std::shared_ptr<host::Texture> _lineColorsTexture;
  bool _cellColorsChanged = false;
  bool _lineColorsChanged = false;
};

class GridColorManager : public host::Behaviour {
 public:
  static constexpr host::Color DefaultTypeColor{1, 1, 1, 1};
  static constexpr host::Color BuildableTileColor{1, 1, 1, 0.4f};
  static constexpr host::Color AvailableTileOddColor{0.945f, 1, 0.329f, 0.15f};
  static constexpr host::Color AvailableTileEvenColor{0.945f, 1, 0.329f, 0.15f};
  static constexpr host::Color AvailableExpansionEvenColor{1, 1, 1, 0.25f};
  static constexpr host::Color AvailableExpansionOddColor{1, 1, 1, 0.4f};
  // The ground's tint of a surface; a combination of surfaces takes DefaultTypeColor.
  static host::Color ElementTypeColor(foundation::SurfaceType surface);
  // The same, lit up for build mode.
  static host::Color BuildableElementTypeColor(foundation::SurfaceType surface);

  // Paints every cell. The builder and the expansion manager may be none (no build mode; every
  // cell outside a block, so transparent); the grid view and the overlay must outlive the manager
  // or be destroyed with it.
  void Initialize(IsometricGridView& gridView, IBuildingBuilder* buildingBuilder,
                  island::ExpansionManager* expansions, GridOverlay& gridOverlay);

  void SetColor(int u, int v, host::Color cellColor, host::Color lineColor);
  // Both colours on every available cell of the block (the buy-expansion popup's highlight).
  void SetColors(const island::ExpansionBlock& block, host::Color cellColor, host::Color lineColor);
  // The rule's cell colour and a transparent line on every available cell of the block.
  void ResetColors(const island::ExpansionBlock& block);
  void ResetAllColors();

  // The cell's colour by the rule, with the block that holds the cell (none outside every block).
  host::Color GetColorForElement(int u, int v, const island::ExpansionBlock* block) const;
  foundation::SurfaceType BuildableTileType() const { return _buildableTileType; }

 protected:
  void OnDestroy() override;

 private:
  void UpdateColor(int u, int v);
  void UpdateColorForBlock(const island::ExpansionBlock& block);
  void UpdateColorsOfArea(const island::IGridObject& gridObject);
  const island::ExpansionBlock* BlockFor(int u, int v) const;
  // The grid while its island lives; none after.
  island::IsometricGrid* Grid() const { return _islandLifetime.expired() ? nullptr : _isometricGrid; }
  void OnStartBuilding(IBuildingPreview& preview, bool moveCamera);
  void OnStopBuilding(IBuildingPreview& preview);
  void OnGridObjectChanged(island::IGridObject& gridObject);
  void OnTilesHiddenChanged(bool hidden);
  void OnBlockChanged(island::ExpansionBlock& block);
  void Unsubscribe();

  host::Ref<GridOverlay> _gridOverlay;
  host::Ref<IsometricGridView> _isometricGridView;
  island::IsometricGrid* _isometricGrid = nullptr;
  std::weak_ptr<const void> _islandLifetime;
  island::ExpansionManager* _expansions = nullptr;
  std::weak_ptr<const void> _expansionsLifetime;
  foundation::SurfaceType _buildableTileType = foundation::SurfaceType::None;

  host::EventSubscription<bool> _tilesHiddenSubscription;
  host::EventSubscription<island::IGridObject&> _addedSubscription;
  host::EventSubscription<island::IGridObject&> _removedSubscription;
  host::EventSubscription<IBuildingPreview&, bool> _startBuildingSubscription;
  host::EventSubscription<IBuildingPreview&> _stopBuildingSubscription;
  host::EventSubscription<island::ExpansionBlock&> _unlockedSubscription;
  host::EventSubscription<island::ExpansionBlock&> _canUnlockSubscription;
};

}  // namespace fernwake::views
