#pragma once
// Renderers as scene components: a renderer's sorting layer and order, its enabled flag and its
// materials; the trail renderer; and the sprite renderer, which is also the plain sprite record (host/render/sprite.h) that loaders
// write their sprite into.

#include <memory>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/math/bounds.h"
#include "host/math/color.h"
#include "host/render/material.h"
#include "host/render/sprite.h"
#include "host/render/texture.h"

namespace host {

class Renderer : public Component {
 public:
  bool enabled = true;
  // The sorting layer by id (0: the default layer), and the order inside that layer.
  int sortingLayerID = 0;
  int sortingOrder = 0;

  // The materials as assigned, shared with whatever else uses them.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own copy of its first material, made on first access and kept from then on, so
  // changing it changes this renderer alone. None when it has no material.
  std::shared_ptr<Material> material();

  // The drawn box in the world; a renderer that draws no shape of its own answers an empty box at
  // its object's position.
  virtual Bounds bounds() const;

 private:
  std::weak_ptr<Material> own_;  // the copy material() made, while it is still the first material
};

// Draws a fading trail behind a moving object; here it only counts how often it was cleared.
class TrailRenderer : public Renderer {
 public:
  void Clear() { ++clearCount_; }
  int clearCount() const { return clearCount_; }

 private:
  int clearCount_ = 0;
};

class SpriteRendererComponent : public Renderer, public SpriteRenderer {
 public:
  Color color;
  bool flipX = false;
  bool flipY = false;

  // The sprite's box in the world, through the object's transform (flips included); without a
  // sprite, an empty box at the object's position.
  Bounds bounds() const override;
};

}  // namespace host
