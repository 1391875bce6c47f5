/*
 * Turns rendered frames into textures or into PNG files on disk. A camera picture is made at once
 * and returned, while a screen share is a routine that waits for the end of the frame, draws it,
 * makes the folder, writes the file and logs the result. A failure at any step of a share logs a
 * warning and ends it there.
 */
#include "app/sharing/host_native_sharing.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/values/date_time.h"
#include "host/core/log.h"
#include "host/loop/screen.h"
#include "host/render/image_codec.h"

namespace fernwake::app {

std::shared_ptr<host::Texture> HostNativeSharing::ToTexture(const host::RenderedFrame& frame) {
  // An empty frame gives null, so callers must check the result before using it.
  if (frame.width <= 0 || frame.height <= 0) return nullptr;
  auto texture = std::make_shared<host::Texture>(frame.width, frame.height, host::TextureFormat::RGBA32);
  // The width is widened before multiplying, so the product is computed in size_t and not in int.
  std::vector<host::Color32> pixels(static_cast<size_t>(frame.width) * frame.height);
  // For a height of 3, y = 0, 1, 2 reads frame rows 2, 1, 0.
  for (int y = 0; y < frame.height; ++y) {
    // Frames come from the top row down; textures keep the bottom row first.
    const int row = frame.height - 1 - y;
    for (int x = 0; x < frame.width; ++x) {
      const uint8_t* p = frame.At(x, row);
      pixels[static_cast<size_t>(y) * frame.width + x] = host::Color32{p[0], p[1], p[2], p[3]};
    }
  }
  texture->SetPixels(std::move(pixels));
  texture->Apply(false, false);
  return texture;
}

std::shared_ptr<host::Texture> HostNativeSharing::CreateRenderTextureFromCamera(const host::Camera& camera) {
  host::RenderedFrame frame;
  if (!host::FrameRenderer::Get().RenderCamera(camera, host::Screen::width(), host::Screen::height(), frame)) {
    host::EngineLog::Warning("[NativeSharing] The camera could not be drawn into a picture");
    return nullptr;
  }
  auto texture = ToTexture(frame);
  if (texture) texture->name = "CameraRenderTexture";
  return texture;
}

// The routine may still be waiting when this object is destroyed, so it gets a weak reference to
// the lifetime beside the raw pointer. The texts are moved into by-value parameters, which the
// routine keeps for itself across the wait.
host::Routine HostNativeSharing::CreateAndShareScreenshotFromScreenRoutine(std::string header, std::string body) {
  return ShareRoutine(this, _lifetime, std::move(header), std::move(body));
}

host::Routine HostNativeSharing::ShareRoutine(HostNativeSharing* self, std::weak_ptr<const void> alive,
                                              std::string header, std::string body) {
  co_yield host::EndOfFrame{};
  // This must stay between the wait and the first use of self. Nothing below yields again, so one
  // check covers the rest; a new co_yield further down would need its own.
  if (alive.expired()) co_return;
  host::RenderedFrame frame;
  if (!host::FrameRenderer::Get().RenderCurrentFrame(host::Screen::width(), host::Screen::height(), frame)) {
    host::EngineLog::Warning("[NativeSharing] The screen could not be read; nothing was shared");
    co_return;
  }
  std::error_code folderError;
  // A folder that already exists is not an error here, and the error_code overload reports
  // failures without throwing.
  std::filesystem::create_directories(self->_folder, folderError);
  if (folderError) {
    host::EngineLog::Warning("[NativeSharing] The folder " + self->_folder + " cannot be made: " + folderError.message());
    co_return;
  }
  // The time and a running number keep two pictures of one second apart.
  const foundation::DateTime now = foundation::DateTime::UtcNow();
  char name[96];
  // The name brings its own leading slash, as the folder is joined to it by plain concatenation. A
  // third attempt at 14:07:09 UTC ends in "-140709-3.png". The number goes up before the write, so
  // a failed write uses one up too.
  std::snprintf(name, sizeof name, "/screenshot-%04d%02d%02d-%02d%02d%02d-%d.png", now.Year(), now.Month(), now.Day(),
                now.Hour(), now.Minute(), now.Second(), ++self->_shared);
  const std::string path = self->_folder + name;
  std::string error;
  if (!host::WritePngFile(path, frame.width, frame.height, frame.rgba, error)) {
    host::EngineLog::Warning("[NativeSharing] The picture " + path + " was not written: " + error);
    co_return;
  }
  // Set only after the write succeeded, so a failed share leaves the previous file's path in
  // place.
  self->_lastSharedFile = path;
  host::EngineLog::Log("[NativeSharing] Share sheet: header \"" + header + "\", text \"" + body + "\", picture " + path);
}

}  // namespace fernwake::app
