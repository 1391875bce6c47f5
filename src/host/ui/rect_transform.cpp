#include "host/ui/rect_transform.h"

#include "host/core/game_object.h"

namespace host {
namespace {

const RectTransform* ParentNode(const RectTransform& node) {
  for (const GameObject* p = node.gameObject().Parent(); p != nullptr; p = p->Parent()) {
    if (const RectTransform* r = p->Get<RectTransform>()) return r;
  }
  return nullptr;
}

}  // namespace

Vector2 RectTransform::TransformPoint(Vector2 local) const {
  Vector2 p{localPosition.x + local.x * localScale.x, localPosition.y + local.y * localScale.y};
  for (const RectTransform* parent = ParentNode(*this); parent != nullptr; parent = ParentNode(*parent)) {
    p = {parent->localPosition.x + p.x * parent->localScale.x, parent->localPosition.y + p.y * parent->localScale.y};
  }
  return p;
}

Vector2 RectTransform::lossyScale() const {
  Vector2 s = localScale;
  for (const RectTransform* parent = ParentNode(*this); parent != nullptr; parent = ParentNode(*parent)) {
    s = {s.x * parent->localScale.x, s.y * parent->localScale.y};
  }
  return s;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  return {TransformPoint({x0, y0}), TransformPoint({x0, y1}), TransformPoint({x1, y1}), TransformPoint({x1, y0})};
}

}  // namespace host
