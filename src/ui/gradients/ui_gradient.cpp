/*
 * Recolours the vertices of a graphic with a two-colour gradient when its mesh is rebuilt. The
 * setters only store values and call Refresh; the colouring happens in ModifyMesh, which hands the
 * vertices to the ApplyGradient of the derived class. That method copies the triangles into
 * _stream, sets their colours and writes them back. The ApplyGradient that takes settings is a
 * separate overload, which stores a style and leads to the same path.
 */
#include "ui/gradients/ui_gradient.h"

#include <algorithm>


namespace fernwake::ui {

namespace {

// How far a coordinate lies between two bounds, plus the offset, within 0..1. Bounds that meet
// (every vertex on one line) leave the offset alone.
float Fade(float value, float low, float high, float offset) {
  const float span = high - low;
  // Value 50 between 0 and 200 with offset 0.1 gives 0.25 + 0.1 = 0.35; value 190 gives 1.05 and
  // is cut to 1.
  const float f = span > 0 ? (value - low) / span + offset : offset;
  return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

void UIGradientBase::SetGradientStyle(GradientStyle style) {
  _gradientStyle = style;
  Refresh();
}

void UIGradientBase::ChangeGradient(host::Color top, host::Color bottom, float fadeOffset) {
  _topColor = top;
  _bottomColor = bottom;
  _colorFadeOffset = fadeOffset;
  Refresh();
}

void UIGradientBase::ApplyGradient(const FrameGradientSettings& settings) {
  ChangeGradient(settings.topColor, settings.bottomColor, settings.colorFadeOffset);
}

void UIGradientBase::ModifyMesh(host::VertexBuffer& vertices) {
  if (!isActiveAndEnabled() || vertices.vertexCount() == 0) return;
  ApplyGradient(vertices);
}

void UIGradient::ApplyGradient(host::VertexBuffer& vertices) {
  vertices.GetTriangleStream(_stream);
  if (_stream.empty()) return;
  // Starts from the first vertex, not from 0, so that a graphic lying wholly to one side of the
  // origin gets its true bounds.
  float top = _stream[0].position.y, bottom = top, left = _stream[0].position.x, right = left;
  for (const host::UiVertex& v : _stream) {
    top = std::max(top, v.position.y);
    bottom = std::min(bottom, v.position.y);
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
  }
  const host::Color topColor = this->topColor(), bottomColor = this->bottomColor();
  for (host::UiVertex& v : _stream) {
    host::Color c;
    if (gradientStyle() == GradientStyle::Vertical) {
      const float f = Fade(v.position.y, bottom, top, colorFadeOffset());
      c = bottomColor + (topColor - bottomColor) * f;
    } else {
      // The top colour sits at the left.
      const float f = Fade(v.position.x, left, right, colorFadeOffset());
      c = topColor + (bottomColor - topColor) * f;
    }
    // Replaces the vertex colour, alpha included, rather than multiplying it.
    v.color = static_cast<host::Color32>(c);
  }
  vertices.SetTriangleStream(_stream);
}

void UITextGradient::ApplyGradient(host::VertexBuffer& vertices) {
  vertices.GetTriangleStream(_stream);
  const host::Color topColor = this->topColor(), bottomColor = this->bottomColor();
  for (size_t i = 0; i < _stream.size(); ++i) {
    // Six vertices make one character, so vertex 8 is corner 2, {1, 0}, the bottom right. This
    // holds only while the stream consists of whole characters.
    const host::Vector2 p = VerticesPositions[i % VerticesPositions.size()];
    // Horizontal puts the bottom colour at the left here, the reverse of UIGradient.
    const float corner = gradientStyle() == GradientStyle::Vertical ? p.y : p.x;
    const float f = std::clamp(corner + colorFadeOffset(), 0.0f, 1.0f);
    _stream[i].color = static_cast<host::Color32>(bottomColor + (topColor - bottomColor) * f);
  }
  vertices.SetTriangleStream(_stream);
}

void FrameGradient::ApplyStyle(FrameGradientType type) {
  if (type == FrameGradientType::None) return;
  if (const auto settings = FrameGradientAssetCollection::GetAsset(type)) ApplyStyle(*settings);
}

void FrameGradient::ApplyStyle(const FrameGradientSettings& settings) {
  _frameGradientType = settings.frameGradientType;
  // This call is virtual, so a gradient with rays also colours its rays.
  ApplyGradient(settings);
}

}  // namespace fernwake::ui
