/*
 * Drives a StoryChaptersManager through small campaigns written as balance text, from the end of
 * the introduction to paid tasks, paid chapters and reloaded saves. The text helpers build the
 * records, and the fixture's Make parses them and builds a fresh manager on them. A typical test
 * then finishes the introduction, feeds animals through the shared statistics to fulfil quests,
 * and asks the active chapter to complete its task or itself. Rewards stay pending in popup
 * requests until the test calls their callbacks.
 */
#include "quests/story_chapters_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/telemetry/telemetry.h"
#include "foundation/text/localization.h"
#include "persistence/savegame/save_game_serialization.h"
#include "quests/quest_factory_fixture.h"

namespace fernwake::quests {
namespace {

using persistence::StorageDictionary;

class StoryDialogs final : public IDialogManager {
 public:
  // Ends the dialog inside the call, so whatever waits for it runs before the caller gets control
  // back. The name is stored first, which keeps the order right if the callback starts another
  // dialog.
  void StartDialog(std::string_view identifier, std::function<void()> onDialogFinished) override {
    started.emplace_back(identifier);
    if (onDialogFinished) onDialogFinished();
  }
  std::vector<std::string> started;
};

// Reports the introduction from a plain flag. Setting the flag raises no event, so a test either
// sets it before handing this object over or raises the finished event itself afterwards.
class StoryTutorials final : public app::ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return introductionFinished; }
  bool HasActiveTutorial() const override { return false; }
  foundation::TutorialType ActiveTutorialType() const override { return foundation::TutorialType::None; }
  bool IsTutorialFinished(foundation::TutorialType type) const override {
    return type == foundation::TutorialType::Introduction && introductionFinished;
  }
  host::Event<foundation::TutorialType>& TutorialStartedEvent() override { return started; }
  host::Event<foundation::TutorialType>& TutorialStoppedEvent() override { return stopped; }
  host::Event<foundation::TutorialType>& TutorialFinishedEvent() override { return finished; }
  host::Event<>& NoNewTutorialStartedEvent() override { return noNew; }
  bool introductionFinished = false;
  host::Event<foundation::TutorialType> started, stopped, finished;
  host::Event<> noNew;
};

// One task line under chapter `c`, task `t`: "key = value" pairs separated by ';'.
std::string Lines(const std::string& prefix, const std::string& pairs) {
  std::string text;
  std::string line;
  // The added ';' flushes the last pair. For prefix c1, "a = 1;b = 2" becomes the two lines
  // storyChapters.c1.a = 1 and storyChapters.c1.b = 2; commas inside a list such as [Cash,300] do
  // not split it.
  for (char ch : pairs + ";") {
    if (ch != ';') {
      line += ch;
      continue;
    }
    // Empty pieces are dropped: Quest with no extra ends in "target = 2;", and the added ';' then
    // closes a piece with nothing in it.
    if (!line.empty()) text += "storyChapters." + prefix + "." + line + "\n";
    line.clear();
  }
  return text;
}
std::string Chapter(const std::string& c, const std::string& extra = "currencyRewards = []") {
  return Lines(c, "type = storyChapter;enabled = true;titleStringReference = " + c + "_title;" + extra);
}
// Extra text replaces the default empty reward rather than adding to it, so a caller that still
// wants that line has to repeat it.
std::string Task(const std::string& c, const std::string& t, const std::string& extra = "currencyRewards = []") {
  return Lines(c + "." + t, "type = storyChapterTask;enabled = true;taskGiver = Ilvena;highlightStoryChapterButton = false;descriptionStringReference = " + t +
                                         "_text;endDialogIdentifier = " + t + "_end;" + extra);
}
// A quest counting fed animals, `target` of them from the task's start.
std::string Quest(const std::string& c, const std::string& t, const std::string& q, int target = 2,
                  const std::string& extra = "") {
  return Lines(c + "." + t + "." + q, "type = storyChapterTaskQuest;enabled = true;questType = FeedAnimals;target = " +
                                          std::to_string(target) + ";" + extra);
}

