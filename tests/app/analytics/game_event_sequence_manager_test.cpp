/*
 * Tests the log of game events from the first recorded step to its upload. Steps gather in an
 * active sequence, MinutePlayed ages it, and at the interval it moves to an outbox that is saved
 * and handed over one sequence at a time. A failed upload starts a countdown, and the outbox is
 * taken up again when it ends. The tests drive this with a manual clock for time stamps, host
 * frames for the countdown and direct calls for played minutes, three separate measures of time.
 * Many restart the manager from its own Serialize result, since the save has to carry the whole
 * state.
 */
#include "app/analytics/game_event_sequence_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::app {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using persistence::StorageDictionary;
using M = GameEventSequenceManager;

// A fixed moment, so expected time stamps can be worked out exactly.
const DateTime kStart(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);

// Members are built from top to bottom and destroyed in reverse: the host comes before the runner
// that uses it, and the clock before the scope that installs it.
struct StepLogFixture {
  // Frames of half a second keep the long back-offs quick.
  host::HeadlessHost fx{0.5f};
  foundation::ManualTrustedClock clock{kStart};
  foundation::ScopedTrustedClock scoped{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  StorageDictionary save;
  // A sequence closes after 10 played minutes, and 3 sequences are the most a game collects.
  GameEventSequenceProperties properties{10, 3};
  std::vector<GameEventSequenceUploadForm> forms;

  std::unique_ptr<M> Start() {
    // Built without an uploader: forms are still made, but nothing answers them, so a sequence
    // leaves the outbox only when a test reports success itself.
    auto manager = std::make_unique<M>(save, timing, properties, runner, "FRIEND-1");
    return manager;
  }
  // Builds the manager and records the forms it builds from then on.
  std::unique_ptr<M> StartRecording() {
    auto manager = std::make_unique<M>(save, timing, properties, runner, "FRIEND-1");
    // The subscription holds `this`, so the fixture must outlive the manager's use. The tests
    // declare the fixture first for that reason.
    manager->UploadFormBuiltEvent.Subscribe([this](const GameEventSequenceUploadForm& f) { forms.push_back(f); });
    return manager;
  }
  // Counts played minutes only. Neither the trusted clock nor the host's frames move.
  void Minutes(M& manager, int n) {
    for (int i = 0; i < n; ++i) manager.MinutePlayed();
  }
};

TEST(GameEventSequenceManager, TheIntervalsLastMinuteClosesTheSequenceAndBuildsItsUploadForm) {
  StepLogFixture f;
  auto manager = f.StartRecording();
  f.clock.Advance(5);  // the game clocks follow the trusted clock
  manager->LogQuestCompleted("daily_1");
  f.Minutes(*manager, 9);
  EXPECT_TRUE(manager->PendingOutbox().empty());
  EXPECT_TRUE(f.forms.empty());
  // The clock moves to 65 seconds before the last minute is played, so the time of closing can be
  // told apart from the step's time at 5 seconds.
  f.clock.Advance(60);
  f.Minutes(*manager, 1);

  ASSERT_EQ(manager->PendingOutbox().size(), 1u);
  EXPECT_EQ(manager->TotalSequenceCount(), 1);
  // A reference into the outbox, valid only while nothing is added or removed there.
  const GameEventSequence& closed = manager->PendingOutbox()[0];
  // The age is the number of MinutePlayed calls, not the 65 seconds on the clock.
  EXPECT_EQ(closed.AgeInMinutes(), 10);
  EXPECT_EQ(closed.TimestampUTC(), kStart.AddSeconds(65).ToBinary());
  EXPECT_NEAR(closed.TimestampGameTime(), 65, 1e-6);
  ASSERT_EQ(closed.Steps().size(), 1u);
  EXPECT_EQ(closed.Steps()[0].EventUTCTime(), kStart.AddSeconds(5));
  EXPECT_NEAR(closed.Steps()[0].EventGameTime(), 5, 1e-6);
  // Closing opens a new, empty sequence at once, so the next event has a place to go.
  ASSERT_TRUE(manager->ActiveSequence());
  EXPECT_TRUE(manager->ActiveSequence()->Steps().empty());

  ASSERT_EQ(f.forms.size(), 1u);
  EXPECT_EQ(f.forms[0].FriendCode, "FRIEND-1");
  // The form carries the closing time as the decimal text of the date's binary value, the same
  // number the sequence holds.
  EXPECT_EQ(f.forms[0].SentStamp, std::to_string(kStart.AddSeconds(65).ToBinary()));
  // The file is JSON text, so the checks look for whole name and value pairs, quotes included.
  EXPECT_NE(f.forms[0].File.find("\"_eventName\":\"quest_completed\""), std::string::npos) << f.forms[0].File;
  EXPECT_NE(f.forms[0].File.find("\"_parameterValueString\":\"daily_1\""), std::string::npos);
}

TEST(GameEventSequenceManager, TheCapEndsCollectingForTheGameAcrossRestarts) {
  StepLogFixture f;
  {
    auto manager = f.Start();
    // The third close reaches the cap of 3, so no new sequence is opened after it.
    for (int i = 0; i < 3; ++i) f.Minutes(*manager, 10);
    EXPECT_EQ(manager->TotalSequenceCount(), 3);
    EXPECT_FALSE(manager->ActiveSequence());
    // Without an active sequence the event is dropped quietly. The same call is made again after
    // the restart.
    manager->LogCranesAcquired(2);
    f.save = manager->Serialize();
  }
  // The key must be absent, not empty, or the next start could take it for a sequence to continue.
  EXPECT_FALSE(f.save.Contains(M::ActiveSequenceKey));
  auto restarted = f.Start();
  EXPECT_FALSE(restarted->ActiveSequence());
  EXPECT_EQ(restarted->PendingOutbox().size(), 3u);
  restarted->LogCranesAcquired(2);
  f.Minutes(*restarted, 10);
  EXPECT_EQ(restarted->PendingOutbox().size(), 3u);

  // A saved count already at the cap gives the same, whatever active sequence the save still holds.
  StepLogFixture g;
  g.save.Set(M::TotalSequenceCountKey, int32_t{3});
  // Called for its effect: asking for a missing dictionary creates it in the save, which gives the
  // manager an active sequence it has to ignore.
  g.save.GetStorageDict(M::ActiveSequenceKey);
  EXPECT_FALSE(g.Start()->ActiveSequence());
}

TEST(GameEventSequenceManager, ASavedBackOffResumesFromItsRemainderBeforeTheOutboxIsProcessed) {
  StepLogFixture f;
  {
    auto manager = f.Start();
    f.Minutes(*manager, 10);
    f.save = manager->Serialize();
  }
  // The finished save is changed to look like one made during a countdown: 1000 seconds left of a
  // back-off that was 1296 long.
  f.save.Set(M::BackOffTimeLeftSecondsKey, 1000.0);
  f.save.Set(M::LastBackOffTimeSecondsKey, 1296.0);
  auto manager = f.StartRecording();
  EXPECT_TRUE(manager->IsBackingOff());
  // At half a second a frame this is 1980 frames. About 10 seconds should remain, and the
  // tolerance of a little over one second allows for frames at the start.
  f.fx.Run(990);
  EXPECT_TRUE(f.forms.empty());
  EXPECT_NEAR(manager->BackOffTimeLeftSeconds(), 10, 1.01);
  f.fx.Run(12);
  EXPECT_FALSE(manager->IsBackingOff());
  EXPECT_EQ(manager->BackOffTimeLeftSeconds(), 0);
  // The end of the countdown itself takes up the outbox. No new close or event is needed.
  EXPECT_EQ(f.forms.size(), 1u);
  // A close while nothing backs off processes the outbox at once.
  f.Minutes(*manager, 10);
  EXPECT_EQ(f.forms.size(), 2u);
}

TEST(GameEventSequenceManager, FailuresBackOffBySquaresUpToAnHour) {
  struct Case {
    double lastBackOff;
    double next;
  };
  // Each wait is the square of the last one: 6 gives 36 and 36 gives 1296. The square of 1296 is
  // far above an hour, so 3600 is used and then repeats. With no earlier back-off the first wait
  // is 6 seconds.
  for (const Case& c : {Case{0, 6}, Case{6, 36}, Case{36, 1296}, Case{1296, 3600}, Case{3600, 3600}}) {
    StepLogFixture f;
    // Only the length of the last back-off is saved, with no time left, so the manager starts idle
    // and the failure below begins a new countdown.
    f.save.Set(M::LastBackOffTimeSecondsKey, c.lastBackOff);
    auto manager = f.StartRecording();
    host::LogCapture logs;
    manager->OnUploadFailed("timeout");
    EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "GameEventSequence WebRequest failed with error: timeout."));
    EXPECT_EQ(manager->BackOffTimeLeftSeconds(), c.next) << c.lastBackOff;
    EXPECT_EQ(manager->LastBackOffTimeSeconds(), c.next);
    // A second failure while the countdown runs changes nothing.
    manager->OnUploadFailed("timeout");
    // Without this rule a repeated report would square the wait again, for example from 6 to 36,
    // although nothing new was tried.
    EXPECT_EQ(manager->LastBackOffTimeSeconds(), c.next);
  }
}

