// The habitat animal, item and feeding tutorials over the real tutorial manager, story campaign and
// habitats: the habitat each picks, how the popups the player opens move their steps, what ends
// them, and what becomes of a run whose habitat leaves the island.

#include "tutorials/habitat_tutorials.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/popups/get_more_popup_request.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/story_chapter_properties.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "buildings/building_popup_request.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "habitats/habitat_add_object_popup_request.h"
#include "habitats/breeding/one_baby_park.h"
#include "island/requests/island_popup_requests.h"
#include "quests/quest_factory.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/breed_feed_tutorials.h"
#include "tutorials/habitat_tutorial_fixture.h"
#include "tutorials/highlight_tutorials.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;
using T = TutorialType;
using Animal = AddHabitatAnimalTutorial::TutorialState;
using Item = AddHabitatItemTutorial::TutorialState;
using Feed = FeedFirstAnimalTutorial::TutorialState;
using buildings::BuildingInfoTab;
using habitats::HabitatBaseObject;

// Story lines under "storyChapters.<path>.", "key = value" pairs separated by ';'.
std::string StoryText(const std::string& path, const std::string& pairs) {
  // StoryText("c1", "type = storyChapter;enabled = true") gives the two lines
  // "storyChapters.c1.type = storyChapter" and "storyChapters.c1.enabled = true".
  std::string text;
  std::string line;
  // The added ';' flushes the last pair, and empty pieces are dropped, so a ';' at the end of
  // pairs makes no stray line. Blanks are kept, which is why pairs are written with no space after
  // the ';'.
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
// One chapter whose one task has a quest about the pen that names the sequence.
std::string StoryNaming(const std::string& sequence, const std::string& pen = "quietPen") {
  // Chapter, task and quest are nested through their paths: c1, c1.task, c1.task.q. The quest's
  // building name decides which kind of pen counts and triggerTutorial which tutorial it speaks
  // to. If either does not fit, the tutorial cannot begin.
  return StoryText("c1", "type = storyChapter;enabled = true;titleStringReference = c1_title;currencyRewards = []") +
         StoryText("c1.task", "type = storyChapterTask;enabled = true;taskGiver = Ilvena;"
                               "highlightStoryChapterButton = false;currencyRewards = [];"
                               "descriptionStringReference = task_text;endDialogIdentifier = task_end") +
         StoryText("c1.task.q", "type = storyChapterTaskQuest;enabled = true;questType = MoveSpecificBuilding;"
                                 "target = 1;questBuildingProperties.buildingName = " + pen +
                                     ";triggerTutorial = " + sequence);
}

// A food tray, which always reads unlocked, under an entry that is not a free one.
std::string FoodTrayText(const std::string& key) {
  // Writes two records: the pen's own entry "<key>.tray." with the price, and the object
  // "<key>Tray" with what it is. The entry's objectKey ties them together, so both must use the
  // same name.
  const std::string o = key + ".tray.";
  const std::string record = key + "Tray";
  return o + "type = habitatBuildingObject\n" + o + "objectKey = " + record + "\n" + o + "unlockedByDefault = false\n" +
         o + "cost = Cash,10\n" + o + "appeal = 0\n" + o + "unlockDurationSeconds = 60\n" + o +
         "unlockReward = XP,1\n" + o + "instantUnlockCost = Gold,1\n" + record + ".type = habitatObject\n" + record +
         ".areaTheme = Neutral\n" + record + ".spriteIdentifier = tray\n" + record + ".objectType = FoodTray\n";
}

// A pen with one family member (a timed purchase of 600 s, 4 meat a feeding, a stack of 5 appeal
// every 120 s), one item (a bush of 3 appeal, bought for cash, delivered after 60 s) and a food tray.
std::string FamilyPenText(const std::string& key) {
  // The father is the adult male that the Father helper looks up. The bush has to stay the pen's
  // first habitat object, because the Bush helper takes the one at index 0.
  const std::string b = key + ".father.";
  const std::string o = key + ".bush.";
  const std::string record = key + "Bush";
  return PenText(key) + b + "type = habitatLevel\n" + b + "animalAge = Adult\n" + b + "animalGender = Male\n" + b +
         "foodNeedsAmount = 4\n" + b + "unlockLevel = 1\n" + b + "cardCost = TriceratopsCard,1\n" + b +
         "instantUnlockCost = Gold,5\n" + b + "timedUnlockCost = Cash,200\n" + b + "unlockDurationSeconds = 600\n" +
         b + "unlockReward = XP,1\n" + b + "profitMaxStacks = 3\n" + b + "profitIntervalSeconds = 120\n" + b +
         "profitPerStack = [Appeal,5]\n" + o + "type = habitatBuildingObject\n" + o + "objectKey = " + record + "\n" +
         o + "unlockedByDefault = false\n" + o + "cost = Cash,10\n" + o + "appeal = 3\n" + o +
         "unlockDurationSeconds = 60\n" + o + "unlockReward = XP,1\n" + o + "instantUnlockCost = Gold,1\n" + record +
         ".type = habitatObject\n" + record + ".areaTheme = Neutral\n" + record + ".spriteIdentifier = bush\n" +
         record + ".objectType = Decoration\n" + FoodTrayText(key);
}

// Puts a real story campaign under the tutorial manager. A test places pens, calls one of the Make
// helpers, which rebuild campaign and manager together, and starts the run through the manager. It
// then plays the player's part: opening and closing popups, changing the state of a slot or an
// object, and calling Continue on dialogs. The tutorial's State after each act is what gets
// compared. The story is declared last since it is built from the records and the quest factory
// above it.
class HabitatTutorialsTest : public HabitatTutorialTest {
 protected:
  // Replaces the base text instead of adding to it: FamilyPenText already contains PenText, and
  // the base has the same two keys.
  std::string Balance() const override {
    return *host::Resources::LoadText("fern.objects.properties") + FamilyPenText("quietPen") +
           FamilyPenText("otherPen");
  }
  void TearDown() override {
    // The order runs from user to used: the tutorials refer to the story, the story to the quest
    // factory, and the factory to the warehouse. The base world goes last, as all of them were
    // built on it.
    Unmake();
    story.reset();
    questFactory.reset();
    warehouse.reset();
    HabitatTutorialTest::TearDown();
  }
  // The campaign from the lines, then the manager with the given tutorials completed before the
  // one made by `make`; the campaign starts its first task once the manager is known.
  template <class Tut, class Make>
  Tut& MakeWith(const std::string& storyText, std::vector<TutorialType> done, TutorialType type, Make make) {
    // A test may call a Make helper once per row. The old tutorials and the old story therefore go
    // first, before the records they were built on are replaced below.
    Unmake();
    story.reset();
    storyTree = app::PropertiesFileParser::ParsePropertyFileFormat(storyText);
    const app::BuildingPropertiesList& buildings = world->parts.properties.BuildingPropertiesList();
    storyRecords = std::make_unique<app::StoryChaptersProperties>(
        static_cast<const app::IPropertyDictionaryRoot&>(*storyTree), buildings);
    // Made by the first call and kept for the later ones in the same test. Only the tree, the
    // records and the story are new each time.
    if (!questFactory) {
      warehouse = std::make_unique<buildings::BuildingWarehouseManager>(StorageDictionary{}, buildings, factory);
      questFactory = std::make_unique<quests::QuestFactory>(*world->gameState, *world->stats, steps, videoAds, *islands,
                                                            runner, popups, buildings, *warehouse, intermediary,
                                                            nullptr);
    }
    story = std::make_unique<quests::StoryChaptersManager>(StorageDictionary{}, *storyRecords, *questFactory,
                                                           *world->gameState, popups, world->parts.properties,
                                                           intermediary, dialogManager);
    // Starts from empty progress, so nothing an earlier call completed carries over. The tutorials
    // in done are then marked before the manager is built.
    managerNode = StorageDictionary{};
    for (TutorialType d : done) Node(d).Set("IsCompleted", true);
    TutorialCatalogue catalogue = Fakes(done);
    // Filled in when the catalogue entry below is run. MakeFrom has to run it before it returns,
    // because the pointer is read right after. The tutorial itself belongs to the manager, so the
    // returned reference ends with the next Make call or TearDown.
    Tut* made = nullptr;
    catalogue.push_back({type, [&](const TutorialArguments& arguments) {
                           auto tutorial = make(arguments);
                           made = tutorial.get();
                           return tutorial;
                         }});
    MakeFrom(catalogue);
    return *made;
  }
  AddHabitatAnimalTutorial& MakeAnimal(const std::string& storyText = StoryNaming("AddFirstHabitatAnimalSequence")) {
    // The lambda captures this and reads *story only when it runs. By then MakeWith has put the
    // new campaign in place, while a reference taken here would be to the one about to be
    // destroyed.
    return MakeWith<AddHabitatAnimalTutorial>(storyText, {T::Introduction}, T::AddFirstHabitatAnimal,
                                              [this](const TutorialArguments& arguments) {
                                                return std::make_unique<AddHabitatAnimalTutorial>(arguments, *story);
                                              });
  }
  AddHabitatItemTutorial& MakeItem() {
    return MakeWith<AddHabitatItemTutorial>(StoryNaming("AddFirstHabitatItemSequence"),
                                            {T::Introduction, T::HighlightZooEntrance}, T::AddFirstHabitatItem,
                                            [this](const TutorialArguments& arguments) {
                                              return std::make_unique<AddHabitatItemTutorial>(arguments, *story);
                                            });
  }
  FeedFirstAnimalTutorial& MakeFeed() {
    return MakeWith<FeedFirstAnimalTutorial>(
        StoryNaming("FeedFirstAnimalSequence"), {T::Introduction, T::CollectFirstFood}, T::FeedFirstAnimal,
        [this](const TutorialArguments& arguments) {
          return std::make_unique<FeedFirstAnimalTutorial>(arguments, *world->gameState, *story);
        });
  }

  habitats::HabitatAnimalSlot& Father(habitats::HabitatBuilding& pen) {
    // Needs a pen whose record has an adult male, as FamilyPenText gives it.
    return *pen.TryGetHabitatAnimal(foundation::AnimalAge::Adult, foundation::AnimalGender::Male);
  }
  HabitatBaseObject& Bush(habitats::HabitatBuilding& pen) { return *pen.HabitatObjectsModule().AllHabitatObjects().at(0); }
  void GiveAnimal(habitats::HabitatBuilding& pen) {
    // One card and five gold are just the father's card cost and his instant price. The last
    // argument of UnlockSlot is true for this instant purchase and false in the tests that buy on
    // time. Deliver and Unlock then take the slot to the point where AnimalCount includes it.
    Earn("[TriceratopsCard,1,Gold,5]");
    habitats::HabitatAnimalSlot& father = Father(pen);
    father.UnlockSlot("Rex", nullptr, nullptr, true);
    father.Deliver();
    father.Unlock();
    ASSERT_EQ(pen.AnimalCount(), 1);
  }
  // Built and fed nothing yet: a pen under construction takes no food.
  void Finish(habitats::HabitatBuilding& pen) {
    // Goes through the construction by hand and closes the popups last, so that none of them is
    // still on screen when a tutorial starts.
    pen.StartConstructing(true);
    pen.FinishConstruction();
    popups.CloseAllPopups(true);
  }
  void Earn(const char* currencies) {
    world->gameState->EarnCurrencies(app::Currencies::Parse(currencies), foundation::CurrenciesEarnedReason::UnitTest);
  }
  // Over the open popups, as the game opens a popup from another.
  app::PopupManager::RequestPtr Open(app::PopupManager::RequestPtr request) {
    // The request joins the sequence already on screen, so closing it brings the popup beneath
    // back to the top. It is returned so that a test can close this one alone.
    popups.RequestInActiveSequence(request);
    return request;
  }
  app::PopupManager::RequestPtr OpenBuildingPopup(habitats::HabitatBuilding& pen) {
    return Open(std::make_shared<buildings::BuildingPopupRequest>(pen, pen.Lifetime(), pen.HabitatProperties(), false));
  }
  app::PopupManager::RequestPtr OpenAddAnimal(habitats::HabitatBuilding& pen) {
    return Open(std::make_shared<habitats::HabitatAddFamilyMemberPopupRequest>(pen, Father(pen)));
  }
  app::PopupManager::RequestPtr OpenAddItem(habitats::HabitatBuilding& pen) {
    return Open(std::make_shared<habitats::HabitatAddObjectPopupRequest>(pen, Bush(pen)));
  }

  app::AbsentVideoAdsManager videoAds;
  std::unique_ptr<buildings::BuildingWarehouseManager> warehouse;
  std::unique_ptr<quests::QuestFactory> questFactory;
  std::unique_ptr<app::PropertyDictionary> storyTree;
  std::unique_ptr<app::StoryChaptersProperties> storyRecords;
  std::unique_ptr<quests::StoryChaptersManager> story;
};

// ---- the animal tutorial

TEST_F(HabitatTutorialsTest, TheAnimalTutorialBeginsOnTheFirstPenOfItsKindInIslandOrder) {
  struct Case {
    const char* name;
    std::string story;
    std::vector<const char*> pens;  // placed in this order
    int held;                       // index into pens, -1: it cannot begin
  };
  const std::string naming = StoryNaming("AddFirstHabitatAnimalSequence");
  const Case cases[] = {
      {"the first of two of its kind", naming, {"otherPen", "quietPen", "quietPen"}, 1},
      {"none of its kind", naming, {"otherPen"}, -1},
      {"no quest names the sequence", StoryNaming("MoveFirstHabitatSequence"), {"quietPen"}, -1},
  };
  // The pens arrive after the tutorial is made, so a tutorial that looked at the island only once,
  // on being built, would find none of them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddHabitatAnimalTutorial& t = MakeAnimal(c.story);
    std::vector<habitats::HabitatBuilding*> placed;
    // Columns 1, 4 and 7 are three cells apart, so the 2 x 2 pens do not overlap.
    for (size_t i = 0; i < c.pens.size(); ++i)
      placed.push_back(&PlacePen({static_cast<int32_t>(1 + 3 * i), 1}, c.pens[i]));
    // In the first row held is 1: the pen at 0 is of the wrong kind, and the one at 2 is of the
    // right kind but later.
    EXPECT_EQ(t.CanBegin(), c.held >= 0);
    if (c.held >= 0) {
      EXPECT_EQ(t.Building(), placed[static_cast<size_t>(c.held)]);
    }
    // The rows share one island. A pen left standing would be met first by the next row.
    for (habitats::HabitatBuilding* pen : placed) TakePen(*pen);
  }
}

