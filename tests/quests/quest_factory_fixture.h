#pragma once
// The quest factory over the park tests' island (left block open, right block locked) in a real
// islands manager, with the real warehouse, popup queue, routine runner and tutorial intermediary;
// quest records parsed from small balance texts over the park's buildings.

#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/quest_properties.h"
#include "app/records/story_chapter_properties.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/park_fixture.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "island/islands_manager.h"
#include "quests/quest_factory.h"

namespace fernwake::quests::testing {

class QuestFactoryWorldTest : public buildings::testing::ParkTest {
 protected:
  void SetUp() override {
    ParkTest::SetUp();
    MakeFactory();
  }
  void TearDown() override {
    factory.reset();
    islands.reset();
    warehouse.reset();
    ParkTest::TearDown();
  }
  // Islands, warehouse and factory anew over the park world as it stands.
  void MakeFactory() {
    factory.reset();
    islands.reset();
    warehouse.reset();
    warehouse = std::make_unique<buildings::BuildingWarehouseManager>(
        persistence::StorageDictionary{}, Buildings(), tileKit);
    island::IslandServices services{world->parts.properties, tileKit, *world->gameState, *world->stats,
                                    *world->cranes, *world->requirements, steps, popups, timing, runner,
                                    nullptr, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    services.random = [this] { return NextRandom(); };
    services.walkerServices = walkerServices;
    islands = std::make_unique<island::IslandsManager>(gameRoot.GetStorageDict(island::IslandsManager::StorageKey),
                                                       gameRoot, std::vector<const island::IslandSetup*>{&world->setup},
                                                       services, monitor);
    factory = std::make_unique<QuestFactory>(*world->gameState, *world->stats, steps, videoAds, *islands, runner,
                                             popups, Buildings(), *warehouse, tutorials, nullptr);
  }
  const app::BuildingPropertiesList& Buildings() { return world->parts.properties.BuildingPropertiesList(); }

  // One record under the key "q".
  template <class R>
  const R& Record(const std::string& lines) {
    trees.push_back(app::PropertiesFileParser::ParsePropertyFileFormat(lines));
    const app::IPropertyDictionary* node = nullptr;
    trees.back()->TryGetPropertyDictionary("q", node);
    auto record = std::make_shared<R>(*node, Buildings());
    records.push_back(record);
    return *record;
  }

  // The islands' walker services, when a test gives them (it outlives the islands).
  island::IIslandServicesFactory* walkerServices = nullptr;
  island::testing::KitFactory tileKit;
  persistence::StorageDictionary gameRoot;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  app::AbsentVideoAdsManager videoAds;
  app::TutorialIntermediary tutorials{persistence::StorageDictionary{}};
  std::unique_ptr<buildings::BuildingWarehouseManager> warehouse;
  std::unique_ptr<island::IslandsManager> islands;
  std::unique_ptr<QuestFactory> factory;
  std::vector<std::unique_ptr<app::PropertyDictionary>> trees;
  std::vector<std::shared_ptr<const void>> records;
};

}  // namespace fernwake::quests::testing