TEST(GameEventSequenceManager, ASuccessDropsTheSequenceStopsTheBackOffAndGoesOn) {
  StepLogFixture f;
  auto manager = f.StartRecording();
  // Two intervals, so one sequence remains after the success and there is something to go on with.
  f.Minutes(*manager, 20);
  ASSERT_EQ(manager->PendingOutbox().size(), 2u);
  manager->OnUploadFailed("offline");
  ASSERT_TRUE(manager->IsBackingOff());
  const size_t before = f.forms.size();
  // Reported during the countdown: the oldest sequence leaves, the back-off length returns to 0,
  // and the remaining sequence gets its form right away.
  manager->OnUploadSucceeded();
  EXPECT_FALSE(manager->IsBackingOff());
  EXPECT_EQ(manager->PendingOutbox().size(), 1u);
  EXPECT_EQ(manager->LastBackOffTimeSeconds(), 0);
  EXPECT_EQ(f.forms.size(), before + 1);
  // Longer than the 6 seconds the countdown had, so one left running would have ended here and
  // built another form.
  f.fx.Run(10);  // the stopped countdown never comes back
  EXPECT_EQ(f.forms.size(), before + 1);
}

TEST(GameEventSequenceManager, StepsKeepTheirParametersThroughTheSave) {
  StepLogFixture f;
  {
    auto manager = f.Start();
    manager->LogBuildingUpgrade({3, -4}, foundation::IslandId::Island01, true);
    manager->LogRoadBuilt({0, 1}, foundation::IslandId::Island01, foundation::RoadType::StoneOverPath);
    // False stands for bought, as the text checked below shows.
    manager->LogCraneBoughtOrHired(false);
    manager->LogDoubleReward(foundation::VideoSource::DoubleStartingCurrencies);
    manager->LogEvent("walker_balloon_collected");
    manager->LogCurrencyEarned(Currency::GoldCurrency(1500), foundation::CurrenciesEarnedReason::DailyBonus);
    // Decimal amounts are stored as plain text, without a fraction for whole numbers and with a
    // leading minus sign.
    manager->LogEvent("amount", {GameEventSequenceParameter("currency_amount", foundation::decimal(1500)),
                                 GameEventSequenceParameter("negative", foundation::decimal(-7))});
    f.save = manager->Serialize();
  }
  auto manager = f.Start();
  ASSERT_TRUE(manager->ActiveSequence());
  const auto& steps = manager->ActiveSequence()->Steps();
  ASSERT_EQ(steps.size(), 7u);
  // Flattens a step's parameters to "name=value" in their stored order, so a changed order fails
  // the test as well.
  auto values = [&](size_t i) {
    std::vector<std::string> out;
    for (const auto& p : steps[i].Parameters()) out.push_back(p.ParameterName() + "=" + p.ParameterValueString());
    return out;
  };
  EXPECT_EQ(steps[0].EventName(), "building_upgrade");
  EXPECT_EQ(values(0), (std::vector<std::string>{"island=Island01", "pos_u=3", "pos_v=-4", "instant=True"}));
  EXPECT_EQ(values(1), (std::vector<std::string>{"island=Island01", "pos_u=0", "pos_v=1", "road_type=StoneOverPath"}));
  EXPECT_EQ(values(2), std::vector<std::string>{"bought_or_hired=bought"});
  EXPECT_EQ(values(3), std::vector<std::string>{"double_reward_type=DoubleStartingCurrencies"});
  EXPECT_TRUE(values(4).empty());
  EXPECT_EQ(values(5), (std::vector<std::string>{"from_currency=Gold", "currency_amount=1500",
                                                 "currency_earned_reason=DailyBonus"}));
  EXPECT_EQ(values(6), (std::vector<std::string>{"currency_amount=1500", "negative=-7"}));
  // The clock was not moved in this test, so the step's time after the reload must equal the
  // starting moment exactly.
  EXPECT_EQ(steps[0].EventUTCTime(), kStart);
}

