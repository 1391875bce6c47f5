#pragma once
// A sprite: a rectangle of a texture with a pivot and a world scale; and the renderer showing it.

#include "host/math/rect.h"
#include "host/math/vector.h"
#include "host/render/texture.h"

#include <memory>
#include <string>

namespace host {

struct Sprite {
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = 100.0f) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
  }
  // The asset's name, shown in log lines.
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vector2 pivot;  // in the rect, from (0, 0) bottom-left to (1, 1) top-right
  float pixelsPerUnit = 100.0f;
};

struct SpriteRenderer {
  std::shared_ptr<Sprite> sprite;
};

}  // namespace host
