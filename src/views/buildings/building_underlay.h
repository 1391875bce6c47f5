#pragma once
// A tinted sprite laid under an area of the grid: the footprint of a hidden building in the map
// view, or the range of a building's effect while one is placed.

#include "foundation/grid/grid_coordinates.h"
#include "host/core/component.h"
#include "host/math/color.h"
#include "host/render/sprite_renderer.h"

namespace fernwake::views {

class IsometricGridView;

class BuildingUnderlay : public host::Behaviour {
 public:
  explicit BuildingUnderlay(host::Ref<host::SpriteRendererComponent> renderer = {}) : _renderer(renderer) {}

  host::SpriteRendererComponent* Renderer() const { return _renderer.get(); }
  void SetColor(host::Color color);
  // At the world position of the area's centre, scaled uniformly by the area's u size.
  void SetWorldPositionWithArea(const IsometricGridView& gridView, foundation::GridArea area);

 private:
  host::Ref<host::SpriteRendererComponent> _renderer;
};

}  // namespace fernwake::views