TEST(GameEventSequenceManager, ADamagedSaveReadsAsDefaultsAndIsWrittenBack) {
  StepLogFixture f;
  // Four entries, each of a kind that does not fit its key: text for a count, a number for a list,
  // a fraction for a dictionary and text for a duration.
  f.save.Set(M::TotalSequenceCountKey, std::string_view("three"));
  f.save.Set(M::PendingOutboxKey, int32_t{7});
  f.save.Set(M::ActiveSequenceKey, 1.5);
  f.save.Set(M::BackOffTimeLeftSecondsKey, std::string_view("soon"));
  host::LogCapture logs;
  auto manager = f.Start();
  // At least one error for each damaged entry. The exact number is left open.
  EXPECT_GE(logs.Count(host::LogLevel::Error), 4u);
  EXPECT_EQ(manager->TotalSequenceCount(), 0);
  EXPECT_TRUE(manager->PendingOutbox().empty());
  EXPECT_TRUE(manager->ActiveSequence());
  EXPECT_FALSE(manager->IsBackingOff());
  StorageDictionary written = manager->Serialize();
  // The fallback of -1 is not a value the manager would write here, so a missing or still damaged
  // entry cannot pass for the expected 0.
  EXPECT_EQ(written.Get<int32_t>(M::TotalSequenceCountKey, -1), 0);
  EXPECT_TRUE(written.GetStorageDicts(M::PendingOutboxKey).empty());
  EXPECT_EQ(written.Get<double>(M::BackOffTimeLeftSecondsKey, -1.0), 0.0);
  // A second start reads the written-back node without complaint.
  logs.Clear();
  f.save = written;
  f.Start();
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
}

