#pragma once
// The standard mesh effects. Both work on the mesh's triangle list.
//
// Shadow: duplicates the vertices it is given and turns the earlier copy into the shifted one in
// the effect colour (its alpha times the vertex's when using the graphic's alpha), so the shadow
// comes first and draws beneath what it shadows.
//
// Outline: four shadow passes with the distance's signs (+x +y), (+x -y), (-x +y), (-x -y), each
// over the copy the pass before added, so four coloured copies come first and the original last.

#include <cstddef>
#include <vector>

#include "host/math/color.h"
#include "host/math/vector.h"
#include "host/ui/graphic.h"

namespace host {

class Shadow : public BaseMeshEffect {
 public:
  // A distance is kept within this many units on each axis.
  static constexpr float kMaxDistance = 600;

  Color effectColor() const { return effectColor_; }
  void SetEffectColor(Color color);
  Vector2 effectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vector2 distance);
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool use);

  void ModifyMesh(VertexBuffer& vertices) override;

 protected:
  // Appends a copy of vertices [start, end) and turns the originals into the shadow.
  void ApplyShadow(std::vector<UiVertex>& vertices, size_t start, size_t end, float x, float y) const;
  // The triangle list being rewritten, kept to spare allocations.
  std::vector<UiVertex> stream_;

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
  bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {
 public:
  void ModifyMesh(VertexBuffer& vertices) override;
};

}  // namespace host
