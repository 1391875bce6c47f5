#include "views/buildings/buildings_asset_collection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "foundation/collections/ordered_map.h"
#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/input/colliders2d.h"
#include "host/render/texture.h"
#include "host/scenes/template.h"
#include "ui/collections/presentation_collections.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

namespace {

constexpr const char* kPrefix = "[BuildingsAssetCollection] ";
// Texture pixels per scene unit of the footprint stand-ins, as the shipped stand-in art.
constexpr float kStandInPixelsPerUnit = 0.5f;

// What stands in for missing templates: one per base key, and the keys already reported.
struct StandIns {
  // Filled by TemplateFor. A key found here has already had its warning logged, so clearing the
  // map makes the next miss log again.
  OrderedMap<std::string, BuildingViewTemplatePtr> templates;
  // Keyed by the clamped footprint size, not by base key: two missing records of the same size
  // share one sprite.
  std::map<std::pair<int32_t, int32_t>, std::shared_ptr<host::Sprite>> sprites;
};
StandIns& TheStandIns() {
  static StandIns standIns;
  return standIns;
}

// A flat grey diamond over an su × sv footprint, its pivot at the footprint's bottom corner (where
// the grid view puts a tile), with a darker outline.
std::shared_ptr<host::Sprite> FootprintSprite(foundation::GridSize size) {
  // A zero or negative size counts as one cell, so {0, 3} and {1, 3} lead to the same cache entry.
  const int32_t su = std::max(1, size.u);
  const int32_t sv = std::max(1, size.v);
  // On the first request operator[] inserts an empty pointer, which is filled in near the end of
  // the function. The reference stays valid meanwhile because a std::map does not move its
  // elements.
  std::shared_ptr<host::Sprite>& cached = TheStandIns().sprites[{su, sv}];
  if (cached) return cached;
  // Sizes start in scene units and are then scaled to texels. A 1 × 1 footprint is 100 × 50 units
  // and becomes 50 × 25 texels; with three cells in su + sv it is 150 × 75 units and becomes 75 ×
  // 38, the height of 37.5 being rounded up.
  const float w = 50.0f * static_cast<float>(su + sv);
  const float h = 25.0f * static_cast<float>(su + sv);
  const int pw = std::max(2, static_cast<int>(std::ceil(w * kStandInPixelsPerUnit)));
  const int ph = std::max(2, static_cast<int>(std::ceil(h * kStandInPixelsPerUnit)));
  // Tests the centre of a texel, hence the added half. Positions off the texture count as outside,
  // which lets the outline test below ask for neighbours of border texels without a check of its
  // own.
  auto inside = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= pw || py >= ph) return false;
    const float x = (static_cast<float>(px) + 0.5f) / kStandInPixelsPerUnit - 50.0f * static_cast<float>(su);
    const float y = (static_cast<float>(py) + 0.5f) / kStandInPixelsPerUnit;
    // The point is expressed along the two diamond axes, in cells. For 1 × 1, texel (25, 12) lies
    // at x = 1, y = 25 and gives a = 0.49, b = 0.51, so it is inside; texel (0, 0) lies at x =
    // -49, y = 1 and gives b = -0.47, so it stays transparent.
    const float a = (y / 25 - x / 50) / 2;
    const float b = (y / 25 + x / 50) / 2;
    return a >= 0 && a <= static_cast<float>(su) && b >= 0 && b <= static_cast<float>(sv);
  };
  std::vector<host::Color32> pixels(static_cast<size_t>(pw) * static_cast<size_t>(ph), host::Color32{0, 0, 0, 0});
  for (int py = 0; py < ph; ++py) {
    for (int px = 0; px < pw; ++px) {
      if (!inside(px, py)) continue;
      // A texel inside the diamond belongs to the outline when at least one of its four direct
      // neighbours is outside.
      const bool edge = !inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) || !inside(px, py + 1);
      pixels[static_cast<size_t>(py) * static_cast<size_t>(pw) + static_cast<size_t>(px)] =
          edge ? host::Color32{70, 70, 70, 255} : host::Color32{150, 150, 150, 255};
    }
  }
  auto texture = std::make_shared<host::Texture>(pw, ph, host::TextureFormat::RGBA32, false);
  texture->wrapMode = host::TextureWrapMode::Clamp;
  texture->SetPixels(std::move(pixels));
  texture->Apply(false, false);
  const float pivotX = 50.0f * static_cast<float>(su) / (static_cast<float>(pw) / kStandInPixelsPerUnit);
  cached = host::Sprite::Create(texture, host::Rect{0, 0, static_cast<float>(pw), static_cast<float>(ph)},
                                host::Vector2{pivotX, 0}, kStandInPixelsPerUnit);
  cached->name = "FootprintStandIn" + std::to_string(su) + "x" + std::to_string(sv);
  return cached;
}