TEST_F(HabitatTutorialsTest, TheAnimalTutorialFollowsThePopupsOfItsPen) {
  habitats::HabitatBuilding& pen = PlacePen({1, 1});
  habitats::HabitatBuilding& other = PlacePen({4, 1}, "otherPen");
  AddHabitatAnimalTutorial& t = MakeAnimal();
  // A popup up as the run begins (the road bar the road tutorial before it leaves) closes during
  // the opening lines: they are not skipped.
  OpenBuildingPopup(other);
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  ASSERT_EQ(t.State(), Animal::Dialog1);
  popups.CloseAllPopups(true);
  EXPECT_EQ(t.State(), Animal::Dialog1);
  t.Continue();
  EXPECT_EQ(t.State(), Animal::Dialog2);
  popups.ClosePopup(OpenBuildingPopup(other), true);
  EXPECT_EQ(t.State(), Animal::Dialog2);
  // Comes from the pen's speciesStringReference in PenText.
  ASSERT_TRUE(t.SpeciesStringReference().has_value());
  EXPECT_EQ(*t.SpeciesStringReference(), "triceratops");
  t.Continue();
  ASSERT_EQ(t.State(), Animal::HighlightBuilding);

  // Each row acts on the state the row before left.
  app::PopupManager::RequestPtr building, add, over;
  struct Row {
    const char* action;
    std::function<void()> act;
    Animal expected;
  };
  // The rows are one continuous play. Opening a popup of its own pen takes the run a step further,
  // and closing one falls back to the step of what is then on top: the building popup gives
  // OpenAddFamilyMember, an empty screen HighlightBuilding. Popups of the other pen never advance
  // it.
  const Row rows[] = {
      {"another pen's building popup", [&] { popups.ClosePopup(OpenBuildingPopup(other), true); },
       Animal::HighlightBuilding},
      {"its building popup opens", [&] { building = OpenBuildingPopup(pen); }, Animal::OpenAddFamilyMember},
      {"the popup shows the upgrade tab", [&] { t.UpdateTabSelected(BuildingInfoTab::Upgrade); }, Animal::SelectTab},
      // A popup over it closes: the building popup on top is looked at again and the step stays.
      {"another pen's add popup over it comes and goes", [&] { popups.ClosePopup(OpenAddAnimal(other), true); },
       Animal::SelectTab},
      {"the family tab", [&] { t.UpdateTabSelected(BuildingInfoTab::FamilyMembers); }, Animal::OpenAddFamilyMember},
      {"the add popup opens", [&] { add = OpenAddAnimal(pen); }, Animal::BuyFamilyMember},
      {"the add popup closes", [&] { popups.ClosePopup(add, true); }, Animal::OpenAddFamilyMember},
      {"all popups close", [&] { popups.CloseAllPopups(true); }, Animal::HighlightBuilding},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    row.act();
    EXPECT_EQ(t.State(), row.expected);
  }
  EXPECT_EQ(manager->ActiveTutorial(), &t);
}

