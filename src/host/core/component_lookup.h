#pragma once
// GameObject::Get through the remembered casts of host/core/fast_cast.h, for the lookups made for
// every one of thousands of views as a park's island is shown. Answers as Get<T> does.

#include <cstddef>
#include <iterator>

#include "host/core/component.h"
#include "host/core/fast_cast.h"
#include "host/core/game_object.h"

namespace host {

template <class T>
T* FindComponent(const GameObject& object) {
  Component* components[16];
  const size_t count = object.GetAllInto<Component>(components, std::size(components));
  if (count > std::size(components)) return object.Get<T>();
  for (size_t i = 0; i < count; ++i) {
    if (T* found = FastCast<T>(components[i])) return found;
  }
  return nullptr;
}

}  // namespace host
