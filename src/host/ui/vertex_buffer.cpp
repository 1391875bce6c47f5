/*
 * Keeps vertices and the triangle indices over them, and converts between that indexed form and a
 * flat list of three vertices per triangle. A trip through the flat list shares no vertices: a
 * quad goes in as four and comes back as six.
 */
#include "host/ui/vertex_buffer.h"

#include <stdexcept>

namespace host {

void VertexBuffer::AddTriangle(int a, int b, int c) {
  const auto n = static_cast<int>(vertices_.size());
  if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
    throw std::out_of_range("VertexBuffer::AddTriangle: index names no vertex");
  }
  indices_.insert(indices_.end(), {a, b, c});
}

void VertexBuffer::AddQuad(const UiVertex& v0, const UiVertex& v1, const UiVertex& v2, const UiVertex& v3) {
  // Taken before the insert, so with 4 vertices present the indices are 4, 5, 6 and 6, 7, 4.
  const auto start = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), {v0, v1, v2, v3});
  indices_.insert(indices_.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
}

void VertexBuffer::GetTriangleStream(std::vector<UiVertex>& out) const {
  out.clear();
  out.reserve(indices_.size());
  for (int i : indices_) out.push_back(vertices_[static_cast<size_t>(i)]);
}

void VertexBuffer::SetTriangleStream(const std::vector<UiVertex>& stream) {
  // A stream of 8 keeps 6.
  const size_t n = stream.size() - stream.size() % 3;
  vertices_.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
  indices_.resize(n);
  for (size_t i = 0; i < n; ++i) indices_[i] = static_cast<int>(i);
}

}  // namespace host