TEST_F(HabitatTutorialsTest, TheAnimalTutorialWaitsForTheBoughtAnimalAndEndsAtItsDialog) {
  habitats::HabitatBuilding& pen = PlacePen({1, 1});
  AddHabitatAnimalTutorial& t = MakeAnimal();
  manager->TryStartTutorial();
  t.Continue();
  t.Continue();
  OpenBuildingPopup(pen);
  OpenAddAnimal(pen);
  ASSERT_EQ(t.State(), Animal::BuyFamilyMember);
  // A timed purchase: the popups close and the animal is on its way.
  Earn("[TriceratopsCard,1,Cash,200]");
  habitats::HabitatAnimalSlot& father = Father(pen);
  // The false at the end makes this the timed purchase, at the father's price of one card and 200
  // cash, so the animal is bought but not there yet.
  father.UnlockSlot("Rex", nullptr, nullptr, false);
  popups.CloseAllPopups(true);
  // An empty screen led back to HighlightBuilding before the purchase. With the animal on its way
  // there is nothing left to buy, so the run waits instead.
  EXPECT_EQ(t.State(), Animal::WaitForAnimal);
  Take();
  // The delivery is carried out by hand, so the test need not move the clock through the 600
  // seconds.
  father.Deliver();
  father.Unlock();
  EXPECT_EQ(t.State(), Animal::Dialog3);
  // The goal is reached: a popup opened now does not lead the player back into the building popup.
  popups.CloseAllPopups(true);
  OpenBuildingPopup(pen);
  t.UpdateTabSelected(BuildingInfoTab::Upgrade);
  EXPECT_EQ(t.State(), Animal::Dialog3);
  popups.CloseAllPopups(true);
  t.Continue();
  // A completed run is reported as stopped first and finished last, with "none" between them. A
  // run that merely stops leaves out the "finished", as the test with the leaving pens shows.
  EXPECT_EQ(Take(), (Strings{"stopped AddFirstHabitatAnimal", "none", "finished AddFirstHabitatAnimal"}));
  EXPECT_TRUE(t.IsCompleted());
}