// One cell's diamond, centred: the map view's footprint under a hidden tile.
std::shared_ptr<host::Sprite> UnderlaySprite() {
  static const std::shared_ptr<host::Sprite> sprite = [] {
    std::shared_ptr<host::Sprite> footprint = FootprintSprite({1, 1});
    auto centred = std::make_shared<host::Sprite>(*footprint);
    centred->pivot = {0.5f, 0.5f};
    centred->name = "FootprintUnderlay";
    return centred;
  }();
  return sprite;
}

// Answers null while the material is not registered. Both users, MakePart and MakeUnderlay, then
// leave the renderer with the material it already has.
std::shared_ptr<host::Material> SpriteMaterial() {
  return ui::MaterialAssetCollection::ContainsAsset(ui::MaterialType::SpriteTransparent)
             ? ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteTransparent)
             : nullptr;
}

BuildingImageChildDefinition DefinitionOf(const BuildingViewTemplate::Part& part) {
  // A part carries no scale of its own, so the description states a scale of one.
  return BuildingImageChildDefinition(part.sprite, part.localPosition, {1, 1, 1}, part.flipX, part.flipY,
                                      part.sortingOrderOffset, part.showInPreview, part.animation);
}

// A part of the template on its own object: its sprite renderer, frame animation and renderer.
GridObjectRenderer& MakePart(const std::string& name, host::GameObject& parent, const BuildingViewTemplate::Part& part,
                             int layer, const std::shared_ptr<host::Material>& material) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  object.SetLayer(layer);
  object.transform().SetLocalPosition(part.localPosition);
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  renderer.sprite = part.sprite;
  renderer.flipX = part.flipX;
  renderer.flipY = part.flipY;
  if (material) renderer.SetSharedMaterial(material);
  GridObjectRendererParts parts{&renderer, {}, {}, part.sortingOrderOffset, part.showInPreview};
  // The frame animation is added after the renderer because it is handed a reference to it. A part
  // without an animation leaves the slot empty.
  if (const BuildingAnimationDefinition* animation = part.animation.get()) {
    foundation::AnimatedSpriteSettings settings;
    settings.sprites = animation->Sprites();
    settings.framesPerSecond = animation->FPS();
    settings.animationMode = animation->AnimationMode();
    settings.waitAtEndSeconds = animation->WaitAtEndSeconds();
    parts.animatedSprite = &object.Add<foundation::AnimatedSprite>(settings, host::Ref<host::SpriteRendererComponent>(&renderer));
  }
  return object.Add<GridObjectRenderer>(parts);
}

// The frames of a manifest animation, or none when it names none; false after assets.Fail.
bool ReadAnimation(const ui::manifest_pb::SpriteAnimation& value, ui::ManifestAssets& assets,
                   std::shared_ptr<const BuildingAnimationDefinition>& animation) {
  // Cleared before anything else: callers read a null animation as "no frames given" and then
  // require a sprite.
  animation = nullptr;
  if (value.sprite_size() == 0) return true;
  foundation::SharedSpriteList frames;
  foundation::AnimationMode mode = foundation::AnimationMode::Loop;
  if (!assets.Sprites(value.sprite(), frames)) return false;
  if (!value.mode().empty() && !assets.AnimationMode(value.mode(), mode)) return false;
  const float fps = value.frames_per_second();
  // The finiteness test is needed beside the comparison, since NaN <= 0 is false and a NaN rate
  // would otherwise pass.
  if (!std::isfinite(fps) || fps <= 0) return assets.Fail("an animation needs a positive frame rate");
  animation = std::make_shared<const BuildingAnimationDefinition>(frames, fps, mode, 0.0f);
  return true;
}

bool Finite(const host::assets::Vec2& v) { return std::isfinite(v.x()) && std::isfinite(v.y()); }

}  // namespace

// ---- BuildingViewTemplate ----------------------------------------------------------------------

BuildingViewTemplate::BuildingViewTemplate(std::string baseKey, Part main, std::vector<Part> children,
                                           std::vector<host::Vector2> collider)
    : _baseKey(std::move(baseKey)), _main(std::move(main)), _children(std::move(children)), _collider(std::move(collider)) {
  // Reads the members, not the parameters, which were moved from in the initialiser list. The
  // finished definition is const and shared, so later changes to a picture must go into a new
  // object.
  std::vector<BuildingImageChildDefinition> childDefinitions;
  childDefinitions.reserve(_children.size());
  for (const Part& part : _children) childDefinitions.push_back(DefinitionOf(part));
  _definition = std::make_shared<const BuildingImageDefinition>(DefinitionOf(_main), std::move(childDefinitions));
}

