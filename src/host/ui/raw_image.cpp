/*
 * Draws one textured quad and requests a redraw only when an input really changes: a new texture
 * dirties material and vertices, a new uvRect the vertices alone.
 */
#include "host/ui/raw_image.h"

namespace host {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetMaterialDirty();
  SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uvRect) {
  if (uvRect == uvRect_) return;
  uvRect_ = uvRect;
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexBuffer& vb) {
  const Rect r = GetPixelAdjustedRect();
  const auto c = static_cast<Color32>(color());
  const Rect& uv = uvRect_;
  // Corners run bottom-left, top-left, top-right, bottom-right, each paired with the same corner
  // of uvRect.
  vb.AddQuad({{r.x, r.y, 0}, c, {uv.xMin(), uv.yMin()}}, {{r.x, r.yMax(), 0}, c, {uv.xMin(), uv.yMax()}},
             {{r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax()}}, {{r.xMax(), r.y, 0}, c, {uv.xMax(), uv.yMin()}});
}

}  // namespace host
