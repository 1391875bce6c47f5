#pragma once
// Whether a component is a transform, asked of every component added and of every component a
// layout looks at. A dynamic cast walks the component's whole class hierarchy, comparing type
// names as it goes, which for the deep hierarchies of views and renderers cost more than the rest
// of adding them; the answer is kept per dynamic type instead, by each thread.

#include <typeinfo>
#include <unordered_map>

#include "host/core/component.h"
#include "host/core/transform.h"

namespace host::detail {

inline bool IsTransform(const Component& component) {
  // Keyed by the type's own record: a type with two records (never in one static program) only
  // gets its answer twice.
  thread_local std::unordered_map<const std::type_info*, bool> known;
  const std::type_info& type = typeid(component);
  auto it = known.find(&type);
  if (it == known.end()) it = known.emplace(&type, dynamic_cast<const Transform*>(&component) != nullptr).first;
  return it->second;
}

}  // namespace host::detail