namespace {
// A function-local static is constructed on first use, so the provider can be set during the
// start-up of another source file without depending on initialisation order.
BuildingViewTemplate::ProgressPartsProvider& TheProgressParts() {
  static BuildingViewTemplate::ProgressPartsProvider provider;
  return provider;
}
}  // namespace

void BuildingViewTemplate::SetProgressPartsProvider(ProgressPartsProvider provider) {
  TheProgressParts() = std::move(provider);
}

std::shared_ptr<const BuildingImageDefinition> BuildingViewTemplate::GetBuildingImageDefinition(
    const app::GridTileProperties& properties, const island::GridTile* tile,
    GridObjectRendererGroup::FilterFallbackBehaviour filter) const {
  // Without a provider, or when it has nothing to add, callers get the shared definition and
  // nothing is copied. Otherwise a new definition is made for this call: two template parts and
  // three progress parts give five children, the template's own first.
  const ProgressPartsProvider& provider = TheProgressParts();
  if (!provider) return _definition;
  std::vector<BuildingImageChildDefinition> extra = provider(properties, tile, filter);
  if (extra.empty()) return _definition;
  std::vector<BuildingImageChildDefinition> children = _definition->ChildImages();
  for (BuildingImageChildDefinition& child : extra) children.push_back(std::move(child));
  return std::make_shared<const BuildingImageDefinition>(_definition->MainImage(), std::move(children));
}

GridTileView& BuildingViewTemplate::Instantiate(host::GameObject& parent, const GridTileViewAdder& addView) const {
  // The builder captures this and addView by reference. That holds because the source is local and
  // is used up by the Instantiate call below; storing it for later would leave the references
  // dangling.
  const host::Template<GridTileView> source(_baseKey, [this, &addView]() -> GridTileView& {
    // A negative answer for a layer name that is not defined becomes layer 0.
    const int layer = std::max(0, host::LayerMask::NameToLayer("GridObjects"));
    const std::shared_ptr<host::Material> material = SpriteMaterial();
    host::GameObject& root = host::GameObject::Create(_baseKey);
    root.SetLayer(layer);
    // The group's object is the one mirrored for a flipped tile: the collider flips with it.
    host::GameObject& renderers = host::GameObject::Create("Renderers", &root);
    renderers.SetLayer(layer);
    GridObjectRenderer& main = MakePart("Main", renderers, _main, layer, material);
    std::vector<host::Ref<GridObjectRenderer>> children;
    children.reserve(_children.size());
    for (size_t i = 0; i < _children.size(); ++i) {
      children.emplace_back(&MakePart("Part" + std::to_string(i + 1), renderers, _children[i], layer, material));
    }
    auto& group = renderers.Add<GridObjectRendererGroup>(host::Ref<GridObjectRenderer>(&main), std::move(children));
    // An empty outline means no collider component at all. RegisterExpansionTileViews looks for
    // this component on the group's object when it places the sign's icon manager.
    if (!_collider.empty()) {
      auto& collider = renderers.Add<host::PolygonCollider2D>();
      collider.SetPathCount(1);
      collider.SetPath(0, _collider);
    }
    // The map view's underlay is made by the view when first shown.
    GridTileViewParts parts{&group, {}, [](host::GameObject& view) -> BuildingUnderlay& {
      return MakeUnderlay("MagnifyingGlassUnderlay", view);
    }};
    // An empty std::function must not be called, as that throws std::bad_function_call, so the
    // plain GridTileView is added in that case.
    return addView ? addView(root, std::move(parts)) : root.Add<GridTileView>(std::move(parts));
  });
  return host::Instantiate(source, &parent);
}

BuildingUnderlay& BuildingViewTemplate::MakeUnderlay(std::string name, host::GameObject& parent) {
  host::GameObject& object = host::GameObject::Create(std::move(name), &parent);
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  renderer.sprite = UnderlaySprite();
  if (const std::shared_ptr<host::Material> material = SpriteMaterial()) renderer.SetSharedMaterial(material);
  auto& underlay = object.Add<BuildingUnderlay>(host::Ref<host::SpriteRendererComponent>(&renderer));
  object.SetActive(false);
  return underlay;
}

// Sizes below one count as one here too. With w and h standing for the element size, a 2 × 1
// footprint gives (0, 0), (w, h), (w / 2, 1.5 h) and (-w / 2, h / 2).
std::vector<host::Vector2> BuildingViewTemplate::FootprintPolygon(foundation::GridSize size) {
  const auto su = static_cast<float>(std::max(1, size.u));
  const auto sv = static_cast<float>(std::max(1, size.v));
  const float w = IsometricGridView::ElementSize.x;
  const float h = IsometricGridView::ElementSize.y;
  // Bottom, right, top, left corners: +u runs to the lower right, +v to the lower left.
  return {{0, 0}, {w * su / 2, h * su / 2}, {w * (su - sv) / 2, h * (su + sv) / 2}, {-w * sv / 2, h * sv / 2}};
}

