#include "views/island/background_loader.h"

#include <string>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/transform.h"
#include "host/render/sprite_renderer.h"

namespace fernwake::views {

void JPEGLoaderComponent::Init(std::span<const uint8_t> bytes) {
  // The loader is given no renderer: the object's renderer may be destroyed before this component,
  // and the loader would clear it on its way out. The renderer keeps its own share of the sprite.
  _loader = std::make_unique<foundation::JPEGLoader>(nullptr);
  _loader->Init(bytes);
  if (auto* renderer = gameObject().Get<host::SpriteRendererComponent>()) renderer->sprite = _loader->sprite();
}

void BackgroundLoader::Initialize(const std::vector<std::vector<uint8_t>>& images, int32_t imagesPerRow) {
  if (!_template) {
    host::EngineLog::Error("BackgroundLoader: no JPEG loader template; the background stays empty.");
    return;
  }
  if (imagesPerRow < 1) {
    // A setup without a row length would divide by zero: one image per row keeps every image.
    host::EngineLog::Error("BackgroundLoader: " + std::to_string(imagesPerRow) + " images per row read as 1.");
    imagesPerRow = 1;
  }
  for (size_t i = 0; i < images.size(); ++i) {
    JPEGLoaderComponent& loader = host::Instantiate(*_template, &gameObject());
    loader.Init(images[i]);
    const auto n = static_cast<size_t>(imagesPerRow);
    loader.gameObject().transform().SetLocalPosition(
        host::Vector3{ImageSize * static_cast<float>(i % n), -ImageSize * static_cast<float>(i / n), 0.0f});
    _loaders.push_back(&loader);
  }
}

}  // namespace fernwake::views
