#pragma once
// A building's picture rebuilt from the view template of its record, away from the island: as a
// UI element (BuildingImage: popups, shop items, the warehouse, reward lists) and as a world sprite
// (BuildingSprite: the ghost of the placement preview). Their child parts come from two pools that
// GlobalObjectPools holds for the whole scene, so pictures in scrolling lists reuse their parts.
//
// A UI picture shows the parts marked for previews, by ascending sorting offset (template order
// among equal offsets, so a picture comes out the same every time); a world sprite shows every
// part in template order. Neither shows a part whose sprite name contains "tray".

#include <memory>
#include <optional>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "foundation/anim/animated_sprite.h"
#include "foundation/scene/scene_singletons.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"
#include "host/ui/rect_transform.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/buildings.h"
#include "views/buildings/building_image_components.h"
#include "views/buildings/building_image_definition.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_object_renderer.h"

namespace fernwake::views {

using FilterFallbackBehaviour = GridObjectRendererGroup::FilterFallbackBehaviour;

// One part of a UI picture.
class BuildingImageChild final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  struct Parts {
    host::Ref<host::Image> image;
    host::Ref<foundation::AnimatedSpriteImage> animatedSpriteImage;
    host::Ref<foundation::AnimatedSpriteGroup> animationGroup;
  };
  explicit BuildingImageChild(Parts parts) : _parts(parts) {}

  // Placed so that the definition's local position (0, 0) lands on the bottom centre of the main
  // sprite, which measures parentWidth × parentHeight pixels.
  void Initialize(const BuildingImageChildDefinition& definition, float parentWidth, float parentHeight);
  void SetImageSize(float scale);
  void SetMaterial(const std::shared_ptr<host::Material>& material);
  void Deinitialize() override;

  host::Image* Image() const { return _parts.image.get(); }
  static const host::Template<BuildingImageChild>& Template();

 private:
  Parts _parts;
  float _spriteWidth = 0;
  float _spriteHeight = 0;
  // From the main picture's bottom-left corner, at scale 1; and the picture's last scale.
  host::Vector2 _offset;
  float _scale = 1;
};

// One part of a world sprite.
class BuildingSpriteChild final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  struct Parts {
    host::Ref<host::SpriteRendererComponent> renderer;
    host::Ref<foundation::AnimatedSprite> animatedSprite;
    host::Ref<foundation::AnimatedSpriteGroup> animationGroup;
  };
  explicit BuildingSpriteChild(Parts parts) : _parts(parts) {}

  void Initialize(const BuildingImageChildDefinition& definition, int sortingOrder, std::string_view sortingLayerName);
  void SetMaterial(const std::shared_ptr<host::Material>& material);
  void SetColor(host::Color color);
  void Deinitialize() override;

  host::SpriteRendererComponent* Renderer() const { return _parts.renderer.get(); }
  static const host::Template<BuildingSpriteChild>& Template();

 private:
  Parts _parts;
};

class BuildingImageChildObjectPool final : public ui::TemplatePool<BuildingImageChild> {
 public:
  BuildingImageChildObjectPool() : TemplatePool(BuildingImageChild::Template()) {}
};
class BuildingSpriteChildObjectPool final : public ui::TemplatePool<BuildingSpriteChild> {
 public:
  BuildingSpriteChildObjectPool() : TemplatePool(BuildingSpriteChild::Template()) {}
};

// The scene's one holder of the two child pools.
class GlobalObjectPools final : public foundation::StaticComponent<GlobalObjectPools> {
 public:
  GlobalObjectPools(host::Ref<BuildingImageChildObjectPool> imageChildren, host::Ref<BuildingSpriteChildObjectPool> spriteChildren)
      : _imageChildren(imageChildren), _spriteChildren(spriteChildren) {}

  // None while no holder exists.
  static BuildingImageChildObjectPool* ImageChildPool();
  static BuildingSpriteChildObjectPool* SpriteChildPool();

  // A holder with both pools on a new scene object.
  static GlobalObjectPools& Create(host::GameObject* parent = nullptr);
  // Destroys the holder there is, so a test starts without pools.
  static void ResetForTesting();

 private:
  host::Ref<BuildingImageChildObjectPool> _imageChildren;
  host::Ref<BuildingSpriteChildObjectPool> _spriteChildren;
};

