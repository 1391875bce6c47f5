// The building popup in the game scene over the shipped balance: a new game's starting facility,
// trash can and habitat open it when tapped, its buttons start move mode and store the building,
// and it follows the building's state while it stays open.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/popups/simple_speedup_popup_request.h"
#include "buildings/builder/building_builder.h"
#include "buildings/facility_building.h"
#include "buildings/trash_can_building.h"
#include "habitats/habitat_add_object_popup_request.h"
#include "habitats/habitat_building.h"
#include "island/island.h"
#include "ui/ports/live_events.h"
#include "island/requests/island_popup_requests.h"
#include "root/scene_fixture.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include <cstdlib>
#include "views/buildings/popup/tarn_building_popup.h"
#include "views/island/build_confirm_popup.h"

namespace fernwake::root {
namespace {

// Reads the balance afresh from the source tree, so the tests need the checkout that
// FERNWAKE_SOURCE_DIR names at run time. A file that cannot be opened gives an empty text here,
// with no failure of its own.
std::string BuildingPopupBalanceText() {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/data/fern.objects.properties");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A running food-multiplier event of the live events, for the facility's profit badge.
class FoodEvent final : public foundation::MunchingMadnessEvent, public ui::EventBase {
 public:
  // The specs are moved into the event and handed out by reference, so a reference from Specs()
  // lasts as long as the event does.
  explicit FoodEvent(foundation::MunchingMadnessEventSpecs specs) : _specs(specs) {}
  const foundation::MunchingMadnessEventSpecs& Specs() const override { return _specs; }
  ui::RequestableAsset* EventAsset() const override { return nullptr; }
  foundation::IRoutineAction* EventProcess() const override { return nullptr; }
  // The event itself reports Active throughout; whether the popup sees it running depends on the
  // query it is started on.
  ui::EventState State() const override { return ui::EventState::Active; }

 private:
  foundation::MunchingMadnessEventSpecs _specs;
};

// Holds one active event and tells its subscribers when that changes. The test drives it through
// Start and reads `handlers` to see whether the views have let go of it.
class FoodEventQuery final : public foundation::IEventQuery<foundation::MunchingMadnessEvent> {
 public:
  const foundation::MunchingMadnessEvent* ActiveEvent() const override { return active; }
  void SubscribeActiveEventChanged(foundation::EventQueryDelegates::ActiveEventChangedEventHandler h) override {
    // Handlers are kept in order of subscription and duplicates are not filtered: one subscribed
    // twice is called twice for a change.
    handlers.push_back(std::move(h));
  }
  void UnsubscribeActiveEventChanged(const foundation::EventQueryDelegates::ActiveEventChangedEventHandler& h) override {
    // Removes every handler equal to `h`, so a single call also ends a double subscription. A
    // handler that was not subscribed changes nothing.
    std::erase(handlers, h);
  }
  // Makes `event` the active one, or ends the running one when given null. The new event is in
  // place before the handlers run: they receive the old one as argument and find the new one
  // through ActiveEvent().
  void Start(const foundation::MunchingMadnessEvent* event) {
    const foundation::MunchingMadnessEvent* old = std::exchange(active, event);
    // Walks a copy of the list, because a handler may subscribe or unsubscribe while it is called,
    // which would invalidate iterators into `handlers`. A handler removed during the walk is still
    // called this once.
    for (auto h : std::vector(handlers)) h(old);
  }
  // Not owned: an event passed to Start has to live until another Start replaces it or ends it.
  const foundation::MunchingMadnessEvent* active = nullptr;
  std::vector<foundation::EventQueryDelegates::ActiveEventChangedEventHandler> handlers;
};

// Stands in for the live events' querier. It answers for the food types alone and gives null for
// the other two kinds of query, so code under test may ask it for food multipliers and nothing
// else.
class FoodEventQuerier final : public foundation::EventQuerier {
 public:
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> GetActiveEventQuery(foundation::EventType) override {
    return nullptr;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::MunchingMadnessEvent>> GetMunchingMadnessEventByFoodType(
      foundation::MunchingMadnessEvent::FoodType type) override {
    // Food types count from 1 and the array from 0: type 1 reads queries[0], type 3 reads
    // queries[2]. A type of value 0 would wrap around in size_t and miss the array, so the valid
    // range is 1 to 3.
    return queries[static_cast<size_t>(type) - 1];
  }
  std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>> GetEmergencyExpansionsEventByDiscountType(
      foundation::EmergencyExpansionsEvent::DiscountType) override {
    return nullptr;
  }
  // The views get shared pointers to these same objects, so a Start on an element here reaches
  // whatever subscribed through the querier.
  std::array<std::shared_ptr<FoodEventQuery>, 3> queries{std::make_shared<FoodEventQuery>(),
                                                          std::make_shared<FoodEventQuery>(),
                                                          std::make_shared<FoodEventQuery>()};
};

// Boots the game anew for a test and offers two ways to a building's popup: Tap goes through the
// building's own press handling, Open requests the popup directly and can name a tab. Both clear
// the open popups first and return null when the top popup is of another type.
class BuildingPopupSceneTest : public testing::SceneTest {
 protected:
  // The balance is chosen in the constructor, which gtest runs before SetUp, so it is in place
  // when SetUp boots the game.
  BuildingPopupSceneTest() { UseBalance(BuildingPopupBalanceText()); }

  void SetUp() override {
    scene = BootToGame();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use `scene` and `game`
    // without checking them again.
    ASSERT_NE(scene, nullptr);
    game = scene->Model()->Game();
    ASSERT_NE(game, nullptr);
    fx.Run(3);
  }
  void TearDown() override { Reboot(); }

  island::Island& Park() { return *game->IslandsManager().CurrentIsland(); }
  template <class T>
  T& Starting() {
    // The park must already hold a building of type T; the search takes no further condition, so
    // this suits kinds that a new game starts with.
    T* building = Park().FindBuilding<T>();
    EXPECT_NE(building, nullptr);
    return *building;
  }
  // What a tap on the building's view does once the view passed it on.
  views::TARNBuildingPopup* Tap(buildings::TARNBuilding& building) {
    // Popups left open would otherwise lie over the new one, and TopPopup would return them
    // instead of the building's.
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
    building.OnPressed();
    fx.Run(1);

    return dynamic_cast<views::TARNBuildingPopup*>(scene->_popupManagerView->TopPopup());
  }
  static std::string Text(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }
  // Looks at direct children only and takes the first of that name, null if there is none. Deeper
  // objects take one call per level, as with the badge's "Multiplier" and the "Text" inside it.
  static host::GameObject* Child(host::GameObject& parent, const std::string& name) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
      if (parent.GetChild(i)->name == name) return parent.GetChild(i);
    }
    return nullptr;
  }
  // Asks for activeInHierarchy, so an object that is active itself but sits under an inactive
  // parent counts as not shown; so does null.
  static bool Shown(const host::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }
  // A new building of the record on free land near the park, finished at once.
  buildings::TARNBuilding& Build(const std::string& key) {
    const app::TARNBuildingProperties* record = game->Properties().BuildingPropertiesList().GetBuildingProperties(key);
    EXPECT_NE(record, nullptr) << key;
    auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
    EXPECT_NE(builder, nullptr);
    // The site is searched from cell (86,100) with the record's own size and surface type, so a
    // second building does not need a hand-picked cell.
    const foundation::GridIndex at = builder->FindOpenIndex({86, 100}, record->Size(), record->SurfaceType());
    buildings::TARNBuilding* made = nullptr;
    // The new building arrives through the callback, which writes to the local `made`. The code
    // after the call relies on the callback having run before BuyBuilding returned.
    Park().BuyBuilding(*record, at, false, app::Currency::Invalid(), true, foundation::BuildingObtainSource::Console,
                       [&made](island::IslandBuilding* b) { made = dynamic_cast<buildings::TARNBuilding*>(b); });
    EXPECT_NE(made, nullptr) << key;
    // Construction is completed here so that the popup shows the finished building's details from
    // the start.
    made->FinishConstruction();
    fx.Run(1);
    return *made;
  }
  // Whatever the game showed meanwhile (a daily bonus that fell due) goes first.
  views::TARNBuildingPopup* Open(buildings::TARNBuilding& building, std::optional<buildings::BuildingInfoTab> tab) {
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
    // The request carries the building's lifetime along with the building itself, and `tab` picks
    // the page of a habitat's details to start on; std::nullopt names none.
    game->PopupManager().RequestSinglePopup(std::make_shared<buildings::BuildingPopupRequest>(
        building, building.Lifetime(), building.BuildingProperties(), false, tab));
    fx.Run(1);
    return dynamic_cast<views::TARNBuildingPopup*>(scene->_popupManagerView->TopPopup());
  }
  // The names of the stats each page of the area shows, page by page (the area is left on its
  // first page again).
  static std::vector<std::string> Pages(views::BuildingStatsContainer& area) {
    // Reads what the area really displays by paging through it the way a player would, instead of
    // asking its model. One string per page comes back, with the stat names in child order and a
    // space between them, such as "Power Profit TimeUntilProfit".
    std::vector<std::string> pages;
    area.Initialize();
    area.Show();
    for (int32_t page = 0; page < area.PageCount(); ++page) {
      std::string names;
      for (const host::Ref<host::GameObject>& row : area._statRows) {
        // Rows are reused between pages, so a row that the current page does not need is inactive
        // and must not add its names.
        if (!row || !row->activeSelf()) continue;
        for (size_t i = 0; i < row->ChildCount(); ++i) {
          host::GameObject* child = row->GetChild(i);
          // Other children of a row, those without a BuildingStat, are ignored. The test is
          // activeSelf, so the names are found even if something above the area is hidden.
          if (child->Get<views::BuildingStat>() != nullptr && child->activeSelf()) {
            names += (names.empty() ? "" : " ") + child->name;
          }
        }
      }
      pages.push_back(names);
      // Also pressed after the last page, which is why the area is initialized and shown again
      // below rather than left where the loop ended.
      area.OnNextPressed();
    }
    area.Initialize();
    area.Show();
    return pages;
  }
  std::vector<std::string> ScreenViews() const { return app::TelemetryRecorder::Default().Texts("ScreenView"); }

  // Both pointers are set in SetUp and own nothing; `game` belongs to the scene's model.
  GameBootstrapper* scene = nullptr;
  Game* game = nullptr;
};

// Goes through a real press on the building, then checks that the popup is bound to that very
// store and that the facility part is showing while the habitat part is not.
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
  // With BLDPOPUP_DUMP set to a file path, the open popup is also written there as a 1080 by 1920
  // PNG for a person to look at. Without the variable or a renderer nothing is drawn, and the
  // checks above do not depend on it.
  if (const char* dump = std::getenv("BLDPOPUP_DUMP")) {
    fx.Run(1);
    host::RenderedFrame frame;
    if (host::FrameRenderer::Get().Available() && host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame)) {
      std::string error;
      host::WritePngFile(dump, frame.width, frame.height, frame.rgba, error);
    }
  }
}

