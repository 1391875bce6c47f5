/*
 * Builds an image's mesh from its sprite and reports the size the sprite would like to have.
 * Setters ignore an unchanged value and otherwise mark the graphic dirty, and the canvas update
 * later reaches OnPopulateMesh, which picks the plain, simple or sliced mesh. Border sizes and
 * preferred sizes both go through pixelsPerUnit(), so they depend on the canvas above as well as
 * on the sprite.
 */
#include "host/ui/image.h"

#include <algorithm>
#include <cmath>

#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"

namespace host {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  // A new sprite can change the preferred size and the texture as well as the mesh, so all three
  // marks are needed.
  SetAllDirty();
}

void Image::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  SetVerticesDirty();
}

void Image::SetFillCenter(bool fill) {
  if (fill == fillCenter_) return;
  fillCenter_ = fill;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  if (method == fillMethod_) return;
  fillMethod_ = method;
  // An origin does not carry over between methods, so SetFillOrigin has to be called after this.
  fillOrigin_ = 0;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // std::clamp passes NaN through, and NaN never equals the stored amount, so the check below
  // would not stop repeated marks.
  amount = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  if (clockwise == fillClockwise_) return;
  fillClockwise_ = clockwise;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
  // Without the NaN test std::max would answer 0.01, drawing the borders a hundred times as large.
  multiplier = std::isnan(multiplier) ? 1 : std::max(0.01f, multiplier);
  if (multiplier == pixelsPerUnitMultiplier_) return;
  pixelsPerUnitMultiplier_ = multiplier;
  SetVerticesDirty();
}

float Image::pixelsPerUnit() const {
  const float spritePpu = sprite_ ? sprite_->pixelsPerUnit : 100.0f;
  const Canvas* c = canvas();
  const float reference = c != nullptr ? c->referencePixelsPerUnit() : 100.0f;
  // A sprite at 200 over a reference of 100 gives 2, so 64 sprite pixels take 32 units. A zero
  // reference counts as 100 to avoid the division by zero.
  return reference != 0 ? spritePpu / reference : spritePpu / 100.0f;
}

std::shared_ptr<Texture> Image::mainTexture() const {
  // The sprite's texture is used even when it is null; the material's is asked for only without a
  // sprite.
  if (sprite_) return sprite_->texture;
  const auto m = material();
  return m ? m->mainTexture() : nullptr;
}

bool Image::hasBorder() const {
  if (!sprite_) return false;
  const SpriteBorder& b = sprite_->border;
  return b.left > 0 || b.bottom > 0 || b.right > 0 || b.top > 0;
}

float Image::preferredWidth() const {
  if (!sprite_) return 0;
  const float ppu = pixelsPerUnit();
  // Borders of 12 and 8 pixels at 2 pixels per unit prefer 10 units, and a sprite without side
  // borders prefers 0.
  if (type_ == Type::Sliced || type_ == Type::Tiled) return (sprite_->border.left + sprite_->border.right) / ppu;
  return sprite_->rect.width / ppu;
}

float Image::preferredHeight() const {
  if (!sprite_) return 0;
  const float ppu = pixelsPerUnit();
  if (type_ == Type::Sliced || type_ == Type::Tiled) return (sprite_->border.bottom + sprite_->border.top) / ppu;
  return sprite_->rect.height / ppu;
}

void Image::OnPopulateMesh(VertexBuffer& vb) {
  if (!sprite_) {
    Graphic::OnPopulateMesh(vb);
    return;
  }
  if (type_ == Type::Sliced && hasBorder()) {
    GenerateSliced(vb);
  } else {
    GenerateSimple(vb);
  }
}

namespace {

// A quad from its lower-left to its upper-right corner, in the order lower-left, upper-left,
// upper-right, lower-right.
void AddQuad(VertexBuffer& vb, Vector2 pMin, Vector2 pMax, Color32 c, Vector2 uvMin, Vector2 uvMax) {
  vb.AddQuad({{pMin.x, pMin.y, 0}, c, {uvMin.x, uvMin.y}}, {{pMin.x, pMax.y, 0}, c, {uvMin.x, uvMax.y}},
             {{pMax.x, pMax.y, 0}, c, {uvMax.x, uvMax.y}}, {{pMax.x, pMin.y, 0}, c, {uvMax.x, uvMin.y}});
}

}  // namespace

void Image::GenerateSimple(VertexBuffer& vb) const {
  const Rect r = GetPixelAdjustedRect();
  const TextureCoords uv = sprite_->outerUV();
  AddQuad(vb, {r.x, r.y}, {r.xMax(), r.yMax()}, static_cast<Color32>(color()), {uv.uMin, uv.vMin},
          {uv.uMax, uv.vMax});
}

void Image::GenerateSliced(VertexBuffer& vb) const {
  const Rect r = GetPixelAdjustedRect();
  const TextureCoords outer = sprite_->outerUV(), inner = sprite_->innerUV();
  const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
  // Left, bottom, right, top borders in units, shrunk together on an axis that is too small.
  float b[4] = {sprite_->border.left / ppu, sprite_->border.bottom / ppu, sprite_->border.right / ppu,
                sprite_->border.top / ppu};
  const float size[2] = {r.width, r.height};
  for (int axis = 0; axis < 2; ++axis) {
    const float combined = b[axis] + b[axis + 2];
    // With width 30 and borders 20 and 40, the ratio 0.5 makes them 10 and 20, and the middle
    // column gets no width. The zero test matters for a negative size without borders, which would
    // divide by zero.
    if (size[axis] < combined && combined != 0) {
      const float ratio = size[axis] / combined;
      b[axis] *= ratio;
      b[axis + 2] *= ratio;
    }
  }
  // Four cut lines per axis bound three columns and three rows. For x 0, width 100 and borders 10
  // and 20 they are 0, 10, 80 and 100, so only the part from 10 to 80 stretches with the width.
  const float xs[4] = {r.x, r.x + b[0], r.xMax() - b[2], r.xMax()};
  const float ys[4] = {r.y, r.y + b[1], r.yMax() - b[3], r.yMax()};
  const float us[4] = {outer.uMin, inner.uMin, inner.uMax, outer.uMax};
  const float vs[4] = {outer.vMin, inner.vMin, inner.vMax, outer.vMax};
  const auto c = static_cast<Color32>(color());
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      // Cell 1,1 is the centre; leaving it out keeps the eight cells of the frame.
      if (!fillCenter_ && x == 1 && y == 1) continue;
      AddQuad(vb, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, c, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
    }
  }
}

}  // namespace host
