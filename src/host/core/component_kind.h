#pragma once
// Whether a component is a transform, asked of every component added and of every component a
// layout looks at; the cast's answer is remembered (host/core/fast_cast.h), as a dynamic cast
// through the deep hierarchies of views and renderers cost more than the rest of adding them.

#include "host/core/component.h"
#include "host/core/fast_cast.h"
#include "host/core/transform.h"

namespace host::detail {

inline bool IsTransform(const Component& component) { return FastCast<const Transform>(&component) != nullptr; }

}  // namespace host::detail
