#pragma once
// The needs bars' ground: the park tests' island in a real islands manager with the gameplay mode
// manager, meat and vegetable habitats (real HabitatBuilding), shipped food stores, water tower and
// special decoration records, and a payment that answers as the test says (at once, refused, or
// later). Popups are built from their templates and opened on their own, without the queue's view.

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/performance/performance_monitor.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/water_mode_popup_request.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/builder/builder_fixture.h"
#include "buildings/decoration_building.h"
#include "buildings/modes/gameplay_mode_manager.h"
#include "buildings/park_fixture.h"
#include "habitats/habitat_building.h"
#include "host/storage/resources.h"
#include "island/islands_manager.h"
#include "popups/test_popup_model.h"
#include "support/minimal_balance.h"
#include "ui/ports/habitats.h"
#include "views/buildings/tarn_building_view.h"
#include "views/habitats/needs_popup.h"

namespace fernwake::views::testing {

// Every line of the shipped balance that belongs to one of the records.
inline std::string ShippedRecordLines(std::initializer_list<std::string_view> keys) {
  const std::string shipped = *::host::Resources::LoadText("fern.objects.properties");
  std::string out;
  size_t at = 0;
  while (at < shipped.size()) {
    size_t end = shipped.find('\n', at);
    if (end == std::string::npos) end = shipped.size();
    const std::string_view line(shipped.data() + at, end - at);
    for (std::string_view key : keys) {
      if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '.') {
        out.append(line);
        out += '\n';
        break;
      }
    }
    at = end + 1;
  }
  return out;
}

// A 2 × 2 habitat without a road check whose father level needs `fatherNeeds` of its food.
inline std::string NeedsHabitatText(const std::string& key, const std::string& needsType, int fatherNeeds) {
  const std::string k = key + ".";
  std::string text = k + "type = habitat\n" + k + "blocksX = 2\n" + k + "blocksY = 2\n" + k + "surface = Grass\n" + k +
                     "constructionDurationSeconds = 0\n" + k + "demolishDurationSeconds = 0\n" + k +
                     "stringReference = " + key + "\n" + k + "buildingRarity = Common\n" + k + "availability = Shop\n" +
                     k + "animalType = Triceratops\n" + k + "needsType = " + needsType + "\n" + k +
                     "speciesStringReference = triceratops\n" + k + "animalPrefabIdentifier = tri\n" + k +
                     "constructionCost = Cash,800\n" + k + "checkForRoad = false\n";
  const std::pair<const char*, int> levels[] = {{"empty", 0}, {"father", fatherNeeds}};
  for (const auto& [name, needs] : levels) {
    const std::string b = k + name + ".";
    text += b + "type = habitatLevel\n" + b + "animalAge = Adult\n" + b + "animalGender = Male\n" + b +
            "foodNeedsAmount = " + std::to_string(needs) + "\n" + b + "unlockLevel = 1\n" + b +
            "cardCost = triCard,1\n" + b + "instantUnlockCost = Gold,5\n" + b + "timedUnlockCost = Cash,200\n" + b +
            "unlockDurationSeconds = 600\n" + b + "unlockReward = XP,1\n" + b + "profitMaxStacks = 3\n" + b +
            "profitIntervalSeconds = 120\n" + b + "profitPerStack = [Appeal,5]\n";
  }
  return text;
}

// The economy's answers as a test scripts them: each spend goes to the game state at once, is
// refused, or waits until Answer.
class ScriptedNeedsPayment final : public NeedsPayment {
 public:
  enum class Mode { Pass, Refuse, Later };
  void Spend(economy::GameState& gameState, const app::Currency& price, foundation::CurrenciesSpentReason reason,
             Answer answer) override {
    asked.push_back(price.ToString());
    if (mode == Mode::Refuse) {
      if (answer) answer(false);
      return;
    }
    if (mode == Mode::Later) {
      pending.push_back([this, &gameState, price, reason, answer = std::move(answer)]() mutable {
        NeedsPayment::Spend(gameState, price, reason, std::move(answer));
      });
      return;
    }
    NeedsPayment::Spend(gameState, price, reason, std::move(answer));
  }
  // The oldest waiting spend goes to the game state now.
  void Answer() {
    if (pending.empty()) return;
    auto next = std::move(pending.front());
    pending.pop_front();
    next();
  }

  Mode mode = Mode::Pass;
  std::vector<std::string> asked;
  std::deque<std::function<void()>> pending;
};

