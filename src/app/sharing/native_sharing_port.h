#pragma once
// The platform's share sheet, provided by device integration. This host has no share sheet, so
// CreateNativeSharing answers none unless device integration (or a test) installs a factory.

#include <functional>
#include <memory>
#include <string>

#include "host/render/camera.h"
#include "host/render/texture.h"
#include "host/routines/routine.h"

namespace fernwake::app {

class INativeSharing {
 public:
  virtual ~INativeSharing() = default;
  // Captures the screen at the end of the frame and opens the share sheet with the picture.
  virtual host::Routine CreateAndShareScreenshotFromScreenRoutine(std::string header, std::string body) = 0;
  // The camera alone drawn into a new texture of the screen's size; none when it cannot be drawn.
  virtual std::shared_ptr<host::Texture> CreateRenderTextureFromCamera(const host::Camera& camera) = 0;
};

class NativeSharing {
 public:
  NativeSharing() = delete;
  using Factory = std::function<std::unique_ptr<INativeSharing>()>;

  // None without a platform share sheet.
  static std::unique_ptr<INativeSharing> CreateNativeSharing();
  // An empty factory puts back "none".
  static void InstallFactory(Factory factory);
};

}  // namespace fernwake::app
