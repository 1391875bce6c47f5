// The move-habitat tutorial over the real tutorial manager, story campaign and habitats: when it may
// begin, the habitat it holds, and its end when the build-confirm popup of the move closes.

#include "tutorials/move_first_habitat_tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/story_chapter_properties.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "island/requests/island_popup_requests.h"
#include "quests/quest_factory.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/habitat_tutorial_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;
using T = TutorialType;
using MoveState = MoveFirstHabitatTutorial::TutorialState;

// Story lines under "storyChapters.<path>.", "key = value" pairs separated by ';'.
std::string StoryLines(const std::string& path, const std::string& pairs) {
  // The added ';' closes the last pair, so the text needs none of its own, and empty pieces are
  // dropped. A value therefore cannot contain ';'. For path c1, "type = storyChapter;enabled =
  // true" becomes the two lines "storyChapters.c1.type = storyChapter" and
  // "storyChapters.c1.enabled = true".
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
// Writes the task's own keys only; its quest is a separate block whose path must nest below this
// one, as c1.move.q does below c1.move. The text keys derive from the task name, so task move gets
// move_text and move_end.
std::string StoryTask(const std::string& chapter, const std::string& task) {
  return StoryLines(chapter + "." + task,
                    "type = storyChapterTask;enabled = true;taskGiver = Ilvena;highlightStoryChapterButton = false;"
                    "currencyRewards = [];descriptionStringReference = " + task + "_text;endDialogIdentifier = " +
                        task + "_end");
}
// A quest moving one building of the record; `trigger` names the tutorial sequence it triggers.
std::string MoveQuest(const std::string& path, const std::string& building, const std::string& trigger) {
  // An empty trigger leaves the triggerTutorial key out altogether instead of writing an empty
  // value, which gives a quest that names no sequence.
  return StoryLines(path, "type = storyChapterTaskQuest;enabled = true;questType = MoveSpecificBuilding;target = 1;"
                          "questBuildingProperties.buildingName = " + building +
                              (trigger.empty() ? "" : ";triggerTutorial = " + trigger));
}
// The tasks must already carry their full paths under c1, since they are appended as they are.
std::string OneChapter(const std::string& tasks) {
  return StoryLines("c1", "type = storyChapter;enabled = true;titleStringReference = c1_title;currencyRewards = []") +
         tasks;
}
// The campaign of one chapter whose first task moves the quiet pen.
std::string MoveQuietPenStory() {
  return OneChapter(StoryTask("c1", "move") + MoveQuest("c1.move.q", "quietPen", "MoveFirstHabitatSequence"));
}

// Enough of build mode for the build-confirm popup's request.
class IdleBuilder final : public island::IBuildModeBuilder {
 public:
  void StartBuilding(const std::shared_ptr<island::BuildingBuilderRequest>&, foundation::GridIndex, bool) override {}
  void StartMoving(const std::shared_ptr<island::MoveBuildingBuilderRequest>&, bool) override {}
  void CancelProcess() override {}
  void FinishProcess(std::function<void()>) override {}
  void FlipPreviewBuilding() override {}
  void StoreBuildingInWarehouse() override {}
};

// Adds the campaign and what its quests need to the habitat world. A test may call MakeMove more
// than once: the campaign and the manager are then new, while the placed pens and the save in
// managerNode carry over.
class MoveFirstHabitatTutorialTest : public HabitatTutorialTest {
 protected:
  void TearDown() override {
    // Users go before what they were made over: the manager with its tutorial, the campaign, the
    // quest factory, the warehouse, and only then the base fixture's objects.
    Unmake();
    story.reset();
    questFactory.reset();
    warehouse.reset();
    HabitatTutorialTest::TearDown();
  }
  // The campaign from the lines, then the manager with the introduction done (in the save) before
  // the real move tutorial; the campaign starts its first task once the manager is known.
  MoveFirstHabitatTutorial& MakeMove(const std::string& storyText = MoveQuietPenStory()) {
    // The old tutorial and campaign must be gone before the tree and records under them are
    // replaced below.
    Unmake();
    story.reset();
    storyTree = app::PropertiesFileParser::ParsePropertyFileFormat(storyText);
    const app::BuildingPropertiesList& buildings = world->parts.properties.BuildingPropertiesList();
    storyRecords = std::make_unique<app::StoryChaptersProperties>(
        static_cast<const app::IPropertyDictionaryRoot&>(*storyTree), buildings);
    // The warehouse and the quest factory do not depend on the story text, so the first call makes
    // them and later calls reuse them.
    if (!questFactory) {
      warehouse = std::make_unique<buildings::BuildingWarehouseManager>(StorageDictionary{}, buildings, factory);
      questFactory = std::make_unique<quests::QuestFactory>(*world->gameState, *world->stats, steps, videoAds, *islands,
                                                            runner, popups, buildings, *warehouse, intermediary,
                                                            nullptr);
    }
    story = std::make_unique<quests::StoryChaptersManager>(StorageDictionary{}, *storyRecords, *questFactory,
                                                           *world->gameState, popups, world->parts.properties,
                                                           intermediary, dialogManager);
    // Written before MakeFrom, which hands managerNode to the new manager, so that manager starts
    // with the introduction already done.
    Node(T::Introduction).Set("IsCompleted", true);
    TutorialCatalogue catalogue = Fakes({T::Introduction});
    catalogue.push_back({T::MoveFirstHabitat, [this](const TutorialArguments& arguments) {
                           auto made = std::make_unique<MoveFirstHabitatTutorial>(arguments, *story);
                           // The manager owns the tutorial. This pointer is good until the next
                           // Unmake, which destroys the manager but does not clear it.
                           move = made.get();
                           return made;
                         }});
    MakeFrom(catalogue);
    return *move;
  }
  // Null for a campaign without chapters; otherwise at() throws for an index past the first
  // chapter's tasks.
  quests::StoryChapterTask* Task(size_t index) const {
    return story->StoryChapters().empty() ? nullptr : story->StoryChapters()[0]->Tasks().at(index).get();
  }
  // Returns the request because the tests must close this same popup: the closing, not the
  // opening, ends the tutorial.
  std::shared_ptr<app::PopupRequest> OpenBuildConfirm() {
    auto request = std::make_shared<island::BuildConfirmPopupRequest>(builder, nullptr, true);
    popups.RequestSinglePopup(request);
    return request;
  }
  // Reads through TutorialCalls, which empties the telemetry recorder, so a second call reports
  // only steps reached since the first.
  std::vector<int32_t> MoveStepsCounted() {
    std::vector<int32_t> steps;
    for (const std::string& call : TutorialCalls()) {
      if (!call.starts_with("Analytics.TutorialStepReached(MoveFirstHabitat")) continue;
      size_t at = 0;
      // The step is the fourth argument. Each pass moves beyond one separator, so after three
      // passes the position is at the step's first digit, and stoi stops at whatever follows the
      // number. The call text must hold at least three separators.
      for (int comma = 0; comma < 3; ++comma) at = call.find(", ", at) + 2;
      steps.push_back(std::stoi(call.substr(at)));
    }
    return steps;
  }

  app::AbsentVideoAdsManager videoAds;
  IdleBuilder builder;
  std::unique_ptr<buildings::BuildingWarehouseManager> warehouse;
  std::unique_ptr<quests::QuestFactory> questFactory;
  // Tree, records and campaign are declared in the order they are built from one another, so they
  // are destroyed in the reverse order.
  std::unique_ptr<app::PropertyDictionary> storyTree;
  std::unique_ptr<app::StoryChaptersProperties> storyRecords;
  std::unique_ptr<quests::StoryChaptersManager> story;
  MoveFirstHabitatTutorial* move = nullptr;
};

// The first row meets every condition and each later row breaks one, so a wrong answer points at
// that condition. CanBegin is asked directly instead of through TryStartTutorial.
TEST_F(MoveFirstHabitatTutorialTest, BeginsOnlyWithAnActiveStoryTaskAHabitatOfItsRecordAndNoDialogQueued) {
  struct Case {
    const char* name;
    std::string story;
    const char* pen;  // the habitat on the island (none: nothing placed)
    bool dialogQueued;
    bool expected;
  };
  const Case cases[] = {
      {"all met", MoveQuietPenStory(), "quietPen", false, true},
      {"no habitat of the record", MoveQuietPenStory(), "otherPen", false, false},
      {"no habitat at all", MoveQuietPenStory(), nullptr, false, false},
      {"a dialog queued", MoveQuietPenStory(), "quietPen", true, false},
      {"no quest names the sequence", OneChapter(StoryTask("c1", "move") + MoveQuest("c1.move.q", "quietPen", "")),
       "quietPen", false, false},
      // Only the first task is active; the later one naming the sequence is the one kept.
      {"the last task naming it is not active yet",
       OneChapter(StoryTask("c1", "move") + MoveQuest("c1.move.q", "quietPen", "MoveFirstHabitatSequence") +
                  StoryTask("c1", "again") + MoveQuest("c1.again.q", "quietPen", "MoveFirstHabitatSequence")),
       "quietPen", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveFirstHabitatTutorial& t = MakeMove(c.story);
    // Placed after MakeMove on purpose: the habitat has to be found when CanBegin is asked, not
    // when the tutorial is made.
    habitats::HabitatBuilding* pen = c.pen != nullptr ? &PlacePen({3, 3}, c.pen) : nullptr;
    if (c.dialogQueued) QueueDialog();
    EXPECT_EQ(t.CanBegin(), c.expected);
    if (c.expected) {
      // A true answer also leaves the tutorial holding the matched pen, task and record, before
      // any Begin.
      EXPECT_EQ(t.Building(), pen);
      EXPECT_EQ(t.StoryChapterTask(), Task(0));
      ASSERT_NE(t.BuildingProperties(), nullptr);
      EXPECT_EQ(t.BuildingProperties()->BaseKey(), "quietPen");
    }
    // The island and the dialog manager outlive the row, so its dialog and pen are removed before
    // the next one. The queued dialog has a single line, so one step ends it.
    if (c.dialogQueued) dialogManager.ActiveDialog()->TryNextDialogLine();
    if (pen != nullptr) TakePen(*pen);
  }
}

TEST_F(MoveFirstHabitatTutorialTest, HighlightsTheHabitatAndEndsWhenTheBuildConfirmPopupCloses) {
  // The pen of the other record is placed first, so a tutorial that simply took the first habitat
  // it met would fail the Building check below.
  PlacePen({1, 1}, "otherPen");
  habitats::HabitatBuilding& pen = PlacePen({3, 3});
  MakeMove();
  ASSERT_TRUE(Task(0)->Active());
  // Drops the events and telemetry of the setup, so the checks below see just what the start
  // brings.
  Take();
  TutorialCalls();
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), move);
  EXPECT_EQ(Take(), Strings{"started MoveFirstHabitat"});
  EXPECT_EQ(move->State(), MoveState::HighlightBuilding);
  EXPECT_EQ(move->Building(), &pen);
  EXPECT_EQ(MoveStepsCounted(), std::vector<int32_t>{1});

  // Another popup coming and going leaves it running.
  auto other = std::make_shared<island::PhotoModePopupRequest>();
  popups.RequestSinglePopup(other);
  popups.ClosePopup(other, true);
  EXPECT_EQ(manager->ActiveTutorial(), move);

  // The move's confirmation closes, placed or not: the tutorial is done.
  auto confirm = OpenBuildConfirm();
  EXPECT_EQ(manager->ActiveTutorial(), move);
  popups.ClosePopup(confirm, true);
  // The order matters: the stop, then the report that nothing else started, then the finish.
  // Completion also bars another start, as the last check shows.
  EXPECT_EQ(Take(), (Strings{"stopped MoveFirstHabitat", "none", "finished MoveFirstHabitat"}));
  EXPECT_TRUE(move->IsCompleted());
  EXPECT_FALSE(move->CanBegin());
}

TEST_F(MoveFirstHabitatTutorialTest, TheHeldHabitatLeavingMovesToAnotherOfItsRecordOrStopsTheRun) {
  habitats::HabitatBuilding& first = PlacePen({1, 1});
  habitats::HabitatBuilding& second = PlacePen({3, 3});
  MakeMove();
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), move);
  // Both pens match the record, and the one placed first is held.
  ASSERT_EQ(move->Building(), &first);
  Take();
  TakePen(first);
  // The run carries on with the second pen. The switch raises no event, since the list taken after
  // the second removal holds nothing from it.
  EXPECT_EQ(move->Building(), &second);
  EXPECT_EQ(manager->ActiveTutorial(), move);
  TakePen(second);
  // With no pen of the record left, the run stops without a finished event and the tutorial stays
  // uncompleted.
  EXPECT_EQ(Take(), (Strings{"stopped MoveFirstHabitat", "none"}));
  EXPECT_FALSE(move->IsCompleted());
  // A build-confirm popup after the run ended completes nothing.
  popups.ClosePopup(OpenBuildConfirm(), true);
  EXPECT_FALSE(move->IsCompleted());
}

}  // namespace
}  // namespace fernwake::tutorials::testing
