#pragma once
// Meshes as data (vertices, texture coordinates, triangles, normals), the component that holds one
// for its object, per-renderer material property blocks, and the renderer that draws a mesh with
// its material in its sorting layer and order (host/render/draw_list.h).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/math/bounds.h"
#include "host/math/vector.h"
#include "host/render/sprite_renderer.h"
#include "host/render/texture.h"

namespace host {

class Mesh {
 public:
  std::string name;
  // Local positions; uv, when given, holds one texture coordinate per vertex.
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  // Three vertex indices a triangle.
  std::vector<int> triangles;
  std::vector<Vector3> normals;

  // Each vertex's normal: the normalised sum of the normals of the triangles it belongs to
  // (counter-clockwise as seen from the front). Triangles naming a vertex that does not exist are
  // skipped.
  void RecalculateNormals();
  // The box around the vertices; empty at the origin without vertices.
  Bounds bounds() const;
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

// Values that override a material's for one renderer alone, by shader property name.
class MaterialPropertyBlock {
 public:
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  void SetFloat(std::string_view name, float value);
  // None, and 0, when not set.
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasProperty(std::string_view name) const;
  bool isEmpty() const { return textures_.empty() && floats_.empty(); }
  void Clear();

 private:
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
};

// Draws its object's MeshFilter mesh.
class MeshRenderer : public Renderer {
 public:
  // Copies the block's values (an empty block clears the renderer's).
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  // The mesh's box through the object's transform.
  Bounds bounds() const override;

 private:
  MaterialPropertyBlock block_;
};

}  // namespace host
