// The shipped build-mode play script on the game's scenes over the shipped balance: the starting
// trash bin is lifted by a long press, its ghost dragged over a blocked and a free cell and the
// move confirmed. Its screenshots are read back where the ghost and its range stand.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "buildings/tarn_building.h"
#include "buildings/tarn_building_preview.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include "host/testing/play_script.h"
#include "host/testing/play_script_runner.h"
#include "island/island.h"
#include "root/installed_analytics.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"
#include "views/buildings/building_builder_view.h"
#include "views/buildings/building_preview_view.h"
#include "views/island/island_view.h"
#include "views/island/islands_manager_view.h"

namespace fernwake::root {
namespace {

struct Rgb {
  int r, g, b;
  bool Red() const { return r > 100 && g < 50 && b < 50; }
  bool Yellow() const { return r > 100 && g > 100 && b < 60; }
};

// The script reads the introduction's steps from the analytics service's lines, as `fernwake` logs them.
class BuildModePlayTest : public testing::InstalledAnalyticsFacade, public testing::SceneTest {
 protected:
  BuildModePlayTest() { UseBalance(ShippedBalanceText()); }

  // Plays the script's steps up to and including the first that `last` accepts.
  template <class F>
  void PlayThrough(F last) {
    host::PlayScript part;
    while (next < script.steps.size()) {
      part.steps.push_back(script.steps[next]);
      if (last(script.steps[next++].action)) break;
    }
    ASSERT_TRUE(runner.Play(part)) << runner.Failure();
  }
  void PlayThroughScreenshot(const std::string& file) {
    PlayThrough([&file](const host::PlayAction& a) {
      const auto* shot = std::get_if<host::PlayScreenshot>(&a);
      return shot != nullptr && shot->file == file;
    });
  }
  views::IslandView& Island() {
    GameBootstrapper* scene = Find<GameBootstrapper>("Game");
    EXPECT_NE(scene, nullptr);
    auto* view = dynamic_cast<views::IslandView*>(scene->_islandsManagerView->CurrentIslandView());
    EXPECT_NE(view, nullptr);
    return *view;
  }
  views::BuildingPreviewView* Ghost() { return Island().BuildModeView()->PreviewView(); }
  // The pixel of a screenshot at a screen point (pixels from the bottom-left corner).
  Rgb Pixel(const std::string& file, host::Vector2 at) {
    std::ifstream in(shots.Path() + "/" + file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host::DecodedImage image;
    std::string error;
    EXPECT_TRUE(host::DecodePng(bytes, image, error)) << file << ": " << error;
    const int x = static_cast<int>(at.x), row = image.height - 1 - static_cast<int>(at.y);
    if (x < 0 || row < 0 || x >= image.width || row >= image.height) {
      ADD_FAILURE() << file << " has no pixel at " << at.x << ", " << at.y;
      return {0, 0, 0};
    }
    const uint8_t* p = &image.rgba[(static_cast<size_t>(row) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // A screen point by the ghost: `offset` world units from its cell's bottom corner.
  host::Vector2 ByTheGhost(host::Vector2 offset) {
    const host::Vector3 at = Island().IslandCamera()->WorldToScreenPoint(
        Ghost()->gameObject().transform().position() + host::Vector3{offset.x, offset.y, 0});
    return {at.x, at.y};
  }
  island::IslandBuilding* TrashBin() {
    return Island().GridView()->IsometricGrid() == nullptr
               ? nullptr
               : dynamic_cast<island::IslandBuilding*>(Island().GridView()->FindGridObject({82.5f, 105.5f}));
  }

  fernwake::testing::TempFolder shots{"fernwake-build-mode"};
  host::PlayScript script;
  size_t next = 0;
  host::PlayScriptRunner runner = FixedTimeRunner();
};

TEST_F(BuildModePlayTest, TheGhostIsRedWhereItCannotStandAndTheMovedBinStandsWhereItWasDropped) {
  if (!host::FrameRenderer::Get().Available()) GTEST_SKIP() << "the script takes screenshots: no renderer here";
  std::string error;
  script = host::PlayScript::Parse(SourceFileText("data/scripts/build-mode.fws"), error);
  ASSERT_EQ(error, "");
  GameScenes::BuildFirstScene(services);
  runner.SetScreenshotFolder(shots.Path());

  // The ghost's box is drawn over its cell, lifted; its range spreads well to its left (world
  // units from the cell's bottom corner).
  const host::Vector2 intoTheBox{0, 62}, intoTheRange{-100, 0};

  PlayThroughScreenshot("build-mode-blocked.png");
  ASSERT_NE(Ghost(), nullptr) << "the long press lifted the bin into its ghost";
  ASSERT_NE(Ghost()->Preview(), nullptr);
  EXPECT_EQ(Ghost()->Preview()->Area().Index.ToString(), "(82,106)") << "on the park bench";
  EXPECT_FALSE(Ghost()->CanPlaceShown());
  EXPECT_TRUE(Ghost()->UnderlayArea().has_value()) << "a trash can shows its range";
  EXPECT_TRUE(Pixel("build-mode-blocked.png", ByTheGhost(intoTheBox)).Red()) << "the ghost is tinted red";
  EXPECT_TRUE(Pixel("build-mode-blocked.png", ByTheGhost(intoTheRange)).Red()) << "and so is its range";

  PlayThroughScreenshot("build-mode-free.png");
  ASSERT_NE(Ghost(), nullptr);
  EXPECT_EQ(Ghost()->Preview()->Area().Index.ToString(), "(82,105)");
  EXPECT_TRUE(Ghost()->CanPlaceShown());
  EXPECT_FALSE(Pixel("build-mode-free.png", ByTheGhost(intoTheBox)).Red()) << "the ghost in its own colours";
  EXPECT_TRUE(Pixel("build-mode-free.png", ByTheGhost(intoTheRange)).Yellow()) << "its range in the trash can's colour";
  const host::Ref<host::GameObject> ghost = &Ghost()->gameObject();

  // Confirmed: the bin is moved at once and its view waits for the ghost's outro.
  PlayThrough([](const host::PlayAction& a) { return std::holds_alternative<host::PlayExpect>(a); });
  island::IslandBuilding* bin = TrashBin();
  ASSERT_NE(bin, nullptr) << "the bin stands on the cell it was dropped on";
  EXPECT_EQ(bin->BaseKey(), "trashBin");
  EXPECT_EQ(bin->Area().Index.ToString(), "(82,105)");
  views::GridObjectView* binView = Island().GridView()->GetGridObjectView(bin);
  ASSERT_NE(binView, nullptr);
  EXPECT_FALSE(binView->gameObject().activeInHierarchy()) << "hidden while the outro plays";
  EXPECT_TRUE(ghost) << "the ghost plays its outro";

  PlayThroughScreenshot("build-mode-placed.png");
  EXPECT_EQ(next, script.steps.size());
  EXPECT_TRUE(binView->gameObject().activeInHierarchy()) << "shown once the outro ended";
  EXPECT_FALSE(ghost) << "and is gone after it";
  EXPECT_FALSE(Island().IslandInput()->BlockPointerHandlers()) << "island input is back";
}

}  // namespace
}  // namespace fernwake::root
