// The starting habitat in the running game scene: its view shows what it holds and the
// empty-habitat balloon; an animal bought instantly flies in with the gold helicopter and shows in
// the habitat when the crate lands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/text/enum_extensions.h"
#include "habitats/habitat_building.h"
#include "root/scene_fixture.h"
#include "views/habitats/habitat_building_view.h"
#include "views/island/island_view.h"
#include "views/island/islands_manager_view.h"
#include "views/island/overlays/overlay_kinds.h"
#include "ui/plings/pling.h"

namespace fernwake::root {
namespace {

std::string ShippedBalanceText() {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/data/fern.objects.properties");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Over the shipped balance, whose first island starts with a Triceratops habitat.
class HabitatDeliveryTest : public testing::SceneTest {
 protected:
  HabitatDeliveryTest() { UseBalance(ShippedBalanceText()); }
  // The game's clocks follow the trusted clock, which moves by hand here.
  void Frame() {
    clock.Advance(1.0 / 60);
    fx.Step();
  }
};
using SlotState = habitats::HabitatAnimalSlot::State;

TEST_F(HabitatDeliveryTest, TheStartingHabitatGetsItsFirstAnimalByHelicopter) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  views::IslandsManagerView& islands = *scene->_islandsManagerView;
  for (int i = 0; i < 20 && islands.IsLoading(); ++i) fx.Step();
  ASSERT_NE(islands.CurrentIslandView(), nullptr);
  Game& game = *scene->Model()->Game();
  habitats::HabitatBuilding* habitat = nullptr;
  for (island::IGridObject* building : game.IslandsManager().CurrentIsland()->Buildings()) {
    if (auto* h = dynamic_cast<habitats::HabitatBuilding*>(building)) habitat = h;
  }
  ASSERT_NE(habitat, nullptr) << "Island01 starts with a habitat";
  auto* islandView = dynamic_cast<views::IslandView*>(islands.CurrentIslandView());
  ASSERT_NE(islandView, nullptr);
  auto* view = dynamic_cast<views::HabitatBuildingView*>(islandView->IslandGridView()->GetGridObjectView(habitat));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IconManager()->IsShowingIcon(views::GridTileIconType::HabitatEmpty));
  // Only what comes unlocked shows: the fern bush (and the tray, which draws only in pictures).
  for (const auto& element : view->ObjectsModuleView()->HabitatElementViews()) {
    SCOPED_TRACE(element->LinkedObjectBaseKey());
    EXPECT_EQ(element->gameObject().activeSelf(),
              element->LinkedObjectBaseKey() == "fernBush" || element->LinkedObjectBaseKey() == "feedingTrough");
  }

  // The first record is the empty habitat; the first slot is the family's first adult.
  ASSERT_FALSE(habitat->FamilyModule().HabitatAnimalSlots().empty());
  habitats::HabitatAnimalSlot& father = *habitat->FamilyModule().HabitatAnimalSlots().front();
  ASSERT_EQ(father.Age(), foundation::AnimalAge::Adult);
  const std::string key = "Triceratops_Adult_" + std::string(foundation::EnumExtensions::EnumName(father.Gender()));
  // Up to the adult's level, with its cards and the gold of an instant purchase.
  while (game.GameState().Level() < father.UnlockLevel()) {
    game.GameState().EarnCurrencies(app::Currencies::Parse("[XP,100]"), foundation::CurrenciesEarnedReason::UnitTest);
  }
  game.GameState().EarnCurrencies(app::Currencies::Parse("[TriceratopsCard,5,Gold,50]"),
                                  foundation::CurrenciesEarnedReason::UnitTest);
  father.UnlockSlot("Tess", nullptr, nullptr, true);
  views::HelicopterOverlay* helicopter = view->Helicopter();
  ASSERT_NE(helicopter, nullptr) << "an instant purchase flies at once";
  EXPECT_EQ(father.CurrentState(), SlotState::Delivering);
  EXPECT_FALSE(view->IconManager()->IsShowingIcon(views::GridTileIconType::HabitatEmpty));
  bool crateSeen = false;
  for (int i = 0; i < 60 * 20 && father.CurrentState() != SlotState::Unlocked; ++i) {
    crateSeen = crateSeen || helicopter->State() != views::HelicopterState::Arriving;
    Frame();
  }
  EXPECT_TRUE(crateSeen) << "the helicopter flies its sequence";
  ASSERT_EQ(father.CurrentState(), SlotState::Unlocked) << "the crate lands within 20 s";
  // The arrival's reward floats over the habitat as a currency pling with its amount.
  Frame();
  std::vector<std::string> amounts;
  for (host::GameObject* child : view->PlingParent()->gameObject().Children()) {
    if (auto* pling = child->Get<ui::CurrencyPling>(); pling != nullptr && child->activeSelf()) {
      amounts.push_back(pling->_valueLabel->text());
    }
  }
  ASSERT_FALSE(amounts.empty()) << "no reward pling over the habitat";
  EXPECT_NE(amounts.front(), "");
  EXPECT_EQ(habitat->AnimalCount(), 1);
  bool animalShown = false;
  views::HabitatObjectsBuildingModuleView& objects = *view->ObjectsModuleView();
  for (views::HabitatAnimalObjectView* animal : objects.GetElementViews<views::HabitatAnimalObjectView>()) {
    if (animal->LinkedObjectBaseKey() == key) animalShown = animal->gameObject().activeSelf();
  }
  EXPECT_TRUE(animalShown);
  for (int i = 0; i < 60 * 10 && view->Helicopter() != nullptr; ++i) Frame();
  EXPECT_EQ(view->Helicopter(), nullptr) << "the helicopter leaves";
  for (const std::string& error : Errors()) {
    ADD_FAILURE() << error;
  }
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
