#pragma once
// Whether a component is a transform, asked of every component added and of every component a
// layout looks at: a flag the transform's constructor sets, as even a remembered cast
// (host/core/fast_cast.h) cost more than the rest of adding most components.

#include "host/core/component.h"
#include "host/core/fast_cast.h"
#include "host/core/transform.h"

namespace host::detail {

inline bool IsTransform(const Component& component) { return component.isTransform_; }

}  // namespace host::detail
