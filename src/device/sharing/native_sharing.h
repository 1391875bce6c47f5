#pragma once
// Sharing over the phone's share sheet: the maker's Java sharing adapter opens it with a text, or
// with a screenshot saved as a PNG in the app's temporary cache folder ("Screenshots") plus a text.
// Every call into the adapter leaves a breadcrumb, so a hang inside the share sheet is traced.

#include <memory>
#include <string>
#include <string_view>

#include "app/sharing/native_sharing_port.h"
#include "foundation/values/date_time.h"
#include "host/native/java.h"

namespace fernwake::device {

class INativeSharingAdapter {
 public:
  virtual ~INativeSharingAdapter() = default;
  virtual void ShareText(const std::string& header, const std::string& body) = 0;
  virtual void ShareScreenshotAndText(const std::string& header, const std::string& body,
                                      const std::string& filePath) = 0;
};

// The Java adapter's static methods; the header is not passed (the platform's sheet has none).
// A Java failure reaches the caller.
class AndroidNativeSharingAdapter final : public INativeSharingAdapter {
 public:
  static constexpr const char* NativeClassName = "net.brevanta.nativesharing.NativeSharingAdapter";

  // Throws host::java::NativeException when the platform has no adapter class.
  AndroidNativeSharingAdapter() : _class(host::java::Class::ForName(NativeClassName)) {}
  void ShareText(const std::string& header, const std::string& body) override;
  void ShareScreenshotAndText(const std::string& header, const std::string& body, const std::string& filePath) override;

 private:
  host::java::Class _class;
};

class NativeSharing final : public app::INativeSharing {
 public:
  static constexpr std::string_view CreateBreadcrumb = "native_sharing_create";
  static constexpr std::string_view ShareTextBreadcrumb = "native_sharing_share_text";
  static constexpr std::string_view ShareScreenshotBreadcrumb = "native_sharing_share_screenshot_and_text";
  static constexpr const char* ScreenshotsFolderName = "Screenshots";

  // The platform's adapter, made inside its breadcrumb; none (logged) when the platform has none.
  // `temporaryCacheFolder` is the app's cache folder, which the platform may clear.
  static std::unique_ptr<NativeSharing> CreateNativeSharing(std::string temporaryCacheFolder);

  NativeSharing(std::unique_ptr<INativeSharingAdapter> adapter, std::string temporaryCacheFolder);

  // Forward to the adapter inside their breadcrumbs; a failure of the adapter reaches the caller
  // and leaves the breadcrumb incomplete.
  void ShareText(const std::string& header, const std::string& body);
  void ShareScreenshotAndText(const std::string& header, const std::string& body, const std::string& filePath);
  // Writes the texture as a PNG named after the product and the local time to the second (a second
  // picture of the same second overwrites the first), then shares it. Any failure is logged as a
  // warning and shares nothing.
  void ShareTexture2D(const std::string& header, const std::string& body, const host::Texture& texture);
  // Draws the camera alone at the screen's size and shares that picture.
  void CreateAndShareScreenshotFromCamera(const host::Camera& camera, const std::string& header,
                                          const std::string& body);

  host::Routine CreateAndShareScreenshotFromScreenRoutine(std::string header, std::string body) override;
  std::shared_ptr<host::Texture> CreateRenderTextureFromCamera(const host::Camera& camera) override;

  // "<product>_yyyyMMddHHmmss.png".
  static std::string ScreenshotFileName(std::string_view productName, const foundation::DateTime& localTime);
  std::string ScreenshotsFolder() const;

 private:
  static host::Routine ScreenRoutine(NativeSharing* self, std::weak_ptr<const void> alive, std::string header,
                                     std::string body);

  std::unique_ptr<INativeSharingAdapter> _adapter;
  std::string _cacheFolder;
  std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
};

}  // namespace fernwake::device
