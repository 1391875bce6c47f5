// The hut's crib balloons by the family's breeding states, and the food balloon and feeding bar
// by the needs switch, the habitat's needs and its animals.
#include <gtest/gtest.h>

#include <set>

#include "app/popups/get_more_popup_request.h"
#include "app/popups/hud_popup_requests.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "habitat_views_fixture.h"
#include "views/habitats/habitat_grid_tile_icons.h"

namespace fernwake::views {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;

class HabitatModuleViewsTest : public testing::HabitatViewsTest {
 protected:
  // The crib and reveal balloons hang on the hut element's own icon manager, not on the view's,
  // where the family and food balloons are looked up.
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
  // In the last row both babies matter at once: the son's crib and the daughter's reveal are shown
  // together by the same manager. The daughter is ready but no longer breeding there, so her own
  // crib is not expected.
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
    // The states are set after the view exists, so the hut has to follow changes in the slots and
    // not just read them once when it is made.
    if (c.sonBreeding) son.SetBreedingInProgress();
    if (c.daughterBreeding) daughter.SetBreedingInProgress();
    if (c.daughterReady) daughter.SetBabyIsReadyToReveal(true);
    GridTileIconManager& icons = HutIcons(view);
    EXPECT_EQ(c.maleCrib, icons.IsShowingIcon(T::MaleCrib));
    EXPECT_EQ(c.femaleCrib, icons.IsShowingIcon(T::FemaleCrib));
    EXPECT_EQ(c.boyReveal, icons.IsShowingIcon(T::BabyBoyReveal));
    EXPECT_EQ(c.girlReveal, icons.IsShowingIcon(T::BabyGirlReveal));
    opened.clear();
    // With nothing bred there may be no current icon; the cast then gives null and no click is
    // made. In the breeding rows the crib is clicked and must open nothing.
    if (auto* icon = dynamic_cast<ButtonGridTileIcon*>(icons.CurrentIcon())) icon->OnClick();
    auto requests = Opened<buildings::BreedingCenterOverviewPopupRequest>();
    if (c.daughterReady) {
      // The assert also guards the front() below it. In the row with both balloons it does not
      // matter which of them is current, as both lead to the daughter.
      ASSERT_EQ(requests.size(), 1u) << "either balloon opens the overview on the waiting baby";
      EXPECT_EQ(&daughter, requests.front()->FirstRevealSlot());
    } else {
      EXPECT_TRUE(requests.empty()) << "nothing to reveal, nothing opens";
    }
    // The popups are shared by all the cases, so an overview left open here would still be there
    // when the next case clicks.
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
  // The balloon needs three things together: the switch on, an animal living there and needs not
  // yet fed. The bar takes its place after a feeding and goes once the time has passed, so no row
  // expects both.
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
    // The switch belongs to the class and not to a view, so it outlives each case and has to be
    // put back before the next one. It is turned on before the view is made, which means a new
    // view must read it at the start.
    ui::HabitatFoodNeedsBuildingModuleView::ResetForTesting();
    if (c.switchOn) HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(true);
    habitats::HabitatBuilding& habitat =
        PlaceHabitat("waterHabitat", c.withAnimal ? Node({}, {"father"}) : Node({}), cells[next++]);
    HabitatBuildingView& view = ViewOf(habitat);
    if (c.fed) {
      auto& needs = habitat.HabitatNeedsModule();
      // Feeds exactly the amount required, since a smaller feeding is refused. Both fed rows have
      // an animal, without which nothing would be required.
      ASSERT_TRUE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, static_cast<int32_t>(needs.RequiredNeeds())));
    }
    Pass(c.wait);
    // Asks for the refresh directly after the time has passed, so the result does not depend on
    // when the view would next refresh by itself.
    view.FoodNeedsModuleView()->UpdateNeedsIcon();
    EXPECT_EQ(c.balloon, view.IconManager()->IsShowingIcon(T::HabitatNeeds));
    EXPECT_EQ(c.bar, view.FoodNeedsModuleView()->HasProfitOverlay());
  }
  // Off again: every balloon and bar goes.
  HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(false);
}

