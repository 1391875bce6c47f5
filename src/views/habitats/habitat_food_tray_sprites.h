#pragma once
// The pictures of the habitats' element views until their art exists: a small flat blob per
// element, in the colour of its kind, and the food tray's picture per theme and food (empty, or
// filled in the food's colour). Made once per name and shared.

#include <memory>
#include <string>
#include <string_view>

#include "habitats/animal_needs.h"
#include "host/math/color.h"
#include "host/render/sprite.h"

namespace fernwake::views {

namespace HabitatElementSprites {
// A blob of the colour, `width` × `height` scene units, its pivot at the bottom centre.
std::shared_ptr<host::Sprite> StandIn(const std::string& name, host::Color32 color, int width, int height);
}  // namespace HabitatElementSprites

namespace HabitatFoodTraySprites {
// The tray of the theme holding the food (None: empty).
std::shared_ptr<host::Sprite> Get(std::string_view themeBaseKey, habitats::AnimalNeeds food);
}  // namespace HabitatFoodTraySprites

}  // namespace fernwake::views
