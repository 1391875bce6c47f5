/*
 * Rewrites a graphic's triangle list so that shifted, recoloured copies stand ahead of the
 * original vertices. Each ModifyMesh reads the list into stream_, reworks it through ApplyShadow
 * and writes it back; the setters store a value and then call Refresh.
 */
#include "host/ui/mesh_effects.h"

#include <algorithm>

namespace host {

void Shadow::SetEffectColor(Color color) {
  effectColor_ = color;
  Refresh();
}

void Shadow::SetEffectDistance(Vector2 d) {
  effectDistance_ = {std::clamp(d.x, -kMaxDistance, kMaxDistance), std::clamp(d.y, -kMaxDistance, kMaxDistance)};
  Refresh();
}

void Shadow::SetUseGraphicAlpha(bool use) {
  useGraphicAlpha_ = use;
  Refresh();
}

void Shadow::ApplyShadow(std::vector<UiVertex>& v, size_t start, size_t end, float x, float y) const {
  v.reserve(v.size() + (end - start));
  const auto color = static_cast<Color32>(effectColor_);
  for (size_t i = start; i < end; ++i) {
    v.push_back(v[i]);
    UiVertex& s = v[i];
    s.position.x += x;
    s.position.y += y;
    Color32 c = color;
    // The vertex's own alpha must be read before the next line overwrites it: 128 under an effect
    // alpha of 128 gives 64.
    if (useGraphicAlpha_) c.a = static_cast<uint8_t>(c.a * s.color.a / 255);
    s.color = c;
  }
}

void Shadow::ModifyMesh(VertexBuffer& vertices) {
  vertices.GetTriangleStream(stream_);
  ApplyShadow(stream_, 0, stream_.size(), effectDistance_.x, effectDistance_.y);
  vertices.SetTriangleStream(stream_);
}

void Outline::ModifyMesh(VertexBuffer& vertices) {
  vertices.GetTriangleStream(stream_);
  const float x = effectDistance().x, y = effectDistance().y;
  // Four passes each add as many vertices as came in, so 6 grow to 30, with the original in the
  // last 6.
  stream_.reserve(stream_.size() * 5);
  size_t start = 0;
  for (const Vector2 d : {Vector2{x, y}, Vector2{x, -y}, Vector2{-x, y}, Vector2{-x, -y}}) {
    const size_t end = stream_.size();
    ApplyShadow(stream_, start, end, d.x, d.y);
    start = end;
  }
  vertices.SetTriangleStream(stream_);
}

}  // namespace host
