/*
 * Draws a small scene with the real renderer and compares what the sharing code makes of it with a
 * frame rendered separately. The fixture builds an orange sprite and a blue canvas bar and steps
 * the host once, so the scene is complete before a test body starts. Sharing runs as a routine on
 * an owner object: a test starts it, steps one frame and then reads the path of the shared file.
 * Files go into a temporary folder that the fixture's destructor removes, and each test skips
 * itself where no renderer can be had.
 */
#include "app/sharing/host_native_sharing.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/image_codec.h"
#include "host/render/sprite.h"
#include "host/render/sprite_renderer.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace fernwake::app {
namespace {

// A macro and not a helper function, because GTEST_SKIP returns from the function it stands in:
// inside a helper the test body would carry on without a renderer.
#define REQUIRE_RENDERER()                                                                                     \
  do {                                                                                                         \
    if (!host::FrameRenderer::Get().Available())                                                               \
      GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure(); \
  } while (0)

// Width and height differ, so swapped axes could not pass unnoticed. The screen and the comparison
// frames share these sizes, which lets pixels be compared one to one.
constexpr int kWidth = 120;
constexpr int kHeight = 200;

struct RoutineOwner final : host::Behaviour {};

// A small island stand-in: an orange tile in front of the island camera, and a blue overlay bar at
// the bottom of the screen that only the screen shows.
class HostSharingTest : public ::testing::Test {
 protected:
  HostSharingTest() {
    host::Screen::Facts().width = kWidth;
    host::Screen::Facts().height = kHeight;
    camera.orthographicSize = 2;
    camera.gameObject().transform().SetPosition({0, 0, -10});
    auto texture = std::make_shared<host::Texture>(40, 40);
    // One colour for each of the 40 x 40 = 1600 pixels; the count has to follow the texture's
    // size.
    texture->SetPixels(std::vector<host::Color32>(1600, host::Color32{255, 128, 0, 255}));
    texture->Apply();
    tile.sprite = host::Sprite::Create(texture, {0, 0, 40, 40}, {0.5f, 0.5f}, 100);
    host::GameObject& canvasObject = host::GameObject::Create("Overlay");
    canvasObject.Add<host::Canvas>();
    host::GameObject& bar = host::GameObject::Create("Bar", &canvasObject);
    bar.Add<host::Image>().SetColor(host::Color{0, 0, 1, 1});
    host::RectTransform& rect = host::RectTransform::Ensure(bar);
    // The anchors stretch the bar along the whole bottom edge, the pivot on its lower edge makes
    // it grow upward, and the size delta gives it a height of 30. The camera test relies on this
    // when it samples a row close to the bottom.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, 30});
    rect.SetAnchoredPosition({0, 0});
    fx.Step();
  }
  // Removing a folder that does not exist is no error, so a skipped test ends the same way.
  ~HostSharingTest() override { std::filesystem::remove_all(folder); }

  // The order of the fields matters: the host comes before the objects created in it, and the
  // folder before the sharing object whose path is built from it.
  host::HeadlessHost fx;
  host::Camera& camera = host::GameObject::Create("IslandCamera").Add<host::Camera>();
  host::SpriteRendererComponent& tile = host::GameObject::Create("Tile").Add<host::SpriteRendererComponent>();
  // The process id keeps test processes that run side by side out of each other's folder.
  std::string folder = (std::filesystem::temp_directory_path() / ("fernwake-sharing-" + std::to_string(::getpid()))).string();
  HostNativeSharing sharing{folder + "/" + HostNativeSharing::ScreenshotsFolderName};
};

TEST_F(HostSharingTest, TheCameraAloneDrawsIntoAScreenSizedPictureThatMatchesTheFrame) {
  REQUIRE_RENDERER();
  std::shared_ptr<host::Texture> picture = sharing.CreateRenderTextureFromCamera(camera);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), kWidth);
  EXPECT_EQ(picture->height(), kHeight);
  host::RenderedFrame frame;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(kWidth, kHeight, frame));
  // The tile's centre, counted from the bottom as textures are.
  const host::Vector3 centre = camera.WorldToScreenPoint({0, 0, 0});
  const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
  const host::Color32 inPicture = picture->GetPixel(x, y);
  // Frame rows count from the top and texture rows from the bottom, so y = 100 is read at row 200
  // - 1 - 100 = 99.
  const uint8_t* inFrame = frame.At(x, kHeight - 1 - y);
  EXPECT_EQ(inPicture.r, inFrame[0]);
  EXPECT_EQ(inPicture.g, inFrame[1]);
  EXPECT_EQ(inPicture.b, inFrame[2]);
  // Two equally blank pictures would pass the comparisons above; a strong red shows that the tile
  // was really drawn.
  EXPECT_GT(inPicture.r, 240);
  // The overlay bar is on the screen but not in the camera's picture.
  EXPECT_GT(frame.At(x, kHeight - 5)[2], 240);
  // Texture row 4 is the same screen row as frame row 200 - 5 = 195, so both checks look at one
  // spot of the bar.
  EXPECT_LT(picture->GetPixel(x, 4).b, 16);
}

TEST_F(HostSharingTest, ASharedPictureIsSavedAndReadsBackEqualToTheFrame) {
  REQUIRE_RENDERER();
  RoutineOwner& owner = host::GameObject::Create("Owner").Add<RoutineOwner>();
  owner.StartRoutine(sharing.CreateAndShareScreenshotFromScreenRoutine("Fernwake", "Come and visit my park"));
  EXPECT_TRUE(sharing.LastSharedFile().empty());  // it waits for the end of the frame
  fx.Step();
  ASSERT_FALSE(sharing.LastSharedFile().empty());
  EXPECT_EQ(std::filesystem::path(sharing.LastSharedFile()).parent_path().filename(), "Screenshots");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "header \"Fernwake\", text \"Come and visit my park\""));

  std::ifstream in(sharing.LastSharedFile(), std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  host::DecodedImage decoded;
  std::string error;
  ASSERT_TRUE(host::DecodePng(bytes, decoded, error)) << error;
  host::RenderedFrame frame;
  // Nothing in the scene has changed since the share, so a fresh render is a fair reference. PNG
  // is lossless, which allows an exact comparison of the bytes.
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(kWidth, kHeight, frame));
  ASSERT_EQ(decoded.width, frame.width);
  ASSERT_EQ(decoded.height, frame.height);
  EXPECT_TRUE(decoded.rgba == frame.rgba);

  // A second share in the same second gets its own file.
  const std::string first = sharing.LastSharedFile();
  // The first path was copied beforehand, because this share replaces the value that
  // LastSharedFile gives.
  owner.StartRoutine(sharing.CreateAndShareScreenshotFromScreenRoutine("Fernwake", ""));
  fx.Step();
  EXPECT_NE(sharing.LastSharedFile(), first);
}

TEST_F(HostSharingTest, AFolderThatCannotBeMadeIsAWarningAndNothingIsShared) {
  REQUIRE_RENDERER();
  std::filesystem::create_directories(folder);
  // A plain file now stands where the path needs a parent folder, so creating the folder fails
  // whatever rights the user has. The temporary stream closes at the end of the statement.
  std::ofstream(folder + "/file") << "x";
  HostNativeSharing blocked(folder + "/file/Screenshots");
  RoutineOwner& owner = host::GameObject::Create("Owner").Add<RoutineOwner>();
  owner.StartRoutine(blocked.CreateAndShareScreenshotFromScreenRoutine("Fernwake", ""));
  fx.Step();
  EXPECT_TRUE(blocked.LastSharedFile().empty());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[NativeSharing] The folder"));
}

}  // namespace
}  // namespace fernwake::app
