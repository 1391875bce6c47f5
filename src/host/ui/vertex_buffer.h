#pragma once
// The vertices a UI graphic builds: UiVertex (position, 32-bit colour, texture coordinate) and the
// VertexBuffer a graphic fills and its mesh modifiers rewrite. Nothing draws; tests and a later
// renderer read the vertices back.

#include <cstddef>
#include <vector>

#include "host/math/color.h"
#include "host/math/vector.h"

namespace host {

struct UiVertex {
  Vector3 position;
  Color32 color{255, 255, 255, 255};
  Vector2 uv0;
  bool operator==(const UiVertex&) const = default;
};

// Vertices with triangles over them (three indices each). Quads are four vertices in order around
// the quad, made into the triangles (0, 1, 2) and (2, 3, 0).
class VertexBuffer {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  size_t vertexCount() const { return vertices_.size(); }
  size_t indexCount() const { return indices_.size(); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  const UiVertex& GetVertex(size_t i) const { return vertices_.at(i); }
  void SetVertex(size_t i, const UiVertex& v) { vertices_.at(i) = v; }

  void AddVert(const UiVertex& v) { vertices_.push_back(v); }
  // Indices must name vertices already added; others are refused (std::out_of_range).
  void AddTriangle(int a, int b, int c);
  // Four vertices and the two triangles over them.
  void AddQuad(const UiVertex& v0, const UiVertex& v1, const UiVertex& v2, const UiVertex& v3);

  // The triangles as a flat list, three vertices per triangle (what mesh modifiers rewrite).
  void GetTriangleStream(std::vector<UiVertex>& out) const;
  // Replaces the contents with a flat triangle list (its size rounded down to whole triangles).
  void SetTriangleStream(const std::vector<UiVertex>& stream);

 private:
  std::vector<UiVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace host
