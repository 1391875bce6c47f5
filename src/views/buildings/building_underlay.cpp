/*
 * Tints the underlay's sprite and fits its transform to a grid area, using the grid view only
 * during the call.
 */
#include "views/buildings/building_underlay.h"

#include "host/core/game_object.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

void BuildingUnderlay::SetColor(host::Color color) {
  if (host::SpriteRendererComponent* renderer = _renderer.get()) renderer->color = color;
}

void BuildingUnderlay::SetWorldPositionWithArea(const IsometricGridView& gridView, foundation::GridArea area) {
  host::Transform& transform = gameObject().transform();
  transform.SetPosition(gridView.GridPointToWorldPosition(area.Center()));
  // Only u counts: a 3 by 3 area gives scale 3, and so would 3 by 5.
  const auto scale = static_cast<float>(area.Size.u);
  transform.SetLocalScale({scale, scale, scale});
}

}  // namespace fernwake::views
