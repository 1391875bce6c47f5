#pragma once
// The pictures of the habitats' element views until their art exists: a small flat blob per
// element, in the colour of its kind, and the food tray's picture per theme and food (empty, or
// filled in the food's colour). Made once per name and shared.
//
// HabitatElementViewSprites answers the picture of an element by the key its view is registered
// under (what the habitat popups show of an object); a key no habitat view has registered yet has
// none.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/collections/ordered_map.h"
#include "habitats/animal_needs.h"
#include "host/math/color.h"
#include "host/render/sprite.h"
#include "ui/ports/habitats.h"

namespace fernwake::views {

namespace HabitatElementSprites {
// A blob of the colour, `width` × `height` scene units, its pivot at the bottom centre.
std::shared_ptr<host::Sprite> StandIn(const std::string& name, host::Color32 color, int width, int height);
}  // namespace HabitatElementSprites

namespace HabitatFoodTraySprites {
// The tray of the theme holding the food (None: empty).
std::shared_ptr<host::Sprite> Get(std::string_view themeBaseKey, habitats::AnimalNeeds food);
}  // namespace HabitatFoodTraySprites

class HabitatElementViewSprites final : public ui::IHabitatElementViews {
 public:
  static HabitatElementViewSprites& Instance();

  // The latest registration of a key holds.
  void Register(const std::string& baseKey, std::shared_ptr<host::Sprite> sprite, bool isFoodTray);
  std::shared_ptr<host::Sprite> ObjectSprite(std::string_view baseKey) const override;
  bool IsFoodTray(std::string_view baseKey) const;
  void ResetForTesting() { _entries.clear(); }

 private:
  struct Entry {
    std::shared_ptr<host::Sprite> sprite;
    bool isFoodTray = false;
  };
  OrderedMap<std::string, Entry> _entries;
};

}  // namespace fernwake::views
