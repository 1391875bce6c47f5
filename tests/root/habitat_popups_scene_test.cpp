#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/popups/name_input_popup_request.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "habitats/habitat_add_object_popup_request.h"
#include "habitats/breeding/islands_breeding_park.h"
#include "habitats/habitat_building.h"
#include "habitats/helicopter_occupied_popup_request.h"
#include "habitats/name_selection_popup_request.h"
#include "host/testing/pointer_actions.h"
#include "root/scene_fixture.h"
#include "views/habitats/habitat_purchase_popups.h"
#include "views/habitats/naming_popups.h"

namespace fernwake::root {
namespace {

std::string HabitatPopupsBalance() {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/data/fern.objects.properties");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using HabitatPopupsSceneTest = testing::SceneTest;
using SlotState = habitats::HabitatAnimalSlot::State;

habitats::HabitatBuilding* StartingHabitat(Game& game) {
  island::Island* island = game.IslandsManager().CurrentIsland();
  if (island == nullptr) return nullptr;
  const std::vector<habitats::HabitatBuilding*> habitats = island->FindBuildingsOfType<habitats::HabitatBuilding>();
  return habitats.empty() ? nullptr : habitats.front();
}

// The game scene shows each of the five popups when asked, and an animal bought with cards comes by
// helicopter once its wait is over.
TEST_F(HabitatPopupsSceneTest, EachPopupOpensByRequestAndAnAnimalBoughtWithCardsArrivesByHelicopter) {
  UseBalance(HabitatPopupsBalance());
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  popups::PopupManagerView& view = *scene->_popupManagerView;
  app::PopupManager& queue = game.PopupManager();
  habitats::HabitatBuilding* habitat = StartingHabitat(game);
  ASSERT_NE(habitat, nullptr) << "the new game's island has its habitat";

  // The first family member not yet bought; the player levels up until it may be bought.
  habitats::HabitatAnimalSlot* slot = nullptr;
  for (const auto& candidate : habitat->FamilyModule().HabitatAnimalSlots()) {
    if (!candidate->IsUnlocked() && candidate->UnlockProcess() == nullptr) {
      slot = candidate.get();
      break;
    }
  }
  ASSERT_NE(slot, nullptr);
  for (int i = 0; i < 50 && slot->CurrentState() == SlotState::LevelLocked; ++i) {
    game.GameState().EarnCurrencies(app::Currency("XP", 100), foundation::CurrenciesEarnedReason::UnitTest);
  }
  // The level-up notices go before the popups under test.
  queue.CloseAllPopups(true);
  fx.Step(5);
  ASSERT_NE(slot, nullptr) << "a family member for sale";

  // The four others first, each closed again.
  habitats::HabitatBaseObject* object = habitat->GetLockedHabitatObject();
  ASSERT_NE(object, nullptr);
  struct Opening {
    std::shared_ptr<app::PopupRequest> request;
    std::string screen;
  } openings[] = {
      {std::make_shared<habitats::HabitatAddObjectPopupRequest>(*habitat, *object), "habitat_add_object"},
      {std::make_shared<habitats::HelicopterOccupiedPopupRequest>(foundation::Localization::Literal("busy"),
                                                                  app::Currency::GoldCurrency(5), nullptr),
       "helicopter_occupied"},
      {std::make_shared<habitats::NameSelectionPopupRequest>("Trike", *slot, nullptr), "habitat_family_members"},
      {std::make_shared<app::NameInputPopupRequest>("", nullptr, 24, "what_is_your_park_name", false), "name_input"},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.screen);
    queue.RequestSinglePopup(o.request);
    fx.Step();
    popups::Popup* shown = view.GetPopup(*o.request);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Request(), o.request);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[ScreenView]: UpdateScreenView((none), " + o.screen + ")"));
    queue.ClosePopup(o.request, true);
    fx.Step();
    EXPECT_FALSE(shown->IsOpen());
  }

  game.GameState().EarnCurrencies(slot->CardCost(), foundation::CurrenciesEarnedReason::UnitTest);
  ASSERT_EQ(slot->CurrentState(), SlotState::BuySlot);
  // As the breeding center asks: through breeding's view of the habitat, closing every popup after.
  habitats::IslandsBreedingPark park(game.IslandsManager(), game.BuildingWarehouseManager());
  ASSERT_EQ(park.CurrentIslandHabitats().size(), 1u);
  queue.RequestSinglePopup(std::make_shared<habitats::HabitatAddFamilyMemberPopupRequest>(
      *park.CurrentIslandHabitats().front(), *slot, true));
  fx.Step();
  auto* popup = view.GetPopup<views::HabitatAddFamilyMemberPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[ScreenView]: UpdateScreenView((none), habitat_add_family_member)"));
  // The real habitat's rows: its next level's needs and appeal.
  EXPECT_TRUE(popup->_foodNeedsStat->gameObject().activeSelf());
  EXPECT_EQ(popup->_foodNeedsStat->_currentValueText->text(),
            "+" + std::to_string(habitat->HabitatNeedsModule().ExtraNeedsNextLevel()));
  EXPECT_EQ(popup->_appealStat->_currentValueText->text(),
            "+" + std::to_string(habitat->ProfitModule().ExtraBaseAppealProfitNextLevel()));
  const std::string name = popup->ChosenAnimalName();
  EXPECT_FALSE(name.empty()) << "the shipped balance suggests names";

  ASSERT_GT(game.HelicopterManager().AvailableWorkerCount(), 0);
  host::Click(popup->_timedAddButton->gameObject());
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(slot->CurrentState(), SlotState::Unlocking);
  EXPECT_EQ(slot->AnimalName(), name);
  EXPECT_EQ(game.HelicopterManager().AvailableWorkerCount(), 0) << "the helicopter is booked";
  EXPECT_EQ(game.GameState().Balance().GetValue(slot->CardCost().Name()), 0) << "paid with the cards";

  clock.Advance(slot->UnlockTimedDurationSeconds() + 1);
  fx.Step(10);
  EXPECT_EQ(slot->CurrentState(), SlotState::ReadyForDelivery);
  // The habitat's tap calls the helicopter, and the crate's drop unlocks the animal. The habitat
  // view's helicopter drops no crate in the headless scene yet, so the test drops it.
  slot->Deliver();
  EXPECT_EQ(slot->CurrentState(), SlotState::Delivering);
  fx.Step(5);
  slot->Unlock();
  EXPECT_EQ(slot->CurrentState(), SlotState::Unlocked);
  EXPECT_TRUE(slot->IsUnlocked());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
