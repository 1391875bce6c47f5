// The island camera in the running game scene: a one-finger drag that starts on a building pans it,
// as one on bare ground does, and two fingers zoom it. Every tile carries a collider that the press
// lands on, so the island must be found as the pinch handler among the tile view's parents; and
// the building under the fingers, which takes their presses, opens its popup only for a tap.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "host/testing/input_script.h"
#include "island/island.h"
#include "popups/popup_manager_view.h"
#include "root/scene_fixture.h"
#include "views/island/island_view.h"
#include "views/island/islands_manager_view.h"

namespace fernwake::root {
namespace {

class IslandCameraSceneTest : public testing::SceneTest {
 protected:
  IslandCameraSceneTest() { UseBalance(ShippedBalanceText()); }
};

TEST_F(IslandCameraSceneTest, DragsPanAndPinchesZoomFromABuildingWhichOnlyATapOpens) {
  // Past the introduction, which holds the island's input.
  SaveWithInitialTutorialFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  views::IslandsManagerView& islands = LoadedIslands(*scene);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step(120);  // past the camera's opening flight
  auto* islandView = dynamic_cast<views::IslandView*>(islands.CurrentIslandView());
  ASSERT_NE(islandView, nullptr);
  ASSERT_NE(islandView->IslandCamera(), nullptr);
  views::CameraOperatorView& camera = *islandView->CameraOperatorView();
  // The starting store, whose tap opens its popup, brought under the middle of the screen.
  views::GridObjectView* store = nullptr;
  for (views::GridObjectView* v : islandView->GridView()->GridObjectViews()) {
    if (v->gameObject().name.rfind("vegetableStore", 0) == 0) store = v;
  }
  ASSERT_NE(store, nullptr);
  host::Vector3 storeWorld{};
  bool found = false;
  for (int u = 80; u <= 86 && !found; ++u) {
    for (int v = 105; v <= 111 && !found; ++v) {
      storeWorld = islandView->GridView()->GridPointToWorldPosition({u + 0.5f, v + 0.5f});
      found = islandView->GridView()->FindGridObjectViewFromWorldSpace(storeWorld) == store;
    }
  }
  ASSERT_TRUE(found) << "a cell of the store's footprint, about its grid index";
  const host::Vector2 middle{540, 960};
  const auto centreOnStore = [&] {
    camera.ScrollTo(std::nullopt, {storeWorld.x, storeWorld.y}, 0);
    fx.Step(5);
    const host::Vector3 world = islandView->IslandCamera()->ScreenToWorldPoint({middle.x, middle.y, 0});
    return islandView->GridView()->FindGridObjectViewFromWorldSpace(world) == store;
  };
  const auto popup = [&] { return scene->_popupManagerView->TopPopup(); };

  host::InputScript input(fx);
  ASSERT_TRUE(centreOnStore());
  input.Tap(middle);
  fx.Step(10);
  EXPECT_NE(popup(), nullptr) << "a tap opens the building's popup";
  game.PopupManager().CloseAllPopups(true);
  fx.Step(10);
  ASSERT_EQ(popup(), nullptr);

  ASSERT_TRUE(centreOnStore());
  const host::Vector2 before = camera.CameraPosition();
  input.Drag(middle, middle + host::Vector2{-200, -150}, 20);
  fx.Step(30);
  const host::Vector2 after = camera.CameraPosition();
  EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 10.0f) << "the camera follows the finger";
  EXPECT_EQ(popup(), nullptr) << "a drag is no tap";

  ASSERT_TRUE(centreOnStore());
  const float zoom = camera.Zoom();
  input.Pinch(middle, 200, 500, 15);
  fx.Step(60);
  EXPECT_NE(camera.Zoom(), zoom) << "two fingers zoom";
  EXPECT_EQ(popup(), nullptr) << "no finger of a pinch taps";

  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
