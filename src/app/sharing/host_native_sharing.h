#pragma once
// The host's sharing, for a host that draws its frames: there is no share sheet, so a shared picture
// is saved as a PNG in a folder ("Screenshots" under the data folder) and the header, the text and
// the file are logged in place of the sheet. Pictures of a camera are drawn by the host's renderer.

#include <memory>
#include <string>

#include "app/sharing/native_sharing_port.h"
#include "host/render/frame_renderer.h"

namespace fernwake::app {

class HostNativeSharing final : public INativeSharing {
 public:
  static constexpr const char* ScreenshotsFolderName = "Screenshots";

  explicit HostNativeSharing(std::string screenshotsFolder) : _folder(std::move(screenshotsFolder)) {}

  host::Routine CreateAndShareScreenshotFromScreenRoutine(std::string header, std::string body) override;
  std::shared_ptr<host::Texture> CreateRenderTextureFromCamera(const host::Camera& camera) override;

  // A drawn frame as a texture (rows from the bottom up, as textures keep them).
  static std::shared_ptr<host::Texture> ToTexture(const host::RenderedFrame& frame);
  const std::string& Folder() const { return _folder; }
  // The file the last share wrote; empty before one succeeded.
  const std::string& LastSharedFile() const { return _lastSharedFile; }

 private:
  static host::Routine ShareRoutine(HostNativeSharing* self, std::weak_ptr<const void> alive, std::string header,
                                    std::string body);

  std::string _folder;
  std::string _lastSharedFile;
  int _shared = 0;
  std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
};

}  // namespace fernwake::app
