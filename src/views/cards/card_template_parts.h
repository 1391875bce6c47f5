#pragma once
// Pieces of the card screens' stand-in templates. The stand-in art has no button sprite, and a
// background left plain draws white, the colour of the labels: these buttons take the popups' own
// button, green under its white label, so the label reads. A building's picture in a card or a
// reward cell is fitted to a width, as a building's own art is drawn far smaller than the cells.

#include <string>
#include <utility>

#include "host/core/game_object.h"
#include "host/math/vector.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "views/buildings/building_image.h"

namespace fernwake::views::parts {

// A button with a green background and one label showing the key's translation (none: empty until
// code sets it); the label is handed back for the views that write to it.
inline ui::buttons::VRNButton& LabelledButton(const std::string& name, host::GameObject& parent, ui::VRNText*& label,
                                              host::Vector2 size, host::Vector2 position = {0, 0},
                                              std::string key = {}) {
  ui::buttons::VRNButton& button = popups::parts::Button(name, parent, size, position, std::move(key));
  label = button.texts().front().get();
  return button;
}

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