class StoryChaptersTest : public testing::QuestFactoryWorldTest {
 protected:
  // The manager goes first, while everything it was built with still exists. The pointer to
  // tutorialManager is withdrawn next, since that object is a member of this fixture and dies with
  // it.
  void TearDown() override {
    manager.reset();
    tutorials.SetTutorialManager(nullptr);
    QuestFactoryWorldTest::TearDown();
  }
  void Make(const std::string& lines, StorageDictionary storage = {}) {
    // An earlier manager has to go before the balance and story records it was built on are
    // replaced.
    manager.reset();
    balance = app::PropertiesFileParser::ParsePropertyFileFormat(lines);
    story = std::make_unique<app::StoryChaptersProperties>(static_cast<const app::IPropertyDictionaryRoot&>(*balance),
                                                           Buildings());
    // Shares its content with the dictionary given to the manager, so SavedAndReloaded finds here
    // what Serialize wrote.
    managerStorage = storage;
    manager = std::make_unique<StoryChaptersManager>(storage, *story, *factory, *world->gameState, popups,
                                                     world->parts.properties, tutorials, dialogs);
    // Subscribed after construction, so changes raised while the manager is being built are not
    // counted.
    manager->ChapterStateChangedEvent.Subscribe([this] { ++chapterChanges; });
  }
  // The tutorial manager arrives with the introduction finished.
  void FinishIntroduction() {
    // The flag comes first: it is looked at when the tutorial manager arrives, and no finished
    // event is raised here to have it looked at again.
    tutorialManager.introductionFinished = true;
    tutorials.SetTutorialManager(&tutorialManager);
  }
  void Feed(int count) {
    for (int i = 0; i < count; ++i) world->stats->Buildings().AnimalsFed();
  }
  // Null both without an active chapter and when the active chapter has no task running, as when
  // the next one waits for a level; TaskId gives "none" for either.
  StoryChapterTask* Running() const {
    return manager->ActiveChapter() != nullptr ? manager->ActiveChapter()->ActiveTask() : nullptr;
  }
  std::string TaskId() const { return Running() != nullptr ? Running()->Identifier() : "none"; }
  // What a tap on the reward popup's collect button does.
  void Collect(const std::shared_ptr<app::ReceiveRewardPopupRequest>& request) {
    request->OnCollect(request->Reward);
    popups.ClosePopup(request, true);
  }
  std::vector<std::string> StoryEvents() const {
    std::vector<std::string> out;
    for (const std::string& text : app::TelemetryRecorder::Default().Texts("StoryChapterAnalytics")) out.push_back(text);
    return out;
  }
  StorageDictionary SavedAndReloaded() {
    manager->Serialize();
    const std::vector<uint8_t> bytes = persistence::SaveGameSerialization::ToBytes(*managerStorage.InternalDictionary());
    return StorageDictionary(persistence::SaveGameSerialization::FromBytes(bytes));
  }

  StoryDialogs dialogs;
  StoryTutorials tutorialManager;
  std::unique_ptr<app::PropertyDictionary> balance;
  std::unique_ptr<app::StoryChaptersProperties> story;
  StorageDictionary managerStorage;
  std::unique_ptr<StoryChaptersManager> manager;
  int chapterChanges = 0;
};

TEST_F(StoryChaptersTest, TheCampaignWaitsForTheIntroductionThenStartsTheFirstTaskBeforeItsChapter) {
  Make(Chapter("c1") + Task("c1", "t1") + Quest("c1", "t1", "q1") + Quest("c1", "t1", "q2"));
  app::TelemetryRecorder::Default().Clear();
  tutorials.SetTutorialManager(&tutorialManager);
  EXPECT_EQ(manager->ActiveChapter(), nullptr);
  EXPECT_EQ(chapterChanges, 0);

  tutorialManager.introductionFinished = true;
  // The tutorial manager arrived with the introduction unfinished and nothing started; this event,
  // raised with the flag already set, starts the campaign.
  tutorialManager.finished.Raise(foundation::TutorialType::Introduction);
  ASSERT_NE(Running(), nullptr);
  EXPECT_EQ(TaskId(), "t1");
  // Starting goes from the inside out: the quests are reported first, then their task, then the
  // chapter.
  EXPECT_EQ(StoryEvents(), (std::vector<std::string>{"StoryChapterAnalytics.StoryChapterTaskQuestStarted(q1)",
                                                     "StoryChapterAnalytics.StoryChapterTaskQuestStarted(q2)",
                                                     "StoryChapterAnalytics.StoryChapterTaskStarted(t1)",
                                                     "StoryChapterAnalytics.StoryChapterStarted(c1)"}));
  EXPECT_GE(chapterChanges, 1);
  // Story task quests count from the task's start.
  EXPECT_EQ(Running()->CompletionProgress(), "0/2");
  // The progress counts finished quests, not animals: q1 and q2 both have target 2 and count the
  // same two animals, so they finish together and 0/2 becomes 2/2.
  Feed(2);
  EXPECT_EQ(Running()->CompletionProgress(), "2/2");
  EXPECT_TRUE(Running()->QuestsCompleted());
}