// A second tap on continue, after the step moved on, once raised out of a button callback.
TEST_F(HabitatTutorialsTest, AContinueOutsideADialogStepIsIgnored) {
  PlacePen({1, 1});
  AddHabitatAnimalTutorial& t = MakeAnimal();
  manager->TryStartTutorial();
  t.Continue();
  t.Continue();
  ASSERT_EQ(t.State(), Animal::HighlightBuilding);
  // Two continues have used up both opening dialogs. A third finds a step without a dialog, where
  // it must neither throw nor move the run.
  EXPECT_NO_THROW(t.Continue());
  EXPECT_EQ(t.State(), Animal::HighlightBuilding);
  EXPECT_EQ(manager->ActiveTutorial(), &t);
}

// Holds two runs in their own scopes. Each places a pen and takes it off at the end, so the second
// run cannot pick the pen of the first.
TEST_F(HabitatTutorialsTest, TheAnimalTutorialEndsAtOnceOrWhenTheCardsAreMissing) {
  {
    SCOPED_TRACE("an animal already on its way");
    habitats::HabitatBuilding& pen = PlacePen({1, 1});
    Earn("[TriceratopsCard,1,Cash,200]");
    // Bought before the tutorial exists, so the run begins with its goal already met and completes
    // inside TryStartTutorial, without a single Continue.
    Father(pen).UnlockSlot("Rex", nullptr, nullptr, false);
    AddHabitatAnimalTutorial& t = MakeAnimal();
    manager->TryStartTutorial();
    EXPECT_TRUE(t.IsCompleted());
    TakePen(pen);
  }
  {
    SCOPED_TRACE("the get-more popup at the family tab");
    habitats::HabitatBuilding& pen = PlacePen({1, 1});
    AddHabitatAnimalTutorial& t = MakeAnimal();
    manager->TryStartTutorial();
    t.Continue();
    t.Continue();
    OpenBuildingPopup(pen);
    ASSERT_EQ(t.State(), Animal::OpenAddFamilyMember);
    Open(std::make_shared<app::GetMorePopupRequest>(nullptr, app::GetMorePopupRequest::OpenReason::NotEnoughCards));
    // Without the cards the player cannot buy the animal now. The run counts as completed, not
    // just stopped, so it does not hold the player at a step that leads nowhere.
    EXPECT_TRUE(t.IsCompleted());
    popups.CloseAllPopups(true);
    TakePen(pen);
  }
}

TEST_F(HabitatTutorialsTest, APenLeavingMidStepStartsTheRunAgainOnAnotherOrStopsIt) {
  habitats::HabitatBuilding& first = PlacePen({1, 1});
  habitats::HabitatBuilding& second = PlacePen({4, 1});
  AddHabitatAnimalTutorial& t = MakeAnimal();
  manager->TryStartTutorial();
  t.Continue();
  t.Continue();
  OpenBuildingPopup(first);
  OpenAddAnimal(first);
  ASSERT_EQ(t.State(), Animal::BuyFamilyMember);
  TakePen(first);
  // Both pens are of the quest's kind, so the run moves to the second within the TakePen call. The
  // steps done on the first pen do not count for it, although the run had got as far as buying.
  EXPECT_EQ(t.Building(), &second);
  EXPECT_EQ(t.State(), Animal::Dialog1) << "from the first step, on the other pen";
  // The pen that left no longer moves the run.
  Earn("[TriceratopsCard,1,Cash,200]");
  // The first pen is off the island but still alive in taken, so this purchase really goes
  // through. The run must not react to it, since it now follows the other pen.
  Father(first).UnlockSlot("Rex", nullptr, nullptr, false);
  EXPECT_EQ(t.State(), Animal::Dialog1);
  popups.CloseAllPopups(true);
  Take();
  // This was the last pen of the quest's kind, so there is none to start again on.
  TakePen(second);
  // No "finished" this time: the run has stopped without being completed, so it may begin again
  // later.
  EXPECT_EQ(Take(), (Strings{"stopped AddFirstHabitatAnimal", "none"}));
  EXPECT_FALSE(t.IsCompleted());
}

// ---- the item tutorial