// The save's bytes read back as a tree, as the next start would see them.
persistence::SaveValue::MapPtr SavedBytesReadBack(const StorageDictionary& written) {
  // Going through bytes gives a tree that shares no nodes with the written one, so later changes
  // to either cannot hide a difference.
  return persistence::SaveGameSerialization::FromBytes(
      persistence::SaveGameSerialization::ToBytes(*written.InternalDictionary()));
}

TEST(GameEventSequenceManager, EachSaveWritesTheStepsAsTheyAreThen) {
  StepLogFixture f;
  auto manager = f.Start();
  manager->LogQuestCompleted("first");
  StorageDictionary saved = manager->Serialize();
  // Turned into bytes at once, because the tree itself is edited below and would no longer show
  // the first save.
  const std::vector<uint8_t> first = persistence::SaveGameSerialization::ToBytes(*saved.InternalDictionary());
  // Between two saves: the saved node of the first step edited in the tree, a step more, an older
  // sequence, and one closed into the outbox.
  saved.GetStorageDict(M::ActiveSequenceKey)
      .GetStorageDicts(GameEventSequence::SequenceStepsKey)[0]
      .Set(GameEventSequenceStep::EventNameKey, std::string_view("edited"));
  // Logged after the edit. The next save has to contain this step and also restore the first
  // step's true name, so neither a stale nor an edited node may be reused.
  manager->LogQuestCompleted("second");
  f.Minutes(*manager, 3);
  manager->LogCranesAcquired(4);
  auto second = SavedBytesReadBack(manager->Serialize());
  StorageDictionary read(second);
  auto steps = read.GetStorageDict(M::ActiveSequenceKey).GetStorageDicts(GameEventSequence::SequenceStepsKey);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].Get<std::string>(GameEventSequenceStep::EventNameKey, ""), "quest_completed");
  EXPECT_EQ(steps[1].GetStorageDicts(GameEventSequenceStep::EventParametersKey)[0].Get<std::string>(
                GameEventSequenceParameter::ParameterValueStringKey, ""),
            "second");
  EXPECT_EQ(steps[2].Get<std::string>(GameEventSequenceStep::EventNameKey, ""), "cranes_acquired");
  EXPECT_EQ(read.GetStorageDict(M::ActiveSequenceKey).Get<int32_t>(GameEventSequence::AgeInMinutesKey, -1), 3);
  // With the 3 minutes before, this makes 10 and closes the sequence, so its three steps must now
  // appear in the outbox and no longer in the active one.
  f.Minutes(*manager, 7);
  StorageDictionary closed(SavedBytesReadBack(manager->Serialize()));
  ASSERT_EQ(closed.GetStorageDicts(M::PendingOutboxKey).size(), 1u);
  EXPECT_EQ(closed.GetStorageDicts(M::PendingOutboxKey)[0].GetStorageDicts(GameEventSequence::SequenceStepsKey).size(), 3u);
  EXPECT_TRUE(closed.GetStorageDict(M::ActiveSequenceKey).GetStorageDicts(GameEventSequence::SequenceStepsKey).empty());

  // A start on the first save's bytes writes them again, byte for byte.
  StepLogFixture g;
  // Loading and saving without any event or minute in between must change nothing, neither the
  // order of keys nor the kind of a value.
  g.save = StorageDictionary(persistence::SaveGameSerialization::FromBytes(first));
  EXPECT_EQ(persistence::SaveGameSerialization::ToBytes(*g.Start()->Serialize().InternalDictionary()), first);
}

