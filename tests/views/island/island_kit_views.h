#pragma once
// Stand-in object views for the test tile kit (tests/island/support/island_tile_kit.h), so that an
// island over the kit can be shown and drawn. Every tile is drawn as its stand-in sprite: its
// footprint diamond in one flat colour per kind, raised into a block for buildings, with a dark
// outline, its pivot at the footprint's bottom corner (where the grid view puts a tile). A picture
// of an island shows what stands where.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/core/game_object.h"
#include "host/math/color.h"
#include "host/render/sprite.h"
#include "host/render/sprite_renderer.h"
#include "host/render/texture.h"
#include "island/grid_tile.h"
#include "app/records/grid_tile_properties.h"
#include "island/ports/building_models.h"
#include "island/ports/expansion_tiles.h"
#include "island/ports/island_tiles.h"
#include "../../island/support/island_tile_kit.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/ports/grid_object_views.h"

namespace fernwake::views::testing {

// What a stand-in sprite shows: a flat colour and a height above the footprint, in scene units.
struct KitLook {
  host::Color32 color;
  float height = 0;
};

// By the kind of tile; the entrance and its extension stand out from the other buildings.
inline KitLook LookOf(const island::IGridObject& tile) {
  const std::string& key = tile.BaseKey();
  if (key == "zooEntrance") return {{196, 48, 48, 255}, 140};
  if (key == "zooEntranceExtension") return {{150, 40, 90, 255}, 90};
  if (key == "entrancePlaza") return {{214, 204, 188, 255}, 0};
  if (dynamic_cast<const island::IslandRoad*>(&tile)) return {{168, 140, 104, 255}, 0};
  if (dynamic_cast<const island::IslandScenery*>(&tile)) return {{46, 96, 52, 255}, 30};
  if (dynamic_cast<const island::IslandExpansionSign*>(&tile)) return {{236, 196, 40, 255}, 40};
  if (dynamic_cast<const island::IslandExpansionChest*>(&tile)) return {{120, 78, 36, 255}, 25};
  if (dynamic_cast<const island::IslandBuilding*>(&tile)) return {{64, 104, 196, 255}, 70};
  return {{128, 128, 128, 255}, 10};
}

// Texture pixels per scene unit of the stand-in sprites.
inline constexpr float kKitPixelsPerUnit = 0.16f;

// The sheets the stand-in sprites are cut from: every sprite a cell of a shared texture, so that a
// view of thousands of tiles draws in a few draw calls instead of one at each change of look. Cells
// are packed in rows; a sprite too large for a sheet gets one of its own. Each cell keeps a
// one-pixel rim copied from its edge, so sampling at the cell's edge reads what a texture of its
// own (clamped) would.
class KitAtlas {
 public:
  static constexpr int kSheetSize = 512;

  std::shared_ptr<host::Sprite> Add(int width, int height, const std::vector<host::Color32>& pixels, float pivotX,
                                    float pixelsPerUnit) {
    const int cellW = width + 2, cellH = height + 2;
    Sheet* sheet = _sheets.empty() ? nullptr : &_sheets.back();
    if (sheet != nullptr && sheet->x + cellW > sheet->texture->width()) {
      sheet->x = 0;
      sheet->y += sheet->rowHeight;
      sheet->rowHeight = 0;
    }
    if (sheet == nullptr || sheet->x + cellW > sheet->texture->width() || sheet->y + cellH > sheet->texture->height()) {
      auto texture = std::make_shared<host::Texture>(std::max(kSheetSize, cellW), std::max(kSheetSize, cellH),
                                                     host::TextureFormat::RGBA32, false);
      texture->name = "KitSprites" + std::to_string(_sheets.size());
      texture->wrapMode = host::TextureWrapMode::Clamp;
      _sheets.push_back({std::move(texture)});
      sheet = &_sheets.back();
    }
    const int x0 = sheet->x + 1, y0 = sheet->y + 1;
    for (int py = -1; py <= height; ++py) {
      for (int px = -1; px <= width; ++px) {
        const int sx = std::clamp(px, 0, width - 1), sy = std::clamp(py, 0, height - 1);
        sheet->texture->SetPixel(x0 + px, y0 + py, pixels[static_cast<size_t>(sy) * width + sx]);
      }
    }
    sheet->texture->Apply(false, false);
    sheet->x += cellW;
    sheet->rowHeight = std::max(sheet->rowHeight, cellH);
    return host::Sprite::Create(sheet->texture,
                                host::Rect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(width),
                                           static_cast<float>(height)},
                                host::Vector2{pivotX, 0}, pixelsPerUnit);
  }
  size_t SheetCount() const { return _sheets.size(); }

