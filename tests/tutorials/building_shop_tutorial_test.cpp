// The building shop tutorial over the real tutorial manager and island: the shop's tab reports,
// the placed building, other buildings, the popups' closing, the unlock level, the unaffordable
// build confirmation, and the placement question of the shop's build request.

#include "tutorials/specific_building_shop_tutorial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "buildings/builder/building_builder_request.h"
#include "tutorials/tutorial_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using foundation::BuildingType;
using island::testing::KitBuilding;
using S = SpecificBuildingShopTutorial::TutorialState;
using Strings = std::vector<std::string>;
using T = TutorialType;

// The shop tutorial with its build confirmation and placement answer open to the test.
class ShopTutorial final : public SpecificBuildingShopTutorial {
 public:
  using SpecificBuildingShopTutorial::SpecificBuildingShopTutorial;
  void ConfirmBuildOpened() { SetConfirmBuild(); }
  bool CanPlace(const app::TARNBuildingProperties&, const foundation::GridArea& area) override {
    return area.Index.u == allowedU;
  }
  int32_t allowedU = 3;
};

class BuildingShopTutorialTest : public TutorialTest {
 protected:
  std::string Balance() const override {
    return TutorialTest::Balance() + fernwake::testing::DecorationRecordText("statue") + "statue.unlocks = [3]\n";
  }
  // The shop tutorial for BuildFirstHabitat about the record, after a fake introduction (finished
  // by Begin) and before the fake road tutorial of the same sequence.
  ShopTutorial& MakeShop(const std::string& record = "bench") {
    setups[T::BuildHabitatIntroduction].canBegin = true;
    setups[T::BuildHabitatRoad].canBegin = true;
    TutorialCatalogue catalogue = Fakes({T::BuildHabitatIntroduction});
    catalogue.push_back({T::BuildFirstHabitat, [this, record](const TutorialArguments& arguments) {
                           auto made = std::make_unique<ShopTutorial>(
                               arguments, gameState ? *gameState : *world->gameState,
                               world->parts.properties.BuildingPropertiesList(), record);
                           shop = made.get();
                           return made;
                         }});
    for (const TutorialCatalogueEntry& entry : Fakes({T::BuildHabitatRoad})) catalogue.push_back(entry);
    MakeFrom(catalogue);
    Fake(T::BuildHabitatIntroduction).Finish();
    Take();
    return *shop;
  }
  KitBuilding& Place(const std::string& key, foundation::GridIndex index) {
    std::unique_ptr<island::IslandBuilding> building =
        factory.DeserializeBuilding({}, Record(key), index, foundation::BuildingObtainSource::ShopPurchase);
    auto* kit = static_cast<KitBuilding*>(building.get());
    EXPECT_TRUE(islands->CurrentIsland()->PlaceBuilding(building, index, false));
    return *kit;
  }
  std::shared_ptr<app::PopupRequest> OpenMessage() {
    auto request = app::GenericPopupRequest::CreateWIPRequest();
    popups.RequestSinglePopup(request);
    return request;
  }

  ShopTutorial* shop = nullptr;
};

// The shop's tab and content, as the popup reports them, decide the step: the record (a decoration)
// must be wholly inside the tab, then inside the content.
TEST_F(BuildingShopTutorialTest, TheShopsTabAndContentDecideTheStep) {
  struct Case {
    const char* name;
    std::optional<BuildingType> tab;
    BuildingType content;
    S expected;
  };
  const auto decorations = static_cast<BuildingType>(static_cast<int32_t>(BuildingType::Decoration) |
                                                     static_cast<int32_t>(BuildingType::SpecialDecoration));
  const std::vector<Case> cases = {
      {"no tab", std::nullopt, BuildingType::Decoration, S::SelectTab},
      {"a tab without the type", BuildingType::Habitat, BuildingType::Habitat, S::SelectTab},
      {"the None tab", BuildingType::None, BuildingType::None, S::SelectTab},
      {"the tab, other content", decorations, BuildingType::SpecialDecoration, S::SelectContentTab},
      {"the tab, no content", decorations, BuildingType::None, S::SelectContentTab},
      {"the tab and content", decorations, BuildingType::Decoration, S::HighlightBuyButton},
      {"the tab and a wider content", decorations, decorations, S::HighlightBuyButton},
  };
  ShopTutorial& t = MakeShop();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  EXPECT_EQ(t.State(), S::OpenShop);
  for (const Case& c : cases) {
    t.UpdateTabSelected(std::nullopt, BuildingType::None);
    t.UpdateTabSelected(c.tab, c.content);
    EXPECT_EQ(t.State(), c.expected) << c.name;
  }
}

