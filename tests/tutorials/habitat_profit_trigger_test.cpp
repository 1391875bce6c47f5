#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/grid_tile_dependencies.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/modules/helicopter_manager.h"
#include "habitats/habitat_building.h"
#include "habitats/habitat_building_maker.h"
#include "host/storage/resources.h"
#include "tutorials/triggers/tutorial_trigger.h"
#include "tutorials/tutorial_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;
using T = TutorialType;

// A road-free 2 × 2 habitat of one level.
std::string QuietPenText() {
  const std::string k = "quietPen.";
  std::string text = k + "type = habitat\n" + k + "blocksX = 2\n" + k + "blocksY = 2\n" + k + "surface = Grass\n" + k +
                     "constructionDurationSeconds = 0\n" + k + "demolishDurationSeconds = 0\n" + k +
                     "stringReference = quietPen\n" + k + "buildingRarity = Common\n" + k + "availability = Shop\n" +
                     k + "animalType = Triceratops\n" + k + "needsType = FoodMeat\n" + k +
                     "speciesStringReference = triceratops\n" + k + "animalPrefabIdentifier = tri\n" + k +
                     "constructionCost = Cash,800\n" + k + "checkForRoad = false\n";
  const std::string b = k + "empty.";
  text += b + "type = habitatLevel\n" + b + "animalAge = Adult\n" + b + "animalGender = Male\n" + b +
          "foodNeedsAmount = 0\n" + b + "unlockLevel = 1\n" + b + "cardCost = TriceratopsCard,1\n" + b +
          "instantUnlockCost = Gold,5\n" + b + "timedUnlockCost = Cash,200\n" + b + "unlockDurationSeconds = 600\n" +
          b + "unlockReward = XP,1\n" + b + "profitMaxStacks = 3\n" + b + "profitIntervalSeconds = 120\n" + b +
          "profitPerStack = [Appeal,5]\n";
  return text;
}

// Real habitats on the island, over the shipped balance.
class HabitatProfitTriggerTest : public TutorialTest {
 protected:
  std::string Balance() const override { return *host::Resources::LoadText("fern.objects.properties") + QuietPenText(); }
  void SetUp() override {
    TutorialTest::SetUp();
    const app::Properties& properties = world->parts.properties;
    dependencies = std::make_unique<buildings::GridTileDependencies>(buildings::GridTileDependencies{
        .PopupManager = popups,
        .RoutineRunner = runner,
        .GameState = *world->gameState,
        .GameStats = *world->stats,
        .Timing = timing,
        .CraneManager = *world->cranes,
        .HelicopterManager = helicopters,
        .GameEventSequenceManager = steps,
        .GoldCostBucketsProperties = properties.GoldCostBucketsProperties(),
        .AllAnimalProperties = &properties.AllAnimalProperties(),
        .AllHabitatObjectProperties = &properties.AllHabitatObjectProperties(),
        .AllCardProperties = &properties.AllCardProperties(),
        .TutorialIntermediary = &intermediary});
    realFactory = std::make_unique<buildings::GridTileFactory>(*dependencies, &maker);
  }
  void TearDown() override {
    TutorialTest::TearDown();
    taken.clear();
  }
  habitats::HabitatBuilding& PlacePen(foundation::GridIndex index) {
    std::unique_ptr<island::IslandBuilding> building = realFactory->DeserializeBuilding(
        {}, Record("quietPen"), index, foundation::BuildingObtainSource::ShopPurchase);
    auto* habitat = dynamic_cast<habitats::HabitatBuilding*>(building.get());
    EXPECT_NE(habitat, nullptr);
    EXPECT_TRUE(islands->CurrentIsland()->PlaceBuilding(building, index, false));
    return *habitat;
  }
  void Profit(habitats::HabitatBuilding& habitat) { habitat.ProfitModule().AvailableProfitChangedEvent.Raise(); }

  buildings::HelicopterManager helicopters{StorageDictionary{}, timing};
  habitats::HabitatBuildingMaker maker;
  std::unique_ptr<buildings::GridTileDependencies> dependencies;
  std::unique_ptr<buildings::GridTileFactory> realFactory;
  std::vector<std::unique_ptr<island::GridTile>> taken;
};

TEST_F(HabitatProfitTriggerTest, EveryHabitatIsFollowedWhileTheTriggersAreOnAndARemovedOneIsLetGo) {
  habitats::HabitatBuilding& before = PlacePen({3, 3});
  Make({T::Introduction});
  FakeTutorial& intro = Fake(T::Introduction);
  Take();
  // There when the triggers came on, and placed while they are on.
  habitats::HabitatBuilding& placed = PlacePen({6, 6});
  Profit(before);
  Profit(placed);
  EXPECT_EQ(Take(), (Strings{"none", "none"}));

  // One placed during a run is picked up when the triggers come back.
  intro.canBegin = true;
  manager->TryStartTutorial();
  Take();
  Profit(before);
  habitats::HabitatBuilding& during = PlacePen({3, 6});
  Profit(during);
  EXPECT_EQ(Take(), Strings{});
  intro.canBegin = false;
  intro.DoStop();
  Take();
  Profit(during);
  EXPECT_EQ(Take(), (Strings{"none"}));

  // A habitat that left the island asks for nothing.
  taken.push_back(islands->CurrentIsland()->TakeGridTile(during));
  Profit(during);
  EXPECT_EQ(Take(), Strings{});
}

}  // namespace
}  // namespace fernwake::tutorials::testing
