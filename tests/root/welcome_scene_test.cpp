/*
 * Boots the welcome scene through the fixture and checks what its views show and request, both
 * through handlers called directly and through scripted touches and back-key presses. The scene
 * runs either with a model or with model creation made to fail, and the choice of services or
 * balance has to come before the boot that uses it. Intros, loads and restarts advance as the
 * fixture is stepped, so the checks depend on how much time has been run. A test left with a live
 * model releases it through the bootstrapper that holds it at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "root/bootstrappers.h"
#include "root/scene_fixture.h"
#include "root/welcome_views.h"
#include "host/input/input_state.h"
#include "host/loop/app.h"
#include "host/testing/input_script.h"
#include "host/ui/rect_transform.h"
#include "host/loop/screen.h"
#include "support/minimal_balance.h"

namespace fernwake::root {
using namespace app;
namespace {

class WelcomeSceneTest : public testing::SceneTest {
 protected:
  // Works on a copy of the current services and replaces just createModel, so the other services
  // stay as they were. Nothing here puts the old services back: every later boot in the same test
  // fails to load too.
  void FailModelLoading() {
    auto failing = std::make_shared<ModelLoadingServices>(*services);
    failing->createModel = [this]() -> std::shared_ptr<Model> {
      // Counted before the throw, since nothing after it would run.
      ++failedLoads;
      throw std::runtime_error("broken disk");
    };
    services = failing;
  }

  // Load attempts that failed since the fixture was built. Booting adds to it as well, so a test
  // compares against a value taken just before the step it measures.
  int failedLoads = 0;
};

TEST_F(WelcomeSceneTest, PlayEntersTheGameOnceAndWithoutAModelOpensTheLoadFailureNoticeEachTime) {
  struct Case {
    const char* name;
    bool model;
  } cases[] = {{"with a model", true}, {"without a model", false}};
  // The case with a model has to come first, because FailModelLoading lasts for the rest of the
  // test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.model) FailModelLoading();
    WelcomeBootstrapper* welcome = BootToWelcome();
    ASSERT_NE(welcome, nullptr);
    WelcomeView& view = *welcome->_welcomeView;
    ModelCrashedPopupWelcome& notice = *welcome->_popupManagerView->_modelCrashedPopup;
    EXPECT_EQ(view.HasGameCrashed(), !c.model);

    // Kept before play is pressed, so that the game scene can be shown to receive this same object
    // and not a second load of it.
    const std::shared_ptr<Model> model = welcome->Model();
    view.OnPlayClick();
    // The second press must change nothing: no further scene request with a model, and no second
    // notice without one.
    view.OnPlayClick();
    if (c.model) {
      GameBootstrapper* game = RunToGame();
      ASSERT_NE(game, nullptr);
      EXPECT_EQ(game->Model(), model);
      // A repeated request would not stop the game from opening. It would show up in the logged
      // errors, so those are searched.
      for (const std::string& error : Errors()) {
        EXPECT_EQ(error.find("while already waiting"), std::string::npos) << "a second game request: " << error;
      }
      game->Model()->Release();
    } else {
      EXPECT_TRUE(notice.IsOpen());
      EXPECT_EQ(welcome->_popupManagerView->TopPopup(), &notice);
      notice.OnCloseClicked();
      EXPECT_FALSE(notice.IsOpen());
      view.OnPlayClick();
      EXPECT_TRUE(notice.IsOpen()) << "play can be pressed again";
      // Its restart loads the model again, into a fresh welcome scene.
      const int loadsBefore = failedLoads;
      // Holding the request keeps it alive, so a new one cannot be allocated at the same address
      // and compare equal by accident.
      const std::shared_ptr<SceneRequest> first = Loader::LastSceneRequest();
      notice.OnRestartClicked();
      fx.Step();
      EXPECT_NE(Loader::LastSceneRequest(), first);
      EXPECT_NE(dynamic_cast<WelcomeSceneRequest*>(Loader::LastSceneRequest().get()), nullptr);
      // The bound turns a load that never ends into a failed check instead of a hang.
      for (int i = 0; i < 2000 && Loader::IsLoading(); ++i) fx.Step();
      EXPECT_EQ(failedLoads, loadsBefore + 1);
      EXPECT_NE(Find<WelcomeBootstrapper>("Welcome"), nullptr);
    }
  }
}

TEST_F(WelcomeSceneTest, TheSocialButtonsFollowTheBalanceListInItsOrder) {
  // The keys under the prefix are taken out before the new list is added, so that the appended
  // line alone decides the buttons.
  UseBalance(fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "socialButtons.") +
             "socialButtons.buttons = [Discord,YouTube]\n");
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  WelcomeSceneSocialButtons& social = *welcome->_welcomeView->_socialButtons;
  EXPECT_TRUE(social._discordButton->gameObject().activeSelf());
  EXPECT_TRUE(social._youtubeButton->gameObject().activeSelf());
  EXPECT_FALSE(social._instagramButton->gameObject().activeSelf());
  EXPECT_FALSE(social._facebookButton->gameObject().activeSelf());
  EXPECT_EQ(social._discordButton->gameObject().SiblingIndex(), 0);
  EXPECT_EQ(social._youtubeButton->gameObject().SiblingIndex(), 1);

  // This build has no address for the pages: nothing opens, a warning says why.
  social.OnDiscordClicked();
  EXPECT_TRUE(host::Application::OpenedUrls().empty());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "no address for the Discord page"));
  welcome->Model()->Release();
}

TEST_F(WelcomeSceneTest, WithoutAModelTheSocialButtonsHideAndThePlayerIdIsUnknown) {
  FailModelLoading();
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  WelcomeSceneSocialButtons& social = *welcome->_welcomeView->_socialButtons;
  for (ui::buttons::VRNButton* button : {social._youtubeButton.get(), social._instagramButton.get(),
                                         social._facebookButton.get(), social._discordButton.get()}) {
    EXPECT_FALSE(button->gameObject().activeSelf());
  }
  WelcomeSceneInfoBarView& info = *welcome->_welcomeView->_infoBarView;
  EXPECT_EQ(info._playerIdLabel->text(), "Your player ID: Unknown");
  EXPECT_EQ(info._versionLabel->text(), "Game version: 1.8.6");
}

TEST_F(WelcomeSceneTest, TheControlsShowAfterTheIntroOrAtOnceWhenSkipped) {
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  WelcomeView& view = *welcome->_welcomeView;
  host::GameObject& hud = *view._hudRoot;
  EXPECT_FALSE(hud.activeSelf());
  fx.Run(1.0);
  EXPECT_FALSE(hud.activeSelf());
  view.OnSkipAnimationClicked();
  EXPECT_EQ(view._introAnimators.front()->triggerLog().back().trigger, "Skip");
  fx.Step();
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_TRUE(view._playTweeners.front()->IsPlaying());
  // With the second before the skip this passes 5.5 seconds, the intro's full length, so its
  // ordinary end must leave the controls shown.
  fx.Run(6.0);
  EXPECT_TRUE(hud.activeSelf());
  welcome->Model()->Release();
}

TEST_F(WelcomeSceneTest, UnskippedTheIntroLastsFiveAndAHalfSeconds) {
  WelcomeBootstrapper* second = BootToWelcome();
  ASSERT_NE(second, nullptr);
  host::GameObject& secondHud = *second->_welcomeView->_hudRoot;
  // The splash's outro ran over the first moments of it.
  fx.Run(4.0);
  EXPECT_FALSE(secondHud.activeSelf());
  // 4.0 + 1.5 gives the 5.5 seconds at which the controls must be there.
  fx.Run(1.5);
  EXPECT_TRUE(secondHud.activeSelf());
  second->Model()->Release();
}

TEST_F(WelcomeSceneTest, TheBackKeyOpensTheScenesQuitPopupWhichTheNextPressClosesWithTheRequestPending) {
  for (bool model : {true, false}) {
    SCOPED_TRACE(model ? "with a model" : "without a model");
    if (!model) FailModelLoading();
    // The application's state is static and would carry over: without the reset the second pass
    // would count two requests to move to the back, not one.
    host::Application::ResetForTesting();
    WelcomeBootstrapper* welcome = BootToWelcome();
    ASSERT_NE(welcome, nullptr);
    host::InputScript input(fx);
    views::QuitGamePopupWelcome& quit = *welcome->_popupManagerView->_quitGamePopup;
    GameQuitter& quitter = *welcome->Quitter();

    input.Back();
    EXPECT_TRUE(quit.IsOpen());
    EXPECT_TRUE(quitter.HasQuitGameRequest());
    input.Back();
    EXPECT_FALSE(quit.IsOpen());
    EXPECT_TRUE(quitter.HasQuitGameRequest()) << "the back key only closes it";
    input.Back();
    EXPECT_TRUE(quit.IsOpen());
    // Unlike the back key, the popup's own close button withdraws the request and lets go of the
    // quitter.
    quit.OnCloseClicked();
    EXPECT_FALSE(quitter.HasQuitGameRequest());
    EXPECT_EQ(quit.GameQuitter(), nullptr);
    input.Back();
    quit.OnQuitClicked();
    EXPECT_EQ(host::Application::MoveTaskToBackRequests(), 1);
    if (welcome->Model()) welcome->Model()->Release();
  }
}

TEST_F(WelcomeSceneTest, ATapOnThePlayButtonAtItsPlaceOnTheScreenPressesPlay) {
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  WelcomeView& view = *welcome->_welcomeView;
  host::InputScript input(fx);
  // A tap anywhere during the intro skips it.
  input.Tap({100, 1800});
  // The skip takes effect on a step, and the button is located only after the controls are shown.
  fx.Step();
  EXPECT_TRUE(view.IsShowingControls());
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and (300,
  // 260) would give (200, 230).
  const auto corners = host::RectTransform::Ensure(view._playButton->gameObject()).GetWorldCorners();
  input.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  EXPECT_TRUE(Loader::IsLoading());
  GameBootstrapper* game = RunToGame();
  ASSERT_NE(game, nullptr);
  game->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
