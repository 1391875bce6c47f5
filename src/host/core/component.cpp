/*
 * Ties components to their owning object: access to it, enabling and permission to run routines
 * all depend on owner_.
 */
#include "host/core/component.h"

#include "host/core/game_object.h"
#include "host/loop/host.h"

namespace host {

void detail::ComponentDeleter::operator()(Component* component) const {
  if (!component->builtIn_) delete component;
}

GameObject& Component::gameObject() const {
  if (owner_ == nullptr) throw MissingObjectError("The component is not on an object yet.");
  return *owner_;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed when the host syncs; without an owner only the flag is kept.
  if (owner_ != nullptr) Host::Get().Sync(*this);
}

bool Behaviour::CanRunRoutines() const {
  return owner_ != nullptr && enabled_ && !IsDestroyed() && !IsBeingDestroyed() &&
         owner_->activeInHierarchy();
}

std::string Behaviour::RoutineHostText() const {
  return "the object '" + (owner_ != nullptr ? owner_->name : std::string()) + "'";
}

}  // namespace host