// Facility details by employees and power, on a shop with limited power: the rows each page shows,
// the subtitle, and which of the employees, no-employees and no-power objects show.
TEST_F(BuildingPopupSceneTest, FacilityDetailsFollowItsEmployeesAndPower) {
  // The cast to a reference throws std::bad_cast if the record does not make a facility, which
  // gtest reports as a failure of this test.
  auto& shop = dynamic_cast<buildings::FacilityBuilding&>(Build("burgerStand"));
  // `employee` and `drained` describe the state to bring about; the remaining members are what the
  // popup must show in it, with one string in `pages` per page.
  struct Case {
    const char* name;
    bool employee;
    bool drained;
    std::vector<std::string> pages;
    bool subtitle;
    bool employees, noEmployees, noPower;
  };
  // The cases run on one shop and build on each other, since neither the employee nor the used-up
  // power is undone. The order therefore matters: a case without staff has to stay ahead of those
  // that hire, and the drained one has to come last.
  const Case cases[] = {
      {"no staff", false, false, {"Power UpgradeReward"}, false, false, true, false},
      {"staff and power", true, false, {"Power Profit TimeUntilProfit", "MaxStacks Employees UpgradeReward"}, true, true, false, false},
      {"staff, power used up", true, true, {"Power Profit TimeUntilProfit", "MaxStacks Employees UpgradeReward"}, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The third case finds the employee hired by the second, and the check keeps it from hiring
    // another.
    if (c.employee && !shop.EmployeesModule().HasEmployees()) shop.EmployeesModule().AddEmployee();
    // A thousand stacks is meant to exceed what the shop's limited power can pay for, leaving it
    // with none.
    if (c.drained) shop.GetPowerModule().OnStacksAdded(1000);
    views::TARNBuildingPopup* popup = Open(shop, std::nullopt);
    ASSERT_NE(popup, nullptr);
    views::FacilityDetailsContainer& details = *popup->_facilityDetailsContainer;
    EXPECT_EQ(Pages(*details._statsContainer), c.pages);
    EXPECT_EQ(Shown(&details._subtitleText->gameObject()), c.subtitle);
    EXPECT_EQ(Shown(details._employeesObjects.front().get()), c.employees);
    EXPECT_EQ(Shown(details._noEmployeesObjects.front().get()), c.noEmployees);
    EXPECT_EQ(Shown(details._noPowerObjects.front().get()), c.noPower);
    if (c.subtitle) {
      // The subtitle names the level that an upgrade would lead to: a shop at level 1 reads
      // "Upgrade to level 2".
      EXPECT_EQ(Text(details._subtitleText), "Upgrade to level " + std::to_string(shop.UpgradeModule().Level() + 1));
    }
    popup->ClosePopup(true);
    fx.Run(1);
    // Checked within the loop because the next case opens a popup on the same shop; a subscription
    // left behind would carry over into it.
    EXPECT_FALSE(popup->HoldsSubscriptions());
  }
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

// The warehouse button is interactable exactly when the building would go into the warehouse.
TEST_F(BuildingPopupSceneTest, TheWarehouseButtonFollowsTheWarehouseGuard) {
  auto& store = Starting<buildings::FacilityBuilding>();
  auto& shop = dynamic_cast<buildings::FacilityBuilding&>(Build("burgerStand"));
  auto& habitat = Starting<habitats::HabitatBuilding>();
  // Opens the popup afresh for each reading and closes it again, so the value reflects the
  // building's state at that moment and not an update of an open popup. No popup at all reads as
  // false.
  auto interactable = [this](buildings::TARNBuilding& building) {
    views::TARNBuildingPopup* popup = Open(building, std::nullopt);
    const bool result = popup != nullptr && popup->_warehouseButton->interactable();
    if (popup != nullptr) popup->ClosePopup(true);
    fx.Run(1);
    return result;
  };
  // Both facilities start out storable; these readings show that the refusals below come from the
  // changes made in between.
  EXPECT_TRUE(interactable(store));
  EXPECT_TRUE(interactable(shop));
  // A limited stock below one cost: the upgrade is idle, yet the warehouse would refuse it.
  shop.GetPowerModule().OnStacksAdded(1000);
  EXPECT_FALSE(interactable(shop));
  buildings::UpgradeBuildingModule& upgrade = store.UpgradeModule();
  ASSERT_TRUE(upgrade.CanUpgrade());
  // Started at the timed cost, so the upgrade stays in progress, which the state check below
  // confirms before the button is read.
  upgrade.StartUpgrade(upgrade.TimedUpgradeCost(), nullptr, [] {});
  fx.Run(1);
  ASSERT_EQ(upgrade.UpgradeState(), island::UpgradeState::Upgrading);
  EXPECT_FALSE(interactable(store));
  // A habitat while an animal is on its way.
  EXPECT_TRUE(interactable(habitat));
  habitats::HabitatAnimalSlot& first = *habitat.UpgradeModule().HabitatAnimalSlots().front();
  // Pays for the slot's card in advance, because the unlock further down has to be affordable.
  game->GameState().EarnCurrencies(first.CardCost(), foundation::CurrenciesEarnedReason::CheatMenu);
  // Up to the slot's level first; the level-up popups are not what this is about.
  game->GameState().EarnCurrencies(app::Currency("XP", 100000), foundation::CurrenciesEarnedReason::CheatMenu);
  fx.Run(2);
  game->PopupManager().CloseAllPopups(true);
  fx.Run(2);
  // If the experience were not enough for the slot's level, the unlock would not start and the
  // last check would say nothing about deliveries.
  ASSERT_FALSE(first.IsLevelLocked());
  // With false as the last argument the animal is not delivered at once, so the habitat stays in
  // its unlocking state for the check.
  first.UnlockSlot("Trixie", [](bool) {}, nullptr, false);
  fx.Run(1);
  ASSERT_TRUE(habitat.IsUnlockingAnimal());
  EXPECT_FALSE(interactable(habitat));
}

// Kinds without an upgrade module show no level line and no upgrade arrow.
TEST_F(BuildingPopupSceneTest, ABreedingCentersPopupOpensWithoutALevelLine) {
  buildings::TARNBuilding& center = Build("breedingCenter");
  views::TARNBuildingPopup* popup = Open(center, std::nullopt);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Building(), &center);
  // The line and the arrow depend on the upgrade module, and a breeding center is neither facility
  // nor habitat, so both details containers stay hidden as well.
  EXPECT_FALSE(Shown(&popup->_contextText->gameObject()));
  EXPECT_FALSE(Shown(popup->_upgradeArrowIcon.get()));
  EXPECT_FALSE(Shown(&popup->_facilityDetailsContainer->gameObject()));
  EXPECT_FALSE(Shown(&popup->_habitatDetailsContainer->gameObject()));
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

// The popup stays open across an instant upgrade and shows the new level and the next step.
TEST_F(BuildingPopupSceneTest, AFacilityPopupLeftOpenAcrossAnUpgradeShowsTheNewLevel) {
  auto& store = Starting<buildings::FacilityBuilding>();
  // The subtitle compared at the end is shown for a facility with staff, so one is hired before
  // the popup opens.
  store.EmployeesModule().AddEmployee();
  views::TARNBuildingPopup* popup = Open(store, std::nullopt);
  ASSERT_NE(popup, nullptr);
  buildings::UpgradeBuildingModule& upgrade = store.UpgradeModule();
  // Taken before the upgrade, as all later expectations count from it. From level 3 of 10 the line
  // goes from "3/10" to "4/10" and the subtitle becomes "Upgrade to level 5"; had 4 been the last
  // level, it would read "Maximum level".
  const int32_t before = upgrade.Level();
  EXPECT_EQ(Text(popup->_contextText), std::to_string(before) + "/" + std::to_string(upgrade.MaxLevel()));
  // The popup is not reopened after this, so the new texts can come only from its following the
  // building's changes.
  upgrade.UpgradeImmediately(upgrade.InstantUpgradeCost(), [] {});
  fx.Run(1);
  ASSERT_EQ(upgrade.Level(), before + 1);
  EXPECT_EQ(Text(popup->_contextText), std::to_string(before + 1) + "/" + std::to_string(upgrade.MaxLevel()));
  const std::string subtitle = Text(popup->_facilityDetailsContainer->_subtitleText);
  EXPECT_EQ(subtitle, upgrade.IsMaxLevel() ? "Maximum level" : "Upgrade to level " + std::to_string(before + 2));
}

// Move opens the build confirmation in move mode; the warehouse button stores the building.
TEST_F(BuildingPopupSceneTest, TheMoveButtonStartsMoveModeAndTheWarehouseButtonStoresTheBuilding) {
  auto& store = Starting<buildings::FacilityBuilding>();
  auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
  ASSERT_NE(builder, nullptr);
  views::TARNBuildingPopup* popup = Tap(store);
  ASSERT_NE(popup, nullptr);
  // Raises the button's click event instead of calling a popup method, so the wiring between
  // button and action is tested too.
  popup->_moveButton->onClick.Raise();
  fx.Run(10);
  EXPECT_EQ(builder->Mode(), buildings::BuilderMode::Moving);
  auto* confirm = dynamic_cast<views::BuildConfirmPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->Building(), &store);
  // Cancelling has to bring the builder back to Idle before the second half of the test places and
  // stores another building.
  confirm->OnCancelClicked();
  fx.Run(10);
  EXPECT_EQ(builder->Mode(), buildings::BuilderMode::Idle);

  buildings::TARNBuilding& shop = Build("burgerStand");
  popup = Open(shop, std::nullopt);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->_warehouseButton->interactable());
  popup->_warehouseButton->onClick.Raise();
  fx.Run(10);
  // Storing takes the building off the island and adds it to the warehouse count. Both ends are
  // checked, so neither a copy left standing nor a building lost on the way would pass.
  EXPECT_EQ(Park().FindBuilding<buildings::TARNBuilding>(
                [](const buildings::TARNBuilding& b) { return b.BaseKey() == "burgerStand"; }),
            nullptr);
  EXPECT_EQ(game->BuildingWarehouseManager().GetBuildingCount(std::string_view("burgerStand")), 1);
  // The test does not close this popup itself: storing its building must do that and drop the
  // subscriptions.
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->HoldsSubscriptions());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

