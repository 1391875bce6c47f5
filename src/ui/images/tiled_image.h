#pragma once
// An image that repeats the centre of its sprite over its rectangle with a gap around each tile
// and an offset per row, for patterns such as staggered bricks or spaced icons. Only the tiled draw
// type with a sprite draws this way; every other image draws as a host image. The sprite's borders
// are not drawn: they only inset the tiled area.

#include <vector>

#include "host/math/vector.h"
#include "host/ui/image.h"

namespace fernwake::ui {

// Left, right, top and bottom, in units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class TiledImage : public host::Image {
 public:
  // More vertices than this in one image make the tiles larger.
  static constexpr int kMaxVertices = 65000;

  TiledImage(RectOffset padding = {}, std::vector<host::Vector2> tileOffsets = {})
      : _imagePadding(padding), _tileOffsets(std::move(tileOffsets)) {}

  const RectOffset& imagePadding() const { return _imagePadding; }
  void SetImagePadding(RectOffset padding);
  // Row i is moved by entry i modulo the count.
  const std::vector<host::Vector2>& tileOffsets() const { return _tileOffsets; }
  void SetTileOffsets(std::vector<host::Vector2> offsets);

 protected:
  void OnPopulateMesh(host::VertexBuffer& vertices) override;

 private:
  void GenerateTiled(host::VertexBuffer& vertices) const;

  RectOffset _imagePadding;
  std::vector<host::Vector2> _tileOffsets;
};

}  // namespace fernwake::ui
