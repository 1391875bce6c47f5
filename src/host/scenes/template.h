#pragma once
// Templates: a named, typed builder that makes and wires a fresh subtree of objects and answers
// the component of type T on its root. Instantiate runs the builder with no lifecycle callbacks,
// puts the new root under the parent keeping its local placement (at the top level of the active
// scene without one), then activates the tree: creation and enable callbacks run in hierarchy
// order, or on activation when the parent is inactive.
//
//   const Template<Popup> kPopup("Popup", [] () -> Popup& {
//     GameObject& root = GameObject::Create("Popup");
//     GameObject::Create("Title", &root).Add<Label>();
//     return root.Add<Popup>();
//   });
//   Popup& popup = Instantiate(kPopup, &canvas.gameObject());

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/transform.h"

namespace host {

class TemplateBase {
 public:
  virtual ~TemplateBase() = default;
  const std::string& name() const { return name_; }
  // The type of the component a built tree answers.
  virtual const std::type_info& type() const = 0;

 protected:
  explicit TemplateBase(std::string name) : name_(std::move(name)) {}

 private:
  friend class TemplateInstancer;
  virtual Component& BuildRoot() const = 0;
  std::string name_;
};

template <class T>
class Template final : public TemplateBase {
  static_assert(std::is_base_of_v<Component, T>, "a template answers a component");

 public:
  using Builder = std::function<T&()>;
  Template(std::string name, Builder build) : TemplateBase(std::move(name)), build_(std::move(build)) {}
  const std::type_info& type() const override { return typeid(T); }

 private:
  Component& BuildRoot() const override {
    if (!build_) throw std::invalid_argument("The template '" + name() + "' has no builder.");
    return build_();
  }
  Builder build_;
};

class TemplateInstancer {
 public:
  // Builds, attaches and activates as described above; answers the builder's component. A
  // builder that throws leaves nothing behind (what it made is destroyed silently) and the
  // exception goes to the caller; so does one that answers a component it did not make.
  static Component& Instantiate(const TemplateBase& source, GameObject* parent);
};

template <class T>
T& Instantiate(const Template<T>& source, GameObject* parent = nullptr) {
  return static_cast<T&>(TemplateInstancer::Instantiate(source, parent));
}
template <class T>
T& Instantiate(const Template<T>& source, Transform* parent) {
  return Instantiate(source, parent != nullptr ? &parent->gameObject() : nullptr);
}

}  // namespace host
