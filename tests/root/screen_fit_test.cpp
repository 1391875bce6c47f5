// The UI on screens of other sizes than the 1080 × 1920 it is laid out for: the title screen's
// controls, every HUD region and an open popup lie inside the screen and its safe area, and a tap
// at the play button's middle presses it. Booted at each size, and in one running game whose
// screen changes size as a resized window's does.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "host/loop/screen.h"
#include "host/math/rect.h"
#include "host/render/camera.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "popups/hud/hud_region.h"
#include "popups/popup_manager_view.h"
#include "root/scene_fixture.h"
#include "root/welcome_views.h"
#include "views/app/settings_popup.h"
#include "views/hud/hud_view.h"

namespace fernwake::root {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
  // None: the whole screen is safe.
  std::optional<host::Rect> safeArea;
};

const ScreenCase kScreens[] = {
    {"540 x 960", 540, 960, std::nullopt},
    {"720 x 1280", 720, 1280, std::nullopt},
    {"1080 x 1920", 1080, 1920, std::nullopt},
    {"1440 x 2560", 1440, 2560, std::nullopt},
    {"960 x 600 landscape", 960, 600, std::nullopt},
    // Narrower than the layout: the width decides the scale.
    {"1080 x 2400 with a notch", 1080, 2400, host::Rect{0, 0, 1080, 2310}},
    {"2400 x 1080 landscape with a notch", 2400, 1080, host::Rect{90, 0, 2310, 1080}},
};

void UseScreen(const ScreenCase& screen) {
  host::ScreenFacts& facts = host::Screen::Facts();
  facts.width = screen.width;
  facts.height = screen.height;
  facts.safeArea = screen.safeArea;
  facts.orientation =
      screen.height >= screen.width ? host::ScreenOrientation::Portrait : host::ScreenOrientation::LandscapeLeft;
}

// The rectangle an element covers on the screen, in pixels (through the camera of its canvas,
// when that has one).
host::Rect ScreenRectOf(const host::GameObject& object) {
  const auto* rect = object.Get<host::RectTransform>();
  host::Canvas* canvas = host::Canvas::EnabledCanvasAbove(object);
  if (rect == nullptr || canvas == nullptr) {
    ADD_FAILURE() << object.name << " lies on no enabled canvas";
    return {};
  }
  host::Canvas& root = canvas->rootCanvas();
  const host::Camera* camera = root.renderMode() == host::RenderMode::ScreenSpaceCamera ? root.worldCamera.get() : nullptr;
  float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
  for (host::Vector3 corner : rect->GetWorldCorners()) {
    if (camera != nullptr) corner = camera->WorldToScreenPoint(corner);
    xMin = std::min(xMin, corner.x);
    yMin = std::min(yMin, corner.y);
    xMax = std::max(xMax, corner.x);
    yMax = std::max(yMax, corner.y);
  }
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}

// Inside the screen and its safe area, to half a pixel.
void ExpectOnScreen(const host::GameObject& object) {
  const host::Rect on = ScreenRectOf(object);
  const host::Rect safe = host::Screen::safeArea();
  constexpr float slack = 0.5f;
  EXPECT_TRUE(on.width > 0 && on.height > 0) << object.name << " has no size on the screen";
  EXPECT_TRUE(on.x >= safe.x - slack && on.y >= safe.y - slack && on.x + on.width <= safe.x + safe.width + slack &&
              on.y + on.height <= safe.y + safe.height + slack)
      << object.name << " covers (" << on.x << ", " << on.y << ") to (" << on.x + on.width << ", " << on.y + on.height
      << "), the safe area is (" << safe.x << ", " << safe.y << ") to (" << safe.x + safe.width << ", "
      << safe.y + safe.height << ") of a " << host::Screen::width() << " x " << host::Screen::height() << " screen";
}

