#pragma once

// Makes a scene component from a template and attaches it under a parent. The template builds a
// fresh tree (host/scenes/template.h); under a parent the clone keeps its own local position,
// rotation and scale, not its world placement; without one it stays at the top level of the
// active scene. Answers the clone's component.

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/scenes/template.h"

namespace fernwake::foundation::ComponentExtensions {

template <class T>
T& InstantiateTemplate(const host::Template<T>& source, host::GameObject* parent) {
  return host::Instantiate(source, parent);
}

template <class T>
T& InstantiateTemplate(const host::Template<T>& source, const host::Component* parent) {
  return host::Instantiate(source, parent != nullptr ? &parent->gameObject() : nullptr);
}

}  // namespace fernwake::foundation::ComponentExtensions