TEST_F(StoryChaptersTest, ATaskAboveThePlayersLevelWaitsForTheLevelUp) {
  Make(Chapter("c1") + Task("c1", "t1") + Quest("c1", "t1", "q1", 1) + Task("c1", "t2", "currencyRewards = [];minimumLevel = 2") +
       Quest("c1", "t2", "q2"));
  FinishIntroduction();
  Feed(1);
  // The completion is announced although no task follows yet: a follower of the task's state (the
  // story chapter button's highlight) would otherwise wait for good.
  int completions = 0;
  manager->ActiveChapter()->TaskStateChangedEvent.Subscribe([&] { ++completions; });
  manager->ActiveChapter()->TryCompleteActiveTask({});
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(dialogs.started, std::vector<std::string>{"t1_end"});
  EXPECT_EQ(TaskId(), "none");
  int changes = 0;
  manager->ActiveChapter()->TaskStateChangedEvent.Subscribe([&] { ++changes; });
  world->gameState->EarnCurrencies(app::Currency::XPCurrency(100), foundation::CurrenciesEarnedReason::UnitTest);
  ASSERT_EQ(world->gameState->Level(), 2);
  EXPECT_EQ(TaskId(), "t2");
  EXPECT_GE(changes, 1);
}

TEST_F(StoryChaptersTest, ADoubleTapOnCollectPaysTheTaskOnceAndAnUnpaidPopupIsAskedForAgain) {
  Make(Chapter("c1") + Task("c1", "t1", "currencyRewards = [Cash,300]") + Quest("c1", "t1", "q1", 1) +
       Task("c1", "t2") + Quest("c1", "t2", "q2"));
  FinishIntroduction();
  Feed(1);
  int callbacks = 0;
  manager->ActiveChapter()->TryCompleteActiveTask([&] { ++callbacks; });
  manager->ActiveChapter()->TryCompleteActiveTask([&] { ++callbacks; });
  auto rewards = Opened<app::ReceiveRewardPopupRequest>();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0]->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::StoryChapterTask);
  EXPECT_EQ(rewards[0]->WarehouseSource, foundation::WarehouseSource::StoryChapterTask);

  // The popup leaves the queue unpaid: the next ask requests it again.
  popups.RemovePopupRequest(rewards[0], true);
  opened.clear();
  manager->ActiveChapter()->TryCompleteActiveTask([&] { ++callbacks; });
  rewards = Opened<app::ReceiveRewardPopupRequest>();
  ASSERT_EQ(rewards.size(), 1u);
  rewards[0]->OnCollect(rewards[0]->Reward);
  rewards[0]->OnCollect(rewards[0]->Reward);
  // Three asks passed a callback and the reward was collected twice, yet one callback in all is
  // expected, along with one end dialog.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(dialogs.started, std::vector<std::string>{"t1_end"});
  EXPECT_EQ(TaskId(), "t2");
  EXPECT_TRUE(manager->ActiveChapter()->Tasks()[0]->Completed());
}

