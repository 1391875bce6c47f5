#include "host/render/camera.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/loop/screen.h"

namespace host {

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
  const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
  return Rect::MinMax(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const Rect px = pixelRect();
  return px.height > 0 ? px.width / px.height : 1.0f;
}

Vector3 Camera::position() const { return gameObject().transform().position(); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = gameObject().transform();
  const Vector3 view = t.rotation().Inverse() * (world - t.position());
  const Rect px = pixelRect();
  const float halfHeight = orthographicSize;
  const float halfWidth = orthographicSize * aspect();
  const float nx = halfWidth != 0.0f ? view.x / halfWidth : 0.0f;
  const float ny = halfHeight != 0.0f ? view.y / halfHeight : 0.0f;
  return {px.x + (nx + 1.0f) * 0.5f * px.width, px.y + (ny + 1.0f) * 0.5f * px.height, view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform& t = gameObject().transform();
  const Rect px = pixelRect();
  const float nx = px.width > 0 ? (screen.x - px.x) / px.width * 2.0f - 1.0f : 0.0f;
  const float ny = px.height > 0 ? (screen.y - px.y) / px.height * 2.0f - 1.0f : 0.0f;
  const Vector3 view{nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
  return t.position() + t.rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 forward = gameObject().transform().rotation() * Vector3{0, 0, 1};
  const float length = forward.magnitude();
  return {ScreenToWorldPoint({screen.x, screen.y, 0}), length > 0 ? forward * (1.0f / length) : Vector3{0, 0, 1}};
}

}  // namespace host