// A saved step's node edited between two saves is written afresh, however little it differs: a
// text of the same length one byte off at its start, middle or end, in the name or a parameter.
TEST(GameEventSequenceManager, AStepNodeEditedInOneByteIsWrittenAfresh) {
  using S = GameEventSequenceStep;
  using Pm = GameEventSequenceParameter;
  struct Case {
    const char* what;
    bool parameter;  // the parameter's value, else the event's name
    size_t at;
  };
  // The positions follow from the lengths: "quest_completed" has 15 bytes, so its last index is
  // 14, and the value below has 19, so its last is 18.
  const Case cases[] = {
      {"name, first byte", false, 0}, {"name, middle byte", false, 7},  {"name, last byte", false, 14},
      {"value, first byte", true, 0}, {"value, middle byte", true, 9}, {"value, last byte", true, 18},
  };
  const std::string value = "a quest of 19 bytes";
  for (const Case& c : cases) {
    StepLogFixture f;
    auto manager = f.Start();
    manager->LogQuestCompleted(value);
    StorageDictionary saved = manager->Serialize();
    StorageDictionary step = saved.GetStorageDict(M::ActiveSequenceKey).GetStorageDicts(GameEventSequence::SequenceStepsKey)[0];
    // This dictionary is a view of a node inside `saved`, so setting a value through it changes
    // the saved tree itself.
    StorageDictionary edited = c.parameter ? step.GetStorageDicts(S::EventParametersKey)[0] : step;
    const char* key = c.parameter ? Pm::ParameterValueStringKey : S::EventNameKey;
    std::string text = edited.Get<std::string>(key, "");
    ASSERT_GT(text.size(), c.at) << c.what;
    // Picks a letter that is sure to differ from the one there, so the edit is real while the
    // length stays the same. A comparison by length alone would miss it.
    text[c.at] = text[c.at] == 'X' ? 'Y' : 'X';
    edited.Set(key, text);
    StorageDictionary read(SavedBytesReadBack(manager->Serialize()));
    StorageDictionary again = read.GetStorageDict(M::ActiveSequenceKey).GetStorageDicts(GameEventSequence::SequenceStepsKey)[0];
    // The name and the value are both checked in each case, whichever of them was edited: the step
    // in memory decides what is written, not the earlier node.
    EXPECT_EQ(again.Get<std::string>(S::EventNameKey, ""), "quest_completed") << c.what;
    EXPECT_EQ(again.GetStorageDicts(S::EventParametersKey)[0].Get<std::string>(Pm::ParameterValueStringKey, ""), value)
        << c.what;
  }
}

