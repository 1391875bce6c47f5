/*
 * Carries out the object operations that reach beyond one object's own fields. Creation,
 * attaching, reparenting and destruction go straight to the host, while the layer, the active flag
 * and the order of children are changed here first and then announced to it. Questions about the
 * hierarchy are answered by walking the parent links upwards, and the scene is read from the root
 * at the top of that walk.
 */
#include "host/core/game_object.h"

#include <algorithm>
#include <string>

#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/scenes/scene_state.h"

namespace host {

GameObject& GameObject::Create(std::string name, GameObject* parent) {
  return Host::Get().CreateObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> component) { Host::Get().Attach(*this, std::move(component)); }

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerMask::kLayerCount) {
    EngineLog::Error("GameObject '" + name + "': layer " + std::to_string(layer) + " is out of range (0 to 31).");
    return;
  }
  // Setting the value it already has announces nothing.
  if (layer_ == layer) return;
  layer_ = layer;
  Host::ShapeChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Host::ShapeChanged();
  // A destroyed object still records the flag, but is not refreshed and its parent is not told.
  if (IsDestroyed()) return;
  Host::Get().Refresh(*this);
  Host::Get().ChildrenChanged(parent_);
}

// One inactive ancestor is enough to make the whole branch below it inactive.
bool GameObject::activeInHierarchy() const {
  if (IsDestroyed()) return false;
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetParent(GameObject* parent, int index) { Host::Get().SetParent(*this, parent, index); }

int GameObject::SiblingIndex() const {
  if (parent_ != nullptr) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  // A root has no parent list to search, so its place comes from the host's list of the scene's
  // roots, or 0 if it is not there.
  auto roots = Host::Get().RootObjects(scene());
  auto it = std::find(roots.begin(), roots.end(), this);
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (parent_ == nullptr) {
    Host::Get().SetRootSiblingIndex(*this, index);
    return;
  }
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // The index counts places after the removal: with A B C D, moving A to 2 leaves B C D and gives
  // B C A D. A negative index means first here, while SetParent takes -1 as last.
  const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
  Host::Get().ChildrenChanged(parent_);
}

void GameObject::MoveChildrenToFront(const std::vector<GameObject*>& children) {
  std::vector<GameObject*> order;
  order.reserve(children_.size());
  // Mark the listed children through their parent link, so the pass stays linear.
  std::vector<GameObject*> listed;
  for (GameObject* child : children) {
    // The mark also catches a child listed twice: its second mention is skipped.
    if (child == nullptr || child->parent_ != this || child->reorderMark_) continue;
    child->reorderMark_ = true;
    listed.push_back(child);
  }
  if (listed.empty()) return;
  bool changed = false;
  size_t i = 0;
  for (GameObject* child : listed) {
    changed = changed || i >= children_.size() || children_[i] != child;
    order.push_back(child);
    ++i;
  }
  for (GameObject* child : children_) {
    if (child->reorderMark_) continue;
    // The size of the new order is the place this child is about to take. With A B C, listing A
    // and B finds every child in place and announces nothing.
    changed = changed || children_[order.size()] != child;
    order.push_back(child);
  }
  // Cleared before the early return below, as a mark left behind would make the next call skip
  // that child.
  for (GameObject* child : listed) child->reorderMark_ = false;
  if (!changed) return;
  children_ = std::move(order);
  Host::Get().ChildrenChanged(this);
}

GameObject& GameObject::Root() {
  GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return *o;
}

// A child of a kept root answers false: only the root itself counts.
bool GameObject::keptAcrossScenes() const { return parent_ == nullptr && scene_ == detail::kKeptSceneHandle; }

Scene GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return Scene(o->scene_);
}

void Destroy(Object& object) { Host::Get().Destroy(object); }
void Destroy(Object& object, float seconds) { Host::Get().Destroy(object, seconds); }
void DestroyNow(Object& object) { Host::Get().DestroyNow(object); }
void KeepAcrossScenes(GameObject& object) { Host::Get().KeepAcrossScenes(object); }

}  // namespace host
