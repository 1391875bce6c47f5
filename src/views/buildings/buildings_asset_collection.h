#pragma once
// The view templates of the grid-tile records, one per base key, read from
// "Assets/Buildings/building_views.txtpb": the main sprite, the child parts and the collider. A
// template builds a tile's view (its class chosen by the record's kind) and answers the record's
// picture without building anything, so UI pictures of buildings cost no scene objects.
//
// A record the manifest has no template for is logged once and drawn as a footprint-sized
// stand-in; an entry that names an unknown sprite or has a malformed collider is logged with its
// key and skipped, so its record falls back to the stand-in too.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"
#include "views/buildings/building_image_definition.h"
#include "views/buildings/grid_tile_view.h"

namespace fernwake::views {

// Adds the view component of a tile's kind to a template's root.
using GridTileViewAdder = std::function<GridTileView&(host::GameObject& root, GridTileViewParts parts)>;

class BuildingViewTemplate {
 public:
  struct Part {
    std::shared_ptr<host::Sprite> sprite;
    std::shared_ptr<const BuildingAnimationDefinition> animation;
    host::Vector3 localPosition;
    int sortingOrderOffset = 0;
    bool showInPreview = true;
    bool flipX = false;
    bool flipY = false;
  };

  BuildingViewTemplate(std::string baseKey, Part main, std::vector<Part> children, std::vector<host::Vector2> collider);

  const std::string& BaseKey() const { return _baseKey; }
  const Part& Main() const { return _main; }
  const std::vector<Part>& Children() const { return _children; }
  const std::vector<host::Vector2>& Collider() const { return _collider; }

  // The record's picture as the template's view would describe it (GridTileView's
  // GetBuildingImageDefinition): the main part and one child per part, in order. Shared, so that
  // pictures redrawn in scrolling lists do not copy it.
  std::shared_ptr<const BuildingImageDefinition> GetBuildingImageDefinition(
      const app::GridTileProperties& properties, const island::GridTile* tile,
      GridObjectRendererGroup::FilterFallbackBehaviour filter) const;

  // The parts a kind draws by its model's progress (a habitat's animals and objects), added after
  // the template's own to a record's picture; none for the other kinds. One for all templates.
  using ProgressPartsProvider = std::function<std::vector<BuildingImageChildDefinition>(
      const app::GridTileProperties&, const island::GridTile*, GridObjectRendererGroup::FilterFallbackBehaviour)>;
  static void SetProgressPartsProvider(ProgressPartsProvider provider);

  // A new view under the parent, its component added by `addView` (a GridTileView without one);
  // not yet bound. Its parts sit on the layer "GridObjects".
  GridTileView& Instantiate(host::GameObject& parent, const GridTileViewAdder& addView = {}) const;

  // The stand-in of a record without a template: its footprint as a flat diamond.
  static std::shared_ptr<const BuildingViewTemplate> StandIn(const std::string& baseKey, foundation::GridSize size);
  // The footprint's outline, in scene units from its bottom corner.
  static std::vector<host::Vector2> FootprintPolygon(foundation::GridSize size);
  // One cell's footprint diamond on an inactive object of that name under the parent, drawn with
  // the sprites' material: a view's map-view or range underlay.
  static BuildingUnderlay& MakeUnderlay(std::string name, host::GameObject& parent);

 private:
  std::string _baseKey;
  Part _main;
  std::vector<Part> _children;
  std::vector<host::Vector2> _collider;
  std::shared_ptr<const BuildingImageDefinition> _definition;
};

using BuildingViewTemplatePtr = std::shared_ptr<const BuildingViewTemplate>;

namespace entries {
struct BuildingViews : ui::SerializableDictionary<std::string, BuildingViewTemplatePtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class BuildingsAssetCollection
    : public ui::DictionaryAssetCollection<entries::BuildingViews, std::string, BuildingViewTemplatePtr,
                                           BuildingsAssetCollection> {
 public:
  static constexpr std::string_view ManifestPath = "Assets/Buildings/building_views.txtpb";
  static std::optional<Entry> EntryFromManifest(const ui::manifest_pb::CollectionEntry& entry, ui::ManifestAssets& assets);
  // Reads the shipped manifest (or takes it from `preparsed`); answers the entries added.
  size_t LoadShipped(const host::AssetStore& store, const ui::PreparsedCollectionManifests* preparsed = nullptr);

  // The record's template, or its stand-in (the first miss of each key is logged).
  static BuildingViewTemplatePtr TemplateFor(const app::GridTileProperties& properties);
  // Forgets the stand-ins and the keys already logged, with the registration.
  static void ResetForTesting();
};

}  // namespace fernwake::views
