/*
 * Drives NativeSharing against a fake Java registry and checks what reaches the share sheet, what
 * lands in the cache folder and which breadcrumbs complete. A picture travels from a texture, or
 * from the rendered frame, into a PNG under Screenshots and then to a static method of the adapter
 * class; the tests decode that PNG again and search the host's log. The registry and the
 * breadcrumbs are static state and the cache path is the same for all tests of one process, so the
 * fixture clears them around each test.
 */
#include "device/sharing/native_sharing.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/native/device_time.h"
#include "host/native/java.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device {
namespace {

using host::java::FakeRegistry;

// Adds no behaviour of its own; the screen test only needs an object on which a routine can be
// started.
struct SharingRoutineOwner final : host::Behaviour {};

// A file that cannot be opened gives an empty vector, not an error, so a missing picture shows up
// later as a failed decode. Stream buffer iterators copy raw bytes and skip no whitespace, which
// PNG data depends on.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares the whole recorded string, class name, dot and method, so calls to the adapter's other
// methods are not counted.
int CallsOf(std::string_view call) {
  const auto& calls = FakeRegistry::Calls();
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The result points into the given trail, so the caller must keep that vector in a variable while
// using it. The first crumb of the name wins; null means that none was left.
const persistence::PluginBreadcrumb* Crumb(const std::vector<persistence::PluginBreadcrumb>& trail,
                                           std::string_view name) {
  for (const auto& crumb : trail)
    if (crumb.Name == name) return &crumb;
  return nullptr;
}

class DeviceSharingTest : public ::testing::Test {
 protected:
  DeviceSharingTest() {
    FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }
  // The body runs while the members still exist, so the cache path is valid here. remove_all copes
  // with a folder, with the plain file that the failure test puts there, and with nothing at all.
  ~DeviceSharingTest() override {
    FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    std::filesystem::remove_all(cache);
  }
  // A 3 × 2 picture whose top row is red and bottom row green.
  static host::Texture Picture() {
    host::Texture texture(3, 2);
    // SetPixels takes the bottom row first, so the three green pixels lead although they are the
    // lower half of the picture.
    texture.SetPixels({{0, 200, 0, 255}, {0, 200, 0, 255}, {0, 200, 0, 255},
                       {200, 0, 0, 255}, {200, 0, 0, 255}, {200, 0, 0, 255}});
    return texture;
  }
  host::HeadlessHost fx;
  // The process id keeps test processes that run side by side out of each other's folder.
  std::string cache =
      (std::filesystem::temp_directory_path() / ("fernwake-device-sharing-" + std::to_string(::getpid()))).string();
};

TEST_F(DeviceSharingTest, APictureIsSavedInTheCacheAndHandedToTheShareSheetWithoutTheHeader) {
  std::unique_ptr<NativeSharing> sharing = NativeSharing::CreateNativeSharing(cache);
  ASSERT_NE(sharing, nullptr);
  // The clock at a whole second, so that both shares below fall in it.
  const int64_t before = host::DeviceTime::UtcNowTicks();
  const foundation::DateTime at(2026, 3, 9, 14, 5, 7, foundation::DateTimeKind::Utc);
  host::DeviceTime::SetUtcNowTicks(at.Ticks());
  sharing->ShareTexture2D("Fernwake", "Come and see my \"park\"", Picture());
  sharing->ShareTexture2D("Fernwake", "again", Picture());
  // A tick is 100 nanoseconds, so dividing by 1e7 gives seconds. The shift undoes the jump to the
  // fixed time, so that later code does not run on the March date.
  host::DeviceTime::AdjustClock(static_cast<double>(before - at.Ticks()) / 1e7);

  // The clock was set in UTC but the file name is built from local time, hence the conversion
  // before the names are compared.
  const std::string expected =
      (std::filesystem::path(cache) / "Screenshots" /
       NativeSharing::ScreenshotFileName("Fernwake", at.ToLocalTime()))
          .string();
  EXPECT_TRUE(std::regex_match(std::filesystem::path(expected).filename().string(), std::regex("Fernwake_\\d{14}\\.png")));
  // The two pictures of one second share the file; the second overwrote the first.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache + "/Screenshots"), {}), 1);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[NativeSharing] The share sheet opens with the picture " + expected +
                                                        " and the text: Come and see my \"park\""));
  EXPECT_EQ(CallsOf(std::string(AndroidNativeSharingAdapter::NativeClassName) + ".ShareScreenshotAndText"), 2);
  host::DecodedImage decoded;
  std::string error;
  ASSERT_TRUE(host::DecodePng(ReadBytes(expected), decoded, error)) << error;
  ASSERT_EQ(decoded.width, 3);
  ASSERT_EQ(decoded.height, 2);
  EXPECT_EQ(decoded.rgba[0], 200);  // the picture's top row is the texture's top row
  // Start of the second row, green channel: 3 pixels of 4 bytes make 12, plus 1. Together with the
  // red check above, this catches a picture written upside down.
  EXPECT_EQ(decoded.rgba[3 * 4 + 1], 200);

  const auto trail = persistence::PluginBreadcrumbs::GetBreadcrumbs();
  ASSERT_NE(Crumb(trail, NativeSharing::CreateBreadcrumb), nullptr);
  // A completion time of -1.0 marks a call that began and did not finish, so any other value means
  // that it returned.
  EXPECT_NE(Crumb(trail, NativeSharing::CreateBreadcrumb)->CompleteTimeSinceStartup, -1.0);
  ASSERT_NE(Crumb(trail, NativeSharing::ShareScreenshotBreadcrumb), nullptr);
  EXPECT_NE(Crumb(trail, NativeSharing::ShareScreenshotBreadcrumb)->CompleteTimeSinceStartup, -1.0);