// Another building placed sends the player back to the shop button; the record's building moves the
// run on to its construction, after which the shop's reports change nothing.
TEST_F(BuildingShopTutorialTest, OtherBuildingsSendTheRunBackToTheShopAndTheRecordsBuildingMovesItOn) {
  ShopTutorial& t = MakeShop();
  t.UpdateTabSelected(BuildingType::Decoration, BuildingType::Decoration);
  ASSERT_EQ(t.State(), S::HighlightBuyButton);
  Place("longBench", {1, 1});
  EXPECT_EQ(t.State(), S::OpenShop);
  Place("bench", {4, 4});
  EXPECT_EQ(t.State(), S::WaitForBuildingBuilt);
  t.UpdateTabSelected(BuildingType::Habitat, BuildingType::Habitat);
  EXPECT_EQ(t.State(), S::WaitForBuildingBuilt);
  EXPECT_EQ(manager->ActiveTutorial(), &t);
}

// Closing the last popup at or before the build confirmation goes back to the shop button; while
// another popup still shows, the step stays.
TEST_F(BuildingShopTutorialTest, ClosingTheLastPopupBeforeTheBuildingStandsGoesBackToTheShopButton) {
  ShopTutorial& t = MakeShop();
  auto first = OpenMessage();
  auto second = OpenMessage();
  t.ConfirmBuildOpened();
  ASSERT_EQ(t.State(), S::ConfirmBuild);
  popups.ClosePopup(second, true);
  if (popups.IsShowingPopup()) {
    EXPECT_EQ(t.State(), S::ConfirmBuild);
    popups.CloseAllPopups(true);
  }
  EXPECT_FALSE(popups.IsShowingPopup());
  EXPECT_EQ(t.State(), S::OpenShop);
}

// A building not yet unlocked at the player's level never begins; at that level it does.
TEST_F(BuildingShopTutorialTest, ABuildingLockedAtThePlayersLevelNeverBegins) {
  ShopTutorial& locked = MakeShop("statue");
  EXPECT_FALSE(locked.CanBegin());
  EXPECT_EQ(manager->ActiveTutorial(), nullptr);
  AtLevel(3);
  ShopTutorial& unlocked = MakeShop("statue");
  EXPECT_EQ(manager->ActiveTutorial(), &unlocked);
}

// The player cannot pay at the build confirmation: the run stops, stays incomplete and begins again
// at once at the shop button; the sequence does not move on to the road tutorial.
TEST_F(BuildingShopTutorialTest, AnUnaffordableConfirmationLeavesTheTutorialIncompleteToBeginAgain) {
  ShopTutorial& t = MakeShop();
  t.ConfirmBuildOpened();
  popups.RequestSinglePopup(std::make_shared<app::GetMoreCurrencyIAPPopupRequest>(app::Currencies(), nullptr));
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_FALSE(manager->IsTutorialFinished(T::BuildFirstHabitat));
  EXPECT_EQ(Take(), (Strings{"stopped BuildFirstHabitat", "started BuildFirstHabitat"}));
  EXPECT_EQ(manager->ActiveTutorial(), &t);
  EXPECT_EQ(t.State(), S::OpenShop);
  EXPECT_FALSE(Node(T::BuildFirstHabitat).Get<bool>(Tutorial::IsCompletedKey, false));

  // Outside the confirmation the same popup changes nothing.
  popups.CloseAllPopups(true);
  popups.RequestSinglePopup(std::make_shared<app::GetMoreCurrencyIAPPopupRequest>(app::Currencies(), nullptr));
  EXPECT_TRUE(Take().empty());
}

// The shop's build request asks the running shop tutorial where the building may stand, and allows
// any area once no shop tutorial runs.
TEST_F(BuildingShopTutorialTest, TheShopsBuildRequestAsksTheRunningShopTutorialWhereToPlace) {
  ShopTutorial& t = MakeShop();
  ShopTutorialPlacementRules rules(*manager);
  buildings::ShopBuildingBuilderRequest request(Record("bench"), app::Currency::Invalid(), 0,
                                               foundation::BuildingObtainSource::ShopPurchase, &rules);
  const foundation::GridArea allowed{3, 1, 1, 1};
  const foundation::GridArea refused{5, 1, 1, 1};
  EXPECT_TRUE(request.CanPlace(allowed));
  EXPECT_FALSE(request.CanPlace(refused));
  t.Finish();
  ASSERT_NE(manager->ActiveTutorial(), &t);
  EXPECT_TRUE(request.CanPlace(refused));
  buildings::ShopBuildingBuilderRequest free(Record("bench"), app::Currency::Invalid(), 0,
                                             foundation::BuildingObtainSource::ShopPurchase);
  EXPECT_TRUE(free.CanPlace(refused));
}

}  // namespace
}  // namespace fernwake::tutorials::testing