// A habitat without animals: the empty-habitat line, no stats, and in the Items tab the way back to
// the family instead of object slots.
TEST_F(BuildingPopupSceneTest, AnEmptyHabitatShowsTheFamilyOverviewInItsItemsTab) {
  auto& habitat = Starting<habitats::HabitatBuilding>();
  // Level 0 means that no animal has moved in yet, the condition for the empty-habitat line and
  // for the family overview in place of object slots.
  ASSERT_EQ(habitat.UpgradeModule().Level(), 0);
  views::TARNBuildingPopup* popup = Open(habitat, buildings::BuildingInfoTab::Items);
  ASSERT_NE(popup, nullptr);
  views::HabitatDetailsContainer& details = *popup->_habitatDetailsContainer;
  EXPECT_TRUE(Shown(&details.gameObject()));
  EXPECT_TRUE(Shown(details._emptyHabitatObject.get()));
  EXPECT_FALSE(Shown(&details._animalsStatsContainer->gameObject()));
  EXPECT_FALSE(Shown(&details._itemsStatsContainer->gameObject()));
  views::ItemsContainer& items = *details._familyMembersItemsView->_itemsContainer;
  EXPECT_TRUE(Shown(items._familyMembersOverviewContainer.get()));
  EXPECT_FALSE(Shown(items._slotsParent.get()));
  EXPECT_TRUE(items.Slots().empty());
  EXPECT_FALSE(Shown(&details._familyMembersItemsView->_familyMembersContainer->gameObject()));
  // The overview leads back to the family.
  details._familyMembersItemsView->OnFamilyOverviewClicked();
  EXPECT_EQ(details._familyMembersItemsView->CurrentTab(), buildings::BuildingInfoTab::FamilyMembers);
  // The family page has a slot view for every animal slot of the habitat, including those not yet
  // unlocked.
  EXPECT_EQ(details._familyMembersItemsView->_familyMembersContainer->Slots().size(),
            habitat.UpgradeModule().HabitatAnimalSlots().size());
  EXPECT_TRUE(Shown(popup->_genderContextContainer.get()));
  // Nobody lives here yet and there is room for one male, hence zero of one.
  EXPECT_EQ(Text(popup->_maleText), "0/1");
}

