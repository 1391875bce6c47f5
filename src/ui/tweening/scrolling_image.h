#pragma once
// Scrolls the texture of a UI image endlessly: the image draws with an own copy of the template
// material, whose main texture offset moves by scrollOffset texture units per second of scaled
// time. The offset is not wrapped.

#include <memory>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/render/material.h"
#include "host/ui/image.h"

namespace fernwake::ui::tweening {

struct ScrollingImageSettings {
  std::shared_ptr<host::Material> material{};
  host::Ref<host::Image> image{};
  host::Vector2 scrollOffset{};
};

class ScrollingImage : public host::Behaviour {
 public:
  explicit ScrollingImage(ScrollingImageSettings settings)
      : _material(std::move(settings.material)), _image(settings.image), _scrollOffset(settings.scrollOffset) {}

  // The copy the image draws with; none without a template material.
  const std::shared_ptr<host::Material>& MaterialInstance() const { return _materialInstance; }
  host::Vector2 Offset() const { return _offset; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  std::shared_ptr<host::Material> _material;
  host::Ref<host::Image> _image;
  host::Vector2 _scrollOffset;
  std::shared_ptr<host::Material> _materialInstance;
  host::Vector2 _offset;
};

}  // namespace fernwake::ui::tweening
