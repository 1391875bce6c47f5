/*
 * Gives each object its own id and makes its handles read absent on destruction.
 */
#include "host/core/object.h"

#include <atomic>

namespace host {

namespace {
std::atomic<InstanceId> nextInstanceId{1};
}  // namespace

Object::Object() : id_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() { ClearAnchor(); }

}  // namespace host
