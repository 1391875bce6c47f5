#include "host/render/sprite_renderer.h"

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

}  // namespace host
