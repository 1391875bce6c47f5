// The title screen as the player sees it, drawn at 1080 × 1920 and compared with the checked-in
// picture tests/root/pictures/title_screen.png. scripts/refresh-reference-pictures.sh draws it
// anew after an intended change. On a difference the test writes the frame and a difference image
// (the reference dimmed, pixels out of tolerance in red) beside the test's working folder and
// names both (tests/support/reference_picture.h).

#include <gtest/gtest.h>

#include <string>

#include "root/bootstrappers.h"
#include "root/scene_fixture.h"
#include "root/welcome_views.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "support/reference_picture.h"

namespace fernwake::root {
namespace {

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
  if (fernwake::testing::CheckReferencePicture(frame, ReferencePath(), "title_screen") ==
      fernwake::testing::PictureCheck::Refreshed) {
    GTEST_SKIP() << "Wrote the reference picture " << ReferencePath();
  }
  if (welcome->Model()) welcome->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
