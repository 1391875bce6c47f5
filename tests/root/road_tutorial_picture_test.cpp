// The road tutorial as the player sees it: a save whose park holds a habitat without a road opens
// the game, the habitat sequence's road tutorial begins on its own (the shop tutorial before it is
// done), and the frame shows the arrow on the HUD's roads button,
// the shop and roads buttons out and the rest of the HUD gone. A road beside each building asked
// for ends it.
// ROAD_TUTORIAL_DUMP=<file.png> writes the frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "buildings/modules/road_building_module.h"
#include "buildings/tarn_building.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include "root/scene_fixture.h"
#include "tutorials/build_road_tutorial.h"
#include "views/tutorials/tutorial_advisor_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::root {
namespace {

using foundation::TutorialType;

class RoadTutorialPictureTest : public testing::SceneTest {
 protected:
  RoadTutorialPictureTest() { UseBalance(ShippedBalanceText()); }
};

TEST_F(RoadTutorialPictureTest, AHabitatWithoutARoadPutsTheArrowOnTheRoadsButton) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  // First session: a habitat bought and finished far from every road, then the game quits (saving).
  SaveWithInitialTutorialFinished(TutorialType::BuildHabitatRoad);
  foundation::GridIndex habitatAt;
  {
    GameBootstrapper* scene = BootToGame();
    ASSERT_NE(scene, nullptr);
    Game& game = *scene->Model()->Game();
    island::Island* island = game.IslandsManager().CurrentIsland();
    ASSERT_NE(island, nullptr);
    const auto* record = game.Properties().BuildingPropertiesList().GetBuildingProperties("triceratopsHabitat");
    ASSERT_NE(record, nullptr);
    auto* builder = dynamic_cast<buildings::BuildingBuilder*>(island->BuildingBuilder());
    ASSERT_NE(builder, nullptr);
    habitatAt = builder->FindOpenIndex({60, 100}, record->Size(), record->SurfaceType());
    island::IslandBuilding* placed = nullptr;
    island->BuyBuilding(*record, habitatAt, false, Currency::Invalid(), true, foundation::BuildingObtainSource::Unknown,
                        [&placed](island::IslandBuilding* building) { placed = building; });
    auto* habitat = dynamic_cast<buildings::TARNBuilding*>(placed);
    ASSERT_NE(habitat, nullptr);
    if (habitat->State() != island::BuildingState::Normal) habitat->FinishConstruction();
    ASSERT_NE(habitat->RoadModule(), nullptr);
    ASSERT_FALSE(habitat->RoadModule()->HasRoad());
    Reboot();
  }

  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  LoadedIslands(*scene);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Run(1);
  tutorials::TutorialManager& manager = game.TutorialManager();
  auto* road = dynamic_cast<tutorials::BuildRoadTutorial*>(manager.GetTutorial(TutorialType::BuildHabitatRoad));
  ASSERT_NE(road, nullptr);
  // The game starts it itself: the habitat's shop tutorial before it in its sequence is done.
  ASSERT_EQ(manager.ActiveTutorial(), road);
  ASSERT_TRUE(road->IsRunning());
  ASSERT_NE(road->Building(), nullptr);
  fx.Run(2);

  // What is drawn: the dialog's line, the arrow above the roads button, the HUD but the two
  // buttons hidden.
  views::TutorialManagerView& view = *scene->_tutorialManagerView;
  ASSERT_TRUE(view.Dialog()->IsDialogShowing());
  views::TutorialAdvisorView* advisor = view.Dialog()->CurrentAdvisorView();
  ASSERT_NE(advisor, nullptr);
  EXPECT_NE(advisor->_dialogBodyText->text().find("need a road"), std::string::npos)
      << advisor->_dialogBodyText->text();
  ASSERT_TRUE(view.ArrowPointer()->IsVisible());
  host::RectTransform* roads = scene->_hudView->RoadsButtonMaskTransform();
  ASSERT_NE(roads, nullptr);
  const host::Rect box = roads->GetWorldBox();
  const host::Vector3 arrow = view.ArrowPointer()->_pointerOffset->position();
  EXPECT_NEAR(arrow.x, box.center().x, box.width / 2);
  EXPECT_GT(arrow.y, box.center().y);
  const app::HUDRegionFlags hidden = scene->_hudRegionUpdater->CurrentFlags();
  EXPECT_FALSE(hidden.Contains(app::HUDRegionType::RoadsButton));
  EXPECT_FALSE(hidden.Contains(app::HUDRegionType::ShopButton));
  EXPECT_TRUE(hidden.Contains(app::HUDRegionType::Level));
  EXPECT_TRUE(hidden.Contains(app::HUDRegionType::SettingsButton));

  host::RenderedFrame frame;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame));
  if (const char* dump = std::getenv("ROAD_TUTORIAL_DUMP")) {
    std::string error;
    host::WritePngFile(dump, frame.width, frame.height, frame.rgba, error);
  }
  // The arrow's yellow is drawn where the pointer stands.
  const int x = static_cast<int>(arrow.x * frame.width / host::Screen::width());
  const int y = frame.height - 1 - static_cast<int>(arrow.y * frame.height / host::Screen::height());
  const uint8_t* p = frame.At(x, y);
  EXPECT_GT(p[0], 200);
  EXPECT_GT(p[1], 150);
  EXPECT_LT(p[2], 80);

  // A road beside each building asked for, in turn (the starting park may hold some without one
  // before the habitat): the habitat is among them, and the last road completes the run.
  island::Island& island = *game.IslandsManager().CurrentIsland();
  const auto* path = game.Properties().BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path);
  ASSERT_NE(path, nullptr);
  bool habitatAskedFor = false;
  for (int guard = 0; guard < 10 && road->IsRunning(); ++guard) {
    const foundation::GridArea area = road->Building()->Area();
    habitatAskedFor |= area.Index.u == habitatAt.u && area.Index.v == habitatAt.v;
    const foundation::GridIndex sides[] = {{area.Index.u + 1, area.Index.v},
                                           {area.Index.u - area.Size.u, area.Index.v},
                                           {area.Index.u, area.Index.v + 1},
                                           {area.Index.u, area.Index.v - area.Size.v}};
    bool laid = false;
    for (const foundation::GridIndex side : sides) {
      if (!island.IsOpenArea(foundation::GridArea(side, foundation::GridSize(1, 1)), path->SurfaceType(), nullptr))
        continue;
      ASSERT_NE(island.PlaceRoad(*path, side), nullptr);
      laid = true;
      break;
    }
    ASSERT_TRUE(laid) << "no open side of " << area.ToString();
    fx.Run(1);
  }
  EXPECT_TRUE(habitatAskedFor);
  EXPECT_TRUE(road->IsCompleted());
  EXPECT_FALSE(manager.HasActiveTutorial());
  EXPECT_FALSE(view.ArrowPointer()->IsVisible());
  EXPECT_FALSE(scene->_hudRegionUpdater->CurrentFlags().Contains(app::HUDRegionType::Level));
  EXPECT_FALSE(scene->_hudRegionUpdater->CurrentFlags().Contains(app::HUDRegionType::SettingsButton));
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
