#include "host/input/colliders2d.h"

#include <string>

#include "host/core/log.h"

namespace host {
namespace {

void LogBadIndex(int index, int count) {
  EngineLog::Error("PolygonCollider2D: path index " + std::to_string(index) + " is out of range (" +
                   std::to_string(count) + " paths).");
}

}  // namespace

void PolygonCollider2D::SetPathCount(int count) {
  if (count < 0) {
    EngineLog::Error("PolygonCollider2D: a path count of " + std::to_string(count) + " was refused.");
    return;
  }
  paths_.resize(static_cast<size_t>(count));
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount()) {
    LogBadIndex(index, pathCount());
    return {};
  }
  return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  if (index < 0 || index >= pathCount()) {
    LogBadIndex(index, pathCount());
    return;
  }
  paths_[static_cast<size_t>(index)] = std::move(points);
}

}  // namespace host
