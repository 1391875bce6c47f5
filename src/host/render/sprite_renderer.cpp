/*
 * Gives out a renderer's materials and works out the box it covers in the world. The first entry
 * of the material list serves both as the shared material and as the place of the private copy, so
 * once material() has run, sharedMaterial() returns that copy too.
 */
#include "host/render/sprite_renderer.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/core/transform.h"

namespace host {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(material));
  else
    sharedMaterials[0] = std::move(material);
}

std::shared_ptr<Material> Renderer::material() {
  if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
  // A material assigned since the last copy is someone else's again: copy that one.
  if (own_.lock() != sharedMaterials[0]) {
    sharedMaterials[0] = sharedMaterials[0]->Copy();
    own_ = sharedMaterials[0];
  }
  return sharedMaterials[0];
}

Bounds Renderer::bounds() const { return Bounds(gameObject().transform().position(), Vector3{}); }

Bounds SpriteRendererComponent::bounds() const {
  const Transform& t = gameObject().transform();
  if (!sprite) return Bounds(t.position(), Vector3{});
  const Bounds local = sprite->bounds();
  const Vector3 lo = local.min(), hi = local.max();
  Vector3 min, max;
  // Bit 0 of corner picks x and bit 1 picks y, so 1 is (hi.x, lo.y) and 2 is (lo.x, hi.y). All
  // four are needed: under rotation any of them can be outermost.
  for (int corner = 0; corner < 4; ++corner) {
    Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, 0);
    if (flipX) p.x = -p.x;  // a flip mirrors the sprite about its pivot
    if (flipY) p.y = -p.y;
    const Vector3 w = t.TransformPoint(p);
    if (corner == 0) {
      // The first corner seeds the box; starting from zero would stretch it to the world origin.
      min = max = w;
    } else {
      min = {std::min(min.x, w.x), std::min(min.y, w.y), std::min(min.z, w.z)};
      max = {std::max(max.x, w.x), std::max(max.y, w.y), std::max(max.z, w.z)};
    }
  }
  return Bounds((min + max) * 0.5f, max - min);
}

}  // namespace host
