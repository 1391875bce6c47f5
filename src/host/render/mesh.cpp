/*
 * Computes normals and boxes for meshes and stores per-renderer overrides. Mesh works on its local
 * vertices alone, while MeshRenderer::bounds takes the mesh from the MeshFilter on the same object
 * and runs it through the transform. Nothing is cached: boxes are computed anew on each call, and
 * normals change only when RecalculateNormals is called.
 */
#include "host/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "host/core/game_object.h"
#include "host/core/transform.h"

namespace host {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3{0, 0, 0});
  const int count = static_cast<int>(vertices.size());
  // Written as i + 2 < size because size() - 2 would wrap for an empty list. Leftover indices are
  // ignored: seven make two triangles.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    const Vector3 e1 = vertices[static_cast<size_t>(b)] - vertices[static_cast<size_t>(a)];
    const Vector3 e2 = vertices[static_cast<size_t>(c)] - vertices[static_cast<size_t>(a)];
    // The cross product e1 × e2, left unnormalised: its length is twice the triangle's area, so
    // larger triangles weigh more in the sum. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
    const Vector3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    for (int v : {a, b, c}) normals[static_cast<size_t>(v)] += n;
  }
  for (Vector3& n : normals) {
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A vertex in no triangle, or only in flat ones, keeps a zero normal instead of dividing by
    // zero.
    n = length > 0 ? n / length : Vector3{0, 0, 0};
  }
}

Bounds Mesh::bounds() const {
  if (vertices.empty()) return Bounds{};
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (const Vector3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // Centre and full size, not half: x from -1 to 3 gives centre 1 and size 4.
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  textures_.insert_or_assign(std::string(name), std::move(texture));
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
  floats_.insert_or_assign(std::string(name), value);
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
  const auto it = textures_.find(name);
  return it != textures_.end() ? it->second : nullptr;
}

// An unset value and a stored 0 look alike here; HasProperty tells them apart.
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  const auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
  return textures_.find(name) != textures_.end() || floats_.find(name) != floats_.end();
}

void MaterialPropertyBlock::Clear() {
  textures_.clear();
  floats_.clear();
}

// Transforms every vertex instead of the corners of the local box, which keeps the result tight
// under rotation at a cost that grows with the mesh. Without a mesh or vertices it is a box of no
// size at the object's position.
Bounds MeshRenderer::bounds() const {
  const Transform& t = gameObject().transform();
  const MeshFilter* filter = gameObject().Get<MeshFilter>();
  if (filter == nullptr || !filter->mesh || filter->mesh->vertices.empty()) return Bounds(t.position(), {0, 0, 0});
  Vector3 lo{0, 0, 0}, hi{0, 0, 0};
  bool first = true;
  for (const Vector3& local : filter->mesh->vertices) {
    const Vector3 v = t.TransformPoint(local);
    // Starts from the first real vertex; starting from zero would stretch the box to the world
    // origin.
    if (first) {
      lo = hi = v;
      first = false;
    }
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

}  // namespace host
