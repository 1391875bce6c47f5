#include "host/core/object.h"

#include <atomic>

namespace host {

namespace {
std::atomic<InstanceId> nextInstanceId{1};
}  // namespace

Object::Object()
    : anchor_(std::make_shared<detail::ObjectAnchor>()),
      id_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {
  anchor_->object = this;
}

Object::~Object() { anchor_->object = nullptr; }

}  // namespace host