class BuildingImage final : public ui::IBuildingImage, public host::ILayoutElement, public host::ILayoutSelfController {
 public:
  struct Parts {
    // Below 0: no limit of its own.
    float maxWidth = -1;
    bool allowUpscale = false;
    host::Ref<host::Image> mainImage;
    host::Ref<host::RectTransform> mainImageRoot;
    host::Ref<foundation::AnimatedSpriteImage> mainAnimatedSpriteImage;
    host::Ref<foundation::AnimatedSpriteGroup> mainAnimationGroup;
    host::Ref<host::RectTransform> childImageParent;
    std::vector<host::Ref<BuildingImageComponent>> components;
  };
  explicit BuildingImage(Parts parts) : _parts(std::move(parts)) {}

  // ---- ui::IBuildingImage (a maximum width of 0 or less: none given) ----
  void Initialize(const app::GridTileProperties& properties, ui::MaterialType materialType,
                  FilterFallbackBehaviour fallback, float maxWidth) override;
  void Deinitialize() override;

  void Initialize(const app::GridTileProperties& properties, ui::MaterialType materialType,
                  FilterFallbackBehaviour fallback, std::optional<float> maxWidth = std::nullopt);
  void Initialize(const island::GridTile& tile, ui::MaterialType materialType, FilterFallbackBehaviour fallback,
                  std::optional<float> maxWidth = std::nullopt);
  void Initialize(const app::GridTileProperties& properties, const island::GridTile* tile, ui::MaterialType materialType,
                  FilterFallbackBehaviour fallback, std::optional<float> maxWidth);
  void SetMaterial(ui::MaterialType materialType);
  void SetDirty();

  bool IsInitialized() const { return _initialized; }
  bool IsLayoutRoot() const { return _isLayoutRoot; }
  const std::vector<host::Ref<BuildingImageChild>>& Children() const { return _children; }
  float SpriteWidth() const { return _spriteWidth; }
  float SpriteHeight() const { return _spriteHeight; }

  // ---- layout ----
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override { return _preferredWidth; }
  float flexibleWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override { return _preferredHeight; }
  float flexibleHeight() const override { return 0; }
  int layoutPriority() const override { return 1; }
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // A picture of an empty UI element of this size, for the views that hold one.
  static BuildingImage& Build(host::GameObject& parent, host::Vector2 size);
  static BuildingImage& Build(host::GameObject& parent, host::Vector2 size, Parts settings);

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectSizeChanged() override {
    if (_isLayoutRoot) SetDirty();
  }
  void OnDestroy() override;

 private:
  host::RectTransform& Rect() { return host::RectTransform::Ensure(gameObject()); }

  Parts _parts;
  std::vector<host::Ref<BuildingImageChild>> _children;
  // Reused between initializations, so redrawing a picture does not allocate.
  std::vector<const BuildingImageChildDefinition*> _sorted;
  std::vector<host::Ref<BuildingImageChild>> _reusable;
  bool _initialized = false;
  bool _isLayoutRoot = false;
  float _spriteWidth = 0;
  float _spriteHeight = 0;
  float _preferredWidth = 0;
  float _preferredHeight = 0;
};

class BuildingSprite final : public host::Behaviour {
 public:
  struct Parts {
    host::Ref<host::SpriteRendererComponent> renderer;
    host::Ref<foundation::AnimatedSprite> animatedSprite;
    host::Ref<foundation::AnimatedSpriteGroup> animationGroup;
  };
  explicit BuildingSprite(Parts parts) : _parts(parts) {}

  void Initialize(const app::GridTileProperties& properties, const island::GridTile* tile,
                  const BuildingViewTemplate& viewTemplate, std::string_view sortingLayerName,
                  FilterFallbackBehaviour fallback);
  void Deinitialize();
  // The sign of the x scale: negative when flipped, its size kept.
  void SetFlipped(bool flipped);
  void SetMaterial(const std::shared_ptr<host::Material>& material);
  void SetColor(host::Color color);

  host::SpriteRendererComponent* Renderer() const { return _parts.renderer.get(); }
  const std::vector<host::Ref<BuildingSpriteChild>>& Children() const { return _children; }

  // A sprite with its renderer and animations on a new object under the parent.
  static BuildingSprite& Build(host::GameObject& parent);

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  Parts _parts;
  std::vector<host::Ref<BuildingSpriteChild>> _children;
};

}  // namespace fernwake::views
