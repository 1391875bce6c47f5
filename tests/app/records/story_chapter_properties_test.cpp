/*
 * Checks how story chapters, their tasks and their quests are read from balance text. The tests
 * pass text through one helper, which parses it and builds the whole Properties object, then walk
 * the result from chapter to task to quest. One test reads the shipped balance and cross-checks it
 * against the dialog asset and a fixed set of tutorial sequences. The other two append
 * hand-written chapters to the minimal balance, to pin defaults, order and the failure on a
 * missing key.
 */
#include "app/records/story_chapter_properties.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "foundation/text/enum_extensions.h"
#include "host/storage/resources.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

using foundation::QuestType;
using foundation::TutorialSequenceType;

// Builds the complete balance and not just the chapters, so an error in any record the constructor
// reads surfaces here as an exception. The test for a missing key relies on that.
std::unique_ptr<Properties> BuildStoryBalance(const std::string& text) {
  return std::make_unique<Properties>(PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
}

// The quest types whose record must name a building (or the habitat of a species).
bool StoryQuestNamesABuilding(QuestType type) {
  // A quest type not listed here falls to the default and is then not checked for a building. A
  // new type that needs one has to be added to this list, or the shipped-campaign test will accept
  // its record without it.
  switch (type) {
    case QuestType::BuildSpecificBuilding:
    case QuestType::FeedSpecificAnimal:
    case QuestType::AddSpecificFamilyMember:
    case QuestType::AddHabitatObjectToSpecificHabitat:
    case QuestType::MoveSpecificBuilding:
    case QuestType::BreedSpecificFamilyMember: return true;
    default: return false;
  }
}

TEST(StoryChapterPropertiesTest, TheShippedCampaignNamesRealBuildingsAndDialogsAndEveryFirstStepsSequenceOnce) {
  auto properties = BuildStoryBalance(*host::Resources::LoadText("fern.objects.properties"));
  // The dialog settings stay plain text and are searched as a string; they are not parsed as a
  // message.
  const auto dialogs = host::Resources::LoadText("Assets/Dialogs/dialog_settings.txtpb");
  ASSERT_TRUE(dialogs.has_value());

  const std::vector<StoryChapterProperties>& chapters = properties->StoryChaptersProperties().StoryChapters();
  // Without this stop an empty chapter list would skip the loops below, and their checks would
  // pass without looking at anything.
  ASSERT_FALSE(chapters.empty());
  // Counts how many quests trigger each sequence. The count matters because a sequence named by
  // two quests is as much a failure as one named by none.
  std::map<TutorialSequenceType, int> named;
  int endDialogs = 0;
  for (const StoryChapterProperties& chapter : chapters) {
    EXPECT_FALSE(chapter.StoryChapterTasks().empty()) << chapter.Identifier();
    for (const StoryChapterTaskProperties& task : chapter.StoryChapterTasks()) {
      SCOPED_TRACE(task.Identifier());
      EXPECT_NE(task.TaskGiver(), foundation::DialogCharacterType::None);
      // An end dialog is optional, so an empty identifier is skipped. The counter records that at
      // least one task had one, which the check after the loops needs to prove that the lookup
      // really ran.
      if (!task.EndDialogIdentifier().empty()) {
        ++endDialogs;
        // The search includes the key label and both quotes, so an identifier that is only the
        // beginning of a longer one does not match. It also depends on the asset's exact spacing:
        // one blank after the colon.
        EXPECT_NE(dialogs->find("key: \"" + task.EndDialogIdentifier() + "\""), std::string::npos)
            << "no dialog asset " << task.EndDialogIdentifier();
      }
      for (const StoryChapterTaskQuestProperties& quest : task.StoryChapterTaskQuests()) {
        SCOPED_TRACE(quest.Identifier());
        EXPECT_GE(quest.Target(), 1);
        // Only the listed quest types must resolve to a building record; for the others a null
        // pointer is accepted.
        if (StoryQuestNamesABuilding(quest.QuestType())) {
          EXPECT_NE(quest.BuildingProperties(), nullptr);
        }
        // The trigger is an optional value and is read only when present. The map's index operator
        // starts a new sequence at 0, so the first quest that names it brings it to 1.
        if (quest.TriggerTutorial()) ++named[*quest.TriggerTutorial()];
      }
    }
  }
  EXPECT_GT(endDialogs, 0);
  const TutorialSequenceType firstSteps[] = {
      TutorialSequenceType::BuildFirstHabitatSequence,        TutorialSequenceType::AddFirstHabitatAnimalSequence,
      TutorialSequenceType::BuildFirstFoodStorageSequence,    TutorialSequenceType::BuildFirstEmployeeLoungeSequence,
      TutorialSequenceType::BuildFirstFacilitySequence,       TutorialSequenceType::HighlightZooEntranceSequence,
      TutorialSequenceType::AddFirstHabitatItemSequence,      TutorialSequenceType::BreedFirstAnimalSequence,
      TutorialSequenceType::MoveFirstHabitatSequence,         TutorialSequenceType::FeedFirstAnimalSequence,
      TutorialSequenceType::CollectFirstFoodSequence};
  // Indexing the map also inserts a sequence that no quest named, with the count 0, so a missing
  // one fails here with its name in the message.
  for (TutorialSequenceType sequence : firstSteps)
    EXPECT_EQ(named[sequence], 1) << foundation::EnumExtensions::EnumName(sequence);
  // After the loop above the map holds at least these eleven sequences. A size of twelve would
  // mean that some quest triggers a sequence outside the list, which the loop alone can't notice.
  EXPECT_EQ(named.size(), std::size(firstSteps));
}

TEST(StoryChapterPropertiesTest, OptionalKeysTakeTheirDefaultsAndListsKeepBalanceOrder) {
  // The two tasks complement each other: zTask leaves out the minimum level, the start dialog and
  // its quest's origin and tutorial, while aTask sets the level, origin and tutorial. zTask stands
  // first although it sorts after aTask, so sorting by name would show up.
  const std::string text = fernwake::testing::MinimalBalanceText() + R"(
storyChapters.chapter2.type = storyChapter
storyChapters.chapter2.identifier = second
storyChapters.chapter2.titleStringReference = title2
storyChapters.chapter2.enabled = false
storyChapters.chapter2.giftBoxType = WhiteRed
storyChapters.chapter2.currencyRewards = [Gold,5]
storyChapters.chapter2.zTask.type = storyChapterTask
storyChapters.chapter2.zTask.enabled = true
storyChapters.chapter2.zTask.taskGiver = Corvel
storyChapters.chapter2.zTask.highlightStoryChapterButton = true
storyChapters.chapter2.zTask.descriptionStringReference = two_things
storyChapters.chapter2.zTask.descriptionParameters = [first, second]
storyChapters.chapter2.zTask.endDialogIdentifier = bye
storyChapters.chapter2.zTask.q.type = storyChapterTaskQuest
storyChapters.chapter2.zTask.q.enabled = false
storyChapters.chapter2.zTask.q.questType = CollectVegetables
storyChapters.chapter2.zTask.q.target = 4
storyChapters.chapter2.aTask.type = storyChapterTask
storyChapters.chapter2.aTask.enabled = true
storyChapters.chapter2.aTask.minimumLevel = 7
storyChapters.chapter2.aTask.taskGiver = Ilvena
storyChapters.chapter2.aTask.highlightStoryChapterButton = false
storyChapters.chapter2.aTask.descriptionStringReference = plain
storyChapters.chapter2.aTask.q.type = storyChapterTaskQuest
storyChapters.chapter2.aTask.q.enabled = true
storyChapters.chapter2.aTask.q.questType = CollectVegetables
storyChapters.chapter2.aTask.q.target = 2
storyChapters.chapter2.aTask.q.originType = Zero
storyChapters.chapter2.aTask.q.triggerTutorial = CollectFirstFoodSequence
)";
  auto properties = BuildStoryBalance(text);
  const auto& chapters = properties->StoryChaptersProperties().StoryChapters();
  // One chapter comes from the minimal balance and one from the text above. The disabled one still
  // counts, so enabled is a value for the reader of the list and no filter on loading.
  ASSERT_EQ(chapters.size(), 2u);
  // The minimal balance's chapter has no gift box: the default.
  EXPECT_EQ(chapters[0].GiftBoxType(), foundation::GiftBoxType::BordeauxYellow);
  EXPECT_TRUE(chapters[0].StoryChapterTasks().empty());

  const StoryChapterProperties& chapter = chapters[1];
  EXPECT_EQ(chapter.Identifier(), "second");
  EXPECT_FALSE(chapter.Enabled());
  EXPECT_EQ(chapter.GiftBoxType(), foundation::GiftBoxType::WhiteRed);
  ASSERT_EQ(chapter.StoryChapterTasks().size(), 2u);

  const StoryChapterTaskProperties& z = chapter.StoryChapterTasks()[0];
  // The text gives zTask no identifier key, so the name comes from its segment of the balance key.
  // The chapter does have one and reports "second", not "chapter2".
  EXPECT_EQ(z.Identifier(), "zTask");  // balance order, not sorted
  // The level defaults to 1, not 0, when the key is left out.
  EXPECT_EQ(z.MinimumLevel(), 1);
  EXPECT_EQ(z.EndDialogIdentifier(), "bye");
  EXPECT_TRUE(z.StartDialogIdentifier().empty());
  EXPECT_EQ(z.TaskGiver(), foundation::DialogCharacterType::Corvel);
  // The description reference becomes the format string, and each entry of the parameter list
  // becomes a string key of its own, in the order written. The text shown is the unresolved form,
  // with keys in place of translated words.
  EXPECT_EQ(z.LocalizedDescription()->ToString(),
            "[FormatString=[KeyString=two_things],Args=[[KeyString=first];[KeyString=second]]]");
  ASSERT_EQ(z.StoryChapterTaskQuests().size(), 1u);
  const StoryChapterTaskQuestProperties& zq = z.StoryChapterTaskQuests()[0];
  // As with the chapter, a disabled quest stays in its task's list.
  EXPECT_FALSE(zq.Enabled());
  EXPECT_EQ(zq.OriginType(), foundation::QuestProgressOriginType::Current);
  EXPECT_FALSE(zq.TriggerTutorial().has_value());

  const StoryChapterTaskProperties& a = chapter.StoryChapterTasks()[1];
  EXPECT_EQ(a.MinimumLevel(), 7);
  const StoryChapterTaskQuestProperties& aq = a.StoryChapterTaskQuests()[0];
  EXPECT_EQ(aq.Target(), 2);
  EXPECT_EQ(aq.OriginType(), foundation::QuestProgressOriginType::Zero);
  // Comparing an optional with a plain value is true only if the optional holds that value, so no
  // separate presence check is needed.
  EXPECT_EQ(aq.TriggerTutorial(), TutorialSequenceType::CollectFirstFoodSequence);
}

TEST(StoryChapterPropertiesTest, AMissingRequiredKeyStopsTheBuild) {
  const std::string text = fernwake::testing::MinimalBalanceText() + R"(
storyChapters.chapter2.type = storyChapter
storyChapters.chapter2.titleStringReference = title2
storyChapters.chapter2.enabled = true
storyChapters.chapter2.t.type = storyChapterTask
storyChapters.chapter2.t.enabled = true
storyChapters.chapter2.t.highlightStoryChapterButton = true
storyChapters.chapter2.t.descriptionStringReference = plain
)";
  // The text is put together before the check, so only parsing or building can raise the
  // exception. Its type is left open.
  EXPECT_ANY_THROW(BuildStoryBalance(text));  // no taskGiver
}

}  // namespace
}  // namespace fernwake::app