 private:
  struct Sheet {
    std::shared_ptr<host::Texture> texture;
    int x = 0, y = 0, rowHeight = 0;
  };
  std::vector<Sheet> _sheets;
};

// The footprint of an area of su × sv cells raised by `height`: its left corner (+v) at x = 0, its
// bottom corner at (50 su, 0) in scene units, drawn on the atlas.
inline std::shared_ptr<host::Sprite> MakeKitSprite(foundation::GridSize size, KitLook look, KitAtlas& atlas) {
  const float su = static_cast<float>(std::max(1, size.u));
  const float sv = static_cast<float>(std::max(1, size.v));
  const float w = 50 * (su + sv);
  const float groundHeight = 25 * (su + sv);
  const int pw = std::max(2, static_cast<int>(std::ceil(w * kKitPixelsPerUnit)));
  const int ph = std::max(2, static_cast<int>(std::ceil((groundHeight + look.height) * kKitPixelsPerUnit)));
  // A point of the ground diamond (scene units from the bottom-left of the sprite).
  auto onGround = [&](float x, float y) {
    // Distance along the two axes of the footprint: inside when both lie in [0, su] and [0, sv].
    // From the bottom corner, a cells towards the top-left edge (−u) and b towards the top-right (−v).
    const float dx = x - 50 * su;
    const float a = (y / 25 - dx / 50) / 2;
    const float b = (y / 25 + dx / 50) / 2;
    return a >= 0 && a <= su && b >= 0 && b <= sv;
  };
  auto inside = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= pw || py >= ph) return false;
    const float x = (static_cast<float>(px) + 0.5f) / kKitPixelsPerUnit;
    const float y = (static_cast<float>(py) + 0.5f) / kKitPixelsPerUnit;
    // Inside the block: on the ground diamond lifted by some t in [0, height].
    for (float t = 0; t <= look.height + 0.01f; t += 1 / kKitPixelsPerUnit) {
      if (onGround(x, y - t)) return true;
    }
    return onGround(x, y - look.height);
  };
  const host::Color32 outline{static_cast<uint8_t>(look.color.r / 2), static_cast<uint8_t>(look.color.g / 2),
                              static_cast<uint8_t>(look.color.b / 2), 255};
  std::vector<host::Color32> pixels(static_cast<size_t>(pw) * ph, host::Color32{0, 0, 0, 0});
  for (int py = 0; py < ph; ++py) {
    for (int px = 0; px < pw; ++px) {
      if (!inside(px, py)) continue;
      const bool edge = !inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) || !inside(px, py + 1);
      pixels[static_cast<size_t>(py) * pw + px] = edge ? outline : look.color;
    }
  }
  const float pivotX = 50 * su / (static_cast<float>(pw) / kKitPixelsPerUnit);
  return atlas.Add(pw, ph, pixels, pivotX, kKitPixelsPerUnit);
}

// The renderer group of a stand-in view: one sprite renderer on the group's own object.
class KitRendererGroup final : public IGridObjectRendererGroup {
 public:
  void SetMaterial(std::shared_ptr<host::Material> material) override { Renderer().SetSharedMaterial(material); }
  void SetColor(float r, float g, float b, float a) override { Renderer().color = host::Color{r, g, b, a}; }
  void SetSortingOrder(int sortingOrder) override { Renderer().sortingOrder = sortingOrder; }
  host::SpriteRendererComponent* SpriteRenderer() const override {
    return gameObject().Get<host::SpriteRendererComponent>();
  }

 private:
  host::SpriteRendererComponent& Renderer() { return *gameObject().Get<host::SpriteRendererComponent>(); }
};

class KitObjectView final : public GridObjectView, public IGridTileView, public IRoadView {
 public:
  using GridObjectView::GridObjectView;
  void Initialize(island::IGridObject& tile, const IGridObjectViewDependencies& dependencies) override {
    GridObjectView::Initialize(tile, dependencies);
  }
};

class KitDependencies final : public IGridObjectViewDependencies {
 public:
  explicit KitDependencies(IsometricGridView& gridView) : _gridView(&gridView) {}
  IsometricGridView* GridView() const override { return _gridView.get(); }

 private:
  host::Ref<IsometricGridView> _gridView;
};

