/*
 * Keeps a complete properties text as a constant and a struct that parses it and builds typed
 * lists on the result. Construction runs one way: text to tree, tree to multipliers, then tree and
 * multipliers to buildings, with walkers read from the tree alone. Every Park parses its own tree,
 * so two instances share only the text.
 */
#pragma once
// The small park the reward fuzz targets resolve buildings and walkers against: the base records,
// a decoration, a special decoration and a walker.

#include <memory>
#include <string_view>

#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/multiplier_properties.h"
#include "app/records/walker_properties.h"

namespace fernwake::fuzzing {

// Each line is a dotted key and a value. The two decorations differ on purpose-relevant fields:
// bench has zero construction and demolition time, while statue takes 60 and 30 seconds.
constexpr std::string_view kPark = R"(multipliers.none = 1
ExpansionChest.blocksX = 1
ExpansionChest.blocksY = 1
ExpansionChest.surface = Grass
BuySign.blocksX = 1
BuySign.blocksY = 1
BuySign.surface = Grass
zooEntrance.blocksX = 1
zooEntrance.blocksY = 1
zooEntrance.surface = Grass
zooEntranceExtension.blocksX = 1
zooEntranceExtension.blocksY = 1
zooEntranceExtension.surface = Grass
bench.type = decoration
bench.blocksX = 1
bench.blocksY = 1
bench.surface = Grass
bench.constructionDurationSeconds = 0
bench.demolishDurationSeconds = 0
bench.stringReference = bench
bench.buildingRarity = Common
bench.availability = Shop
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
visitor.type = walker
visitor.walkerType = Pedestrian
visitor.enabled = true
visitor.spawnTrashMinDelay = 0
visitor.spawnTrashMaxDelay = 0
visitor.spawnTrashAfterDelay = 0
)";

// Members initialize in declaration order, so tree has to stay first and multipliers ahead of
// buildings. Destruction runs in reverse, which keeps the tree alive until the lists are gone.
struct Park {
  std::unique_ptr<app::PropertyDictionary> tree = app::PropertiesFileParser::ParsePropertyFileFormat(kPark);
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*tree)};
  app::BuildingPropertiesList buildings{*tree, multipliers};
  app::WalkerPropertiesList walkers{*tree};
};

}  // namespace fernwake::fuzzing