  sharing->ShareText("Fernwake", "Just text");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[NativeSharing] The share sheet opens with the text: Just text"));
  EXPECT_EQ(FakeRegistry::OpenHandles(), 1);  // the adapter's class, kept while sharing lives
  sharing.reset();
  EXPECT_EQ(FakeRegistry::OpenHandles(), 0);
}

TEST_F(DeviceSharingTest, FailuresShareNothing) {
  // The cache folder is a file: the picture cannot be written and the sheet stays shut.
  std::filesystem::create_directories(std::filesystem::path(cache).parent_path());
  // The temporary stream is closed at the end of this statement, so the file is on disk before the
  // sharing object first uses the path.
  std::ofstream(cache) << "not a folder";
  std::unique_ptr<NativeSharing> sharing = NativeSharing::CreateNativeSharing(cache);
  ASSERT_NE(sharing, nullptr);
  sharing->ShareTexture2D("Fernwake", "body", Picture());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "Failed to share screenshot:\nthe folder"));
  EXPECT_EQ(CallsOf(std::string(AndroidNativeSharingAdapter::NativeClassName) + ".ShareScreenshotAndText"), 0);

  // A texture without readable pixels.
  host::Texture unread = Picture();
  // The second argument gives up the readable pixels, which leaves a texture that has a size but
  // nothing to encode.
  unread.Apply(false, true);
  // With the blocking file gone the folder could be created, so the next failure can come only
  // from the texture. That Screenshots is still absent shows that the pixels are checked before
  // anything is written.
  std::filesystem::remove(cache);
  sharing->ShareTexture2D("Fernwake", "body", unread);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "has no readable pixels"));
  EXPECT_FALSE(std::filesystem::exists(cache + "/Screenshots"));

  // The adapter fails: a text share passes the failure on and leaves its breadcrumb incomplete;
  // a picture share logs it.
  host::java::FakeClass failing;
  failing.name = AndroidNativeSharingAdapter::NativeClassName;
  for (const char* method : {"ShareText", "ShareScreenshotAndText"})
    failing.staticMethods.emplace_back(method, [](const std::vector<host::java::Value>&) -> host::java::Value {
      throw host::java::NativeException("android.content.ActivityNotFoundException: no sheet", "\tat Adapter");
    });
  // The sharing object was created before this class was registered, yet its next calls meet the
  // failing methods.
  FakeRegistry::Register(std::move(failing));
  EXPECT_THROW(sharing->ShareText("Fernwake", "body"), host::java::NativeException);
  const auto trail = persistence::PluginBreadcrumbs::GetBreadcrumbs();
  ASSERT_NE(Crumb(trail, NativeSharing::ShareTextBreadcrumb), nullptr);
  EXPECT_EQ(Crumb(trail, NativeSharing::ShareTextBreadcrumb)->CompleteTimeSinceStartup, -1.0);
  sharing->ShareTexture2D("Fernwake", "body", Picture());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "Failed to share screenshot:\nandroid.content.ActivityNotFoundException"));

  // A platform without the adapter has no sharing; its breadcrumb stays incomplete.
  FakeRegistry::Unregister(AndroidNativeSharingAdapter::NativeClassName);
  // Clears the crumbs of the shares above, so that the trail holds just the one left by the failed
  // creation.
  persistence::PluginBreadcrumbs::ResetForTesting();
  EXPECT_EQ(NativeSharing::CreateNativeSharing(cache), nullptr);
  const auto created = persistence::PluginBreadcrumbs::GetBreadcrumbs();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].CompleteTimeSinceStartup, -1.0);
}

TEST_F(DeviceSharingTest, TheScreenIsSharedAtTheEndOfTheFrame) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  host::GameObject& canvasObject = host::GameObject::Create("Overlay");
  canvasObject.Add<host::Canvas>();
  host::GameObject& bar = host::GameObject::Create("Bar", &canvasObject);
  bar.Add<host::Image>().SetColor(host::Color{0, 0, 1, 1});
  host::RectTransform::Ensure(bar).SetSizeDelta({200, 200});
  fx.Step();
  std::unique_ptr<NativeSharing> sharing = NativeSharing::CreateNativeSharing(cache);
  ASSERT_NE(sharing, nullptr);
  SharingRoutineOwner& owner = host::GameObject::Create("Owner").Add<SharingRoutineOwner>();
  owner.StartRoutine(sharing->CreateAndShareScreenshotFromScreenRoutine("Fernwake", "my park"));
  // Starting the routine must not share at once; the log stays silent until the step below
  // finishes a frame.
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Log, "[NativeSharing]"));
  fx.Step();
  ASSERT_TRUE(fx.logs.Contains(host::LogLevel::Log, "and the text: my park"));
  ASSERT_TRUE(std::filesystem::exists(cache + "/Screenshots"));
  // Takes the first entry of the folder, which is enough because this test shares a single picture
  // into a fresh cache.
  const std::string file = std::filesystem::directory_iterator(cache + "/Screenshots")->path().string();
  host::DecodedImage decoded;
  std::string error;
  ASSERT_TRUE(host::DecodePng(ReadBytes(file), decoded, error)) << error;
  host::RenderedFrame frame;
  // Nothing in the scene changes after the share, so rendering it again gives a frame that can be
  // compared byte for byte.
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(host::Screen::width(), host::Screen::height(), frame));
  ASSERT_EQ(decoded.width, frame.width);
  ASSERT_EQ(decoded.height, frame.height);
  int differing = 0;  // the shared picture is the frame, without its transparency
  // Every fourth byte, where i % 4 is 3, is alpha and is left out. The size checks above keep the
  // index inside both buffers.
  for (size_t i = 0; i < frame.rgba.size(); ++i)
    if (i % 4 != 3 && decoded.rgba[i] != frame.rgba[i]) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace fernwake::device