TEST_F(HabitatTutorialsTest, TheItemTutorialTakesAPenWithAnAnimalAndNoAppealWaiting) {
  habitats::HabitatBuilding& empty = PlacePen({1, 1});
  habitats::HabitatBuilding& paying = PlacePen({4, 1});
  GiveAnimal(paying);
  // Gives the pen a stack without waiting for a profit cycle of 120 seconds. Now neither pen
  // qualifies, each for a different reason.
  paying.ProfitModule().ForceGenerateProfit();
  ASSERT_TRUE(paying.ProfitModule().HasProfitStacks());
  AddHabitatItemTutorial& t = MakeItem();
  EXPECT_FALSE(t.CanBegin()) << "one pen without an animal, one with appeal waiting";
  // Collecting removes the one thing that ruled this pen out. The pen placed first still has no
  // animal, so the tutorial has to pass over it and pick the second.
  ASSERT_TRUE(paying.ProfitModule().TryCollectProfit());
  EXPECT_TRUE(t.CanBegin());
  EXPECT_EQ(t.Building(), &paying);
  TakePen(empty);
}

TEST_F(HabitatTutorialsTest, TheItemTutorialKeepsItsStepWhenThePopupsCloseAndLeadsThroughTheDelivery) {
  habitats::HabitatBuilding& pen = PlacePen({1, 1});
  GiveAnimal(pen);
  AddHabitatItemTutorial& t = MakeItem();
  manager->TryStartTutorial();
  ASSERT_EQ(t.State(), Item::AddDecorationDialog);
  t.Continue();
  ASSERT_EQ(t.State(), Item::HighlightBuilding);

  app::PopupManager::RequestPtr add;
  struct Row {
    const char* action;
    std::function<void()> act;
    Item expected;
  };
  // Unlike the animal tutorial, this one stays in SelectTab, OpenItems and BuyItem when all popups
  // close. Opening the building popup again does not lead out of SelectTab either: that takes the
  // choice of the items tab. Closing just the add popup does step back, from BuyItem to OpenItems,
  // because the building popup is on top again.
  const Row rows[] = {
      {"its building popup opens", [&] { OpenBuildingPopup(pen); }, Item::OpenItems},
      {"the upgrade tab", [&] { t.UpdateTabSelected(BuildingInfoTab::Upgrade); }, Item::SelectTab},
      {"all popups close in SelectTab", [&] { popups.CloseAllPopups(true); }, Item::SelectTab},
      {"the building popup again", [&] { OpenBuildingPopup(pen); }, Item::SelectTab},
      {"the items tab", [&] { t.UpdateTabSelected(BuildingInfoTab::Items); }, Item::OpenItems},
      {"all popups close in OpenItems", [&] { popups.CloseAllPopups(true); }, Item::OpenItems},
      {"the add popup over the building popup", [&] { OpenBuildingPopup(pen); add = OpenAddItem(pen); }, Item::BuyItem},
      {"the add popup closes", [&] { popups.ClosePopup(add, true); }, Item::OpenItems},
      {"the add popup again", [&] { OpenAddItem(pen); }, Item::BuyItem},
      {"all popups close in BuyItem", [&] { popups.CloseAllPopups(true); }, Item::BuyItem},
      {"the item is bought", [&] { Bush(pen).SetCurrentState(HabitatBaseObject::State::Unlocking); }, Item::WaitForDelivery},
      {"a building popup while waiting", [&] { popups.ClosePopup(OpenBuildingPopup(pen), true); }, Item::WaitForDelivery},
      {"its icon shows", [&] { t.SetItemDelivered(); }, Item::Delivery},
      {"the icon is tapped", [&] { Bush(pen).SetCurrentState(HabitatBaseObject::State::Delivering); },
       Item::WaitForDeliveryComplete},
      {"the item arrives", [&] { Bush(pen).SetCurrentState(HabitatBaseObject::State::Unlocked); },
       Item::PopularityExplanationDialog},
      {"a building popup at the closing dialog", [&] { popups.ClosePopup(OpenBuildingPopup(pen), true); },
       Item::PopularityExplanationDialog},
  };
  // From the purchase on, the bush drives the steps more than the popups do. Unlocking leads to
  // WaitForDelivery, Delivering to WaitForDeliveryComplete and Unlocked to the closing dialog.
  // Delivery in between is reached by SetItemDelivered, with no change in the bush's state.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    row.act();
    EXPECT_EQ(t.State(), row.expected);
  }
  Take();
  // The explanation is the last step, so one Continue completes the run.
  t.Continue();
  EXPECT_EQ(Take(), (Strings{"stopped AddFirstHabitatItem", "none", "finished AddFirstHabitatItem"}));
}

TEST_F(HabitatTutorialsTest, TheItemTutorialStartsAtTheStepItsPenIsIn) {
  struct Case {
    HabitatBaseObject::State bush;
    Item expected;  // None: finished at once
  };
  // A purchase already made is not asked for again: the run enters at the step that fits the bush.
  // ReadyForDelivery leads straight to Delivery, with no call of SetItemDelivered.
  const Case cases[] = {{HabitatBaseObject::State::Locked, Item::AddDecorationDialog},
                        {HabitatBaseObject::State::Unlocking, Item::WaitForDelivery},
                        {HabitatBaseObject::State::ReadyForDelivery, Item::Delivery},
                        {HabitatBaseObject::State::Unlocked, Item::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bush));
    habitats::HabitatBuilding& pen = PlacePen({1, 1});
    GiveAnimal(pen);
    // Set before the tutorial is made, so the first step can only come from the state found at the
    // start.
    Bush(pen).SetCurrentState(c.bush);
    AddHabitatItemTutorial& t = MakeItem();
    manager->TryStartTutorial();
    // None is this table's mark for a run that completed inside TryStartTutorial. The tutorial's
    // own state is not compared in that case.
    if (c.expected == Item::None) {
      EXPECT_TRUE(t.IsCompleted());
    } else {
      EXPECT_EQ(t.State(), c.expected);
    }
    // The next row places its pen on the same cell, which has to be free by then.
    TakePen(pen);
  }
}

