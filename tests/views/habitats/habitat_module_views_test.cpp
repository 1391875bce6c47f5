// The hut's crib balloons by the family's breeding states, and the food balloon and feeding bar
// by the needs switch, the habitat's needs and its animals.
#include <gtest/gtest.h>

#include "app/popups/get_more_popup_request.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "habitat_views_fixture.h"
#include "views/habitats/habitat_grid_tile_icons.h"

namespace fernwake::views {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;

class HabitatModuleViewsTest : public testing::HabitatViewsTest {
 protected:
  GridTileIconManager& HutIcons(HabitatBuildingView& view) {
    auto huts = view.ObjectsModuleView()->GetElementViews<HabitatSleepingHutObjectView>();
    EXPECT_EQ(huts.size(), 1u);
    return *huts.front()->IconManager();
  }
};

TEST_F(HabitatModuleViewsTest, TheHutShowsACribPerBabyBeingBredAndARevealPerBabyWaiting) {
  struct Case {
    const char* name;
    bool sonBreeding, daughterBreeding, daughterReady;
    bool maleCrib, femaleCrib, boyReveal, girlReveal;
  };
  const Case cases[] = {
      {"nothing bred", false, false, false, false, false, false, false},
      {"son breeding", true, false, false, true, false, false, false},
      {"daughter breeding", false, true, false, false, true, false, false},
      {"son breeding, daughter ready", true, false, true, true, false, false, true},
  };
  const foundation::GridIndex cells[] = {{1, 1}, {3, 3}, {5, 5}, {1, 5}};
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({}, {"father", "mother"}), cells[next++]);
    HabitatBuildingView& view = ViewOf(habitat);
    habitats::HabitatAnimalSlot& son = Member(habitat, AnimalAge::Baby, AnimalGender::Male);
    habitats::HabitatAnimalSlot& daughter = Member(habitat, AnimalAge::Baby, AnimalGender::Female);
    if (c.sonBreeding) son.SetBreedingInProgress();
    if (c.daughterBreeding) daughter.SetBreedingInProgress();
    if (c.daughterReady) daughter.SetBabyIsReadyToReveal(true);
    GridTileIconManager& icons = HutIcons(view);
    EXPECT_EQ(c.maleCrib, icons.IsShowingIcon(T::MaleCrib));
    EXPECT_EQ(c.femaleCrib, icons.IsShowingIcon(T::FemaleCrib));
    EXPECT_EQ(c.boyReveal, icons.IsShowingIcon(T::BabyBoyReveal));
    EXPECT_EQ(c.girlReveal, icons.IsShowingIcon(T::BabyGirlReveal));
    opened.clear();
    if (auto* icon = dynamic_cast<ButtonGridTileIcon*>(icons.CurrentIcon())) icon->OnClick();
    auto requests = Opened<buildings::BreedingCenterOverviewPopupRequest>();
    if (c.daughterReady) {
      ASSERT_EQ(requests.size(), 1u) << "either balloon opens the overview on the waiting baby";
      EXPECT_EQ(&daughter, requests.front()->FirstRevealSlot());
    } else {
      EXPECT_TRUE(requests.empty()) << "nothing to reveal, nothing opens";
    }
    ClosePopups();
  }
}

TEST_F(HabitatModuleViewsTest, TheFoodBalloonFollowsTheSwitchTheNeedsAndTheAnimals) {
  struct Case {
    const char* name;
    bool switchOn;
    bool withAnimal;
    bool fed;
    double wait;
    bool balloon, bar;
  };
  const Case cases[] = {
      {"switched off", false, true, false, 0, false, false},
      {"no animal: nothing needed", true, false, false, 0, false, false},
      {"hungry", true, true, false, 0, true, false},
      {"fed and filling", true, true, true, 0, false, true},
      {"fed and full", true, true, true, 360, false, false},
  };
  const foundation::GridIndex cells[] = {{1, 1}, {3, 3}, {5, 5}, {1, 5}, {5, 1}};
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::HabitatFoodNeedsBuildingModuleView::ResetForTesting();
    if (c.switchOn) HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(true);
    habitats::HabitatBuilding& habitat =
        PlaceHabitat("waterHabitat", c.withAnimal ? Node({}, {"father"}) : Node({}), cells[next++]);
    HabitatBuildingView& view = ViewOf(habitat);
    if (c.fed) {
      auto& needs = habitat.HabitatNeedsModule();
      ASSERT_TRUE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, static_cast<int32_t>(needs.RequiredNeeds())));
    }
    Pass(c.wait);
    view.FoodNeedsModuleView()->UpdateNeedsIcon();
    EXPECT_EQ(c.balloon, view.IconManager()->IsShowingIcon(T::HabitatNeeds));
    EXPECT_EQ(c.bar, view.FoodNeedsModuleView()->HasProfitOverlay());
  }
  // Off again: every balloon and bar goes.
  HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(false);
}

TEST_F(HabitatModuleViewsTest, AFeedingTooSmallAsksForMoreFoodOnce) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({}, {"father"}));
  ViewOf(habitat);
  auto& needs = habitat.HabitatNeedsModule();
  EXPECT_FALSE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, 1));
  EXPECT_FALSE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, 1));
  EXPECT_TRUE(popups.IsPopupRequested<app::GetMorePopupRequest>());
  auto requests = Opened<app::GetMorePopupRequest>();
  ASSERT_LE(requests.size(), 1u);
  if (!requests.empty()) {
    const auto* data = dynamic_cast<const app::CurrencyDealsRequestData*>(requests.front()->GetMoreData());
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(data->CurrencyType(), foundation::CurrencyType::FoodVegetables);
  }
}

}  // namespace
}  // namespace fernwake::views
