/*
 * Builds the mesh of a tiled image, one clipped quad for each tile that falls inside the area.
 * GenerateTiled scales the borders, derives the tile size and the pitch (tile plus padding),
 * counts rows and columns, and then walks them, cutting each tile and its texture coordinates at
 * the edge of the area. Both setters mark the vertices dirty, since padding and offsets take
 * effect only when the mesh is populated again.
 */
#include "ui/images/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"

namespace fernwake::ui {

void TiledImage::SetImagePadding(RectOffset padding) {
  _imagePadding = padding;
  SetVerticesDirty();
}

void TiledImage::SetTileOffsets(std::vector<host::Vector2> offsets) {
  _tileOffsets = std::move(offsets);
  SetVerticesDirty();
}

void TiledImage::OnPopulateMesh(host::VertexBuffer& vb) {
  if (type() != Type::Tiled || !sprite()) {
    host::Image::OnPopulateMesh(vb);
    return;
  }
  GenerateTiled(vb);
}

void TiledImage::GenerateTiled(host::VertexBuffer& vb) const {
  const host::Sprite& s = *sprite();
  const host::TextureCoords uv = s.innerUV();
  const host::Rect r = GetPixelAdjustedRect();
  const host::Rect own = rectTransform().rect();
  const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier();

  float bl = s.border.left / ppu, bb = s.border.bottom / ppu, br = s.border.right / ppu, bt = s.border.top / ppu;
  // Pixel adjustment may have changed the rectangle, so the borders follow by the same factor. A
  // side of 0 is left out to avoid dividing by it.
  if (own.width != 0) {
    bl *= r.width / own.width;
    br *= r.width / own.width;
  }
  if (own.height != 0) {
    bb *= r.height / own.height;
    bt *= r.height / own.height;
  }
  // Borders wider than the rectangle shrink in proportion until they meet: 20 and 40 in a width of
  // 30 become 10 and 20, which leaves no area to tile.
  if (bl + br > r.width && bl + br != 0) {
    const float ratio = r.width / (bl + br);
    bl *= ratio;
    br *= ratio;
  }
  if (bb + bt > r.height && bb + bt != 0) {
    const float ratio = r.height / (bb + bt);
    bb *= ratio;
    bt *= ratio;
  }

  vb.Clear();
  if (!fillCenter()) return;

  const float xEnd = r.width - br, yEnd = r.height - bt;
  const float areaW = xEnd - bl, areaH = yEnd - bb;
  float tw = (s.rect.width - s.border.left - s.border.right) / ppu;
  // A sprite with no centre between its borders takes the whole area as its tile size.
  if (tw <= 0) tw = areaW;
  float th = (s.rect.height - s.border.bottom - s.border.top) / ppu;
  if (th <= 0) th = areaH;
  const RectOffset& pad = _imagePadding;
  float px = tw + pad.left + pad.right, py = th + pad.top + pad.bottom;
  // An empty or degenerate area (or a pitch that does not advance) draws nothing.
  if (!(areaW > 0) || !(areaH > 0) || !(px > 0) || !(py > 0) || !(tw > 0) || !(th > 0)) return;
  double columnsD = std::ceil(areaW / px), rowsD = std::ceil(areaH / py);
  if (!std::isfinite(columnsD) || !std::isfinite(rowsD)) return;

  // Each tile needs 4 vertices. The counts stay doubles until after this check, as a huge count
  // would not fit an int.
  if (columnsD * rowsD * 4 > kMaxVertices) {
    host::EngineLog::Error("Too many sprite tiles on Image \"" + gameObject().name +
                           "\". The tile size will be increased. To remove the limit on the number of tiles, set "
                           "the Wrap mode to Repeat in the Image Import Settings");
    // A float quotient: with fewer columns than rows an integer one would be 0.
    const double k = columnsD / rowsD;
    const double side = std::sqrt(16250.0 / k);
    columnsD = std::max(1.0, std::floor(side));
    rowsD = std::max(1.0, std::floor(k * side));
    th = areaH / static_cast<float>(rowsD);
    tw = areaW / static_cast<float>(columnsD);
    px = tw + pad.left + pad.right;
    py = th + pad.top + pad.bottom;
  }
  const int columns = static_cast<int>(columnsD), rows = static_cast<int>(rowsD);

  const auto color = static_cast<host::Color32>(this->color());
  const float du = uv.uMax - uv.uMin, dv = uv.vMax - uv.vMin;
  for (int i = 0; i < rows; ++i) {
    // With two offsets the even rows take entry 0 and the odd rows entry 1. An offset adds no
    // tiles; what passes the area is cut.
    const host::Vector2 o =
        _tileOffsets.empty() ? host::Vector2{0, 0} : _tileOffsets[static_cast<size_t>(i) % _tileOffsets.size()];
    const float bottom = o.y + bb + py * static_cast<float>(i) + pad.bottom;
    const float top = o.y + bb + py * static_cast<float>(i + 1) - pad.top;
    const float y0 = std::max(bb, bottom), y1 = std::min(yEnd, top);
    if (!(y1 > y0)) continue;
    // A cut tile shows only the matching part of the texture: with th = 10, a tile from 20 to 30
    // cut at 25 ends at half of dv.
    const float v0 = uv.vMin + dv * (y0 - bottom) / th, v1 = uv.vMin + dv * (y1 - bottom) / th;
    for (int j = 0; j < columns; ++j) {
      const float left = o.x + bl + px * static_cast<float>(j) + pad.left;
      const float right = o.x + bl + px * static_cast<float>(j + 1) - pad.right;
      const float x0 = std::max(bl, left), x1 = std::min(xEnd, right);
      if (!(x1 > x0)) continue;
      const float u0 = uv.uMin + du * (x0 - left) / tw, u1 = uv.uMin + du * (x1 - left) / tw;
      // Positions so far count from the rectangle's corner; r.x and r.y bring them into the
      // coordinates of the rectangle itself.
      const float ax = r.x + x0, bx = r.x + x1, ay = r.y + y0, by = r.y + y1;
      vb.AddQuad({{ax, ay, 0}, color, {u0, v0}}, {{ax, by, 0}, color, {u0, v1}}, {{bx, by, 0}, color, {u1, v1}},
                 {{bx, ay, 0}, color, {u1, v0}});
    }
  }
}

}  // namespace fernwake::ui
