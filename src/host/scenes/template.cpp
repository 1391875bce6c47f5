/*
 * Builds a template's tree with lifecycle callbacks held back, attaches its root and only then
 * lets it activate.
 */
#include "host/scenes/template.h"

#include <stdexcept>

#include "host/loop/host.h"

namespace host {

Component& TemplateInstancer::Instantiate(const TemplateBase& source, GameObject* parent) {
  Host& host = Host::Get();
  const size_t mark = host.BeginBuild();
  Component* made = nullptr;
  try {
    made = &source.BuildRoot();
    // Refuses a component that is already destroyed or lies outside the trees under construction,
    // before any object is moved.
    if (made->IsDestroyed() || !host.InSuspendedTree(made->gameObject())) {
      throw std::logic_error("The template '" + source.name() + "' answered a component it did not build.");
    }
    GameObject& root = made->gameObject().Root();
    if (parent != nullptr) root.SetParent(parent);
  } catch (...) {
    host.EndBuild(mark, true);
    throw;
  }
  host.EndBuild(mark, false);
  return *made;
}

}  // namespace host
