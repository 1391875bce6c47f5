#pragma once
// A sprite: a rectangle of a texture with a pivot and a world scale; and the renderer showing it.

#include "host/render/texture.h"

#include <memory>
#include <string>

namespace host {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct Vector2 {
  float x = 0, y = 0;
  bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
};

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
