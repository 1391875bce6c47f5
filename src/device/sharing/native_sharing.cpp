/*
 * Carries a text or a picture to the platform's adapter. Both picture sources, a camera and the
 * current screen, render a frame, turn it into a texture and meet in ShareTexture2D, which writes
 * a PNG and hands its path to ShareScreenshotAndText. The direct share calls let an adapter's
 * exception through, while ShareTexture2D turns a std::exception, its own or one from sharing,
 * into a warning. The screen path runs as a coroutine and has to check that its owner still exists
 * after the wait.
 */
#include "device/sharing/native_sharing.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/sharing/host_native_sharing.h"
#include "host/core/log.h"
#include "host/loop/app.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device {

void AndroidNativeSharingAdapter::ShareText(const std::string&, const std::string& body) {
  _class.CallStaticValue("ShareText", {body});
}

// The braces hold the Java arguments in order, the body and then the path. Both are strings, so a
// swap would still compile.
void AndroidNativeSharingAdapter::ShareScreenshotAndText(const std::string&, const std::string& body,
                                                         const std::string& filePath) {
  _class.CallStaticValue("ShareScreenshotAndText", {body, filePath});
}

std::unique_ptr<NativeSharing> NativeSharing::CreateNativeSharing(std::string temporaryCacheFolder) {
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(CreateBreadcrumb);
  std::unique_ptr<INativeSharingAdapter> adapter;
  try {
    adapter = std::make_unique<AndroidNativeSharingAdapter>();
  } catch (const host::java::NativeException& e) {
    host::EngineLog::Warning(std::string("[NativeSharing] The platform has no share sheet: ") + e.what());
    // Leaves without calling Complete(), so the creation breadcrumb stays open here too. Callers
    // must expect null.
    return nullptr;
  }
  if (crumb) crumb->Complete();
  return std::make_unique<NativeSharing>(std::move(adapter), std::move(temporaryCacheFolder));
}

NativeSharing::NativeSharing(std::unique_ptr<INativeSharingAdapter> adapter, std::string temporaryCacheFolder)
    : _adapter(std::move(adapter)), _cacheFolder(std::move(temporaryCacheFolder)) {}

void NativeSharing::ShareText(const std::string& header, const std::string& body) {
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(ShareTextBreadcrumb);
  _adapter->ShareText(header, body);
  if (crumb) crumb->Complete();
}

void NativeSharing::ShareScreenshotAndText(const std::string& header, const std::string& body,
                                           const std::string& filePath) {
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(ShareScreenshotBreadcrumb);
  _adapter->ShareScreenshotAndText(header, body, filePath);
  if (crumb) crumb->Complete();
}

std::string NativeSharing::ScreenshotFileName(std::string_view productName, const foundation::DateTime& localTime) {
  char stamp[32];
  // Zero padding fixes the stamp at 14 digits: hour 9, minute 5, second 2 end in 090502. With the
  // underscore and ".png" that is 19 characters and a terminator, within the 32 of the buffer.
  std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d%02d%02d%02d.png", localTime.Year(), localTime.Month(),
                localTime.Day(), localTime.Hour(), localTime.Minute(), localTime.Second());
  return std::string(productName) + stamp;
}

std::string NativeSharing::ScreenshotsFolder() const {
  // An empty cache folder gives the relative path "Screenshots".
  return (std::filesystem::path(_cacheFolder) / ScreenshotsFolderName).string();
}

void NativeSharing::ShareTexture2D(const std::string& header, const std::string& body, const host::Texture& texture) {
  try {
    const int width = texture.width(), height = texture.height();
    const std::vector<host::Color32>& pixels = texture.pixels();
    // The signs are tested before the cast, which would turn a negative width into a huge number.
    // Multiplying as size_t avoids int overflow: 50000 x 50000 does not fit an int. The loops
    // below rely on the exact pixel count for their indexes.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
      throw std::runtime_error("the texture " + texture.name + " has no readable pixels");
    // Textures keep the bottom row first; the picture starts at the top.
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // For width 2 and height 3, the output's first pixel reads index (3-1-0)*2+0 = 4, the
        // start of the last stored row, and goes to byte 0.
        const host::Color32& c = pixels[static_cast<size_t>(height - 1 - y) * width + x];
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;  // the screen has no transparency
      }
    const std::string folder = ScreenshotsFolder();
    std::error_code folderError;
    // An existing folder is no error, so this can run for each picture and brings the folder back
    // if the cache was cleared.
    std::filesystem::create_directories(folder, folderError);
    if (folderError) throw std::runtime_error("the folder " + folder + " cannot be made: " + folderError.message());
    const std::string path =
        (std::filesystem::path(folder) /
         ScreenshotFileName(host::Application::Facts().productName, foundation::DateTime::Now()))
            .string();
    std::string error;
    if (!host::WritePngFile(path, width, height, rgba, error))
      throw std::runtime_error("the picture " + path + " was not written: " + error);
    // The sheet gets only the path, so the file must be complete by now, and it is left in place
    // afterwards.
    ShareScreenshotAndText(header, body, path);
  } catch (const std::exception& e) {
    host::EngineLog::Warning(std::string("Failed to share screenshot:\n") + e.what());
  }
}

std::shared_ptr<host::Texture> NativeSharing::CreateRenderTextureFromCamera(const host::Camera& camera) {
  host::RenderedFrame frame;
  if (!host::FrameRenderer::Get().RenderCamera(camera, host::Screen::width(), host::Screen::height(), frame)) {
    host::EngineLog::Warning("[NativeSharing] The camera could not be drawn into a picture");
    return nullptr;
  }
  auto texture = app::HostNativeSharing::ToTexture(frame);
  if (texture) texture->name = "CameraRenderTexture";
  return texture;
}

void NativeSharing::CreateAndShareScreenshotFromCamera(const host::Camera& camera, const std::string& header,
                                                       const std::string& body) {
  std::shared_ptr<host::Texture> texture = CreateRenderTextureFromCamera(camera);
  // Null stands for a failed draw, which has already logged its own warning, or for a frame that
  // gave no texture.
  if (!texture) {
    host::EngineLog::Warning("Failed to share screenshot:\nthe camera could not be drawn");
    return;
  }
  ShareTexture2D(header, body, *texture);
}

host::Routine NativeSharing::CreateAndShareScreenshotFromScreenRoutine(std::string header, std::string body) {
  return ScreenRoutine(this, _lifetime, std::move(header), std::move(body));
}

// A coroutine keeps its own copies of parameters taken by value, so the texts and the lifetime
// token survive the wait; references to the caller's strings might not.
host::Routine NativeSharing::ScreenRoutine(NativeSharing* self, std::weak_ptr<const void> alive, std::string header,
                                           std::string body) {
  co_yield host::EndOfFrame{};
  // Must stay the first step after the wait: self may have been destroyed meanwhile. No other
  // yield follows, so one check is enough.
  if (alive.expired()) co_return;
  host::RenderedFrame frame;
  if (!host::FrameRenderer::Get().RenderCurrentFrame(host::Screen::width(), host::Screen::height(), frame)) {
    host::EngineLog::Warning("Failed to share screenshot:\nthe screen could not be read");
    co_return;
  }
  std::shared_ptr<host::Texture> texture = app::HostNativeSharing::ToTexture(frame);
  if (!texture) {
    host::EngineLog::Warning("Failed to share screenshot:\nthe screen is empty");
    co_return;
  }
  self->ShareTexture2D(header, body, *texture);
}

}  // namespace fernwake::device
