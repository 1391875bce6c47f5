#pragma once
// Renderers as scene components: a renderer's sorting layer and order and its enabled flag, and
// the sprite renderer, which is also the plain sprite record (host/render/sprite.h) that loaders
// write their sprite into.

#include <memory>
#include <string>

#include "host/core/component.h"
#include "host/math/color.h"
#include "host/render/sprite.h"
#include "host/render/texture.h"

namespace host {

class Renderer : public Component {
 public:
  bool enabled = true;
  // The sorting layer by id (0: the default layer), and the order inside that layer.
  int sortingLayerID = 0;
  int sortingOrder = 0;
};

class SpriteRendererComponent : public Renderer, public SpriteRenderer {
 public:
  Color color;
  bool flipX = false;
  bool flipY = false;
};

}  // namespace host
