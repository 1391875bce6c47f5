/*
 * Tests the quit request, which stays pending from RequestQuitGame until it is denied or accepted,
 * and the two ways of leaving: accepting sends the app to the back, while a forced quit ends it.
 * The results are read from counters in the host application.
 */
#include "app/services/game_quitter.h"

#include <gtest/gtest.h>

#include "host/loop/app.h"

namespace fernwake::app {
namespace {

// Those counters are static, so they are reset on both sides to keep tests independent of their
// order.
struct GameQuitterTest : ::testing::Test {
  GameQuitterTest() { host::Application::ResetForTesting(); }
  ~GameQuitterTest() override { host::Application::ResetForTesting(); }
};

TEST_F(GameQuitterTest, APendingRequestIsRaisedOnceAndAcceptingMovesTheAppToTheBack) {
  GameQuitter quitter;
  int raised = 0;
  quitter.RequestQuitGameEvent.Subscribe([&raised] { ++raised; });
  quitter.RequestQuitGame();
  quitter.RequestQuitGame();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(quitter.HasQuitGameRequest());

  quitter.DenyRequest();
  EXPECT_FALSE(quitter.HasQuitGameRequest());
  EXPECT_EQ(host::Application::MoveTaskToBackRequests(), 0);

  quitter.RequestQuitGame();
  EXPECT_EQ(raised, 2);
  quitter.AcceptRequest();
  EXPECT_FALSE(quitter.HasQuitGameRequest());
  EXPECT_EQ(host::Application::MoveTaskToBackRequests(), 1);
  EXPECT_EQ(host::Application::EndNowRequests(), 0);
}

TEST_F(GameQuitterTest, ForceQuitEndsTheAppInsteadOfMovingItBack) {
  VRNApp::ForceQuit();
  EXPECT_EQ(host::Application::EndNowRequests(), 1);
  EXPECT_EQ(host::Application::MoveTaskToBackRequests(), 0);
}

}  // namespace
}  // namespace fernwake::app