// ---- the feeding tutorial

TEST_F(HabitatTutorialsTest, TheFeedingTutorialLooksOnlyAtTheFirstPenOfItsKind) {
  habitats::HabitatBuilding& first = PlacePen({1, 1});
  habitats::HabitatBuilding& second = PlacePen({4, 1});
  // Each pen is finished before it gets its animal, since neither could be fed while under
  // construction.
  for (habitats::HabitatBuilding* pen : {&first, &second}) {
    Finish(*pen);
    GiveAnimal(*pen);
  }
  FeedFirstAnimalTutorial& t = MakeFeed();
  EXPECT_TRUE(t.CanBegin());
  // Four meat is the father's whole need, so the first pen is no longer hungry. The tutorial does
  // not go on to the second, whereas the item tutorial passes over a pen that does not qualify.
  ASSERT_TRUE(first.HabitatNeedsModule().TryFeeding(foundation::CurrencyType::FoodMeat, 4));
  EXPECT_FALSE(t.CanBegin()) << "the first pen is fed, although the second is hungry";
  (void)second;
}

TEST_F(HabitatTutorialsTest, TheFeedingTutorialFollowsFeedModeAndShortensTheRunningProfitCycle) {
  habitats::HabitatBuilding& pen = PlacePen({1, 1});
  Finish(pen);
  GiveAnimal(pen);
  // Ten meat pays for the one feeding of 4 and leaves 6, so this run ends because the animal is
  // fed and not because the food runs out.
  Earn("[FoodMeat,10]");
  FeedFirstAnimalTutorial& t = MakeFeed();
  manager->TryStartTutorial();
  ASSERT_EQ(t.State(), Feed::Intro);
  t.Continue();
  EXPECT_EQ(t.State(), Feed::HighlightFeedModeButton);
  app::PopupManager::RequestPtr feedMode = Open(std::make_shared<app::FeedModePopupRequest>());
  EXPECT_EQ(t.State(), Feed::FeedAnimal);
  popups.ClosePopup(feedMode, true);
  EXPECT_EQ(t.State(), Feed::HighlightFeedModeButton) << "feed mode left";
  Open(std::make_shared<app::FeedModePopupRequest>());
  // Feeds the pen directly, with feed mode open as the step requires. The run moves on within the
  // call.
  ASSERT_TRUE(pen.HabitatNeedsModule().TryFeeding(foundation::CurrencyType::FoodMeat, 4));
  EXPECT_EQ(t.State(), Feed::Outro);
  // The test never closed the second feed-mode popup, so reaching Outro must have closed it.
  EXPECT_FALSE(popups.IsShowingPopup());
  // The appeal within a second (the cycles after it are the record's: the habitat tests follow them).
  EXPECT_LE(pen.ProfitModule().TimeUntilProfit(), 1.0);
  // 120 is the father's profitIntervalSeconds. What was shortened is the time left in the cycle,
  // not the interval itself.
  EXPECT_DOUBLE_EQ(pen.ProfitModule().StackingProfitProcess().SecondsPerInterval(), 120.0);
  Take();
  t.Continue();
  EXPECT_EQ(Take(), (Strings{"stopped FeedFirstAnimal", "none", "finished FeedFirstAnimal"}));
}

TEST_F(HabitatTutorialsTest, TheFeedingIsGivenUpWhenTheFoodCanNoLongerBePaidAndARestartFollowsTheBalanceAgain) {
  habitats::HabitatBuilding& pen = PlacePen({1, 1});
  Finish(pen);
  GiveAnimal(pen);
  // Enough for exactly one feeding of 4, so losing a single unit makes it too dear.
  Earn("[FoodMeat,4]");
  FeedFirstAnimalTutorial& t = MakeFeed();
  manager->TryStartTutorial();
  t.Continue();
  Open(std::make_shared<app::FeedModePopupRequest>());
  ASSERT_EQ(t.State(), Feed::FeedAnimal);
  popups.CloseAllPopups(true);
  // Stopped by an island change (the island left and back), then begun again.
  islands->CloseCurrentIsland();
  // The island change has stopped the run without completing it, which is why the same tutorial
  // can be started again below.
  EXPECT_EQ(manager->ActiveTutorial(), nullptr);
  islands->OpenIsland(foundation::IslandId::Island01);
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  // The second run begins at its intro again, although the first had got as far as feeding.
  t.Continue();
  Open(std::make_shared<app::FeedModePopupRequest>());
  ASSERT_EQ(t.State(), Feed::FeedAnimal);
  // Leaves 3 of the 4 earned, less than the father needs. The restarted run has to follow the
  // balance as the first one did, or it would stay in FeedAnimal with a feeding nobody can pay
  // for.
  ASSERT_TRUE(world->gameState->SpendCurrencies(app::Currencies::Parse("[FoodMeat,1]"),
                                                foundation::CurrenciesSpentReason::UnitTest));
  EXPECT_EQ(t.State(), Feed::Outro);
  // Giving up closes feed mode too, just as a successful feeding does.
  EXPECT_FALSE(popups.IsShowingPopup());
}

// ---- the breeding tutorial

// A centre on the island and a breeding manager over a park of one habitat whose baby son may be
// bred, with one free slot.
class BreedTutorialTest : public HabitatTutorialsTest {
 protected:
  using Breed = BreedFirstAnimalTutorial::TutorialState;

