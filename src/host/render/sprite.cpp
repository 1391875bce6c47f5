/*
 * Turns a sprite's pixel rectangle into texture coordinates, by dividing by the texture's size,
 * and into a box in world units, by dividing by pixels per unit. Each call works from the sprite's
 * current fields and stores nothing, so a changed rect, border or pivot counts at once.
 */
#include "host/render/sprite.h"

namespace host {
namespace {

TextureCoords ToTextureCoords(const Texture* texture, float xMin, float yMin, float xMax, float yMax) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return TextureCoords{};
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  return TextureCoords{xMin / w, yMin / h, xMax / w, yMax / h};
}

}  // namespace

std::shared_ptr<Sprite> Sprite::MissingMarker(std::string key) {
  const std::shared_ptr<Texture>& checker = Texture::missingTexture();
  auto marker = Create(checker, Rect{0, 0, static_cast<float>(checker->width()), static_cast<float>(checker->height())},
                       Vector2{0.5f, 0.5f});
  marker->name = std::move(key);
  marker->missing = true;
  return marker;
}

TextureCoords Sprite::outerUV() const {
  return ToTextureCoords(texture.get(), rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

TextureCoords Sprite::innerUV() const {
  return ToTextureCoords(texture.get(), rect.x + border.left, rect.y + border.bottom,
                         rect.x + rect.width - border.right, rect.y + rect.height - border.top);
}

// The centre is the pivot's distance from the middle of the rect: 200 × 100 pixels at 100 per unit
// with pivot (0, 0) give a 2 × 1 box centred on (1, 0.5).
Bounds Sprite::bounds() const {
  // Negated so that NaN is turned away as well.
  if (!(pixelsPerUnit > 0)) return Bounds{};
  const float w = rect.width / pixelsPerUnit;
  const float h = rect.height / pixelsPerUnit;
  return Bounds(Vector3((0.5f - pivot.x) * w, (0.5f - pivot.y) * h, 0), Vector3(w, h, 0));
}

}  // namespace host
