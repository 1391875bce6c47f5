#pragma once
// Optional parts of a UI building picture, shown with the picture's record and width: the shadow
// under it and the floor of the record's surface.

#include <memory>

#include "app/records/grid_tile_properties.h"
#include "host/core/component.h"
#include "host/render/material.h"
#include "host/ui/image.h"

namespace fernwake::views {

class BuildingImageComponent : public host::Behaviour {
 public:
  virtual void Show(const app::GridTileProperties& properties, float size);
  virtual void Hide();
  virtual void SetMaterial(const std::shared_ptr<host::Material>& material) = 0;
};

class BuildingImageShadow final : public BuildingImageComponent {
 public:
  static constexpr float SizeFactor = 20;

  explicit BuildingImageShadow(host::Ref<host::Image> image = {}, float heightOffset = 10)
      : _image(image), _heightOffset(heightOffset) {}

  // Below the picture by a twentieth of its width and the height offset.
  void Show(const app::GridTileProperties& properties, float size) override;
  void SetMaterial(const std::shared_ptr<host::Material>& material) override;

 private:
  host::Ref<host::Image> _image;
  float _heightOffset;
};

class BuildingImageSurfaceFloor final : public BuildingImageComponent {
 public:
  explicit BuildingImageSurfaceFloor(host::Ref<host::Image> image = {}) : _image(image) {}

  // The floor sprite of the record's surface, a twentieth of the width below the picture.
  void Show(const app::GridTileProperties& properties, float size) override;
  void SetMaterial(const std::shared_ptr<host::Material>& material) override;

 private:
  host::Ref<host::Image> _image;
};

}  // namespace fernwake::views
