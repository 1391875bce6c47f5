/*
 * Gives the record tests a shared balance text and a function that parses it into a new tree. A
 * test calls SmallBalance, optionally with extra lines of its own, and builds its records from the
 * returned root. The text is constant and each call parses it again, so tests share no mutable
 * state. A change to the text reaches every test that uses it, so lines needed by a single test
 * are better passed as the extra text.
 */
#pragma once
// A small balance with one record of every grid-tile, building, species, island, walker and card
// kind, for the record tests.

#include <memory>
#include <string>
#include <string_view>

#include "app/properties/properties_file_parser.h"
#include "app/properties/property_dictionary.h"

namespace fernwake::app::testing {

// Apart from "type", a key may appear only once, since a duplicate makes the parse throw. Case
// counts: "path" and "PATH" are two separate road records. Records of one type are listed in order
// of first appearance, so moving blocks changes what a typed lookup returns: palm, rock, fern for
// scenery. Some values name other records, such as objectKey = palmTree and cardCost = RexCard,1,
// so rename both ends together. Nodes without a type, such as multipliers and BuySign, can be
// reached only by name. Some records leave out keys that their siblings set: ferry has a speed,
// tourist has none.
inline constexpr std::string_view kSmallBalance = R"(# record tests
multipliers.facilityProfit = 1.5
multipliers.decorationConstructionCashCost = 2
multipliers.buildingXP = 3
multipliers.buildingUpgradeBasicTokenReward = 0.5
multipliers.facilityUpgradeCashCost = 1.25

ExpansionChest.blocksX = 1
ExpansionChest.blocksY = 1
ExpansionChest.surface = Grass
ExpansionChest.Cash.type = expansionChestReward
ExpansionChest.Cash.minimumReward = 5
ExpansionChest.Cash.maximumReward = 5
ExpansionChest.Cash.weight = 2.5
ExpansionChest.Cash.enabled = true
BuySign.blocksX = 2
BuySign.blocksY = 2
BuySign.surface = Grass
zooEntrance.blocksX = 4
zooEntrance.blocksY = 3
zooEntrance.surface = Grass
zooEntrance.movable = true
zooEntranceExtension.blocksX = 2
zooEntranceExtension.blocksY = 3
zooEntranceExtension.surface = Grass
zooEntranceExtension.mirrorable = false

path.type = road
path.blocksX = 1
path.blocksY = 1
path.surface = AnyTypeOfLand
path.roadType = Path
path.interactionMask = AllPaths
path.unlockLevel = 1
stoneOverPath.type = road
stoneOverPath.blocksX = 1
stoneOverPath.blocksY = 1
stoneOverPath.surface = AnyTypeOfLand
stoneOverPath.roadType = Path,StonePath
stoneOverPath.interactionMask = AllPaths
stoneOverPath.unlockLevel = 4
PATH.type = road
PATH.blocksX = 1
PATH.blocksY = 1
PATH.surface = Grass
PATH.roadType = Path
PATH.interactionMask = Path
PATH.unlockLevel = 9

palm.type = scenery
palm.blocksX = 1
palm.blocksY = 1
palm.surface = Beach
rock.type = scenery
rock.blocksX = 2
rock.blocksY = 2
rock.surface = Grass
fern.type = scenery
fern.blocksX = 1
fern.blocksY = 1
fern.surface = Beach

plaza.type = zooEntrancePlaza
plaza.blocksX = 2
plaza.blocksY = 2
plaza.surface = Plaza
visitors.type = visitorCenter
visitors.blocksX = 2
visitors.blocksY = 2
visitors.surface = Plaza
visitors.stringReference = visitor_center
gifts.type = specialOffersStore
gifts.blocksX = 2
gifts.blocksY = 2
gifts.surface = Plaza
festival.type = festivalTerrain
festival.blocksX = 3
festival.blocksY = 3
festival.surface = Plaza

bench.type = decoration
bench.blocksX = 1
bench.blocksY = 1
bench.surface = Grass
bench.constructionDurationSeconds = 0
bench.demolishDurationSeconds = 0
bench.stringReference = bench
bench.buildingRarity = Common
bench.availability = Shop
bench.constructionCost = Cash,100
bench.constructionReward = XP,10
bench.unlocks = [3, 6, 10]

dock.type = decoration
dock.blocksX = 1
dock.blocksY = 2
dock.surface = Grass,Water
dock.checkForRoad = true
dock.constructionDurationSeconds = 0
dock.demolishDurationSeconds = 0
dock.stringReference = dock
dock.buildingRarity = Rare
dock.availability = Nowhere
dock.decorationType = Lake

statue.type = specialDecoration
statue.blocksX = 2
statue.blocksY = 2
statue.surface = Grass
statue.constructionDurationSeconds = 60
statue.demolishDurationSeconds = 30
statue.stringReference = statue
statue.buildingRarity = Legendary
statue.availability = CardPack
statue.deteriorationIntervalSeconds = 3600
statue.restoreReward = Appeal,20

rexHabitat.type = habitat
rexHabitat.blocksX = 4
rexHabitat.blocksY = 4
rexHabitat.surface = Grass
rexHabitat.constructionDurationSeconds = 120
rexHabitat.demolishDurationSeconds = 60
rexHabitat.stringReference = rex_habitat
rexHabitat.buildingRarity = Legendary
rexHabitat.availability = Shop
rexHabitat.animalType = TyrannosaurusRex
rexHabitat.needsType = FoodMeat
rexHabitat.speciesStringReference = rex
rexHabitat.animalPrefabIdentifier = rex_prefab
rexHabitat.constructionInstantGold = 7
rexHabitat.level1.type = habitatLevel
rexHabitat.level1.animalAge = Adult
rexHabitat.level1.animalGender = Male
rexHabitat.level1.foodNeedsAmount = 3
rexHabitat.level1.unlockLevel = 1
rexHabitat.level1.cardCost = RexCard,1
rexHabitat.level1.instantUnlockCost = Gold,5
rexHabitat.level1.timedUnlockCost = Cash,500
rexHabitat.level1.unlockDurationSeconds = 30
rexHabitat.level1.unlockReward = XP,10
rexHabitat.level1.profitMaxStacks = 1
rexHabitat.level1.profitIntervalSeconds = 60.5
rexHabitat.level1.profitPerStack = [Cash,10]
rexHabitat.tree.type = habitatBuildingObject
rexHabitat.tree.objectKey = palmTree
rexHabitat.tree.unlockedByDefault = false
rexHabitat.tree.cost = Cash,50
rexHabitat.tree.appeal = 4
rexHabitat.tree.unlockDurationSeconds = 10
rexHabitat.tree.unlockReward = XP,1
rexHabitat.tree.instantUnlockCost = Gold,1

lounge.type = employeeLounge
lounge.blocksX = 2
lounge.blocksY = 2
lounge.surface = Grass
lounge.constructionDurationSeconds = 10
lounge.demolishDurationSeconds = 10
lounge.stringReference = lounge
lounge.buildingRarity = Common
lounge.availability = Shop
lounge.l1.type = employeeLoungeLevel
lounge.l1.instantUpgradeCost = Gold,3
lounge.l1.instantUpgradeReward = ExploreToken,1
lounge.l1.timedUpgradeCost = Cash,200
lounge.l1.timedUpgradeReward = BasicToken,4
lounge.l1.upgradeDurationSeconds = 90
lounge.l1.range = 5

meatStore.type = foodStorage
meatStore.blocksX = 2
meatStore.blocksY = 2
meatStore.surface = Grass
meatStore.constructionDurationSeconds = 10
meatStore.demolishDurationSeconds = 10
meatStore.stringReference = meat_store
meatStore.buildingRarity = Common
meatStore.availability = Shop
meatStore.employeesNeeded = 1
meatStore.l1.type = facilityLevel
meatStore.l1.instantUpgradeCost = Gold,3
meatStore.l1.instantUpgradeReward = XP,1
meatStore.l1.timedUpgradeCost = Cash,200
meatStore.l1.timedUpgradeReward = XP,2
meatStore.l1.upgradeDurationSeconds = 90
meatStore.l1.profitMaxStacks = 1
meatStore.l1.profitIntervalSeconds = 30
meatStore.l1.profitPerStack = [FoodMeat,10]

shop.type = commercial
shop.blocksX = 2
shop.blocksY = 2
shop.surface = Grass
shop.constructionDurationSeconds = 10
shop.demolishDurationSeconds = 10
shop.stringReference = shop
shop.buildingRarity = Common
shop.availability = Shop,DailyBonus
shop.employeesNeeded = 2
shop.l1.type = facilityLevel
shop.l1.instantUpgradeCost = Gold,3
shop.l1.instantUpgradeReward = XP,1
shop.l1.timedUpgradeCost = Cash,200
shop.l1.timedUpgradeReward = XP,2
shop.l1.upgradeDurationSeconds = 90
shop.l1.upgradeCranes = 2
shop.l1.suspendBuildingWhileUpgrading = false
shop.l1.upgradeCompletionReward = XP,5
shop.l1.profitMaxStacks = 3
shop.l1.profitIntervalSeconds = 30
shop.l1.profitPerStack = [Cash,10]
shop.l1.powerType = Limited
shop.l1.powerCost = 2

bin.type = trashCan
bin.blocksX = 1
bin.blocksY = 1
bin.surface = Grass
bin.constructionDurationSeconds = 5
bin.demolishDurationSeconds = 5
bin.stringReference = bin
bin.buildingRarity = Common
bin.availability = Shop
bin.unlocks = [2]
bin.level1.type = trashCanLevel
bin.level1.instantUpgradeCost = Gold,1
bin.level1.instantUpgradeReward = XP,1
bin.level1.timedUpgradeCost = Cash,20
bin.level1.timedUpgradeReward = XP,1
bin.level1.upgradeDurationSeconds = 5
bin.level1.range = 3
bin.level1.capacity = 8
bin.level1.appeal = 2
bin.level1.xp = 1

zl1.type = zooLevel
zl1.appealNeeded = 0
zl1.profitMaxStacks = 5
zl1.profitIntervalSeconds = 60
zl1.profitPerStack = [Cash,5]
zl1.reward = [Gold,1]

rex.type = dinosaur
rex.animalType = tyrannosaurusrex
rex.animalRarity = Legendary
rex.son.type = breeding
rex.son.baseBreedingChance = 0.25
rex.son.chanceIncreaseStep = 0.05
rex.son.startCost = Cash,100
rex.son.improveCostOne = Gold,1
rex.son.improveCostTwo = Gold,2
rex.son.durationInSeconds = 600
rex.daughter.type = breeding
rex.daughter.baseBreedingChance = 0.2
rex.daughter.chanceIncreaseStep = 0.05
rex.daughter.startCost = Cash,120
rex.daughter.improveCostOne = Gold,1
rex.daughter.improveCostTwo = Gold,2
rex.daughter.durationInSeconds = 900

palmTree.type = habitatObject
palmTree.areaTheme = Jungle
palmTree.spriteIdentifier = palm_tree
palmTree.objectType = Decoration

home.type = island
home.islandId = Island01
home.unlockCostCash = 0
home.unlockCostGold = 0

tourist.type = walker
tourist.walkerType = Pedestrian
tourist.enabled = true
tourist.spawnTrashMinDelay = 0
tourist.spawnTrashMaxDelay = 30
tourist.spawnTrashAfterDelay = 5
ferry.type = walker
ferry.walkerType = Boat
ferry.enabled = false
ferry.spawnTrashMinDelay = 10
ferry.spawnTrashMaxDelay = 30
ferry.spawnTrashAfterDelay = 5
ferry.speed = 0.5
ferry.taskGroup = Maintenance
ferry.availability = None

RexCard.type = card
RexCard.stringReference = rex_card
RexCard.animalType = TyrannosaurusRex
RexCard.unlockLevel = 12
RexCard.purchaseCosts = [Gold,10|Cash,5000]
RexCard.sellValue = CardDust,3
)";

// The fixture text ends with a newline, so the extra text starts on a line of its own. It can add
// records, which come after the built-in ones of the same type: "oak.type = scenery\n" is listed
// after palm, rock and fern. It can also replace a type, because the last type wins, but repeating
// another key, as in "bench.blocksX = 2\n", throws DuplicateKeyError. No providers are passed, so
// reads give the values of the text. Both views are turned into strings first because string_view
// has no operator+ here. The caller owns the tree and must keep it alive while using its nodes.
inline std::unique_ptr<PropertyDictionary> SmallBalance(std::string_view extra = {}) {
  return PropertiesFileParser::ParsePropertyFileFormat(std::string(kSmallBalance) + std::string(extra));
}

}  // namespace fernwake::app::testing