  void SetUp() override {
    HabitatTutorialsTest::SetUp();
    world->gameState->EarnLevels(5);
    const app::Properties& properties = world->parts.properties;
    // The breeding works on the shipped triceratops habitat and not on the test's pens, whose
    // levels are all adult males and so offer no baby.
    const auto* record = dynamic_cast<const app::HabitatBuildingProperties*>(
        properties.BuildingPropertiesList().GetBuildingProperties("triceratopsHabitat"));
    ASSERT_NE(record, nullptr);
    const app::AnimalProperties* species = nullptr;
    // Finds the species that goes with the record's animal type. The son's slot below needs both.
    for (const auto& animal : properties.AllAnimalProperties())
      if (animal.AnimalType() == record->AnimalType()) species = &animal;
    ASSERT_NE(species, nullptr);
    // The first level that is both baby and male becomes the son, and the loop stops there. Should
    // the record have none, the check after the loop ends the setup.
    for (const auto& level : record->LevelPropertiesList()) {
      if (level.AnimalAge() != foundation::AnimalAge::Baby || level.AnimalGender() != foundation::AnimalGender::Male)
        continue;
      park.habitat.son = std::make_unique<habitats::HabitatAnimalSlot>(
          StorageDictionary{}, timing, *world->gameState, *world->stats, runner, TileDependencies().HelicopterManager,
          properties.GoldCostBucketsProperties(), *record, level, *species, popups);
      break;
    }
    ASSERT_TRUE(park.habitat.son);
    ownBreeding = std::make_unique<habitats::BreedingManager>(
        StorageDictionary{}, properties.BreedingManagerProperties(), *world->gameState, *world->stats, &park, timing,
        properties.GoldCostBucketsProperties(), properties.AllAnimalProperties(), runner, nullptr);
    Earn("[Cash,100000]");
    // Unlocks a slot only if the manager starts without one, with the cash for it earned just
    // before. The Slot helper takes the front of this list, so it must not be empty.
    if (ownBreeding->BreedingSlots().empty()) ownBreeding->UnlockBreedingSlot(true);
    ASSERT_FALSE(ownBreeding->BreedingSlots().empty());
    // The overview popups belong to a breeding centre, so one has to stand on the island as well.
    // It is placed through the same factory as the pens.
    std::unique_ptr<island::IslandBuilding> building = realFactory->DeserializeBuilding(
        {}, Record("breedingCenter"), {3, 3}, foundation::BuildingObtainSource::ShopPurchase);
    ASSERT_NE(dynamic_cast<buildings::BreedingCenterBuilding*>(building.get()), nullptr);
    ASSERT_TRUE(islands->CurrentIsland()->PlaceBuilding(building, {3, 3}, false));
  }
  void TearDown() override {
    // The tutorials refer to ownBreeding, and ownBreeding to the park with the son in it. They go
    // in that order, while the base world they were built on still stands.
    Unmake();
    ownBreeding.reset();
    park.habitat.son.reset();
    HabitatTutorialsTest::TearDown();
  }
  BreedFirstAnimalTutorial& MakeBreed() {
    // The quest names an animal type here where StoryNaming names a building, as this tutorial is
    // about a triceratops being bred and not about one pen.
    const std::string text =
        StoryText("c1", "type = storyChapter;enabled = true;titleStringReference = c1_title;currencyRewards = []") +
        StoryText("c1.task", "type = storyChapterTask;enabled = true;taskGiver = Ilvena;"
                             "highlightStoryChapterButton = false;currencyRewards = [];"
                             "descriptionStringReference = task_text;endDialogIdentifier = task_end") +
        StoryText("c1.task.q", "type = storyChapterTaskQuest;enabled = true;questType = MoveSpecificBuilding;"
                               "target = 1;questAnimalProperties.animalType = Triceratops;"
                               "triggerTutorial = BreedFirstAnimalSequence");
    return MakeWith<BreedFirstAnimalTutorial>(
        text, {T::Introduction, T::Outro, T::HighlightBreedingRequirements}, T::BreedFirstAnimal,
        [this](const TutorialArguments& arguments) {
          return std::make_unique<BreedFirstAnimalTutorial>(arguments, *this->story, *ownBreeding);
        });
  }
  habitats::BreedingSlot& Slot() { return *ownBreeding->BreedingSlots().front(); }
  app::PopupManager::RequestPtr OpenOverview() { return Open(std::make_shared<buildings::BreedingCenterOverviewPopupRequest>()); }
  app::PopupManager::RequestPtr OpenSelection() {
    return Open(std::make_shared<habitats::BreedingSelectionPopupRequest>(Slot()));
  }
  app::PopupManager::RequestPtr OpenBreed() {
    return Open(std::make_shared<habitats::BreedPopupRequest>(park.habitat, foundation::AnimalGender::Male,
                                                              foundation::AnimalRarity::Common, Slot(), nullptr));
  }

  // A task whose quest asks for a triceratops and names the breeding sequence, under "c1.<task>".
  static std::string BreedingTask(const std::string& task) {
    return StoryText("c1." + task, "type = storyChapterTask;enabled = true;taskGiver = Ilvena;"
                                   "highlightStoryChapterButton = false;currencyRewards = [];"
                                   "descriptionStringReference = task_text;endDialogIdentifier = task_end") +
           StoryText("c1." + task + ".q", "type = storyChapterTaskQuest;enabled = true;questType = MoveSpecificBuilding;"
                                          "target = 1;questAnimalProperties.animalType = Triceratops;"
                                          "triggerTutorial = BreedFirstAnimalSequence");
  }
  // Takes the tasks as text so that a test can put one or several into the chapter. The tutorial
  // made here is left out of the completed ones, while MakeBreed counts it as done.
  HighlightBreedingRequirementsTutorial& MakeRequirements(const std::string& tasks) {
    return MakeWith<HighlightBreedingRequirementsTutorial>(
        StoryText("c1", "type = storyChapter;enabled = true;titleStringReference = c1_title;currencyRewards = []") + tasks,
        {T::Introduction, T::Outro}, T::HighlightBreedingRequirements, [this](const TutorialArguments& arguments) {
          return std::make_unique<HighlightBreedingRequirementsTutorial>(arguments, *this->story, *ownBreeding);
        });
  }

  // Declared before ownBreeding, which is given its address, so the park outlives it.
  habitats::testing::OneBabyPark park;
  std::unique_ptr<habitats::BreedingManager> ownBreeding;
};

