// The building shop tutorial's view in the tutorial views' scene, over the real shop tutorial: the
// first step's HUD and arrow, the redraw back there when the last popup closes, and a step the view
// has no picture for.
#include "views/tutorials/building_shop_tutorial_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "host/core/log.h"
#include "tutorial_views_fixture.h"

namespace fernwake::views {
namespace {

using ShopStep = tutorials::SpecificBuildingShopTutorial::TutorialState;
using T = foundation::TutorialType;

// The shop tutorial whose step the test may set, also to one the view does not list.
class SteppedShopTutorial final : public tutorials::SpecificBuildingShopTutorial {
 public:
  using SpecificBuildingShopTutorial::SpecificBuildingShopTutorial;
  void Step(ShopStep state) { SetState(state); }
};

class BuildingShopTutorialViewTest : public testing::TutorialViewsTest {
 protected:
  void SetUp() override {
    TutorialViewsTest::SetUp();
    host::GameObject& button = fx.ui.Element("ShopButton");
    shopButton = &button.Add<HUDShopButton>();
    shopButtonMask = &host::RectTransform::Ensure(fx.ui.Element("ShopButtonMask"));
    shopButtonMask->SetSizeDelta({140, 140});
    shopButtonMask->SetAnchoredPosition({-300, -200});
    shopButton->_maskTransform = shopButtonMask;
    hud._shopButton = shopButton;
    view = &host::GameObject::Create("SpecificBuildingShopTutorialView").Add<SpecificBuildingShopTutorialView>();
    managerView._tutorialViews[T::BuildFirstHabitat] = view;
  }
  void TearDown() override {
    host::DestroyNow(view->gameObject());
    TutorialViewsTest::TearDown();
  }
  // The fake introduction (finished at once), then the shop tutorial about the bench, bound.
  SteppedShopTutorial& StartShop() {
    setups[T::BuildHabitatIntroduction].canBegin = true;
    tutorials::TutorialCatalogue catalogue = Fakes({T::BuildHabitatIntroduction});
    catalogue.push_back({T::BuildFirstHabitat, [this](const tutorials::TutorialArguments& arguments) {
                           auto made = std::make_unique<SteppedShopTutorial>(
                               arguments, *world->gameState, world->parts.properties.BuildingPropertiesList(),
                               "bench");
                           shop = made.get();
                           return made;
                         }});
    Bind(MakeFrom(catalogue));
    Fake(T::BuildHabitatIntroduction).Finish();
    return *shop;
  }

  HUDShopButton* shopButton = nullptr;
  host::RectTransform* shopButtonMask = nullptr;
  SpecificBuildingShopTutorialView* view = nullptr;
  SteppedShopTutorial* shop = nullptr;
};

// The first step hides every HUD region but the shop button and points the arrow at the button; a
// popup over it hides the arrow, and closing it brings the step back.
TEST_F(BuildingShopTutorialViewTest, TheFirstStepPointsAtTheShopButtonWithTheRestOfTheHudHidden) {
  SteppedShopTutorial& t = StartShop();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  ASSERT_EQ(t.State(), ShopStep::OpenShop);
  EXPECT_TRUE(view->IsBound());
  EXPECT_EQ(fx.hudRegionUpdater.CurrentFlags(), SpecificBuildingShopTutorialView::AllExceptShopFlags);
  EXPECT_FALSE(fx.hudRegionUpdater.CurrentFlags().Contains(app::HUDRegionType::ShopButton));
  EXPECT_TRUE(ArrowDrawn());
  fx.Step(2);
  EXPECT_NEAR(managerView.ArrowPointer()->gameObject().transform().position().x,
              shopButtonMask->GetWorldBox().center().x, 1.0f);
  EXPECT_FALSE(InputHeld());

  auto popup = app::GenericPopupRequest::CreateWIPRequest();
  fx.Manager().RequestSinglePopup(popup);
  fx.Step(2);
  EXPECT_FALSE(ArrowDrawn());
  fx.Manager().ClosePopup(popup, true);
  fx.Step(2);
  EXPECT_EQ(t.State(), ShopStep::OpenShop);
  EXPECT_TRUE(ArrowDrawn());

  // The run's end gives the HUD back.
  t.Finish();
  EXPECT_FALSE(view->IsBound());
  EXPECT_FALSE(HudHeld());
  EXPECT_FALSE(ArrowDrawn());
}

// A step the view has no picture for (a subclass's) is logged once, shows nothing and holds
// nothing; the run goes on and a known step shows again.
TEST_F(BuildingShopTutorialViewTest, AStepTheViewDoesNotListIsLoggedOnceAndShowsNothing) {
  SteppedShopTutorial& t = StartShop();
  host::LogCapture logs;
  t.Step(static_cast<ShopStep>(9));
  t.Step(static_cast<ShopStep>(9));
  size_t logged = 0;
  for (const std::string& text : logs.Texts(host::LogLevel::Error)) {
    if (text.find(SpecificBuildingShopTutorialView::UnlistedStateLog) != std::string::npos) ++logged;
  }
  EXPECT_EQ(logged, 1u);
  EXPECT_FALSE(ArrowDrawn());
  EXPECT_FALSE(InputHeld());
  EXPECT_EQ(manager->ActiveTutorial(), &t);
  t.Step(ShopStep::OpenShop);
  EXPECT_TRUE(ArrowDrawn());
}

}  // namespace
}  // namespace fernwake::views