BuildingViewTemplatePtr BuildingViewTemplate::StandIn(const std::string& baseKey, foundation::GridSize size) {
  Part main;
  main.sprite = FootprintSprite(size);
  return std::make_shared<const BuildingViewTemplate>(baseKey, std::move(main), std::vector<Part>{},
                                                      FootprintPolygon(size));
}

// ---- BuildingsAssetCollection ------------------------------------------------------------------

std::optional<BuildingsAssetCollection::Entry> BuildingsAssetCollection::EntryFromManifest(
    const ui::manifest_pb::CollectionEntry& entry, ui::ManifestAssets& assets) {
  if (entry.key().empty()) {
    assets.Fail("no base key");
    return std::nullopt;
  }
  if (!entry.has_building_view()) {
    assets.Fail("no building view given");
    return std::nullopt;
  }
  const auto& value = entry.building_view();
  BuildingViewTemplate::Part main;
  // The animation is read before the sprite because its presence decides whether the sprite is
  // mandatory. The parts below follow the same order.
  if (!ReadAnimation(value.animation(), assets, main.animation)) return std::nullopt;
  // An animated main part may leave its sprite to the first frame.
  if (!assets.Sprite(value.sprite(), main.animation == nullptr, main.sprite)) return std::nullopt;
  std::vector<BuildingViewTemplate::Part> children;
  for (const auto& partValue : value.part()) {
    BuildingViewTemplate::Part part;
    if (!ReadAnimation(partValue.animation(), assets, part.animation)) return std::nullopt;
    if (!assets.Sprite(partValue.sprite(), part.animation == nullptr, part.sprite)) return std::nullopt;
    if (!Finite(partValue.offset())) {
      assets.Fail("a part's offset is not a number");
      return std::nullopt;
    }
    part.localPosition = {partValue.offset().x(), partValue.offset().y(), 0};
    part.sortingOrderOffset = partValue.sorting_offset();
    // An absent field means shown; a part is left out of previews only when the manifest sets the
    // field to false.
    part.showInPreview = !partValue.has_show_in_preview() || partValue.show_in_preview();
    part.flipX = partValue.flip_x();
    part.flipY = partValue.flip_y();
    children.push_back(std::move(part));
  }
  std::vector<host::Vector2> collider;
  // No points is valid and gives a tile without a collider. One or two points cannot enclose an
  // area and fail the whole entry.
  if (value.collider_size() > 0) {
    if (value.collider_size() < 3) {
      assets.Fail("malformed collider polygon: fewer than three points");
      return std::nullopt;
    }
    for (const auto& point : value.collider()) {
      if (!Finite(point)) {
        assets.Fail("malformed collider polygon: a point is not a number");
        return std::nullopt;
      }
      collider.push_back({point.x(), point.y()});
    }
  }
  return Entry(entry.key(), std::make_shared<const BuildingViewTemplate>(entry.key(), std::move(main),
                                                                         std::move(children), std::move(collider)));
}

size_t BuildingsAssetCollection::LoadShipped(const host::AssetStore& store,
                                             const ui::PreparsedCollectionManifests* preparsed) {
  return ui::LoadCollectionFile(*this, ManifestPath, store, preparsed);
}

BuildingViewTemplatePtr BuildingsAssetCollection::TemplateFor(const app::GridTileProperties& properties) {
  const std::string& key = properties.BaseKey();
  BuildingsAssetCollection* self = Instance();
  if (self != nullptr && ContainsAsset(key)) {
    // Found: GetAsset cannot log here.
    return GetAsset(key);
  }
  StandIns& standIns = TheStandIns();
  auto it = standIns.templates.find(key);
  if (it != standIns.templates.end()) return it->second;
  host::EngineLog::Warning(std::string(kPrefix) + "No view template for '" + key +
                           "': it is drawn as its footprint");
  // Stored under the key alone: the size of the first record that misses is the one drawn for
  // later records with that key.
  BuildingViewTemplatePtr standIn = BuildingViewTemplate::StandIn(key, properties.Size());
  standIns.templates.emplace(key, standIn);
  return standIn;
}

void BuildingsAssetCollection::ResetForTesting() {
  // The sprites are kept, since they depend on the footprint size and not on which keys were
  // missing.
  TheStandIns().templates.clear();
  DictionaryAssetCollection::ResetForTesting();
}

}  // namespace fernwake::views