TEST_F(StoryChaptersTest, TheLastTaskPaysTheGiftBoxOnceAndTheNextChapterStarts) {
  Make(Chapter("c1", "currencyRewards = [Gold,5];giftBoxType = GreenBordeaux") + Task("c1", "t1") +
       Quest("c1", "t1", "q1", 1) + Chapter("c2") + Task("c2", "t2") + Quest("c2", "t2", "q2"));
  FinishIntroduction();
  Feed(1);
  StoryChapter* first = manager->ActiveChapter();
  first->TryCompleteActiveTask({});
  ASSERT_TRUE(first->CanComplete());
  int done = 0;
  // A chapter with a gift box pays in two steps: the box's continue callback requests the reward
  // popup, and collecting that completes the chapter. Each step is done twice here and must count
  // once.
  first->TryCompleteChapter([&] { ++done; });
  first->TryCompleteChapter([&] { ++done; });
  auto boxes = Opened<app::GiftBoxRewardPopupRequest>();
  ASSERT_EQ(boxes.size(), 1u);
  boxes[0]->OnContinueCallback();
  boxes[0]->OnContinueCallback();
  auto rewards = Opened<app::ReceiveRewardPopupRequest>();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0]->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::StoryChapter);
  EXPECT_EQ(rewards[0]->WarehouseSource, foundation::WarehouseSource::StoryChapter);
  Collect(rewards[0]);
  rewards[0]->OnCollect(rewards[0]->Reward);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(first->Completed());
  EXPECT_FALSE(popups.IsPopupRequested(boxes[0]));
  ASSERT_NE(manager->ActiveChapter(), nullptr);
  EXPECT_EQ(manager->ActiveChapter()->Identifier(), "c2");
  EXPECT_EQ(TaskId(), "t2");
}

TEST_F(StoryChaptersTest, AChapterWithoutAnEnabledTaskIsSkipped) {
  // Written with Lines because Task always enables its record. The enabled quest below it does not
  // keep the chapter from being skipped.
  Make(Chapter("c1") + Lines("c1.t1", "type = storyChapterTask;enabled = false;taskGiver = Ilvena;highlightStoryChapterButton = false;descriptionStringReference = t1_text;currencyRewards = []") +
       Quest("c1", "t1", "q1") +
       Chapter("c2") + Task("c2", "t2") + Quest("c2", "t2", "q2"));
  FinishIntroduction();
  ASSERT_NE(manager->ActiveChapter(), nullptr);
  EXPECT_EQ(manager->ActiveChapter()->Identifier(), "c2");
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "Chapter 'c1' has no enabled task and is skipped."));
}

TEST_F(StoryChaptersTest, ATaskWhoseQuestsAllFailIsDoneAtOnceAndCountsAsFullyDone) {
  // A one-building quest that names no building gives no quest.
  Make(Chapter("c1") + Task("c1", "t1") +
       Lines("c1.t1.q1", "type = storyChapterTaskQuest;enabled = true;questType = FeedSpecificAnimal;target = 1"));
  FinishIntroduction();
  ASSERT_NE(Running(), nullptr);
  // With no quest left, the empty list counts as completed, and the share is 1 rather than a
  // division of zero by zero.
  EXPECT_TRUE(Running()->QuestsCompleted());
  EXPECT_FLOAT_EQ(Running()->CompletionPercentage(), 1.0f);
  EXPECT_EQ(Running()->CompletionProgress(), "0/0");
}

