/*
 * Turns short story descriptions into property text, parses that into a campaign and builds one
 * tutorial over it inside a tutorial manager. The Trigger functions write the text; MakeWith takes
 * it through the property tree, the story records and the StoryChaptersManager, and then lets the
 * manager make the tutorial through the caller's function. MakeWith can run several times in a
 * test: each run starts from an empty tutorial save, while the quest factory, the warehouse and
 * the islands stay.
 */
#pragma once
// The habitat tutorials' world with a story campaign made from property lines: the tutorial under
// test is built over the real tutorial manager, with fakes of the tutorials it waits for marked
// completed, and real food storages and habitats placed by the grid-tile factory.

#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/story_chapter_properties.h"
#include "buildings/facility_building.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "quests/quest_factory.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/habitat_tutorial_fixture.h"

namespace fernwake::tutorials::testing {

// Story lines under "storyChapters.<path>.", "key = value" pairs separated by ';'.
inline std::string TriggerStoryLines(const std::string& path, const std::string& pairs) {
  // The ';' added to the pairs flushes the last one, and empty pieces write nothing. Path
  // c1.move.q with "target = 1" gives the line "storyChapters.c1.move.q.target = 1".
  std::string text;
  std::string line;
  for (char ch : pairs + ";") {
    if (ch != ';') {
      line += ch;
      continue;
    }
    if (!line.empty()) text += "storyChapters." + path + "." + line + "\n";
    line.clear();
  }
  return text;
}

// The task `task` of the chapter, with one quest about the building that names the sequence.
inline std::string TriggerTask(const std::string& chapter, const std::string& task, const std::string& building,
                               const std::string& sequence, bool highlightButton = false) {
  // The quest sits one level below the task, at chapter.task.q. The description and end dialog
  // keys are fixed, so two tasks made here share them and differ by path, building and sequence.
  // The leading std::string is needed because two string literals cannot be joined with +.
  return TriggerStoryLines(chapter + "." + task,
                           std::string("type = storyChapterTask;enabled = true;taskGiver = Ilvena;") +
                               "highlightStoryChapterButton = " + (highlightButton ? "true" : "false") +
                               ";currencyRewards = [];descriptionStringReference = task_text;endDialogIdentifier = task_end") +
         TriggerStoryLines(chapter + "." + task + ".q",
                           "type = storyChapterTaskQuest;enabled = true;questType = MoveSpecificBuilding;"
                           "target = 1;questBuildingProperties.buildingName = " + building + ";triggerTutorial = " + sequence);
}

// A chapter `chapter` whose one task `task` has that quest.
inline std::string TriggerStory(const std::string& chapter, const std::string& task, const std::string& building,
                                const std::string& sequence, bool highlightButton = false) {
  // The title key follows the chapter name, as c1_title for c1. More tasks can be added by
  // appending TriggerTask text for the same chapter.
  return TriggerStoryLines(chapter, "type = storyChapter;enabled = true;titleStringReference = " + chapter +
                                        "_title;currencyRewards = []") +
         TriggerTask(chapter, task, building, sequence, highlightButton);
}

class StoryTutorialTest : public HabitatTutorialTest {
 protected:
  void TearDown() override {
    // The manager's tutorial may use the campaign, the campaign was made over the quest factory,
    // and the factory over the warehouse, so they go in that order.
    Unmake();
    story.reset();
    questFactory.reset();
    warehouse.reset();
    HabitatTutorialTest::TearDown();
  }
  // The campaign from the lines, then the manager with the given tutorials completed before the
  // one made by `make`.
  template <class Tut, class Make>
  Tut& MakeWith(const std::string& storyText, std::vector<TutorialType> done, TutorialType type, Make make) {
    // Ends the previous run first, since its tutorial and campaign stand on the tree and records
    // replaced below. References returned by earlier calls end here.
    Unmake();
    story.reset();
    storyTree = app::PropertiesFileParser::ParsePropertyFileFormat(storyText);
    const app::BuildingPropertiesList& buildings = world->parts.properties.BuildingPropertiesList();
    storyRecords = std::make_unique<app::StoryChaptersProperties>(
        static_cast<const app::IPropertyDictionaryRoot&>(*storyTree), buildings);
    if (!questFactory) {
      warehouse = std::make_unique<buildings::BuildingWarehouseManager>(StorageDictionary{}, buildings, factory);
      questFactory = std::make_unique<quests::QuestFactory>(*world->gameState, *world->stats, steps, videoAds, *islands,
                                                            runner, popups, buildings, *warehouse, intermediary,
                                                            nullptr);
    }
    story = std::make_unique<quests::StoryChaptersManager>(StorageDictionary{}, *storyRecords, *questFactory,
                                                           *world->gameState, popups, world->parts.properties,
                                                           intermediary, dialogManager);
    // A fresh save keeps completions of an earlier run out of this one. It is filled before
    // MakeFrom because the new manager is handed it there.
    managerNode = StorageDictionary{};
    for (TutorialType d : done) Node(d).Set("IsCompleted", true);
    TutorialCatalogue catalogue = Fakes(done);
    Tut* made = nullptr;
    // Capturing locals by reference works because the factory runs inside MakeFrom, while they are
    // still alive. That call must also fill made, which is dereferenced right after it.
    catalogue.push_back({type, [&](const TutorialArguments& arguments) {
                           auto tutorial = make(arguments);
                           made = tutorial.get();
                           return tutorial;
                         }});
    MakeFrom(catalogue);
    return *made;
  }
  buildings::FacilityBuilding& PlaceFacility(foundation::GridIndex index, const std::string& key = "vegetableStore") {
    // The empty dictionary stands for a building with nothing saved. The key must name a facility
    // record, because a failed cast is only reported and the pointer is still dereferenced at the
    // end.
    std::unique_ptr<island::IslandBuilding> building =
        realFactory->DeserializeBuilding({}, Record(key), index, foundation::BuildingObtainSource::ShopPurchase);
    auto* facility = dynamic_cast<buildings::FacilityBuilding*>(building.get());
    EXPECT_NE(facility, nullptr);
    EXPECT_TRUE(islands->CurrentIsland()->PlaceBuilding(building, index, false));
    return *facility;
  }
  // Keeps the removed tile in taken, so a reference the test holds stays usable after the tile has
  // left the island.
  void TakeTile(island::GridTile& tile) { taken.push_back(islands->CurrentIsland()->TakeGridTile(tile)); }

  app::AbsentVideoAdsManager videoAds;
  std::unique_ptr<buildings::BuildingWarehouseManager> warehouse;
  std::unique_ptr<quests::QuestFactory> questFactory;
  // The campaign is made over the records and the records over this tree, so both stay as members
  // beside it.
  std::unique_ptr<app::PropertyDictionary> storyTree;
  std::unique_ptr<app::StoryChaptersProperties> storyRecords;
  std::unique_ptr<quests::StoryChaptersManager> story;
};

}  // namespace fernwake::tutorials::testing
