/*
 * Checks the module that gives an event's daily and ongoing tasks their quests, from the choice of
 * a record to saving and restoring. Build makes an event from property lines, and its tasks draw
 * their quests at that point, so start rules meant for the first draw must be set before it. The
 * tests then spend gold, collect, discard or let time pass, and look at the tasks, the sent
 * analytics and the log. Save tests make a second module from the stored dictionary, sometimes
 * after spoiling parts of it. Where the draw is open, they compare sets, types or states and do
 * not expect one particular record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "milestones/popups/milestones_event_popup_requests.h"
#include "milestones/tasks/tasks_fixture.h"

namespace fernwake::milestones {
namespace {

using foundation::MilestonesEventTaskDifficulty;
using foundation::QuestType;
using quests::QuestState;
using testing::DailyTask;
using testing::Join;
using testing::OngoingTask;
using testing::TaskLines;
using testing::TaskQuest;

// Adds to the shared task fixture a direct way into the candidate search, so that its passes can
// be tested without a task or a random pick.
class MilestonesEventTasksTest : public testing::TasksTest {
 protected:
  // The list belongs to the event's properties, so the reference must not be kept beyond that
  // event.
  const std::vector<app::MilestonesEventTaskQuestProperties>& Pool() const {
    return event->EventProperties()->MilestonesEventTasksProperties()->Quests();
  }
  // A set makes the comparison independent of the order in which the candidates were found.
  std::set<std::string> Identifiers(const TaskQuestCandidates& candidates) const {
    std::set<std::string> identifiers;
    for (const TaskQuestCandidate& candidate : candidates.Records) identifiers.insert(candidate.Record->Identifier());
    return identifiers;
  }
  // Runs the search over the event's records with the factory's start rules as its filter. Unless
  // a test passes held types and quests, nothing is barred.
  TaskQuestCandidates Find(MilestonesEventTaskDifficulty difficulties, UnavailableTaskQuests unavailable = {}) {
    return FindTaskQuestCandidates(Pool(), difficulties, std::move(unavailable),
                                   [this](const app::MilestonesEventTaskQuestProperties& record) {
                                     return factory.CanStartMilestonesEventTaskQuest(record);
                                   });
  }
  // A quest record's identifier is its own key.
  static std::string Q(const std::string& key) { return key; }
  // Counts the started events sent so far in the test. It keeps counting when a module is made
  // anew, so later checks compare it with an earlier value.
  int Started() const { return static_cast<int>(Sent("event_milestones_event_task_quest_started").size()); }
};

TEST_F(MilestonesEventTasksTest, ARecordIsDrawnOnlyWhenAllItsDifficultiesAreRequested) {
  Build(Join({TaskQuest("none", "SpendGold", "None"), TaskQuest("easy", "FeedAnimals", "Easy"),
              TaskQuest("medium", "CollectProfit", "Medium"), TaskQuest("hard", "CollectAppeal", "Hard"),
              TaskQuest("easyMedium", "PlaySessions", "Easy, Medium"), TaskQuest("easyHard", "Speedup", "Easy, Hard"),
              TaskQuest("all", "EmptyTrashcan", "All")}));
  struct Case {
    MilestonesEventTaskDifficulty requested;
    std::set<std::string> drawn;
  };
  using D = MilestonesEventTaskDifficulty;
  // A record fits when the request covers all its difficulties: Easy with Medium admits easyMedium
  // but not easyHard, whose Hard was not requested. "none" has no difficulty to cover, yet it is
  // drawn only for a request of None and is left out even for All.
  const Case cases[] = {
      {D::Easy | D::Medium, {Q("easy"), Q("medium"), Q("easyMedium")}},
      {D::Hard, {Q("hard")}},
      {D::All, {Q("easy"), Q("medium"), Q("hard"), Q("easyMedium"), Q("easyHard"), Q("all")}},
      {D::None, {Q("none")}},
  };
  for (const Case& c : cases) {
    const TaskQuestCandidates found = Find(c.requested);
    EXPECT_EQ(Identifiers(found), c.drawn) << foundation::EnumExtensions::EnumName(c.requested);
    // With nothing held, the first walk already finds every record that fits.
    EXPECT_EQ(found.Pass, 1);
  }
}

TEST_F(MilestonesEventTasksTest, TheDrawAllowsHeldTypesThenHeldQuestsOnlyWhenNothingElseFits) {
  Build(Join({TaskQuest("a", "SpendGold", "Easy"), TaskQuest("b", "FeedAnimals", "Easy"),
              TaskQuest("c", "SpendGold", "Easy")}));
  struct Case {
    const char* name;
    std::vector<QuestType> types;
    std::vector<std::string> held;
    int pass;
    std::set<std::string> candidates;
  };
  // The first walk bars held types and held quests, the second only held quests, the third
  // neither. With a held and SpendGold barred, c drops out with a because it shares the type,
  // which leaves b. Once FeedAnimals is barred too, the first walk is empty and the second removes
  // just a, leaving b and c.
  const Case cases[] = {
      {"nothing held", {}, {}, 1, {Q("a"), Q("b"), Q("c")}},
      {"a held", {QuestType::SpendGold}, {Q("a")}, 1, {Q("b")}},
      {"a held, its type and b's barred", {QuestType::SpendGold, QuestType::FeedAnimals}, {Q("a")}, 2, {Q("b"), Q("c")}},
      {"every quest held", {QuestType::SpendGold, QuestType::FeedAnimals}, {Q("a"), Q("b"), Q("c")}, 3,
       {Q("a"), Q("b"), Q("c")}},
  };
  for (const Case& c : cases) {
    const TaskQuestCandidates found = Find(MilestonesEventTaskDifficulty::Easy, {c.types, c.held});
    EXPECT_EQ(found.Pass, c.pass) << c.name;
    EXPECT_EQ(Identifiers(found), c.candidates) << c.name;
  }

  // A record that may not start is never drawn, and one that may carries its maximum along.
  factory.startRules[Q("a")] = {false, std::nullopt};
  // The maximum of 5 belongs to the start rule and not to the record, so the candidate has to
  // carry it to the later creation of the quest. c has no rule and comes without a maximum.
  factory.startRules[Q("b")] = {true, 5};
  const TaskQuestCandidates found = Find(MilestonesEventTaskDifficulty::Easy);
  EXPECT_EQ(Identifiers(found), (std::set<std::string>{Q("b"), Q("c")}));
  for (const TaskQuestCandidate& candidate : found.Records)
    EXPECT_EQ(candidate.MaxValue, candidate.Record->Identifier() == Q("b") ? std::optional<int32_t>(5) : std::nullopt);

  // a is still refused from above, so now no record may start. Not even the third walk overrides a
  // start rule: the pass stays 0 and no quest is created.
  factory.startRules[Q("b")] = factory.startRules[Q("c")] = {false, std::nullopt};
  EXPECT_EQ(Find(MilestonesEventTaskDifficulty::Easy).Pass, 0);
  EXPECT_EQ(module->CreateQuest(MilestonesEventTaskDifficulty::Easy), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "No applicable quests found to serve for Difficulties 'Easy'. Please add (more) quests for "
                            "these difficulties."));
}

TEST_F(MilestonesEventTasksTest, TwoDailyTasksTakeDifferentRecordsWhileThePoolHasTwo) {
  struct Case {
    std::vector<std::string> pool;
    bool sameQuest;
  };
  const Case cases[] = {
      {Join({TaskQuest("a", "SpendGold", "Easy"), TaskQuest("b", "FeedAnimals", "Easy")}), false},
      // One record: the third walk hands it to both.
      {TaskQuest("a", "SpendGold", "Easy"), true},
  };
  for (const Case& c : cases) {
    // The tasks draw one after the other while the event is built, so the first task's quest is
    // already held when the second one draws.
    MilestonesEventTasksModule& tasks = Build(Join({DailyTask("d1", "Easy"), DailyTask("d2", "Easy"), c.pool}));
    const auto& daily = tasks.DailyTasks().Tasks();
    ASSERT_EQ(daily.size(), 2u);
    ASSERT_NE(daily[0]->Quest(), nullptr);
    ASSERT_NE(daily[1]->Quest(), nullptr);
    EXPECT_EQ(QuestOf(*daily[0]) == QuestOf(*daily[1]), c.sameQuest) << QuestOf(*daily[0]);
  }
}

TEST_F(MilestonesEventTasksTest, ACollectedDailyQuestStaysHeldUntilTheReset) {
  // The rules come before Build because d1 draws during it; set later, they could no longer force
  // a.
  factory.startRules[Q("b")] = factory.startRules[Q("c")] = {false, std::nullopt};
  MilestonesEventTasksModule& tasks =
      Build(Join({DailyTask("d1", "Easy"), TaskQuest("a", "SpendGold", "Easy", 3, 40),
                  TaskQuest("b", "FeedAnimals", "Easy"), TaskQuest("c", "SpendGold", "Easy")}));
  // Only a could start when d1 drew.
  IMilestonesEventTask& task = *tasks.DailyTasks().Tasks()[0];
  ASSERT_EQ(QuestOf(task), Q("a"));
  SpendGold(3);
  ASSERT_EQ(task.Quest()->State(), QuestState::Achieved);
  // An achieved quest counts as unclaimed until it is collected.
  EXPECT_EQ(tasks.UnclaimedTasks(), 1);
  task.Quest()->Collect();
  // Unlike an ongoing task, a daily task keeps its collected quest, which is why the quest can go
  // on barring others.
  ASSERT_EQ(QuestOf(task), Q("a"));
  EXPECT_EQ(task.Quest()->State(), QuestState::Completed);
  EXPECT_EQ(tasks.UnclaimedTasks(), 0);
  EXPECT_EQ(Owned(testing::Points), 40);

  // Without a rule b and c may start again. c still shares SpendGold with the collected a, so b is
  // the one record left for the first walk.
  factory.startRules.erase(Q("b"));
  factory.startRules.erase(Q("c"));
  // The collected quest still bars its type and itself: only b fits the first walk.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tasks.CreateQuest(MilestonesEventTaskDifficulty::Easy)->Identifier(), Q("b"));

  // The reset at midnight gives d1 a new quest.
  Pass(12 * 3600);
  ASSERT_NE(task.Quest(), nullptr);
  // The collected quest was Completed, so a quest in progress has to be a new one, whichever
  // record it came from.
  EXPECT_EQ(task.Quest()->State(), QuestState::InProgress);
}

TEST_F(MilestonesEventTasksTest, AnOngoingCollectWaitsTheCooldownUnlessThePremiumCurrencyIsHeld) {
  MilestonesEventTasksModule& tasks =
      Build(Join({OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy", 3, 40)}));
  MilestonesEventOngoingTask& task = *tasks.OngoingTasks().Tasks()[0];
  int changes = 0;
  // The counter is set back to 0 after the first collect, so that it measures the arrival of the
  // premium currency alone.
  tasks.TaskStateChangedEvent.Subscribe([&changes](milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&) { ++changes; });
  ASSERT_NE(task.Quest(), nullptr);
  SpendGold(3);
  ASSERT_EQ(task.Quest()->State(), QuestState::Achieved);

  // The quest raises its collection into the task, which lets go of it: it must outlive the raise.
  const std::weak_ptr<const void> collected = task.Quest()->Lifetime();
  task.Quest()->Collect();
  EXPECT_FALSE(collected.expired());
  EXPECT_EQ(Owned(testing::Points), 40);
  EXPECT_EQ(task.Quest(), nullptr);
  ASSERT_NE(task.CooldownProcess(), nullptr);
  // The cooldown is given in minutes and runs in seconds: 30 becomes 1800.
  EXPECT_DOUBLE_EQ(task.CooldownProcess()->RemainingTimeSeconds(), 30 * 60);
  EXPECT_EQ(tasks.OngoingTasks().QuestsOnCooldown(), std::vector<int32_t>{static_cast<int32_t>(QuestType::SpendGold)});
  // The task gave the quest up during the collect, but the object is only let go with the next
  // frame.
  fx.Step();
  EXPECT_TRUE(collected.expired());

  // The premium currency during the cooldown ends it and gives a quest at once, with no task event.
  changes = 0;
  EarnPremium();
  EXPECT_EQ(task.CooldownProcess(), nullptr);
  // The pool holds nothing but a, so a is drawn again although its type is on the cooldown list.
  ASSERT_NE(task.Quest(), nullptr);
  EXPECT_EQ(changes, 0);

  // Held, the next collect gives the next quest at once.
  SpendGold(3);
  task.Quest()->Collect();
  EXPECT_NE(task.Quest(), nullptr);
  EXPECT_EQ(task.CooldownProcess(), nullptr);
  // Both collects paid in full, 40 and 40; ending the cooldown early costs no points.
  EXPECT_EQ(Owned(testing::Points), 80);
}

TEST_F(MilestonesEventTasksTest, TheCooldownEndsByItsTimeOrItsShortcuts) {
  MilestonesEventTasksModule& tasks = Build(Join({OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy")}));
  MilestonesEventOngoingTask& task = *tasks.OngoingTasks().Tasks()[0];
  task.DiscardTask();
  ASSERT_NE(task.CooldownProcess(), nullptr);
  // One second short of the 1800 the task still waits; the two seconds that follow take it past
  // the end.
  Pass(30 * 60 - 1);
  EXPECT_EQ(task.Quest(), nullptr);
  Pass(2);
  EXPECT_NE(task.Quest(), nullptr);
  EXPECT_EQ(task.CooldownProcess(), nullptr);

  // This test discards three times in one day, which is the whole default allowance. A further
  // discard would be refused and would start no cooldown.
  task.DiscardTask();
  task.SkipCooldown();
  EXPECT_NE(task.Quest(), nullptr);
  // No video is ready here: watching one does nothing.
  task.DiscardTask();
  task.WatchVideo();
  EXPECT_EQ(task.Quest(), nullptr);
  EXPECT_NE(task.CooldownProcess(), nullptr);
}

// A rewarded video that is always ready and reports itself watched or not, as the test says.
class ReadyVideoAds final : public app::BaseVideoAdsManager {
 public:
  bool IsReady() const override { return true; }
  bool CanShowAd() const override { return true; }
  // The callback runs before ShowAd returns, so a test can look at the task straight after
  // WatchVideo. An empty callback is skipped, but the showing is still recorded.
  void ShowAd(AdWatchedDelegate callback, foundation::VideoSource source, foundation::SecondarySource secondary) override {
    shown.push_back({source, secondary});
    if (callback) callback(watched);
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }
  // Does nothing and never calls back; the cooldown's video goes through ShowAd.
  void ShowAdWithConfirmation(AdWatchedDelegate, foundation::VideoSource, foundation::SecondarySource,
                              const std::shared_ptr<app::PopupSequence>&, app::Currency) override {}

  bool watched = false;
  std::vector<std::pair<foundation::VideoSource, foundation::SecondarySource>> shown;
};

TEST_F(MilestonesEventTasksTest, OnlyAWatchedVideoEndsTheCooldown) {
  ReadyVideoAds ads;
  // Set before Build, so that the event is made with these ads.
  eventVideoAds = &ads;
  MilestonesEventTasksModule& tasks = Build(Join({OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy")}));
  MilestonesEventOngoingTask& task = *tasks.OngoingTasks().Tasks()[0];
  task.DiscardTask();
  task.WatchVideo();
  // The video was shown but reported as not watched, so the task goes on waiting and can try
  // again.
  EXPECT_EQ(task.Quest(), nullptr);
  ads.watched = true;
  task.WatchVideo();
  EXPECT_NE(task.Quest(), nullptr);
  EXPECT_EQ(task.CooldownProcess(), nullptr);
  // Both showings count, including the one that was broken off.
  ASSERT_EQ(ads.shown.size(), 2u);
  EXPECT_EQ(ads.shown[1], std::make_pair(foundation::VideoSource::MilestonesEventTaskQuest,
                                         foundation::SecondarySource::Unknown));
  // The ads live on this test's stack, so the event that uses them has to go first.
  Drop();
}

TEST_F(MilestonesEventTasksTest, DiscardsStopAtTheDailyAllowanceUntilMidnight) {
  MilestonesEventTasksModule& tasks =
      Build(Join({OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy"), TaskQuest("b", "FeedAnimals", "Easy")}));
  // With the premium currency a discard brings the next quest at once. Otherwise the task would be
  // on cooldown after the first discard, with no quest left for the next.
  EarnPremium();
  MilestonesEventOngoingTasks& ongoing = tasks.OngoingTasks();
  MilestonesEventOngoingTask& task = *ongoing.Tasks()[0];
  int discardings = 0;
  ongoing.TaskDiscardingChangedEvent.Subscribe([&discardings] { ++discardings; });
  // Without "ongoingTasksDiscardAmountPerDay", three a day.
  EXPECT_EQ(ongoing.MaxTasksDiscardedAmount(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ongoing.CanDiscardTask());
    task.DiscardTask();
    ASSERT_NE(task.Quest(), nullptr);
  }
  EXPECT_FALSE(ongoing.CanDiscardTask());
  EXPECT_EQ(ongoing.RemainingDiscardTaskAmount(), 0);
  // One change is raised per discard; the reset at midnight raises the fourth, checked at the end.
  EXPECT_EQ(discardings, 3);

  // A late tap is refused: the quest stays and no discard is counted.
  const MilestonesEventTaskQuest* kept = task.Quest();
  // The pointer comparison shows that the very same quest stays, not just another one drawn from
  // the same record.
  task.DiscardTask();
  EXPECT_EQ(task.Quest(), kept);
  EXPECT_EQ(ongoing.CurrentTasksDiscardedAmount(), 3);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "no discard is left today"));

  // The clock starts twelve hours before midnight. One second before it the allowance is still
  // used up, and the last second brings it back.
  Pass(12 * 3600 - 1);
  EXPECT_FALSE(ongoing.CanDiscardTask());
  Pass(1);
  EXPECT_TRUE(ongoing.CanDiscardTask());
  EXPECT_EQ(ongoing.CurrentTasksDiscardedAmount(), 0);
  EXPECT_EQ(discardings, 4);
}

TEST_F(MilestonesEventTasksTest, TheCooldownListKeepsTheMostRecentlyClearedTypes) {
  struct Case {
    int length;
    size_t kept;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
    // The allowance of 9 leaves room for the four discards, which the default of 3 would cut
    // short. Five types against a list of at most three leave the first walk something to draw, so
    // the last three types cleared differ from one another.
    MilestonesEventTasksModule& tasks = Build(Join(
        {TaskLines({"ongoingTaskRepetitionCooldown = " + std::to_string(c.length), "ongoingTasksDiscardAmountPerDay = 9"}),
         OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy"), TaskQuest("b", "FeedAnimals", "Easy"),
         TaskQuest("c", "CollectProfit", "Easy"), TaskQuest("d", "CollectAppeal", "Easy"),
         TaskQuest("e", "PlaySessions", "Easy")}));
    EarnPremium();
    MilestonesEventOngoingTask& task = *tasks.OngoingTasks().Tasks()[0];
    std::vector<int32_t> cleared;
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(task.Quest(), nullptr);
      // New types go to the front, as in the module's own list, with the newest first.
      cleared.insert(cleared.begin(), static_cast<int32_t>(task.Quest()->QuestType()));
      task.DiscardTask();
    }
    // Cutting the tail drops the oldest. After clearing w, x, y, z in turn the expected list is z,
    // y, x, w, and a length of 1 keeps just z.
    cleared.resize(c.kept);
    EXPECT_EQ(tasks.OngoingTasks().QuestsOnCooldown(), cleared) << "length " << c.length;
  }
}

TEST_F(MilestonesEventTasksTest, TheLastMilestoneTakesTheQuestsBackOnlyWhileTheEventRuns) {
  for (const bool expired : {false, true}) {
    // Points from the first run would otherwise carry over and unlock milestones before the second
    // run gets to its check.
    SetPoints(0);
    MilestonesEventTasksModule& tasks = Build(Join({DailyTask("d1", "Easy"), TaskQuest("a", "SpendGold", "Easy")}));
    IMilestonesEventTask& task = *tasks.DailyTasks().Tasks()[0];
    ASSERT_NE(task.Quest(), nullptr);
    if (expired) {
      // The last-chance offer holds the expired event open.
      event->TryExpireEvent();
      ASSERT_EQ(event->State(), events::EventState::Expired);
    }
    SetPoints(300);
    ASSERT_TRUE(event->LastMilestoneUnlocked());
    // In the running event the task loses its quest; in the expired one it keeps it.
    EXPECT_EQ(task.Quest() != nullptr, expired) << (expired ? "expired" : "active");
    // Popups left open by one run must not reach into the next.
    popups.CloseAllPopups(true);
  }
}

TEST_F(MilestonesEventTasksTest, AQuestCountsAsStartedWhenDrawnNotWhenRestoredOrCollected) {
  MilestonesEventTasksModule& tasks = Build(Join({DailyTask("d1", "Easy"), OngoingTask("o1", "Easy", 30),
                                                  TaskQuest("a", "SpendGold", "Easy"), TaskQuest("b", "SpendGold", "Easy")}));
  EXPECT_EQ(Started(), 2);
  // Either record may have been drawn, so the identifier is remembered for the checks after the
  // restart.
  const std::string daily = QuestOf(*tasks.DailyTasks().Tasks()[0]);
  MilestonesEventTasksModule& restored = Restart();
  EXPECT_EQ(Started(), 2);
  EXPECT_EQ(QuestOf(*restored.DailyTasks().Tasks()[0]), daily);

  // Both records count gold, so one spend completes the daily and the ongoing quest. That makes
  // two completed events, but only the daily quest is collected and claimed.
  SpendGold(3);
  restored.DailyTasks().Tasks()[0]->Quest()->Collect();
  EXPECT_EQ(Started(), 2);
  EXPECT_EQ(Sent("event_milestones_event_task_quest_completed").size(), 2u);
  const std::vector<std::string> claimed = Sent("event_milestones_event_task_quest_reward_claimed");
  ASSERT_EQ(claimed.size(), 1u);
  EXPECT_EQ(claimed[0], "MilestonesEventAnalytics.event_milestones_event_task_quest_reward_claimed(event_id=R-1, "
                        "event_type=ZovUzid, milestones_event_task_quest=" + daily + ")");
}

TEST_F(MilestonesEventTasksTest, ASaveFromDaysAgoRunsOneResetOnTheFirstFrame) {
  // The ongoing cooldown outlasts the days away, so only the resets draw.
  MilestonesEventTasksModule& tasks = Build(Join({DailyTask("d1", "Easy"), DailyTask("d2", "Easy"),
                                                  OngoingTask("o1", "Easy", 6000), TaskQuest("a", "SpendGold", "Easy"),
                                                  TaskQuest("b", "FeedAnimals", "Easy"), TaskQuest("c", "CollectProfit", "Easy")}));
  // 6000 minutes are 100 hours, so after the 84 hours away the cooldown still has 16 to run and o1
  // draws nothing.
  tasks.OngoingTasks().Tasks()[0]->DiscardTask();
  ASSERT_EQ(tasks.OngoingTasks().CurrentTasksDiscardedAmount(), 1);
  const persistence::StorageDictionary saved = Saved();
  Drop();
  // Three days and a half later.
  clock.Advance(84 * 3600);
  // The event is made anew from the same records, so that the saved quests still find theirs.
  event = std::make_unique<testing::TestMilestonesEvent>(
      3600 * 24 * 7,
      events::ZovUzidEventSpecs("R-1", "", Join({testing::RequiredLines(), testing::MilestoneLines("m1", 100, "Gold,1", ""),
                                                 testing::MilestoneLines("m2", 300, "Gold,2", ""), DailyTask("d1", "Easy"),
                                                 DailyTask("d2", "Easy"), OngoingTask("o1", "Easy", 6000),
                                                 TaskQuest("a", "SpendGold", "Easy"), TaskQuest("b", "FeedAnimals", "Easy"),
                                                 TaskQuest("c", "CollectProfit", "Easy"),
                                                 TaskLines({"ongoingTaskRepetitionCooldown = 1"})})),
      dependencies);
  event->Initialize();
  // Going through text makes the module read what a stored save would give it, not the live
  // dictionary.
  const std::string text = persistence::Storage::DictToString(*saved.InternalDictionary());
  MilestonesEventTasksModule& restored =
      MakeModule(persistence::StorageDictionary(persistence::Storage::StringToDict(text)));
  int resets = 0;
  restored.DailyTasks().ResetProcessUpdatedEvent.Subscribe([&resets](foundation::IRoutineAction&) { ++resets; });
  // Taken after the module is restored and before the first frame, so the difference counts only
  // what the reset draws.
  const int startedBefore = Started();
  fx.Step();
  EXPECT_EQ(resets, 1);
  // Several midnights have passed, but they are made up for by one reset: d1 and d2 each draw
  // once.
  EXPECT_EQ(Started(), startedBefore + 2);
  for (const auto& task : restored.DailyTasks().Tasks()) ASSERT_NE(task->Quest(), nullptr);
  // The next reset is the coming local midnight (the clock runs in universal time here).
  const foundation::DateTime midnight = foundation::TrustedClock::Now().Date().AddDays(1);
  EXPECT_EQ(restored.DailyTasks().ResetProcess().EndTime()->Ticks(), midnight.Ticks());
  EXPECT_EQ(restored.OngoingTasks().CurrentTasksDiscardedAmount(), 0);
  // Further frames must not make up for the missed days one by one.
  fx.Step(3);
  EXPECT_EQ(resets, 1);
}

TEST_F(MilestonesEventTasksTest, BadSavedTaskNodesAreReadSafely) {
  const std::vector<std::string> lines =
      Join({DailyTask("d1", "Easy"), OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy"),
            TaskQuest("b", "FeedAnimals", "Easy")});
  Build(lines);
  persistence::StorageDictionary saved = Saved();
  // The changes below are made through nested dictionaries and have to end up in saved, from which
  // the module is restored.
  persistence::StorageDictionary daily = saved.GetStorageDict("DailyTasks").GetStorageDict("Tasks").GetStorageDict(
      "testMilestonesEvent.milestonesEventTasks.d1");
  daily.Set("QuestIdentifier", std::string("gone"));
  persistence::StorageDictionary ongoing = saved.GetStorageDict("OngoingTasks");
  // 999 stands beside a known type to show that an unknown number neither spoils the list nor gets
  // lost.
  ongoing.Set("QuestsOnCooldown", std::vector<int32_t>{999, static_cast<int32_t>(QuestType::SpendGold)});
  // Text where a number is expected reads as 0 further down, and the rest of the node is still
  // used.
  ongoing.Set("CurrentTasksDiscardedAmount", std::string("two"));
  const int startedBefore = Started();
  MilestonesEventTasksModule& restored = MakeModule(saved);

  // The quest whose record is gone is dropped and another drawn.
  EXPECT_EQ(Started(), startedBefore + 1);
  // Only the daily task had to draw, hence the single new start; the ongoing quest came back from
  // the save.
  EXPECT_NE(restored.DailyTasks().Tasks()[0]->Quest(), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "the saved task quest 'gone' names no quest of the event"));
  // The unknown type stays as saved, and bars nothing.
  EXPECT_EQ(restored.OngoingTasks().QuestsOnCooldown(),
            (std::vector<int32_t>{999, static_cast<int32_t>(QuestType::SpendGold)}));
  EXPECT_EQ(restored.OngoingTasks().CurrentTasksDiscardedAmount(), 0);
  // Saving once more shows that the unknown type also survives being written out again.
  const persistence::StorageDictionary again = Saved();
  EXPECT_EQ(persistence::StorageDictionary(again).GetStorageDict("OngoingTasks").GetList<int32_t>("QuestsOnCooldown"),
            (std::vector<int32_t>{999, static_cast<int32_t>(QuestType::SpendGold)}));

  // Timers saved without an end would never complete: the cooldown is dropped and the task draws,
  // the daily reset is set anew for midnight.
  persistence::StorageDictionary endless = Saved();
  // A start time without an end time is the shape of a timer that can never complete.
  persistence::StorageDictionary stopped;
  stopped.Set("StartTime", foundation::TrustedClock::UtcNow());
  endless.GetStorageDict("OngoingTasks").GetStorageDict("Tasks").GetStorageDict("testMilestonesEvent.milestonesEventTasks.o1")
      .Set("CooldownTime", stopped);
  // The quest is removed too, so that the task has nothing but the endless cooldown to go by.
  endless.GetStorageDict("OngoingTasks").GetStorageDict("Tasks").GetStorageDict("testMilestonesEvent.milestonesEventTasks.o1")
      .Remove("Quest");
  endless.GetStorageDict("DailyTasks").Set("ResetTime", stopped);
  MilestonesEventTasksModule& mended = MakeModule(endless);
  EXPECT_EQ(mended.OngoingTasks().Tasks()[0]->CooldownProcess(), nullptr);
  EXPECT_NE(mended.OngoingTasks().Tasks()[0]->Quest(), nullptr);
  // The reset has to be running again, or the daily tasks would never change their quests.
  ASSERT_TRUE(mended.DailyTasks().ResetProcess().IsRunning());
  EXPECT_EQ(mended.DailyTasks().ResetProcess().EndTime()->Ticks(),
            foundation::TrustedClock::Now().Date().AddDays(1).Ticks());

  // A negative count would allow more discards than the day has.
  persistence::StorageDictionary negative = Saved();
  // Taken as it stands, -4 against three discards a day would leave 3 - (-4) = 7. It reads as 0,
  // which leaves the usual three.
  negative.GetStorageDict("OngoingTasks").Set("CurrentTasksDiscardedAmount", int32_t{-4});
  EXPECT_EQ(MakeModule(negative).OngoingTasks().CurrentTasksDiscardedAmount(), 0);
}

TEST_F(MilestonesEventTasksTest, TheSaveRoundTripsEveryTaskAsItWas) {
  MilestonesEventTasksModule& tasks = Build(Join({DailyTask("d1", "Easy"), OngoingTask("o1", "Easy", 30),
                                                  OngoingTask("o2", "Easy", 30), TaskQuest("a", "SpendGold", "Easy", 5),
                                                  TaskQuest("b", "FeedAnimals", "Easy")}));
  // This puts o2 on cooldown while o1 keeps its quest, so the save covers both states of an
  // ongoing task.
  tasks.OngoingTasks().Tasks()[1]->DiscardTask();
  // Two of the five gold leave a quest drawn from a partly done, so progress is part of what must
  // come back.
  SpendGold(2);
  const std::string first = persistence::Storage::DictToString(*Saved().InternalDictionary());
  MilestonesEventTasksModule& restored = Restart();
  // Comparing the whole text catches any field that restoring would drop, redraw or start anew,
  // not just those checked by name below.
  EXPECT_EQ(persistence::Storage::DictToString(*Saved().InternalDictionary()), first);
  EXPECT_EQ(restored.OngoingTasks().Tasks()[1]->Quest(), nullptr);
  ASSERT_NE(restored.OngoingTasks().Tasks()[1]->CooldownProcess(), nullptr);
  EXPECT_EQ(restored.OngoingTasks().CurrentTasksDiscardedAmount(), 1);
}

}  // namespace
}  // namespace fernwake::milestones