// Takes one tray from Empty to Full. Empty, it shows the NoFood balloon and has its collider on;
// fed, it loses both and its renderer gets the picture of the food.
TEST_F(HabitatModuleViewsTest, AnEmptyTrayAsksForFoodOnceAndAFullOneTakesNoTaps) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({}, {"father"}));
  HabitatBuildingView& view = ViewOf(habitat);
  auto trays = view.ObjectsModuleView()->GetElementViews<HabitatFoodTrayObjectView>();
  ASSERT_EQ(trays.size(), 1u);
  HabitatFoodTrayObjectView& tray = *trays.front();
  ASSERT_EQ(tray.Tray()->TrayState(), habitats::HabitatFoodTrayObject::ETrayState::Empty);
  EXPECT_TRUE(tray.Parts().iconManager->IsShowingIcon(T::NoFood));
  EXPECT_TRUE(tray.Parts().collider->enabled());
  EXPECT_FALSE(tray.Parts().spriteRenderer->enabled) << "the habitat's picture draws the tray";
  opened.clear();
  host::PointerData tap;
  // The second tap comes before anything is closed, so the first request is still there for it to
  // find.
  tray.OnPointerClick(tap);
  tray.OnPointerClick(tap);
  // A request may be waiting or already opened, and the two are looked up in different ways.
  // Collecting addresses in a set counts a request once even if both lookups return it.
  std::set<const app::FeedModePopupRequest*> requests;
  // The predicate answers false for every request, so the search never stops at a match and visits
  // them all; its own result is not needed.
  popups.IsPopupRequested<app::FeedModePopupRequest>([&](const app::FeedModePopupRequest& request) {
    requests.insert(&request);
    return false;
  });
  for (const auto& request : Opened<app::FeedModePopupRequest>()) requests.insert(request.get());
  EXPECT_EQ(requests.size(), 1u) << "a second tap adds no request";
  ClosePopups();
  auto& needs = habitat.HabitatNeedsModule();
  // The feeding goes to the habitat's needs module and not to the tray, whose state and parts have
  // to follow it.
  ASSERT_TRUE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, static_cast<int32_t>(needs.RequiredNeeds())));
  EXPECT_EQ(tray.Tray()->TrayState(), habitats::HabitatFoodTrayObject::ETrayState::Full);
  EXPECT_FALSE(tray.Parts().iconManager->IsShowingIcon(T::NoFood));
  EXPECT_FALSE(tray.Parts().collider->enabled()) << "a full tray takes no taps";
  // The name ends in the food that was given, vegetables here; the picture of an unfed tray ends
  // in empty.
  EXPECT_EQ(tray.Parts().spriteRenderer->sprite->name, "HabitatFoodtray_viewtray_vegetables");
}

TEST_F(HabitatModuleViewsTest, AFeedingTooSmallAsksForMoreFoodOnce) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({}, {"father"}));
  // The view is made only to be present; from here on the test speaks to the model and the popups.
  ViewOf(habitat);
  auto& needs = habitat.HabitatNeedsModule();
  // One unit is less than the family needs, so both calls return false; the second must not add
  // another request to the first.
  EXPECT_FALSE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, 1));
  EXPECT_FALSE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, 1));
  EXPECT_TRUE(popups.IsPopupRequested<app::GetMorePopupRequest>());
  auto requests = Opened<app::GetMorePopupRequest>();
  // Opening none is accepted too, because the request may still be waiting; the check above has
  // already shown that it exists. Its contents can be read only once it has opened.
  ASSERT_LE(requests.size(), 1u);
  if (!requests.empty()) {
    const auto* data = dynamic_cast<const app::CurrencyDealsRequestData*>(requests.front()->GetMoreData());
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(data->CurrencyType(), foundation::CurrencyType::FoodVegetables);
  }
}