TEST_F(StoryChaptersTest, CompletionStatusCountsTasksAfterTheLastDoneOne) {
  Make(Chapter("c1") + Task("c1", "t1") + Quest("c1", "t1", "q1", 1) + Task("c1", "t2") + Quest("c1", "t2", "q2", 1) +
       Task("c1", "t3") + Quest("c1", "t3", "q3", 1));
  EXPECT_EQ(manager->StoryChapters()[0]->GetCompletionStatus(true).fraction, 0.0f);
  FinishIntroduction();
  StoryChapter& chapter = *manager->ActiveChapter();
  struct Case {
    const char* name;
    bool include;
    float fraction;
    bool last;
  };
  EXPECT_FLOAT_EQ(chapter.GetCompletionStatus(false).fraction, 0.0f);
  for (int task = 0; task < 2; ++task) {
    // Quests count from their own task's start, so animals fed for t1 do not help t2 and each
    // round needs its own.
    Feed(1);
    chapter.TryCompleteActiveTask({});
  }
  // Finishes t3's quest without completing t3. With include set, t3 counts and the fraction is
  // 3/3; without it only t1 and t2 do, giving 2/3, and the last task is not done.
  Feed(1);
  const Case cases[] = {{"quests done count", true, 1.0f, true}, {"only completed tasks count", false, 2.0f / 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoryChapterCompletion got = chapter.GetCompletionStatus(c.include);
    EXPECT_FLOAT_EQ(got.fraction, c.fraction);
    EXPECT_EQ(got.lastTaskDone, c.last);
  }
  // The header names the chapter's place among the enabled chapters.
  const auto expected = foundation::Localization::Format(foundation::Localization::Key("chapter_x"),
                                                         {foundation::Localization::Integer(1)});
  EXPECT_EQ(manager->GetStoryChapterHeaderTitle(chapter)->Translate(), expected->Translate());
  // Indexes start at zero while the title's number starts at one: the only chapter is index 0 and
  // is titled with 1, so index 1 is past the end.
  EXPECT_EQ(manager->GetStoryChapterAtIndex(1), nullptr);
}

TEST_F(StoryChaptersTest, ASaveRestoresTheRunningTaskAndKeepsEntriesWhoseRecordIsGone) {
  const std::string lines = Chapter("c1") + Task("c1", "t1") + Quest("c1", "t1", "q1", 3) + Quest("c1", "t1", "q2", 1);
  Make(lines);
  FinishIntroduction();
  // One animal finishes q2, with target 1, and leaves q1 at 1 of 3, hence the 1/2 expected after
  // loading.
  Feed(1);
  StorageDictionary saved = SavedAndReloaded();
  // Entries of a chapter, a task and a quest the balance no longer has.
  StorageDictionary chapters = saved.GetStorageDict("StoryChapters");
  // GetStorageDict adds a missing entry and returns a handle into its parent, so these values land
  // in saved itself.
  chapters.GetStorageDict("gone").Set("State", int32_t{1});
  StorageDictionary c1 = chapters.GetStorageDict("c1");
  c1.GetStorageDict("Tasks").GetStorageDict("oldTask").Set("State", int32_t{2});
  c1.GetStorageDict("Tasks").GetStorageDict("t1").GetStorageDict("Quests").GetStorageDict("oldQuest").Set("IsAchieved", true);

  // Without a tutorial manager the new manager gets no word of a finished introduction, so t1 can
  // only be running because the save says so.
  tutorials.SetTutorialManager(nullptr);
  Make(lines, saved);
  ASSERT_NE(Running(), nullptr);
  EXPECT_EQ(TaskId(), "t1");
  EXPECT_EQ(Running()->CompletionProgress(), "1/2");
  StorageDictionary first = SavedAndReloaded();
  manager->Serialize();
  const auto bytes = [](const StorageDictionary& d) {
    return persistence::SaveGameSerialization::ToBytes(*d.InternalDictionary());
  };
  const StorageDictionary second = SavedAndReloaded();
  // Saving again must not lose, repeat or reorder entries, so two saves in a row give the same
  // bytes, leftovers included.
  EXPECT_EQ(bytes(first), bytes(second));
  StorageDictionary written = first.GetStorageDict("StoryChapters");
  EXPECT_TRUE(written.Contains("gone"));
  EXPECT_TRUE(written.GetStorageDict("c1").GetStorageDict("Tasks").Contains("oldTask"));
  EXPECT_TRUE(
      written.GetStorageDict("c1").GetStorageDict("Tasks").GetStorageDict("t1").GetStorageDict("Quests").Contains("oldQuest"));
}

TEST_F(StoryChaptersTest, AStateOfTheWrongKindReadsAsInactiveAndIsLogged) {
  StorageDictionary saved;
  // The other saves here store a state as a number; text in its place must not be taken for a
  // state, even though it reads like one.
  saved.GetStorageDict("StoryChapters").GetStorageDict("c1").Set("State", std::string("Active"));
  Make(Chapter("c1") + Task("c1", "t1") + Quest("c1", "t1", "q1"), saved);
  EXPECT_EQ(manager->StoryChapters()[0]->State(), StoryState::Inactive);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "StoryChapter"));
}

}  // namespace
}  // namespace fernwake::quests
