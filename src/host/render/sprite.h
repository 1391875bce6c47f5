#pragma once
// A sprite: a rectangle of a texture with a pivot and a world scale; and the renderer showing it.

#include "host/math/bounds.h"
#include "host/math/rect.h"
#include "host/math/vector.h"
#include "host/render/texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A sprite's nine-slice border in pixels, inset from each edge of its rect.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool operator==(const SpriteBorder&) const = default;
};

// A rectangle in texture coordinates, (0, 0) bottom-left to (1, 1) top-right of the texture.
struct TextureCoords {
  float uMin = 0, vMin = 0, uMax = 1, vMax = 1;
  bool operator==(const TextureCoords&) const = default;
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
  SpriteBorder border;
  // Set on the marker that stands for a sprite named but not found (MissingMarker).
  bool missing = false;

  // The marker drawn for a sprite that was named but resolved to nothing: the whole missing
  // texture (Texture::missingTexture), named after the key that found nothing.
  static std::shared_ptr<Sprite> MissingMarker(std::string key);

  // The rect in texture coordinates; the whole texture range without a texture to measure by.
  TextureCoords outerUV() const;
  // The part of the rect inside the border, in texture coordinates.
  TextureCoords innerUV() const;
  // The rect in the sprite's own space, in world units, placed by the pivot (z size 0); empty when
  // pixels per unit is not positive.
  Bounds bounds() const;
};

// Sprites cut from one texture, found by name.
struct SpriteAtlas {
  std::string name;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const {
    for (const auto& s : sprites)
      if (s->name == spriteName) return s;
    return nullptr;
  }
};

struct SpriteRenderer {
  std::shared_ptr<Sprite> sprite;
};

}  // namespace host
