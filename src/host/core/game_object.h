#pragma once
// Scene objects: a named node with a transform, components, an active flag and ordered children.
// Objects are owned by the host; code holds plain pointers for the moment and Ref<T> across frames.

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/component.h"
#include "host/core/fast_cast.h"
#include "host/core/inline_room.h"
#include "host/core/object.h"
#include "host/core/transform.h"
#include "host/scenes/scene.h"

namespace host {

class GameObject final : public Object {
 public:
  // A new object, active, under `parent` (last child) or at the root.
  static GameObject& Create(std::string name = "GameObject", GameObject* parent = nullptr);

  // Adds a component built from the arguments. On an object active in its hierarchy its OnCreate
  // and (if enabled) OnEnable run inside this call. A type derived from Transform replaces the
  // object's plain transform (see host/core/transform.h); an object that already has a derived
  // transform refuses a second one with std::logic_error.
  template <class T, class... A>
  T& Add(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "Add takes a component type");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // The first component of type T (or derived from it), or nullptr. The lookups cast through
  // FastCast: views ask these of thousands of objects with deep class trees as a park is shown.
  template <class T>
  T* Get() const {
    for (const auto& c : components_) {
      if (auto* t = FastCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = FastCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // The components of type T (or derived from it) into `out`, at most `capacity` of them; answers
  // how many there are in all, so a caller that finds more than its room asks GetAll. Allocates
  // nothing, for lookups made every frame.
  template <class T>
  size_t GetAllInto(T** out, size_t capacity) const {
    size_t n = 0;
    for (const auto& c : components_) {
      if (auto* t = FastCast<T>(c.get())) {
        if (n < capacity) out[n] = t;
        ++n;
      }
    }
    return n;
  }
  // This object and then its descendants depth first (an object before its children); without
  // includeInactive, objects not active in their hierarchy are skipped.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = Get<T>()) return t;
    for (const GameObject* child : children_) {
      if (T* t = child->GetInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, out);
    return out;
  }
  // This object and then its ancestors, nearest first; without includeInactive, objects not active
  // in their hierarchy are skipped.
  template <class T>
  T* GetInParents(bool includeInactive = false) const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (T* t = o->Get<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAllInParents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      for (T* t : o->GetAll<T>()) out.push_back(t);
    }
    return out;
  }
  // Counts the transform too.
  size_t ComponentCount() const { return components_.size(); }
  // Changes whenever a component is added, replaced or removed: caches of component lookups
  // compare it.
  uint64_t componentsVersion() const { return componentsVersion_; }
  // The object's transform: the plain one, or the derived one that replaced it.
  Transform& transform() const { return *transform_; }

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }

  // The object's scene layer (host/core/layers.h), 0 unless set. A layer outside 0..31 is refused
  // with an error. Children keep their own layers.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool activeInHierarchy() const;

  GameObject* Parent() const { return parent_; }
  // Moves the object under `parent` (nullptr: to the root) at `index` among its children (-1 or
  // past the end: last), keeping its local placement (Transform::SetParent can keep the world
  // one). Refused with an error for a destroyed parent, or one inside this object.
  void SetParent(GameObject* parent, int index = -1);
  const std::vector<GameObject*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  // nullptr when out of range.
  GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Puts these children first, in this order, and the other children after them in their order:
  // what moving each to the front in reverse order gives, in one pass. Objects that are not
  // children of this one (or are listed twice) are skipped.
  void MoveChildrenToFront(const std::vector<GameObject*>& children);
  GameObject& Root();

  // A root marked with KeepAcrossScenes.
  bool keptAcrossScenes() const;
  // The scene of the object's root.
  Scene scene() const;

 private:
  friend class Host;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetAll<T>()) out.push_back(t);
    for (const GameObject* child : children_) child->CollectInChildren(includeInactive, out);
  }

  // The plain transform every object starts with, made inside the object rather than on its own;
  // declared before the list, so that it goes after the other components.
  Transform builtInTransform_;
  // Room for the first four components (the transform among them) inside the object, which is as
  // many as most objects get: the list's own block cost an allocation for each of a park's tens of
  // thousands of objects. Declared before the list, which gives its blocks back into it.
  InlineRoom<4 * sizeof(ComponentPtr), alignof(ComponentPtr)> componentsRoom_;
  std::pmr::vector<ComponentPtr> components_{&componentsRoom_};  // the transform first
  uint64_t componentsVersion_ = 0;
  Transform* transform_ = nullptr;
  std::vector<GameObject*> children_;
  GameObject* parent_ = nullptr;
  bool activeSelf_ = true;
  int layer_ = 0;
  bool suspended_ = false;  // made during a build that has not ended yet
  bool reorderMark_ = false;  // inside MoveChildrenToFront only
  int scene_ = 0;           // for a root: its scene's handle
  int64_t rootOrder_ = 0;   // for a root: its place among its scene's roots (ascending)
  size_t order_ = 0;  // slot in the host's creation-ordered list
};

// Destroys at the end of the current frame (in the deferred-destroy phase); the object stays
// present until then. Destroying an object destroys its components and children.
void Destroy(Object& object);
// Destroys at the end of the first frame in which `seconds` of scaled time have passed.
void Destroy(Object& object, float seconds);
// Destroys now: disable and destroy callbacks run inside this call.
void DestroyNow(Object& object);
// Moves a root object to the holder of objects that survive scene changes (host/scenes/).
void KeepAcrossScenes(GameObject& object);

}  // namespace host
