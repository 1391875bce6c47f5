// A park as the player sees it in the game scene, drawn at 1080 × 1920 and compared with the
// checked-in picture tests/root/pictures/park.png: a new game on Island01 with its starting
// buildings, the starting habitat's first animal delivered, and a scripted park beside it (a
// facility next to a lounge, a decoration, a special decoration, paths joining them), among the
// island's own expansion chests and signs, with the camera zoomed out over it. Frames of the fixed
// step and a trusted clock moved by hand make every run draw the same frame.
// scripts/refresh-reference-pictures.sh draws it anew after an intended change.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "app/records/building_properties_list.h"
#include "buildings/builder/building_builder.h"
#include "habitats/habitat_building.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "island/island.h"
#include "root/scene_fixture.h"
#include "support/reference_picture.h"
#include "views/island/island_view.h"
#include "views/island/islands_manager_view.h"

namespace fernwake::root {
namespace {

std::string ParkReferencePath() { return std::string(FERNWAKE_SOURCE_DIR) + "/tests/root/pictures/park.png"; }

class ParkPictureTest : public testing::SceneTest {
 protected:
  ParkPictureTest() { UseBalance(ShippedBalanceText()); }

  void Frame() {
    clock.Advance(1.0 / 60);
    fx.Step();
  }
};

TEST_F(ParkPictureTest, AScriptedParkLooksAsTheReferencePicture) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  ASSERT_EQ(host::Screen::width(), 1080);
  ASSERT_EQ(host::Screen::height(), 1920);
  // The park of a player past the introduction, with the HUD as it then shows.
  SaveWithInitialTutorialFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  views::IslandsManagerView& islands = LoadedIslands(*scene);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step();
  game.GameState().EarnCurrencies(app::Currencies::Parse("[Cash,100000,Gold,1000,TriceratopsCard,5]"),
                                  foundation::CurrenciesEarnedReason::CheatMenu);

  // The starting habitat's first adult, bought instantly and flown in.
  habitats::HabitatBuilding* habitat = game.IslandsManager().CurrentIsland()->FindBuilding<habitats::HabitatBuilding>();
  ASSERT_NE(habitat, nullptr) << "Island01 starts with a habitat";
  ASSERT_FALSE(habitat->FamilyModule().HabitatAnimalSlots().empty());
  habitats::HabitatAnimalSlot& first = *habitat->FamilyModule().HabitatAnimalSlots().front();
  // A player at level 2, whatever level the adult asks for.
  while (game.GameState().Level() < std::max(first.UnlockLevel(), 2)) {
    game.GameState().EarnCurrencies(app::Currencies::Parse("[XP,100]"), foundation::CurrenciesEarnedReason::UnitTest);
  }
  first.UnlockSlot("Tess", nullptr, nullptr, true);
  for (int i = 0; i < 60 * 30 && first.CurrentState() != habitats::HabitatAnimalSlot::State::Unlocked; ++i) Frame();
  ASSERT_EQ(first.CurrentState(), habitats::HabitatAnimalSlot::State::Unlocked);

  // Beside the habitat, where the camera looks.
  const foundation::GridIndex at = habitat->Area().Index;
  const std::pair<const char*, foundation::GridIndex> park[] = {{"burgerStand", {at.u - 8, at.v}},
                                                                {"staffLounge", {at.u - 8, at.v - 4}},
                                                                {"parkBench", {at.u - 3, at.v + 3}},
                                                                {"heroStatue", {at.u - 5, at.v + 3}}};
  for (const auto& [key, near] : park) {
    SCOPED_TRACE(key);
    EXPECT_NE(PlaceWithPath(game, key, near), nullptr);
  }
  // Long enough for the helicopter to leave and every placing tween to end; the level-up popups
  // of the levels earned above come one after another and are closed as they come, until none
  // has come for two seconds.
  int quiet = 0;
  for (int i = 0; i < 60 * 120 && quiet < 120; ++i) {
    quiet = game.PopupManager().TopPopupRequest() != nullptr ? 0 : quiet + 1;
    game.PopupManager().CloseAllPopups(true);
    Frame();
  }
  ASSERT_EQ(quiet, 120) << "the level-up popups end";
  // Far enough out to see the park around the habitat.
  auto* islandView = dynamic_cast<views::IslandView*>(islands.CurrentIslandView());
  ASSERT_NE(islandView, nullptr);
  const host::Vector3 centre = islandView->IslandGridView()->GridIndexToWorldPosition(habitat->Area().Index);
  islandView->CameraOperatorView()->SetZoom(1000.0f);
  islandView->CameraOperatorView()->SetCameraPosition(host::Vector2{centre.x, centre.y});
  // The HUD may ask again for a level-up it has not shown to the end: closed too.
  for (int i = 0; i < 60; ++i) {
    game.PopupManager().CloseAllPopups(true);
    fx.Step();
  }

  host::RenderedFrame frame;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame));
  if (fernwake::testing::CheckReferencePicture(frame, ParkReferencePath(), "park") ==
      fernwake::testing::PictureCheck::Refreshed) {
    GTEST_SKIP() << "Wrote the reference picture " << ParkReferencePath();
  }
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
