#include "views/buildings/building_image_components.h"

#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {

void BuildingImageComponent::Show(const app::GridTileProperties&, float) { gameObject().SetActive(true); }

void BuildingImageComponent::Hide() { gameObject().SetActive(false); }

void BuildingImageShadow::Show(const app::GridTileProperties& properties, float size) {
  BuildingImageComponent::Show(properties, size);
  if (host::Image* image = _image.get()) {
    host::RectTransform::Ensure(image->gameObject()).SetAnchoredPosition3D({0, -size / SizeFactor - _heightOffset, 0});
  }
}

void BuildingImageShadow::SetMaterial(const std::shared_ptr<host::Material>& material) {
  if (host::Image* image = _image.get()) image->SetMaterial(material);
}

void BuildingImageSurfaceFloor::Show(const app::GridTileProperties& properties, float size) {
  BuildingImageComponent::Show(properties, size);
  host::Image* image = _image.get();
  if (image == nullptr) return;
  const auto surface = ui::SurfaceSpriteAssetCollection::GetAsset(properties.SurfaceType());
  image->SetSprite(surface != nullptr ? surface->Floor : nullptr);
  host::RectTransform::Ensure(image->gameObject()).SetAnchoredPosition3D({0, -size / BuildingImageShadow::SizeFactor, 0});
}

void BuildingImageSurfaceFloor::SetMaterial(const std::shared_ptr<host::Material>& material) {
  if (host::Image* image = _image.get()) image->SetMaterial(material);
}

}  // namespace fernwake::views