// The family's balloons and the unlock bar, by the father's state, in Normal mode and in build mode.
TEST_F(HabitatModuleViewsTest, TheFamilyBalloonsAndBarFollowTheSlotsAndTheMode) {
  enum class Father { NoCards, Buyable, Unlocking, Ready, Delivering, Arrived };
  struct Case {
    const char* name;
    Father father;
    bool empty, newAnimal, ready, barInNormal;
  };
  // The empty balloon goes as soon as the father is on his timer, long before he arrives. The new
  // animal balloon stays in the later rows because the mother can still be bought, which is why
  // the cards are kept topped up.
  const Case cases[] = {
      {"no cards", Father::NoCards, true, false, false, false},
      {"cards for both adults", Father::Buyable, true, true, false, false},
      {"father on a timer", Father::Unlocking, false, true, false, true},
      {"father ready", Father::Ready, false, true, true, false},
      {"father in the helicopter", Father::Delivering, false, true, false, false},
      {"father arrived", Father::Arrived, false, true, false, false},
  };
  const foundation::GridIndex cells[] = {{1, 1}, {3, 3}, {5, 5}, {1, 5}, {5, 1}, {3, 7}};
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wallet lasts through the whole loop. From 0 cards the second row earns 5; the third
    // finds 5 and earns nothing; a later row earns again only if a purchase has brought the
    // balance below 5. The row without cards has to stay first, as nothing here takes cards away.
    const int64_t cards = world->gameState->Balance().GetValue("triCard");
    if (c.father != Father::NoCards && cards < 5) {
      world->gameState->EarnCurrencies(app::Currencies::Parse("[triCard,5,Cash,1000]"),
                                       foundation::CurrenciesEarnedReason::UnitTest);
    }
    // Ready and Delivering start from the same node, with the father ready; Delivering is reached
    // by the call further down. Unlocking starts from an empty node and buys the slot.
    persistence::StorageDictionary node = c.father == Father::Ready || c.father == Father::Delivering ? Node({"father"})
                                          : c.father == Father::Arrived                               ? Node({}, {"father"})
                                                                                                      : Node({});
    habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", std::move(node), cells[next++]);
    habitats::HabitatAnimalSlot& father = Member(habitat, AnimalAge::Adult, AnimalGender::Male);
    // The purchase happens before the view exists, so the bar has to come from the state the view
    // finds when it is made.
    if (c.father == Father::Unlocking) father.UnlockSlot("Tom", nullptr, nullptr, false);
    HabitatBuildingView& view = ViewOf(habitat);
    // Here the view must exist first: it sees the slot change, and the ready balloon has to go.
    if (c.father == Father::Delivering) father.Deliver();
    GridTileIconManager& icons = *view.IconManager();
    EXPECT_EQ(c.empty, icons.IsShowingIcon(T::HabitatEmpty));
    EXPECT_EQ(c.newAnimal, icons.IsShowingIcon(T::NewAnimalSlotAvailable));
    EXPECT_EQ(c.ready, icons.IsShowingIcon(T::AnimalReadyForDelivery));
    EXPECT_EQ(c.barInNormal, view.UpgradeModuleView()->HasProgressBar());
    // The mode is shared by all the cases, so going back to Normal below also sets the stage for
    // the next one.
    modes.Set(island::GamePlayMode::BuildMode);
    EXPECT_FALSE(view.UpgradeModuleView()->HasProgressBar()) << "no bar outside Normal mode";
    modes.Set(island::GamePlayMode::Normal);
    EXPECT_EQ(c.barInNormal, view.UpgradeModuleView()->HasProgressBar()) << "back in Normal mode";
    // Leaves the helicopters free for the next case.
    DropView(view);
  }
}