// A vegetable event at 2.5 shows 2 on the store's profit timer (halves to even); it goes with the
// event, and the store's time row is its harvest.
TEST_F(BuildingPopupSceneTest, AFoodStoragesTimerShowsARunningFoodEventsRoundedMultiplier) {
  auto& store = Starting<buildings::FacilityBuilding>();
  store.EmployeesModule().AddEmployee();
  // This first popup is opened to reach its facility details, which are then given the test's
  // events. The popup view is used again by the next Open, so `details` stays valid and shows the
  // second popup's content.
  views::TARNBuildingPopup* popup = Open(store, std::nullopt);
  ASSERT_NE(popup, nullptr);
  popup->ClosePopup(true);
  fx.Run(1);
  FoodEventQuerier events;
  views::FacilityDetailsContainer& details = *popup->_facilityDetailsContainer;
  // Done between closing and reopening, so that the next opening subscribes to the test's queries
  // and not to the game's.
  details.Initialize(&events);
  // A decimal holds 2.5 exactly, so it is a true tie. Rounding halves to even gives 2, where
  // rounding halves up would give "3x"; 3.5 would give 4 either way.
  FoodEvent vegetables({foundation::MunchingMadnessFoodType::FoodVegetables, *foundation::decimal::Parse("2.5")});
  FoodEvent fish({foundation::MunchingMadnessFoodType::FoodFish, foundation::decimal(3)});
  popup = Open(store, std::nullopt);
  ASSERT_NE(popup, nullptr);
  host::GameObject& badge = details._profitTimerEventBadge->gameObject();
  EXPECT_FALSE(badge.activeSelf());
  // Fish is started first and left running, which shows that the store listens to its own food's
  // query and that the other event neither raises the badge nor keeps it up later.
  events.queries[2]->Start(&fish);
  EXPECT_FALSE(badge.activeSelf()) << "an event for another food";
  events.queries[0]->Start(&vegetables);
  EXPECT_TRUE(badge.activeSelf());
  host::GameObject* multiplier = Child(badge, "Multiplier");
  ASSERT_NE(multiplier, nullptr);
  host::GameObject* text = Child(*multiplier, "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Get<ui::VRNText>()->text(), "2x");
  // Null ends the vegetable event. The badge must go through the change notice alone, as the popup
  // stays open.
  events.queries[0]->Start(nullptr);
  EXPECT_FALSE(badge.activeSelf());
  EXPECT_EQ(details._timeUntilProfitStat->_nameText->text(), "Next harvest");
  popup->ClosePopup(true);
  fx.Run(1);
  // `events` is a local of this test, so the views have to be unsubscribed from its queries before
  // it goes out of scope.
  for (const auto& query : events.queries) EXPECT_TRUE(query->handlers.empty());
}

// Family slots: a slot that starts its delivery closes every popup at once, the new-member banner
// greets once, and a slot's timer and subscriptions end when the popup closes; shown again, the
// slot views start from what their own animal is doing.
TEST_F(BuildingPopupSceneTest, FamilySlotsCloseAllOnADeliveryGreetOnceAndStopTheirTimersOnClose) {
  auto& habitat = Starting<habitats::HabitatBuilding>();
  // Lifts the level lock from the first slot. The popups that levelling up may bring are closed by
  // Open later.
  game->GameState().EarnCurrencies(app::Currency("XP", 100000), foundation::CurrenciesEarnedReason::CheatMenu);
  fx.Run(2);
  habitats::HabitatAnimalSlot& first = *habitat.UpgradeModule().HabitatAnimalSlots().front();
  game->GameState().EarnCurrencies(first.CardCost(), foundation::CurrenciesEarnedReason::CheatMenu);
  // Marks the animal as new by hand. Showing the slot uses the mark up: the banner is visible
  // while IsNew() is already false.
  first.SetIsNew(true);
  views::TARNBuildingPopup* popup = Open(habitat, std::nullopt);
  ASSERT_NE(popup, nullptr);
  views::FamilyMembersContainer& family = *popup->_habitatDetailsContainer->_familyMembersItemsView->_familyMembersContainer;
  ASSERT_FALSE(family.Slots().empty());
  views::FamilyMemberSlot& slot = *family.Slots().front();
  EXPECT_EQ(slot.AnimalSlot(), &first);
  EXPECT_TRUE(slot._newMemberBanner->activeSelf());
  EXPECT_FALSE(first.IsNew());
  // Nothing is being delivered yet, so there is no time to count down.
  EXPECT_FALSE(slot.IsTimerRunning());

  first.UnlockSlot("Trixie", [](bool) {}, nullptr, false);
  fx.Run(1);
  ASSERT_EQ(first.CurrentState(), habitats::HabitatAnimalSlot::State::Unlocking);
  // Starting the delivery closes the popup without any call from the test, and the empty top popup
  // below shows that no other was left under it.
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(scene->_popupManagerView->TopPopup(), nullptr);

  popup = Open(habitat, std::nullopt);
  ASSERT_NE(popup, nullptr);
  // Fetched again after reopening instead of relying on `slot`, since the container fills its slot
  // views anew when it is shown.
  views::FamilyMemberSlot& again = *family.Slots().front();
  EXPECT_FALSE(again._newMemberBanner->activeSelf());
  EXPECT_TRUE(again.IsTimerRunning());
  EXPECT_TRUE(again._unlockingTimeText->gameObject().activeSelf());
  // Only the first slot has a delivery; a running timer on another would mean that a view kept the
  // state of an animal it showed before.
  for (size_t i = 1; i < family.Slots().size(); ++i) EXPECT_FALSE(family.Slots()[i]->IsTimerRunning()) << i;
  // Its speed-up button offers the delivery's speed-up, without a cancel button.
  again._speedupButton->onClick.Raise();
  fx.Run(2);
  auto speedup = std::dynamic_pointer_cast<app::SimpleSpeedupPopupRequest>(game->PopupManager().TopPopupRequest());
  ASSERT_NE(speedup, nullptr);
  // The request must refer to the slot's own process, so that speeding it up shortens this
  // delivery.
  EXPECT_EQ(speedup->UpspeedableProcess, first.UnlockProcess());
  EXPECT_EQ(speedup->AnalyticsScreenName, "speedup_habitat_family_member");
  EXPECT_TRUE(speedup->HideCancelButton);
  game->PopupManager().ClosePopup(speedup, true);
  fx.Run(2);
  popup = Open(habitat, std::nullopt);
  ASSERT_NE(popup, nullptr);
  views::FamilyMemberSlot& shown = *family.Slots().front();
  EXPECT_TRUE(shown.IsTimerRunning());
  popup->ClosePopup(true);
  fx.Run(1);
  EXPECT_FALSE(shown.IsTimerRunning());
  EXPECT_FALSE(again.IsTimerRunning());
  // After closing, the view is also detached from its animal slot, so later changes of the animal
  // cannot reach a hidden view.
  EXPECT_EQ(again.AnimalSlot(), nullptr);
  EXPECT_FALSE(popup->HoldsSubscriptions());
}

// Brings the habitat to the point where its items page has object slots, clicks a locked one and
// checks the request that results. The first animal has to be fully unlocked before that, as an
// empty habitat shows no object slots.
TEST_F(BuildingPopupSceneTest, ATapOnALockedObjectAsksForTheAddObjectPopup) {
  auto& habitat = Starting<habitats::HabitatBuilding>();
  game->GameState().EarnCurrencies(app::Currency("XP", 100000), foundation::CurrenciesEarnedReason::CheatMenu);
  fx.Run(2);
  // The first animal, bought instantly and flown in, opens the habitat's items.
  habitats::HabitatAnimalSlot& first = *habitat.UpgradeModule().HabitatAnimalSlots().front();
  game->GameState().EarnCurrencies(first.CardCost(), foundation::CurrenciesEarnedReason::CheatMenu);
  game->GameState().EarnCurrencies(app::Currency("Gold", 1000), foundation::CurrenciesEarnedReason::CheatMenu);
  first.UnlockSlot("Tess", nullptr, nullptr, true);
  // The arrival takes game time, so the clock is moved on by a sixtieth of a second before each
  // step. The loop ends as soon as the slot is unlocked and gives up after 60 * 30 = 1800 steps,
  // which is 30 seconds of game time.
  for (int i = 0; i < 60 * 30 && first.CurrentState() != habitats::HabitatAnimalSlot::State::Unlocked; ++i) {
    clock.Advance(1.0 / 60);
    fx.Step();
  }
  ASSERT_EQ(first.CurrentState(), habitats::HabitatAnimalSlot::State::Unlocked);
  game->PopupManager().CloseAllPopups(true);
  fx.Step();
  views::TARNBuildingPopup* popup = Open(habitat, buildings::BuildingInfoTab::Items);
  ASSERT_NE(popup, nullptr);
  views::ItemsContainer& items = *popup->_habitatDetailsContainer->_familyMembersItemsView->_itemsContainer;
  views::HabitatObjectSlot* locked = nullptr;
  for (const auto& slot : items.Slots()) {
    // Slots can be empty or without an object, so both are checked before the state is read. The
    // last locked slot found is kept; any of them would serve.
    if (slot && slot->HabitatObject() != nullptr &&
        slot->HabitatObject()->CurrentState() == habitats::HabitatBaseObject::State::Locked) {
      locked = slot.get();
    }
  }
  ASSERT_NE(locked, nullptr) << "the starting habitat has objects still to buy";
  habitats::HabitatBaseObject* object = locked->HabitatObject();
  locked->OnSlotClicked();
  // Compares the object's address, so a request for another object of the same habitat does not
  // count.
  EXPECT_TRUE(game->PopupManager().IsPopupRequested<habitats::HabitatAddObjectPopupRequest>(
      [object](const habitats::HabitatAddObjectPopupRequest& request) { return &request.HabitatObject() == object; }));
}

}  // namespace
}  // namespace fernwake::root
