#pragma once
// The island's background: images laid out in rows of a fixed count, left to right, rows going
// down, each 1024 × 1024 local units, each shown by its own JPEG loader object made from a template
// set in the scene.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/files/jpeg_loader.h"
#include "host/core/component.h"
#include "host/scenes/template.h"

namespace fernwake::views {

// One background image: a JPEG loader over the object's sprite renderer.
class JPEGLoaderComponent : public host::Component {
 public:
  void Init(std::span<const uint8_t> bytes);
  const foundation::JPEGLoader* Loader() const { return _loader.get(); }

 private:
  std::unique_ptr<foundation::JPEGLoader> _loader;
};

class BackgroundLoader : public host::Component {
 public:
  static constexpr float ImageSize = 1024.0f;

  void SetLoaderTemplate(const host::Template<JPEGLoaderComponent>* loaderTemplate) { _template = loaderTemplate; }
  // Image i at (1024 × (i mod n), −1024 × (i div n), 0); a count below 1 is taken as 1.
  void Initialize(const std::vector<std::vector<uint8_t>>& images, int32_t imagesPerRow);
  const std::vector<JPEGLoaderComponent*>& Loaders() const { return _loaders; }

 private:
  const host::Template<JPEGLoaderComponent>* _template = nullptr;
  std::vector<JPEGLoaderComponent*> _loaders;
};

}  // namespace fernwake::views