TEST(GameEventSequenceManager, ALoadedStepThatIsNotInItsWrittenFormIsWrittenAfresh) {
  using persistence::SaveMap;
  using persistence::SaveValue;
  using S = GameEventSequenceStep;
  using Pm = GameEventSequenceParameter;
  const int64_t utc = kStart.ToBinary();
  // Builds one parameter node with the name first and the value second, as a save writes it.
  auto parameter = [](std::string name, std::string value) {
    return SaveValue(std::make_shared<SaveMap>(SaveMap{{Pm::ParameterNameKey, SaveValue(name)},
                                                       {Pm::ParameterValueStringKey, SaveValue(value)}}));
  };
  auto list = [](std::vector<SaveValue> items) {
    auto l = std::make_shared<persistence::SaveList>();
    l->items = items;
    return SaveValue(l);
  };
  // What a save writes for the step "quest_completed" (quest_name=q1) at kStart, game time 5.
  const SaveMap written{{S::EventNameKey, SaveValue("quest_completed")},
                        {S::EventParametersKey, list({parameter("quest_name", "q1")})},
                        {S::EventUTCTimeKey, SaveValue(utc)},
                        {S::EventGameTimeKey, SaveValue(5.0)}};
  // The node as it is found in the save, and the node the next save must write for it.
  struct Case {
    const char* what;
    SaveMap loaded;
    SaveMap expected;
  };
  SaveMap extraKey = written;
  extraKey.insert_or_assign("Extra", SaveValue(int32_t{1}));
  // The four entries are those of the written form, with the first two changing places.
  SaveMap reordered{{S::EventParametersKey, list({parameter("quest_name", "q1")})},
                    {S::EventNameKey, SaveValue("quest_completed")},
                    {S::EventUTCTimeKey, SaveValue(utc)},
                    {S::EventGameTimeKey, SaveValue(5.0)}};
  // The whole number 5 is not converted: a game time of the wrong kind reads as the default, so
  // 0.0 is expected and not 5.0.
  SaveMap intGameTime = written;
  intGameTime.insert_or_assign(S::EventGameTimeKey, SaveValue(int32_t{5}));
  SaveMap zeroTime = written;
  zeroTime.insert_or_assign(S::EventGameTimeKey, SaveValue(0.0));
  // A missing list is not left missing. The step is written with an empty list.
  SaveMap noParameters = written;
  noParameters.erase(S::EventParametersKey);
  SaveMap emptyParameters = written;
  emptyParameters.insert_or_assign(S::EventParametersKey, list({}));
  SaveMap parameterExtra = written;
  {
    auto p = std::make_shared<SaveMap>(*parameter("quest_name", "q1").AsMap());
    p->insert_or_assign("Extra", SaveValue("x"));
    parameterExtra.insert_or_assign(S::EventParametersKey, list({SaveValue(p)}));
  }
  // In a date's binary form bit 62 marks UTC and the lower bits count ticks. One tick above the
  // maximum therefore has a date's shape but no valid value, and the step falls back to a date of
  // 0.
  SaveMap badDate = written;
  // A UTC date one tick past the last one.
  badDate.insert_or_assign(S::EventUTCTimeKey, SaveValue((int64_t{1} << 62) | (DateTime::MaxTicks + 1)));
  SaveMap zeroDate = written;
  zeroDate.insert_or_assign(S::EventUTCTimeKey, SaveValue(int64_t{0}));
  const Case cases[] = {
      {"its written form", written, written},
      {"a key more", extraKey, written},
      {"keys out of place", reordered, written},
      {"a game time of another kind", intGameTime, zeroTime},
      {"no parameter list", noParameters, emptyParameters},
      {"a parameter with a key more", parameterExtra, written},
      {"a date that is none", badDate, zeroDate},
      {"an empty parameter list", emptyParameters, emptyParameters},
  };
  for (const Case& c : cases) {
    StepLogFixture f;
    StorageDictionary active = f.save.GetStorageDict(M::ActiveSequenceKey);
    // Written into the node directly, past the manager's own way of saving, so the save can hold
    // forms the manager would not produce.
    active.InternalDictionary()->insert_or_assign(GameEventSequence::SequenceStepsKey,
                                                  list({SaveValue(std::make_shared<SaveMap>(c.loaded))}));
    host::LogCapture logs;
    auto manager = f.Start();
    StorageDictionary read(SavedBytesReadBack(manager->Serialize()));
    auto steps = read.GetStorageDict(M::ActiveSequenceKey).GetStorageDicts(GameEventSequence::SequenceStepsKey);
    ASSERT_EQ(steps.size(), 1u) << c.what;
    // Compares the whole node, so an extra key that survived would fail the test as surely as a
    // wrong value.
    EXPECT_EQ(*steps[0].InternalDictionary(), c.expected) << c.what;
  }
}

// Keeps every form it is handed with its completion, answered when the test says.
class HeldUploader final : public IStepLogUploader {
 public:
  // Returns without answering, which leaves the upload running. An answer has the same index as
  // its form, so a test can pick the upload it replies to, and also reply twice.
  void Send(const GameEventSequenceUploadForm& form, Completion done) override {
    sent.push_back(form);
    answers.push_back(std::move(done));
  }
  std::vector<GameEventSequenceUploadForm> sent;
  std::vector<Completion> answers;
};

