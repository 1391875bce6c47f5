#pragma once
// Pieces of the card screens' stand-in templates. Their buttons are the views' labelled buttons
// (views/economy/template_parts.h). A building's picture in a card or a reward cell is fitted to a
// width, as a building's own art is drawn far smaller than the cells.

#include <utility>

#include "host/core/game_object.h"
#include "host/math/vector.h"
#include "host/ui/rect_transform.h"
#include "views/buildings/building_image.h"

namespace fernwake::views::parts {

// A building image of that size under the parent, its picture scaled up or down to the width.
inline BuildingImage& CardBuildingImage(host::GameObject& parent, host::Vector2 size, float width,
                                        host::Vector2 position = {0, 0}) {
  BuildingImage::Parts fitted;
  fitted.maxWidth = width;
  fitted.allowUpscale = true;
  BuildingImage& image = BuildingImage::Build(parent, size, std::move(fitted));
  host::RectTransform::Ensure(image.gameObject()).SetAnchoredPosition(position);
  return image;
}

}  // namespace fernwake::views::parts
