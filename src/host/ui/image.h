#pragma once
// A UI image: shows one sprite tinted by a colour, drawn only while enabled.

#include <memory>

#include "host/core/component.h"
#include "host/math/color.h"
#include "host/render/sprite.h"

namespace host {

class Image : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;
};

}  // namespace host
