// The building popup in the game scene over the shipped balance: a new game's starting facility,
// trash can and habitat open it when tapped, its buttons start move mode and store the building,
// and it follows the building's state while it stays open.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "buildings/builder/building_builder.h"
#include "buildings/facility_building.h"
#include "buildings/trash_can_building.h"
#include "habitats/habitat_building.h"
#include "island/island.h"
#include "island/requests/island_popup_requests.h"
#include "root/scene_fixture.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include <cstdlib>
#include "views/buildings/popup/tarn_building_popup.h"
#include "views/island/build_confirm_popup.h"

namespace fernwake::root {
namespace {

std::string ShippedBalanceText() {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/data/fern.objects.properties");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BuildingPopupSceneTest : public testing::SceneTest {
 protected:
  BuildingPopupSceneTest() { UseBalance(ShippedBalanceText()); }

  void SetUp() override {
    scene = BootToGame();
    ASSERT_NE(scene, nullptr);
    game = scene->Model()->Game();
    ASSERT_NE(game, nullptr);
    fx.Run(3);
  }
  void TearDown() override { Reboot(); }

  island::Island& Park() { return *game->IslandsManager().CurrentIsland(); }
  template <class T>
  T& Starting() {
    T* building = Park().FindBuilding<T>();
    EXPECT_NE(building, nullptr);
    return *building;
  }
  // What a tap on the building's view does once the view passed it on.
  views::TARNBuildingPopup* Tap(buildings::TARNBuilding& building) {
    building.OnPressed();
    fx.Run(1);
    return dynamic_cast<views::TARNBuildingPopup*>(scene->_popupManagerView->TopPopup());
  }
  static std::string Text(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }
  static bool Shown(const host::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }
  std::vector<std::string> ScreenViews() const { return app::TelemetryRecorder::Default().Texts("ScreenView"); }

  GameBootstrapper* scene = nullptr;
  Game* game = nullptr;
};

TEST_F(BuildingPopupSceneTest, TappingTheStartingFacilityShowsItsPictureNameAndStatRows) {
  auto& store = Starting<buildings::FacilityBuilding>();
  views::TARNBuildingPopup* popup = Tap(store);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Building(), &store);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[ScreenView]: UpdateScreenView((none), building)"));
  EXPECT_FALSE(Text(popup->_titleLabel).empty());
  views::FacilityDetailsContainer* details = popup->_facilityDetailsContainer.get();
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(Shown(&details->gameObject()));
  EXPECT_FALSE(Shown(&popup->_habitatDetailsContainer->gameObject()));
  EXPECT_TRUE(Shown(&popup->_contextText->gameObject()));
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  if (const char* dump = std::getenv("BLDPOPUP_DUMP")) {
    fx.Run(1);
    host::RenderedFrame frame;
    if (host::FrameRenderer::Get().Available() && host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame)) {
      std::string error;
      host::WritePngFile(dump, frame.width, frame.height, frame.rgba, error);
    }
  }
}

}  // namespace
}  // namespace fernwake::root