// Tells the kit's roads from its tiles and makes a stand-in view for each, its sprite shared by
// every tile of the same look and size and cut from the factory's atlas.
class KitViewFactory final : public IGridObjectViewFactory {
 public:
  bool IsRoad(const island::IGridObject& o) const override { return dynamic_cast<const island::IslandRoad*>(&o); }
  bool IsGridTile(const island::IGridObject& o) const override { return dynamic_cast<const island::GridTile*>(&o); }
  GridObjectView* InstantiateRoadView(host::GameObject& parent) override { return &Make(parent, nullptr); }
  GridObjectView* InstantiateBuildingView(const island::IGridObject& tile, host::GameObject& parent) override {
    return &Make(parent, &tile);
  }

  int made = 0;

 private:
  GridObjectView& Make(host::GameObject& parent, const island::IGridObject* tile) {
    ++made;
    host::GameObject& object = host::GameObject::Create(tile != nullptr ? tile->BaseKey() : "road", &parent);
    host::GameObject& sprite = host::GameObject::Create("Sprite", &object);
    auto& renderer = sprite.Add<host::SpriteRendererComponent>();
    auto& group = sprite.Add<KitRendererGroup>();
    auto& view = object.Add<KitObjectView>(host::Ref<IGridObjectRendererGroup>(&group));
    if (tile != nullptr) renderer.sprite = SpriteFor(*tile);
    else renderer.sprite = RoadSprite();
    return view;
  }
  std::shared_ptr<host::Sprite> SpriteFor(const island::IGridObject& tile) {
    const KitLook look = LookOf(tile);
    const foundation::GridSize size = tile.Area().Size;
    const auto key = std::make_tuple(look.color.r, look.color.g, look.color.b, look.height, size.u, size.v);
    std::shared_ptr<host::Sprite>& sprite = _sprites[key];
    if (!sprite) sprite = MakeKitSprite(size, look, _atlas);
    return sprite;
  }
  std::shared_ptr<host::Sprite> RoadSprite() {
    if (!_roadSprite) _roadSprite = MakeKitSprite({1, 1}, {{168, 140, 104, 255}, 0}, _atlas);
    return _roadSprite;
  }
  std::map<std::tuple<uint8_t, uint8_t, uint8_t, float, int32_t, int32_t>, std::shared_ptr<host::Sprite>> _sprites;
  std::shared_ptr<host::Sprite> _roadSprite;
  KitAtlas _atlas;
};

// The kit's park entrance: the camera view opens on it.
class KitEntrance final : public island::testing::KitTile<island::GridTile>, public island::IZooEntranceBuilding {
 public:
  using KitTile::KitTile;
  void UpdateZooEntranceButtonOverlay(bool) override {}
};

// The kit's tiles, with the entrance as a park entrance.
class KitParkFactory final : public island::IGridTileFactory {
 public:
  std::unique_ptr<island::GridTile> DeserializeGridTile(persistence::StorageDictionary storage,
                                                        const app::GridTileProperties& properties,
                                                        foundation::GridIndex index,
                                                        foundation::BuildingObtainSource obtainSource) override {
    if (dynamic_cast<const app::ZooEntranceBuildingProperties*>(&properties))
      return std::make_unique<KitEntrance>(properties, storage, index);
    return kit.DeserializeGridTile(std::move(storage), properties, index, obtainSource);
  }
  std::unique_ptr<island::IslandBuilding> DeserializeBuilding(persistence::StorageDictionary storage,
                                                              const app::TARNBuildingProperties& properties,
                                                              foundation::GridIndex index,
                                                              foundation::BuildingObtainSource obtainSource) override {
    return kit.DeserializeBuilding(std::move(storage), properties, index, obtainSource);
  }
  std::unique_ptr<island::IslandRoadPreview> CreateRoadPreview(const app::RoadProperties& displayed,
                                                               const app::RoadProperties* previewed,
                                                               island::IslandRoad* existing, foundation::GridIndex index,
                                                               island::BaseIsland& island) override {
    return kit.CreateRoadPreview(displayed, previewed, existing, index, island);
  }

  island::testing::KitFactory kit;
};

// The kit's object views as the island view asks for them.
class KitObjectViews final : public IGridObjectViews {
 public:
  std::unique_ptr<IGridObjectViewDependencies> CreateDependencies(const GridObjectViewServices& services) override {
    ++dependenciesMade;
    return std::make_unique<KitDependencies>(services.gridView);
  }
  IGridObjectViewFactory& ViewFactory() override { return factory; }

  KitViewFactory factory;
  int dependenciesMade = 0;
};

}  // namespace fernwake::views::testing
