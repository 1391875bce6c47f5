#pragma once
// Light rays behind a framed item: images in one colour, turned or pulsed by a tweener.

#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/color.h"
#include "host/ui/image.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui {

class Rays : public host::Behaviour {
 public:
  Rays(std::vector<host::Ref<host::Image>> rays, host::Ref<tweening::Tweener> tweener)
      : _rays(std::move(rays)), _tweener(tweener) {}

  void SetColor(host::Color color);
  // Plays the tweener unless it plays.
  void StartAnimation();
  // Stops it when it plays.
  void StopAnimation();

 private:
  std::vector<host::Ref<host::Image>> _rays;
  host::Ref<tweening::Tweener> _tweener;
};

}  // namespace fernwake::ui