// The object balloons: ready for the helicopter (29) whatever the switch; an item to buy (33) and
// every item bought (36) only under the level switch, an animal living there and nothing on its way.
TEST_F(HabitatModuleViewsTest, TheObjectBalloonsFollowTheObjectsTheSwitchAndTheWallet) {
  struct Case {
    const char* name;
    bool levelIcons;
    bool animal;
    bool cash;
    bool nestReady;
    bool allBought;
    bool ready, available, maxItems;
  };
  // Start from the affordable item row, where switch, animal and cash are all there. The rows
  // switch off, no money and no animal yet each take one of these away, and the last two each add
  // one thing: a nest on its way or every item bought. The first row shows that the ready balloon
  // alone ignores the switch.
  const Case cases[] = {
      {"nest ready, switch off", false, true, true, true, false, true, false, false},
      {"switch off", false, true, true, false, false, false, false, false},
      {"affordable item", true, true, true, false, false, false, true, false},
      {"no money", true, true, false, false, false, false, false, false},
      {"no animal yet", true, false, true, false, false, false, false, false},
      {"nest on its way", true, true, true, true, false, true, false, false},
      {"every item bought", true, true, true, false, true, false, false, true},
  };
  const foundation::GridIndex cells[] = {{1, 1}, {3, 3}, {5, 5}, {1, 5}, {5, 1}, {3, 7}, {7, 3}};
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This switch is held by the class as well, so the setting of the case before has to be
    // cleared first.
    ui::UpgradeBuildingModuleView::ResetForTesting();
    if (c.levelIcons) UpgradeBuildingModuleView::ToggleUpgradeIcons(true);
    // Brings the shared wallet to what the row needs: below 100 it earns 100 more, and for the row
    // without money it spends the exact balance. The row after that one starts from 0 and earns
    // again.
    const int64_t cash = world->gameState->Balance().GetValue("Cash");
    if (c.cash && cash < 100) {
      world->gameState->EarnCurrencies(app::Currencies::Parse("[Cash,100]"), foundation::CurrenciesEarnedReason::UnitTest);
    } else if (!c.cash && cash > 0) {
      world->gameState->SpendCurrencies(app::Currencies::Parse("[Cash," + std::to_string(cash) + "]"),
                                        foundation::CurrenciesSpentReason::UnitTest);
    }
    // A braced list cannot be a branch of a conditional by itself, so its type is written out. The
    // nest and the toy are enough for every item bought, as the bush comes unlocked and the tray
    // is there from the start.
    persistence::StorageDictionary node =
        Node({}, c.animal ? std::initializer_list<const char*>{"father"} : std::initializer_list<const char*>{},
             c.allBought ? std::initializer_list<const char*>{"viewnest", "viewtoy"} : std::initializer_list<const char*>{});
    habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", std::move(node), cells[next++]);
    if (c.nestReady) {
      habitats::HabitatBaseObject& nest = *habitat.TryGetHabitatObject(std::string_view("viewnest"));
      // A nest that could not be paid for would stay locked, so this is checked before the unlock;
      // both rows with a ready nest also have cash.
      ASSERT_TRUE(world->gameState->CanAfford(nest.Cost()));
      nest.Unlock(nullptr, nullptr, false);
      Pass(61);
      // Confirms that the time passed was long enough, so a longer timer fails here and not as a
      // missing balloon.
      ASSERT_EQ(nest.CurrentState(), ObjectState::ReadyForDelivery);
    }
    HabitatBuildingView& view = ViewOf(habitat);
    GridTileIconManager& icons = *view.IconManager();
    EXPECT_EQ(c.ready, icons.IsShowingIcon(T::HabitatObjectReadyForDelivery));
    EXPECT_EQ(c.available, icons.IsShowingIcon(T::HabitatItemAvailable));
    EXPECT_EQ(c.maxItems, icons.IsShowingIcon(T::HabitatMaxItems));
    // Removes the view before the next case resets the switch, so no view from an earlier case is
    // left to react to it.
    DropView(view);
  }
}

}  // namespace
}  // namespace fernwake::views
