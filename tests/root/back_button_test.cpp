/*
 * Presses the back key through the host's input state and checks where the game's back handler
 * sends it. With a popup open the key closes that popup; with none, the handler asks the quitter
 * to quit and puts the quit popup in the queue. The quitter, the popup manager and the view all
 * belong to one popup fixture, so a test can compare the pending request, the queued popup and the
 * popup on screen. These can differ: a quit may be pending while its popup waits behind a dialog
 * or has been closed.
 */
#include "root/back_button_handlers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "host/input/input_state.h"
#include "host/loop/app.h"
#include "popups/popup_fixture.h"
#include "views/app/quit_game_popups.h"

namespace fernwake::root {
using namespace app;
namespace {

using views::QuitGamePopupGame;
using popups::testing::PopupFixture;

// The game scene's handler over the popup fixture's queue and view, with a test popup and the quit
// popup as the scene's templates.
class GameBackButtonTest : public ::testing::Test {
 protected:
  GameBackButtonTest() {
    // The count of move-to-back requests lives in the application's static state. It starts from
    // zero here, so that a test can expect exactly one, and is cleared again afterwards for the
    // tests that follow.
    host::Application::ResetForTesting();
    ui.Initialize({popups::testing::TestPopupTemplate(), views::QuitGamePopupGameTemplate()});
    // The templates come first, because binding the handler opens the quit popup at once if a quit
    // is already pending.
    handler.Initialize(Quitter(), ui.view);
  }
  ~GameBackButtonTest() override { host::Application::ResetForTesting(); }

  GameQuitter& Quitter() { return ui.model.Quitter; }
  // One press: the key is down for a single step and released before the next, so two calls count
  // as two presses.
  void Back() {
    host::InputState::SetBackKeyDown(true);
    ui.Step();
    host::InputState::SetBackKeyDown(false);
  }
  QuitGamePopupGame* QuitPopup() const {
    // Null until the view has created the quit popup. A created popup may be closed, so finding it
    // here does not mean it is showing.
    auto it = ui.view.CreatedPopups().find(std::string(QuitGamePopupGame::Type.Key()));
    return it == ui.view.CreatedPopups().end() ? nullptr : dynamic_cast<QuitGamePopupGame*>(it->second.get());
  }
  bool QuitPopupOpen() const { return QuitPopup() != nullptr && QuitPopup()->IsOpen(); }
  // The quit popups requested and not closed yet.
  int QuitRequests() { return ui.Manager().IsPopupRequested<QuitGamePopupRequest>() ? 1 : 0; }

  PopupFixture ui;
  BackButtonHandlerViewGame& handler = host::GameObject::Create("BackButton").Add<BackButtonHandlerViewGame>();
};

TEST_F(GameBackButtonTest, TheBackKeyGoesToTheTopPopupElseToTheQuitRequest) {
  struct Case {
    const char* name;
    bool popupOpen;
    bool dialogHoldsTheQueue;
    int presses;
    bool quitRequested;
    bool quitPopupOpen;
    bool testPopupOpen;
  } cases[] = {
      {"a popup open: it closes, no quit is asked", true, false, 1, false, false, false},
      {"no popup: the quit popup opens", false, false, 1, true, true, false},
      {"twice while the quit popup waits behind a dialog: one request", false, true, 2, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture. The second one ends with its quit popup open and its request
    // pending, and either would change what the next case's first press does.
    ui.Manager().CloseAllPopups(true);
    Quitter().DenyRequest();
    ui.dialogs.Active = c.dialogHoldsTheQueue;
    std::shared_ptr<popups::testing::TestRequest> open;
    if (c.popupOpen) {
      open = popups::testing::Request("A");
      ui.Manager().RequestSinglePopup(open);
    }
    std::shared_ptr<PopupRequest> firstQuit;
    for (int i = 0; i < c.presses; ++i) {
      Back();
      if (i == 0) firstQuit = handler.LastQuitPopupRequest();
    }
    EXPECT_EQ(Quitter().HasQuitGameRequest(), c.quitRequested);
    EXPECT_EQ(QuitPopupOpen(), c.quitPopupOpen);
    EXPECT_EQ(QuitRequests(), c.quitRequested ? 1 : 0);
    if (c.presses > 1) {
      EXPECT_EQ(handler.LastQuitPopupRequest(), firstQuit) << "no second request";
    }
    if (open) {
      EXPECT_EQ(ui.Popup()->IsOpen(), c.testPopupOpen);
    }
    // The flag is cleared before the event is raised, so that listeners already see the dialog
    // gone.
    ui.dialogs.Active = false;
    ui.dialogs.Changed.Raise();
  }
}

TEST_F(GameBackButtonTest, BackClosesTheQuitPopupWithTheRequestPendingSoTheNextBackOpensItAgain) {
  Back();
  ASSERT_TRUE(QuitPopupOpen());
  Back();
  EXPECT_FALSE(QuitPopupOpen());
  EXPECT_TRUE(Quitter().HasQuitGameRequest()) << "the back key neither denies nor accepts";
  // The quitter still holds the request from the first press, so the handler has to open a popup
  // for a pending request as well as for a new one.
  Back();
  EXPECT_TRUE(QuitPopupOpen());

  // Its close button denies the request; a new back press asks again.
  QuitPopup()->OnCloseClicked();
  EXPECT_FALSE(QuitPopupOpen());
  EXPECT_FALSE(Quitter().HasQuitGameRequest());
  Back();
  ASSERT_TRUE(QuitPopupOpen());
  // The quit button accepts it: the app goes to the background.
  QuitPopup()->OnQuitClicked();
  EXPECT_FALSE(QuitPopupOpen());
  EXPECT_FALSE(Quitter().HasQuitGameRequest());
  EXPECT_EQ(host::Application::MoveTaskToBackRequests(), 1);
}

TEST_F(GameBackButtonTest, AQuitRequestedBeforeTheHandlerWasBoundOpensThePopupAtOnce) {
  auto& late = host::GameObject::Create("LateBackButton").Add<BackButtonHandlerViewGame>();
  GameQuitter quitter;
  // Nobody listens to this quitter yet, so the handler can learn of the request only by looking at
  // the quitter's state when it is bound. No frame runs before the check either.
  quitter.RequestQuitGame();
  late.Initialize(quitter, ui.view);
  EXPECT_TRUE(QuitPopupOpen());
}

}  // namespace
}  // namespace fernwake::root
