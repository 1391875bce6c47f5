// The title screen as the player sees it, drawn at 1080 × 1920 and compared with the checked-in
// picture tests/root/pictures/title_screen.png. scripts/refresh-reference-pictures.sh draws it
// anew after an intended change. On a difference the test writes the frame and a difference image
// (the reference dimmed, pixels out of tolerance in red) beside the test's working folder and
// names both.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "root/bootstrappers.h"
#include "root/scene_fixture.h"
#include "root/welcome_views.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"

namespace fernwake::root {
namespace {

constexpr int kTolerance = 8;  // per channel, out of 255

std::string ReferencePath() { return std::string(FERNWAKE_SOURCE_DIR) + "/tests/root/pictures/title_screen.png"; }

class TitleScreenPictureTest : public testing::SceneTest {};

TEST_F(TitleScreenPictureTest, TheTitleScreenLooksAsTheReferencePicture) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  ASSERT_EQ(host::Screen::width(), 1080);
  ASSERT_EQ(host::Screen::height(), 1920);
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  WelcomeView& view = *welcome->_welcomeView;
  for (int i = 0; i < 2000 && !view.IsShowingControls(); ++i) fx.Step();
  ASSERT_TRUE(view.IsShowingControls());
  fx.Step(60);  // one second into the controls, the same frame every run

  host::RenderedFrame frame;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame));
  std::string error;
  if (const char* refresh = std::getenv("FERNWAKE_REFRESH_PICTURES"); refresh != nullptr && *refresh == '1') {
    ASSERT_TRUE(host::WritePngFile(ReferencePath(), frame.width, frame.height, frame.rgba, error)) << error;
    GTEST_SKIP() << "Wrote the reference picture " << ReferencePath();
  }

  std::ifstream in(ReferencePath(), std::ios::binary);
  ASSERT_TRUE(in) << "No reference picture at " << ReferencePath() << " (scripts/refresh-reference-pictures.sh draws it)";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  host::DecodedImage reference;
  ASSERT_TRUE(host::DecodePng(bytes, reference, error)) << error;
  ASSERT_EQ(reference.width, frame.width);
  ASSERT_EQ(reference.height, frame.height);

  size_t different = 0;
  std::vector<uint8_t> diff(frame.rgba.size());
  for (size_t p = 0; p < frame.rgba.size(); p += 4) {
    bool out = false;
    for (size_t c = 0; c < 3; ++c) out = out || std::abs(frame.rgba[p + c] - reference.rgba[p + c]) > kTolerance;
    if (out) ++different;
    for (size_t c = 0; c < 3; ++c) diff[p + c] = out ? (c == 0 ? 255 : 0) : static_cast<uint8_t>(reference.rgba[p + c] / 4);
    diff[p + 3] = 255;
  }
  if (different > 0) {
    const std::filesystem::path folder = std::filesystem::current_path();
    const std::string actual = (folder / "title_screen.actual.png").string();
    const std::string difference = (folder / "title_screen.diff.png").string();
    host::WritePngFile(actual, frame.width, frame.height, frame.rgba, error);
    host::WritePngFile(difference, frame.width, frame.height, diff, error);
    ADD_FAILURE() << different << " pixels differ from the reference by more than " << kTolerance
                  << " in a channel. This frame: " << actual << "; the difference (red): " << difference
                  << ". If the change is meant, run scripts/refresh-reference-pictures.sh.";
  }
  if (welcome->Model()) welcome->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
