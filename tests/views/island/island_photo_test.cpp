// Photo mode over a new game's island as the islands view shows it (the scene of the island
// picture test): the preview of the island camera shows the entrance as the frame does, and a
// shared photo saved by the host's sharing reads back equal to the frame it captured.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/sharing/host_native_sharing.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include "views/island/islands_view_fixture.h"
#include "views/island/photo_mode.h"

namespace fernwake::views::testing {
namespace {

// An empty behaviour that only runs the sharing routine, on a game object apart from the photo
// mode view.
struct PhotoRoutineOwner final : host::Behaviour {};

class IslandPhotoTest : public IslandsViewTest {
 protected:
  // The factory is installed statically and would outlive the test, so it is taken out here for
  // the tests that follow. A skipped test has made no folder; remove_all then removes nothing and
  // does not throw.
  ~IslandPhotoTest() override {
    app::NativeSharing::InstallFactory(nullptr);
    std::filesystem::remove_all(folder);
  }
  // The process id in the name keeps test processes that run side by side from writing or deleting
  // each other's photos.
  std::string folder =
      (std::filesystem::temp_directory_path() / ("fernwake-island-photo-" + std::to_string(::getpid()))).string();
};

TEST_F(IslandPhotoTest, ThePreviewShowsTheEntranceAsTheFrameAndTheSharedPhotoIsTheFrame) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  ShowNewGameIsland();
  IslandView* shown = ShownIslandView();
  ASSERT_NE(shown, nullptr);

  const std::string screenshots = folder + "/" + app::HostNativeSharing::ScreenshotsFolderName;
  // Installed before the photo mode view exists, so that whenever the view asks for its sharing it
  // gets this kind; the cast further down depends on it. The path is captured by value, so the
  // factory does not point into the test.
  app::NativeSharing::InstallFactory([screenshots] { return std::make_unique<app::HostNativeSharing>(screenshots); });
  PhotoModeView& photoMode = host::GameObject::Create("PhotoModeView").Add<PhotoModeView>();
  photoMode.Initialize(&popups, &world->parts.properties.PhotoModeProperties(), view);

  host::RenderedFrame frame;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(host::Screen::width(), host::Screen::height(), frame));
  std::shared_ptr<host::Texture> preview = photoMode.CreateScreenshotPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->width(), frame.width);
  ASSERT_EQ(preview->height(), frame.height);
  island::IGridObject* entrance = manager->CurrentIsland()->Grid().FindGridObject(
      [](const island::IGridObject& o) { return o.BaseKey() == "zooEntrance"; });
  ASSERT_NE(entrance, nullptr);
  const host::Vector3 at =
      shown->WorldToScreenPoint(shown->GridView()->GridPointToWorldPosition(entrance->Area().Center()));
  // Both pictures are read at whole pixels, but the preview counts its rows from the bottom and
  // the frame from the top, hence the flipped row below: in a frame 1920 high, y = 500 is row
  // 1419.
  const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
  const host::Color32 inPreview = preview->GetPixel(x, y);
  const uint8_t* inFrame = frame.At(x, frame.height - 1 - y);
  EXPECT_EQ(inPreview.r, inFrame[0]);
  EXPECT_EQ(inPreview.g, inFrame[1]);
  EXPECT_EQ(inPreview.b, inFrame[2]);

  PhotoRoutineOwner& owner = host::GameObject::Create("Owner").Add<PhotoRoutineOwner>();
  owner.StartRoutine(photoMode.CreateAndShareScreenshotRoutine());
  // One frame has to be enough for the routine to capture and save, since the file is looked for
  // right after it.
  Frames(1);
  auto* sharing = dynamic_cast<app::HostNativeSharing*>(photoMode.NativeSharing());
  ASSERT_NE(sharing, nullptr);
  ASSERT_FALSE(sharing->LastSharedFile().empty());
  std::ifstream in(sharing->LastSharedFile(), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  host::DecodedImage shared;
  std::string error;
  ASSERT_TRUE(host::DecodePng(bytes, shared, error)) << error;
  // Drawn afresh, as a frame has passed since the first rendering.
  host::RenderedFrame after;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(host::Screen::width(), host::Screen::height(), after));
  ASSERT_EQ(shared.width, after.width);
  ASSERT_EQ(shared.height, after.height);
  // PNG is lossless, so the bytes have to match exactly, without a tolerance.
  EXPECT_TRUE(shared.rgba == after.rgba);
}

}  // namespace
}  // namespace fernwake::views::testing
