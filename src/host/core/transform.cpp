#include "host/core/transform.h"

#include <limits>

#include "host/core/game_object.h"

namespace host {
namespace {

// A vector through the local rotation and scale of `t` and of every parent above it.
Vector3 TransformVector(const Transform& t, Vector3 v) {
  for (const Transform* p = &t; p != nullptr; p = p->parent()) {
    v = p->localRotation() * Vector3::Scale(p->localScale(), v);
  }
  return v;
}

// Division by a scale where an axis scaled to 0 gives 0 rather than an infinity.
Vector3 DivideByScale(Vector3 v, Vector3 scale) {
  auto div = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
  return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  MarkChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  localRotation_ = rotation.Normalized();
  localEuler_ = localRotation_.eulerAngles();
  MarkChanged();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  localEuler_ = degrees;
  localRotation_ = Quaternion::Euler(degrees);
  MarkChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  MarkChanged();
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
  const Transform* p = parent();
  SetLocalPosition(p != nullptr ? p->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* p = parent(); p != nullptr; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quaternion rotation) {
  const Transform* p = parent();
  SetLocalRotation(p != nullptr ? p->rotation().Inverse() * rotation.Normalized() : rotation);
}

Vector3 Transform::lossyScale() const {
  // The world axes of this transform, turned back by its world rotation: what is left on the
  // diagonal is the scale, what would be off it is the skew that cannot be shown as a scale.
  const Quaternion back = rotation().Inverse();
  return {(back * TransformVector(*this, {1, 0, 0})).x, (back * TransformVector(*this, {0, 1, 0})).y,
          (back * TransformVector(*this, {0, 0, 1})).z};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = local;
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* p = parent();
  const Vector3 inParent = p != nullptr ? p->InverseTransformPoint(world) : world;
  return DivideByScale(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

Transform* Transform::parent() const {
  const GameObject* p = gameObject().Parent();
  return p != nullptr ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject& self = gameObject();
  GameObject* target = parent != nullptr ? &parent->gameObject() : nullptr;
  if (!worldPositionStays) {
    self.SetParent(target);
    return;
  }
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  self.SetParent(target);
  // Refused moves leave the parent as it was; rewriting the placement then changes nothing.
  if (self.Parent() != target) return;
  SetRotation(worldRotation);
  const Transform* now = this->parent();
  if (now != nullptr) {
    const Vector3 parentScale = now->lossyScale();
    Vector3 scale = localScale_;
    // An axis the parent flattens to 0 keeps its local scale: no local scale would restore it.
    if (parentScale.x != 0.0f) scale.x = worldScale.x / parentScale.x;
    if (parentScale.y != 0.0f) scale.y = worldScale.y / parentScale.y;
    if (parentScale.z != 0.0f) scale.z = worldScale.z / parentScale.z;
    SetLocalScale(scale);
  } else {
    SetLocalScale(worldScale);
  }
  SetPosition(worldPosition);
}

size_t Transform::childCount() const { return gameObject().ChildCount(); }

Transform* Transform::GetChild(size_t index) const {
  GameObject* child = gameObject().GetChild(index);
  return child != nullptr ? &child->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return gameObject().SiblingIndex(); }

void Transform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }

void Transform::SetAsLastSibling() { gameObject().SetSiblingIndex(std::numeric_limits<int>::max()); }

void Transform::MarkChanged() {
  PlacementChanged();
  hasChanged_ = true;
  placementStamp_ = placementVersion_;
  // A derived transform may place itself in its constructor, before it is on an object.
  if (owner_ == nullptr) return;
  for (GameObject* child : gameObject().Children()) child->transform().MarkChanged();
}

}  // namespace host
