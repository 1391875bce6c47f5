/*
 * Appends pen records to the shipped balance text and turns them into real buildings through a
 * factory made in SetUp. PlacePen creates a pen and puts it on the island, and TakePen takes it
 * off but keeps it alive, so a test can still act on a habitat that has left. The factory is made
 * after the base SetUp because it is given the base's tile dependencies.
 */
#pragma once
// The tutorial manager's world with real habitats over the shipped balance: road-free 2 x 2 pens
// of one level, made by the real grid-tile factory and placed on the island.

#include <memory>
#include <string>
#include <vector>

#include "buildings/grid_tile_factory.h"
#include "habitats/habitat_building.h"
#include "habitats/habitat_building_maker.h"
#include "host/storage/resources.h"
#include "tutorials/tutorial_fixture.h"

namespace fernwake::tutorials::testing {

// A road-free 2 x 2 habitat of one level under the key.
inline std::string PenText(const std::string& key) {
  // Each line carries the key as its prefix, so pens under different keys can share one balance
  // text.
  const std::string k = key + ".";
  std::string text = k + "type = habitat\n" + k + "blocksX = 2\n" + k + "blocksY = 2\n" + k + "surface = Grass\n" + k +
                     "constructionDurationSeconds = 0\n" + k + "demolishDurationSeconds = 0\n" + k +
                     "stringReference = " + key + "\n" + k + "buildingRarity = Common\n" + k + "availability = Shop\n" +
                     k + "animalType = Triceratops\n" + k + "needsType = FoodMeat\n" + k +
                     "speciesStringReference = triceratops\n" + k + "animalPrefabIdentifier = tri\n" + k +
                     "constructionCost = Cash,800\n" + k + "checkForRoad = false\n";
  // The single level is a record of its own under "<key>.empty.", next to the building's lines.
  // Further levels can be added beside it under other names, as FamilyPenText does with
  // "<key>.father.".
  const std::string b = k + "empty.";
  text += b + "type = habitatLevel\n" + b + "animalAge = Adult\n" + b + "animalGender = Male\n" + b +
          "foodNeedsAmount = 0\n" + b + "unlockLevel = 1\n" + b + "cardCost = TriceratopsCard,1\n" + b +
          "instantUnlockCost = Gold,5\n" + b + "timedUnlockCost = Cash,200\n" + b + "unlockDurationSeconds = 600\n" +
          b + "unlockReward = XP,1\n" + b + "profitMaxStacks = 3\n" + b + "profitIntervalSeconds = 120\n" + b +
          "profitPerStack = [Appeal,5]\n";
  return text;
}

class HabitatTutorialTest : public TutorialTest {
 protected:
  // The pens "quietPen" and "otherPen".
  std::string Balance() const override {
    // PlacePen can only make pens whose records are in this text, so an override has to supply
    // both keys again.
    return *host::Resources::LoadText("fern.objects.properties") + PenText("quietPen") + PenText("otherPen");
  }
  void SetUp() override {
    TutorialTest::SetUp();
    realFactory = std::make_unique<buildings::GridTileFactory>(TileDependencies(), &maker);
  }
  void TearDown() override {
    TutorialTest::TearDown();
    taken.clear();
  }
  habitats::HabitatBuilding& PlacePen(foundation::GridIndex index, const std::string& key = "quietPen") {
    std::unique_ptr<island::IslandBuilding> building =
        realFactory->DeserializeBuilding({}, Record(key), index, foundation::BuildingObtainSource::ShopPurchase);
    // The plain pointer is fetched while building still owns the pen, because PlaceBuilding hands
    // the ownership to the island. The returned reference stays good there, and after TakePen as
    // well, until TearDown clears the list.
    auto* habitat = dynamic_cast<habitats::HabitatBuilding*>(building.get());
    EXPECT_NE(habitat, nullptr);
    EXPECT_TRUE(islands->CurrentIsland()->PlaceBuilding(building, index, false));
    return *habitat;
  }
  // Off the island, kept until the test ends.
  void TakePen(habitats::HabitatBuilding& habitat) { taken.push_back(islands->CurrentIsland()->TakeGridTile(habitat)); }

  habitats::HabitatBuildingMaker maker;
  std::unique_ptr<buildings::GridTileFactory> realFactory;
  std::vector<std::unique_ptr<island::GridTile>> taken;
};

}  // namespace fernwake::tutorials::testing
