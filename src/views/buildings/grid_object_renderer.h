#pragma once
// The sprite parts of a grid object view. A GridObjectRenderer is one part (a sprite renderer,
// maybe animated); a GridObjectRendererGroup holds the main part and the child parts and sets them
// together, the main part first, then the children in their order.

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/anim/animated_sprite.h"
#include "host/core/component.h"
#include "host/math/color.h"
#include "host/render/material.h"
#include "host/render/sprite_renderer.h"
#include "ui/ports/buildings.h"
#include "views/island/ports/grid_object_views.h"

namespace fernwake::views {

struct GridObjectRendererParts {
  host::Ref<host::SpriteRendererComponent> renderer;
  host::Ref<foundation::AnimatedSprite> animatedSprite;
  host::Ref<foundation::AnimatedSpriteGroup> animatedSpriteGroup;
  // Added to the view's sorting order.
  int sortingOrderOffset = 0;
  // Whether UI pictures of the building show this part.
  bool showInPreview = true;
};

class GridObjectRenderer : public host::Behaviour {
 public:
  explicit GridObjectRenderer(GridObjectRendererParts parts = {}) : _parts(std::move(parts)) {}

  host::SpriteRendererComponent* Renderer() const { return _parts.renderer.get(); }
  foundation::AnimatedSprite* AnimatedSprite() const { return _parts.animatedSprite.get(); }
  foundation::AnimatedSpriteGroup* AnimatedSpriteGroup() const { return _parts.animatedSpriteGroup.get(); }
  int SortingOrderOffset() const { return _parts.sortingOrderOffset; }
  bool ShowInPreview() const { return _parts.showInPreview; }

  // Animated: the frames change, rate and mode stay. Otherwise the first sprite shows (none for an
  // empty list).
  void SetSprites(const foundation::SharedSpriteList& sprites);
  void SetSortingOrder(int sortingOrder);
  void SetSortingLayer(std::string_view name);
  void SetColor(host::Color color);
  void SetMaterial(const std::shared_ptr<host::Material>& material);
  // The sprite is drawn exactly while not hidden.
  void SetHidden(bool hidden);
  // Only for an animated part: paused stops it, unpaused plays it when it has a frame.
  void SetPaused(bool paused);

 private:
  GridObjectRendererParts _parts;
};

class GridObjectRendererGroup : public IGridObjectRendererGroup {
 public:
  // How a picture of a record chooses the sprites of parts that depend on progress (a habitat's
  // objects): all unlocked, or all locked.
  using FilterFallbackBehaviour = ui::BuildingImageFilterFallback;

  explicit GridObjectRendererGroup(host::Ref<GridObjectRenderer> mainRenderer = {},
                                   std::vector<host::Ref<GridObjectRenderer>> childRenderers = {})
      : _mainRenderer(mainRenderer), _childRenderers(std::move(childRenderers)) {}

  GridObjectRenderer* MainRenderer() const { return _mainRenderer.get(); }
  const std::vector<host::Ref<GridObjectRenderer>>& ChildRenderers() const { return _childRenderers; }
  void AddChildRenderer(GridObjectRenderer& renderer) { _childRenderers.emplace_back(&renderer); }

  void SetSortingOrder(int sortingOrder) override;
  void SetSortingLayer(std::string_view name);
  void SetColor(float r, float g, float b, float a) override { SetColor(host::Color{r, g, b, a}); }
  void SetColor(host::Color color);
  void SetMaterial(std::shared_ptr<host::Material> material) override;
  void SetHidden(bool hidden);
  void SetPaused(bool paused);
  host::SpriteRendererComponent* SpriteRenderer() const override;

 private:
  template <class F>
  void ForEach(F&& apply) const {
    if (GridObjectRenderer* main = _mainRenderer.get()) apply(*main);
    for (const auto& child : _childRenderers) {
      if (GridObjectRenderer* renderer = child.get()) apply(*renderer);
    }
  }

  host::Ref<GridObjectRenderer> _mainRenderer;
  std::vector<host::Ref<GridObjectRenderer>> _childRenderers;
};

}  // namespace fernwake::views