TEST_F(BreedTutorialTest, TheBreedingTutorialFollowsTheBreedingPopupsAndEndsAtTheChanceExplanation) {
  BreedFirstAnimalTutorial& t = MakeBreed();
  ASSERT_TRUE(t.CanBegin());
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  ASSERT_EQ(t.State(), Breed::HighlightBuilding);
  EXPECT_EQ(t.BreedingSlot(), &Slot());

  app::PopupManager::RequestPtr breed;
  struct Row {
    const char* action;
    std::function<void()> act;
    Breed expected;
  };
  // While nothing breeds, overview, selection and breed popup each have their own step. The
  // requirements are shown once: after they are dismissed, coming back to the selection goes
  // straight to the breed button. Starting the breeding moves nothing by itself, but it changes
  // what the popups lead to. The overview now points at the filled slot, and the breed popup gives
  // HighlightIncreaseChance where it gave StartBreeding before.
  const Row rows[] = {
      {"the overview", [&] { OpenOverview(); }, Breed::HighlightEmptyBreedingSlot},
      {"the selection: the requirements first", [&] { OpenSelection(); }, Breed::HighlightRequirementsMet},
      {"a continue outside its dialogs is ignored, this one moves on", [&] { t.TextDismissed(); },
       Breed::HighlightBreedButton},
      {"the breed popup", [&] { breed = OpenBreed(); }, Breed::StartBreeding},
      {"the breed popup closes: the selection on top, without the requirements again",
       [&] { popups.ClosePopup(breed, true); }, Breed::HighlightBreedButton},
      {"all popups close", [&] { popups.CloseAllPopups(true); }, Breed::HighlightBuilding},
      {"the breeding starts", [&] {
         Slot().StartBreeding(*park.habitat.son, park.habitat, 0.5f, 600, 0);
       }, Breed::HighlightBuilding},
      {"the overview with the quest's animal breeding", [&] { OpenOverview(); }, Breed::HighlightFilledBreedingSlot},
      {"a selection popup while it breeds", [&] { OpenSelection(); }, Breed::HighlightFilledBreedingSlot},
      {"its breed popup", [&] { OpenBreed(); }, Breed::HighlightIncreaseChance},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    row.act();
    EXPECT_EQ(t.State(), row.expected);
  }
  Take();
  // The chance explanation is the last step, so dismissing it completes the run. The popups are
  // still open at this point and are closed by the test afterwards.
  t.TextDismissed();
  EXPECT_EQ(Take(), (Strings{"stopped BreedFirstAnimal", "none", "finished BreedFirstAnimal"}));
  popups.CloseAllPopups(true);
}

TEST_F(BreedTutorialTest, AChangeOfTheSlotsChanceEndsTheBreedingTutorial) {
  BreedFirstAnimalTutorial& t = MakeBreed();
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  // No popup has been opened, so the run is still far from its explanation of the chance when the
  // breeding starts.
  Slot().StartBreeding(*park.habitat.son, park.habitat, 0.5f, 600, 0);
  Take();
  // A player who raises the chance has no need of the explanation, so the run completes from where
  // it stands and skips the steps in between.
  Slot().IncreaseBreedingChance(0.1f);
  EXPECT_EQ(Take(), (Strings{"stopped BreedFirstAnimal", "none", "finished BreedFirstAnimal"}));
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(BreedTutorialTest, TheRequirementsHighlightFollowsTheBreedingPopupsAndEndsOnItsContinue) {
  using Step = HighlightBreedingRequirementsTutorial::TutorialState;
  HighlightBreedingRequirementsTutorial& t = MakeRequirements(BreedingTask("task"));
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  ASSERT_EQ(t.State(), Step::HighlightBuilding);
  EXPECT_EQ(t.BreedingSlot(), &Slot());
  struct Row {
    const char* action;
    std::function<void()> act;
    Step expected;
  };
  // The popup on top decides the step. The selection therefore leads to the requirements whether
  // it is opened over the overview or straight from the island, and an empty screen leads back to
  // the building.
  const Row rows[] = {
      {"the overview", [&] { OpenOverview(); }, Step::HighlightEmptyBreedingSlot},
      {"a continue before the requirements is ignored", [&] { t.Continue(); }, Step::HighlightEmptyBreedingSlot},
      {"the selection", [&] { OpenSelection(); }, Step::HighlightBreedingRequirements},
      {"all popups close", [&] { popups.CloseAllPopups(true); }, Step::HighlightBuilding},
      {"the selection straight from the island", [&] { OpenSelection(); }, Step::HighlightBreedingRequirements},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    row.act();
    EXPECT_EQ(t.State(), row.expected);
  }
  Take();
  // The same call was ignored at the empty slot. It counts now because the requirements are on
  // show.
  t.Continue();
  EXPECT_EQ(Take(), (Strings{"stopped HighlightBreedingRequirements", "none", "finished HighlightBreedingRequirements"}));
  EXPECT_TRUE(t.IsCompleted());
  popups.CloseAllPopups(true);
}

TEST_F(BreedTutorialTest, TheRequirementsHighlightWaitsForTheLastTaskNamingItAndNeverFollowsABreeding) {
  // The later task naming the sequence is the one kept, and it is not active yet.
  HighlightBreedingRequirementsTutorial& later = MakeRequirements(BreedingTask("first") + BreedingTask("second"));
  // A fresh campaign starts with its first task, so "second", whose quest the tutorial holds on
  // to, has not begun.
  EXPECT_FALSE(later.CanBegin());
  // MakeRequirements rebuilds the story and the tutorials but not ownBreeding, so this breeding is
  // still there for the next tutorial. The reference later ends with that rebuild and must not be
  // used after it.
  Slot().StartBreeding(*park.habitat.son, park.habitat, 0.5f, 600, 0);
  HighlightBreedingRequirementsTutorial& t = MakeRequirements(BreedingTask("task"));
  EXPECT_FALSE(t.IsRunning()) << "a breeding was tried already";
  // The one task here is active, and the same story let the run start in the test before. The
  // breeding alone is what rules it out.
  EXPECT_FALSE(t.CanBegin());
}

}  // namespace
}  // namespace fernwake::tutorials::testing