TEST(GameEventSequenceManager, OneUploadRunsAtATimeAndALateOrRepeatedAnswerIsIgnored) {
  StepLogFixture f;
  HeldUploader uploader;
  auto manager = std::make_unique<M>(f.save, f.timing, f.properties, f.runner, "FRIEND-1", &uploader);
  manager->LogQuestCompleted("first");
  // The tenth minute closes the sequence and hands it over within the same call, so no frame has
  // to pass.
  f.Minutes(*manager, 10);
  ASSERT_EQ(uploader.sent.size(), 1u);
  EXPECT_TRUE(manager->IsUploading());
  // A second close while the first upload runs hands nothing over.
  manager->LogQuestCompleted("second");
  f.Minutes(*manager, 10);
  EXPECT_EQ(uploader.sent.size(), 1u);
  // The second sequence is not lost by waiting: the one being uploaded stays in the outbox until
  // its answer, so both are counted.
  EXPECT_EQ(manager->PendingOutbox().size(), 2u);

  // The answer drops the first sequence and hands over the second, once.
  uploader.answers[0](true, "");
  ASSERT_EQ(uploader.sent.size(), 2u);
  EXPECT_NE(uploader.sent[1].File.find("\"second\""), std::string::npos);
  EXPECT_EQ(manager->PendingOutbox().size(), 1u);
  // The first answer again, late: ignored with a warning; the second sequence stays.
  host::LogCapture logs;
  // Taken as a success, this would drop the second sequence, whose own upload has not been
  // answered yet.
  uploader.answers[0](true, "");
  EXPECT_EQ(logs.Count(host::LogLevel::Warning), 1u);
  EXPECT_EQ(manager->PendingOutbox().size(), 1u);
  EXPECT_EQ(uploader.sent.size(), 2u);

  // A failure backs off; nothing is handed over until the countdown ends, then the same sequence.
  uploader.answers[1](false, "offline");
  EXPECT_FALSE(manager->IsUploading());
  EXPECT_TRUE(manager->IsBackingOff());
  // Closes a third sequence during the countdown. It joins the outbox behind the failed one and
  // does not start an upload.
  f.Minutes(*manager, 10);
  EXPECT_EQ(uploader.sent.size(), 2u);
  // Longer than the first back-off of 6 seconds, so the countdown ends within this run and the
  // failed sequence is sent again.
  f.fx.Run(14);
  ASSERT_EQ(uploader.sent.size(), 3u);
  EXPECT_EQ(uploader.sent[2].File, uploader.sent[1].File);
  // This answer belongs to the earlier try, while the same sequence is being uploaded a second
  // time. Each try therefore counts as its own upload.
  uploader.answers[1](false, "offline");
  EXPECT_EQ(logs.Count(host::LogLevel::Warning), 3u);  // the failure's own, then the ignored answer
  // Still 6: the ignored answer did not square the wait to 36.
  EXPECT_EQ(manager->LastBackOffTimeSeconds(), 6);

  // An answer after the manager is gone touches nothing.
  manager.reset();
  uploader.answers[2](true, "");
}

TEST(GameEventSequenceManager, WithoutAnUploaderTheOutboxStaysSavedUpToTheCap) {
  StepLogFixture f;
  auto manager = f.StartRecording();
  // Four intervals are played, but the cap allows three sequences, so the last ten minutes leave
  // no trace.
  f.Minutes(*manager, 40);
  EXPECT_EQ(manager->PendingOutbox().size(), 3u);
  EXPECT_FALSE(manager->IsUploading());
  EXPECT_EQ(f.forms.size(), 3u);
  f.save = manager->Serialize();
  EXPECT_EQ(f.Start()->PendingOutbox().size(), 3u);
}

TEST(GameEventSequenceProperties, ReadsItsRequiredGroup) {
  auto root = PropertiesFileParser::ParsePropertyFileFormat(
      "gameEventSequence.sendIntervalGameTimeMinutes = 15\ngameEventSequence.totalSequenceCap = 40");
  const auto properties = GameEventSequenceProperties::FromRoot(*root);
  EXPECT_EQ(properties.SequenceSendIntervalMinutes, 15);
  EXPECT_EQ(properties.TotalSequenceCap, 40);
  auto missing = PropertiesFileParser::ParsePropertyFileFormat("gameEventSequence.totalSequenceCap = 40");
  // The interval has no default: a group without it is refused when it is read, not later during
  // play.
  EXPECT_ANY_THROW(GameEventSequenceProperties::FromRoot(*missing));
}

}  // namespace
}  // namespace fernwake::app