class NeedsPopupTest : public buildings::testing::RealBuilderParkTest {
 protected:
  void SetUp() override {
    ui::HabitatFoodNeedsBuildingModuleView::ResetForTesting();
    UseParkBalance(buildings::testing::ParkBalance() + NeedsHabitatText("meatHabitat", "FoodMeat", 5) +
                   NeedsHabitatText("vegHabitat", "FoodVegetables", 4) +
                   NeedsHabitatText("quietHabitat", "FoodMeat", 0) +
                   fernwake::testing::SpeciesRecordText("tri", "Triceratops", "Common") +
                   fernwake::testing::CardRecordText("tri", "Triceratops") +
                   ShippedRecordLines({"vegetableStore", "meatStore", "fishStore", "waterTower", "heroStatue",
                                       "burgerStand"}));
    dependencies->AllAnimalProperties = &world->parts.properties.AllAnimalProperties();
    dependencies->AllCardProperties = &world->parts.properties.AllCardProperties();
    dependencies->AllHabitatObjectProperties = &world->parts.properties.AllHabitatObjectProperties();
    dependencies->TutorialIntermediary = &tutorialLink;
    island.reset();
    island::IslandServices services = RealBuilderServices();
    islands = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world->setup},
                                                       services, monitor);
    modes = std::make_unique<buildings::GameplayModeManager>(*islands);
    model.Manager = &popups;
    model.Game = world->gameState.get();
    model.Balance = &world->parts.properties;
    model.GameTiming = &timing;
    model.Modes = modes.get();
    model.Islands = islands.get();
  }
  void DropBuildings() override {
    for (host::GameObject* object : built) host::DestroyNow(*object);
    built.clear();
    modes.reset();
    islands.reset();
    warehouse.reset();
  }

  island::Island& Park() { return *islands->CurrentIsland(); }
  // Nine places for 2 × 2 buildings in the open block, three rows of three.
  static foundation::GridIndex Spot(int n) {
    return foundation::GridIndex(1 + 2 * (n % 3), 1 + 2 * (n / 3));
  }
  template <class B>
  B& PlaceOnPark(std::unique_ptr<island::IslandBuilding> building, foundation::GridIndex index) {
    building->InitializeState();
    auto& placed = dynamic_cast<B&>(*building);
    EXPECT_TRUE(Park().PlaceBuilding(building, index, false));
    placed.StartConstructing(true);
    placed.FinishConstruction();
    ClosePopups();
    return placed;
  }
  // A built habitat whose father has arrived, so its food needs are its father level's.
  habitats::HabitatBuilding& PlaceHabitat(const std::string& key, foundation::GridIndex index) {
    persistence::StorageDictionary node, family, slots, slot;
    slot.Set(habitats::HabitatAnimalSlot::IsUnlockedKey, true);
    slot.Set(habitats::HabitatAnimalSlot::IsBoughtKey, true);
    slots.Set("father", slot);
    family.Set(habitats::HabitatUpgradeBuildingModule::AnimalSlotsStorageKey, slots);
    node.Set(habitats::HabitatUpgradeBuildingModule::StorageKey, family);
    const auto& record = dynamic_cast<const app::HabitatBuildingProperties&>(Record(key));
    return PlaceOnPark<habitats::HabitatBuilding>(
        habitats::HabitatBuilding::Create(std::move(node), record, *dependencies, index,
                                          foundation::BuildingObtainSource::ShopPurchase),
        index);
  }
  // A built hero statue, wilted.
  buildings::SpecialDecorationBuilding& PlaceWiltedDecoration(foundation::GridIndex index) {
    const auto& record = dynamic_cast<const app::SpecialDecorationBuildingProperties&>(Record("heroStatue"));
    auto& decoration = PlaceOnPark<buildings::SpecialDecorationBuilding>(
        std::make_unique<buildings::SpecialDecorationBuilding>(persistence::StorageDictionary{}, record, *dependencies,
                                                               index, foundation::BuildingObtainSource::ShopPurchase),
        index);
    decoration.DeteriorationModule().Deteriorate();
    return decoration;
  }
  // The popup from its template, bound to the park's model and paying through the scripted economy.
  template <class P>
  P& MakePopup() {
    P& popup = P::Build();
    built.push_back(&popup.gameObject());
    popup.Initialize(model, popups::PopupViewModel{});
    if constexpr (std::is_base_of_v<NeedsPopup, P>) popup.SetPayment(payment);
    return popup;
  }
  // A bare view of the building (no sprites, icons or collider), as the drag handling reads it.
  TARNBuildingView& ViewOf(buildings::TARNBuilding& building) {
    host::GameObject& object = host::GameObject::Create("View" + std::to_string(built.size()));
    built.push_back(&object);
    auto& view = object.Add<TARNBuildingView>(GridTileViewParts{}, TARNBuildingViewParts{});
    view.Initialize(building, viewDependencies);
    return view;
  }
  // The popup's button of that currency.
  template <class P>
  static NeedButton& ButtonOf(P& popup, foundation::CurrencyType currency) {
    for (const auto& button : popup._needButtons)
      if (button->CurrencyType() == currency) return *button;
    throw std::logic_error("no button of that currency");
  }
  void Give(const std::string& name, int64_t amount) {
    world->gameState->EarnCurrencies(app::Currency(name, amount), foundation::CurrenciesEarnedReason::UnitTest);
  }
  int64_t BalanceOf(const std::string& name) const { return world->gameState->Balance().GetValue(name); }

  app::TutorialIntermediary tutorialLink{persistence::StorageDictionary{}};
  persistence::StorageDictionary root;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  std::unique_ptr<island::IslandsManager> islands;
  std::unique_ptr<buildings::GameplayModeManager> modes;
  popups::testing::TestPopupModel model;
  std::shared_ptr<ScriptedNeedsPayment> payment = std::make_shared<ScriptedNeedsPayment>();
  std::vector<host::GameObject*> built;
  GridObjectViewDependencies viewDependencies{GridObjectViewDependencies::Fields{}};
};

}  // namespace fernwake::views::testing
