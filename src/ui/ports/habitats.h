#pragma once
// What the views read of the habitats: the sprite of a habitat object's element view, by the base
// key it is registered under. The habitats subsystem implements it; until it lands only tests
// provide it.

#include <memory>
#include <string_view>

#include "host/render/sprite.h"

namespace fernwake::ui {

class IHabitatElementViews {
 public:
  virtual ~IHabitatElementViews() = default;
  // The ObjectSprite of the element view registered under the key; none for a key without one.
  virtual std::shared_ptr<host::Sprite> ObjectSprite(std::string_view baseKey) const = 0;
};

}  // namespace fernwake::ui