// The first object of that name at or below `object`, depth first.
host::GameObject* FindNamed(host::GameObject& object, const std::string& name) {
  if (object.name == name) return &object;
  for (host::GameObject* child : object.Children()) {
    if (host::GameObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

// A safe-area fitter's rectangle is the safe area itself, at any scale.
void ExpectFitsTheSafeArea(const host::GameObject& object) {
  const host::Rect on = ScreenRectOf(object);
  const host::Rect safe = host::Screen::safeArea();
  constexpr float slack = 0.5f;
  EXPECT_NEAR(on.x, safe.x, slack) << object.name;
  EXPECT_NEAR(on.y, safe.y, slack) << object.name;
  EXPECT_NEAR(on.width, safe.width, slack) << object.name;
  EXPECT_NEAR(on.height, safe.height, slack) << object.name;
}

host::Vector2 ScreenMiddleOf(const host::GameObject& object) {
  std::string problem;
  const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(object, problem);
  EXPECT_TRUE(point.has_value()) << object.name << ": " << problem;
  return point.value_or(host::Vector2{});
}

class ScreenFitTest : public testing::SceneTest {
 protected:
  ScreenFitTest() { UseBalance(ShippedBalanceText()); }
  ~ScreenFitTest() override { host::Screen::ResetForTesting(); }

  void ExpectHUDOnScreen(GameBootstrapper& game) {
    views::HUDView* hud = game._hudView.get();
    ASSERT_NE(hud, nullptr);
    ExpectFitsTheSafeArea(hud->gameObject());
    int regions = 0;
    for (popups::HUDRegion* region : hud->gameObject().GetAllInChildren<popups::HUDRegion>(true)) {
      ExpectOnScreen(region->gameObject());
      ++regions;
    }
    EXPECT_GE(regions, 7) << "the HUD's regions";
  }

  // Opens the settings with a tap on the HUD's button and looks at the open popup's panel.
  void ExpectSettingsPopupOnScreen(GameBootstrapper& game) {
    Game& model = *game.Model()->Game();
    // Until the modal background has faded out, it takes the taps.
    model.PopupManager().CloseAllPopups(true);
    fx.Run(0.5);
    views::HUDView& hud = *game._hudView;
    host::GameObject* button = FindNamed(hud.gameObject(), "SettingsButton");
    ASSERT_NE(button, nullptr);
    host::InputScript input(fx);
    input.Tap(ScreenMiddleOf(*button));
    fx.Run(1.0);
    auto* popup = dynamic_cast<views::SettingsPopup*>(game._popupManagerView->TopPopup());
    ASSERT_NE(popup, nullptr) << "a tap on the settings button opens the settings";
    EXPECT_TRUE(popup->IsOpened());
    host::GameObject* panel = FindNamed(popup->gameObject(), "Panel");
    ASSERT_NE(panel, nullptr);
    ExpectOnScreen(*panel);
    model.PopupManager().CloseAllPopups(true);
  }
};

TEST_F(ScreenFitTest, BootedOnEachScreenTheUIFitsAndATapAtThePlayButtonPressesIt) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    UseScreen(screen);
    // The HUD of a player past the introduction, which hides it.
    SaveWithInitialTutorialFinished();
    WelcomeBootstrapper* welcome = BootToWelcome();
    ASSERT_NE(welcome, nullptr);
    WelcomeView& view = *welcome->_welcomeView;
    host::InputScript input(fx);
    // A tap anywhere during the intro skips it.
    input.Tap({screen.width * 0.5f, screen.height * 0.1f});
    fx.Step(2);
    ASSERT_TRUE(view.IsShowingControls());
    host::GameObject& hud = *view._hudRoot;
    ExpectFitsTheSafeArea(hud);
    for (size_t i = 0; i < hud.ChildCount(); ++i) {
      host::GameObject& control = *hud.GetChild(i);
      const auto* rect = control.Get<host::RectTransform>();
      if (control.activeSelf() && rect != nullptr && rect->sizeDelta() != host::Vector2{0, 0}) {
        ExpectOnScreen(control);
      }
    }
    ExpectOnScreen(view._playButton->gameObject());

    input.Tap(ScreenMiddleOf(view._playButton->gameObject()));
    EXPECT_TRUE(Loader::IsLoading()) << "the tap pressed play";
    GameBootstrapper* game = RunToGame();
    ASSERT_NE(game, nullptr);
    fx.Step(3);
    ExpectHUDOnScreen(*game);
    ExpectSettingsPopupOnScreen(*game);
    Reboot();
  }
}

TEST_F(ScreenFitTest, TheRunningGameFollowsEachNewScreenSize) {
  SaveWithInitialTutorialFinished();
  GameBootstrapper* game = BootToGame();
  ASSERT_NE(game, nullptr);
  fx.Step(3);
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    UseScreen(screen);
    fx.Step(3);
    ExpectHUDOnScreen(*game);
    ExpectSettingsPopupOnScreen(*game);
  }
  game->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
