/*
 * Drives the boosts of running milestones events through the fixture's clock, video player, logs
 * and popups. WithBoosts adds a boosts node to an event's text, StartZov parses that text and
 * brings the event up, and the tests then call WatchVideo on its module and look at the cycle
 * index, the daily count and the boosts running. Time moves when a test moves it: the clock is set
 * first and a step follows, so the module sees the new moment. One test builds modules straight
 * from saved nodes to check how bad values are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "milestones/pass_events_fixture.h"
#include "persistence/storage/storage.h"

namespace fernwake::milestones {
namespace {

using economy::MilestonesEventMultipliedEventCurrencyBoost;
using economy::MilestonesEventWalkerEventCurrencyBoost;
using testing::KindLines;

// Used both to write the currency into a milestone's reward text and to ask whether it was
// collected, so the two cannot drift apart.
constexpr const char* Premium = "ZovUzidEventPremiumBoost";

// One boost entry of the text. The fields are filled by position, so their order matters to the
// braces in the tests: key, boost type, minutes, multiplier.
struct BoostLine {
  std::string name, type;
  int minutes, multiplier;
};

// The kind's text with a boosts node: the daily maximum (none when negative) and the boosts in order.
std::vector<std::string> WithBoosts(std::vector<std::string> lines, const std::string& root, int maxPerDay,
                                    const std::vector<BoostLine>& boosts) {
  // For the root "zovUzidEvent" and the boost "triple" the last key parts join to
  // "zovUzidEvent.milestonesEventBoosts.triple.multiplier = 3". The lines come in by value, so the
  // caller's own list stays as it was.
  const std::string node = root + ".milestonesEventBoosts";
  // A negative maximum leaves the key out altogether, which is a different case from writing 0 and
  // is how the default gets tested.
  if (maxPerDay >= 0) lines.push_back(node + ".maxBoostsPerDay = " + std::to_string(maxPerDay));
  for (const BoostLine& boost : boosts) {
    const std::string key = node + "." + boost.name;
    lines.push_back(key + ".type = milestonesEventBoost");
    lines.push_back(key + ".boostType = " + boost.type);
    lines.push_back(key + ".durationInMinutes = " + std::to_string(boost.minutes));
    lines.push_back(key + ".multiplier = " + std::to_string(boost.multiplier));
    // The reward is the same for all boosts; the walker test compares the running boost's reward
    // with these 3 points.
    lines.push_back(key + ".reward = ZovUzidEventPoint,3");
  }
  return lines;
}

// Ten minutes are 600 seconds, which is why the tests pass 601 to see this boost end.
const BoostLine Multiplied{"triple", "MilestonesEventMultipliedEventCurrency", 10, 3};
// Five minutes are 300 seconds, so passing 301 ends it. Its multiplier of 1 leaves the currency
// multiplier out of the picture.
const BoostLine Walkers{"walk", "MilestonesEventWalkersEventCurrency", 5, 1};

class BoostsModuleTest : public testing::PassEventsTest {
 protected:
  // Starts an event whose window opened a second ago and closes in seven days, and returns it once
  // it runs. The result can be null, so callers assert on it before use.
  ZovUzidEvent* StartZov(const std::string& id, std::vector<std::string> lines) {
    std::string error;
    // The text is parsed once on its own, so a mistake in it shows up with the parser's message
    // and not merely as an event that is missing later. This has to come before the lines are
    // moved into the organizer below.
    EXPECT_NE(ZovUzidEventProperties::ParseProperties(lines, balance->BuildingPropertiesList(), error), nullptr) << error;
    Create(ZovUzidEventOrganizer::Type, ZovUzid(id, In(-1), In(7 * 24 * 3600.0), std::move(lines)));
    fx.Step(3);
    return RunningEvent<ZovUzidEvent>(id);
  }
  ZovUzidEvent* StartZov(int maxPerDay, const std::vector<BoostLine>& boostLines) {
    // The id "R-1" is fixed here; a boost started from outside the module must name the same id to
    // count as this event's.
    return StartZov("R-1", WithBoosts(KindLines("zovUzidEvent", "zov_pass"), "zovUzidEvent", maxPerDay, boostLines));
  }
  // Jumps the clock in one go and then runs a single step, so whatever fell due in between is
  // handled together in that step.
  void Pass(double seconds) {
    clock.Advance(seconds);
    fx.Step(1);
  }
  static double Remaining(economy::IBoost& boost) { return boost.Process().RemainingTimeSeconds(); }
};

// Walks a cycle of three with a boost in the middle that cannot start: index 0 starts and moves
// the cycle to 1, and there it stays.
TEST_F(BoostsModuleTest, TheBoostsAreOfferedInTurnAndAFailedStartKeepsItsPlace) {
  // The second boost is of no event kind: its start fails, and the cycle stays on it.
  auto* event = StartZov(10, {Multiplied, {"profit", "CollectProfit", 5, 1}, Walkers});
  ASSERT_NE(event, nullptr);
  MilestonesEventBoostsModule* module = event->EventBoostsModule();
  ASSERT_NE(module, nullptr);
  // The interface and the concrete accessor must hand out the same module, or callers of the two
  // would see different counts.
  EXPECT_EQ(static_cast<const IMilestonesEvent&>(*event).BoostsModule(), module);
  EXPECT_EQ(module->CurrentAvailableBoostType(), foundation::BoostType::MilestonesEventMultipliedEventCurrency);
  EXPECT_EQ(event->MilestonesEventCurrencyMultiplier(), 1);

  int changes = 0, successes = 0;
  // Subscribed before the video, since the start itself is what has to raise the event.
  module->AvailabilityChangedEvent.Subscribe([&] { ++changes; });
  module->WatchVideo([&] { ++successes; });
  EXPECT_EQ(successes, 1);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(module->TotalStarted(), 1);
  EXPECT_EQ(module->CurrentIndex(), 1);
  EXPECT_EQ(event->MilestonesEventCurrencyMultiplier(), 3);
  // The pair holds the running boost and the record it was started from; both are null-checked
  // because the lookup can come back empty.
  auto [running, record] = module->GetActiveBoostOfType<MilestonesEventMultipliedEventCurrencyBoost>();
  ASSERT_NE(running, nullptr);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Multiplier(), 3);
  EXPECT_NEAR(Remaining(*running), 600, 2);
  EXPECT_FALSE(module->CanStartBoost());  // one of the event's at a time
  // One second past the 600 the boost lasts. Its multiplier of 3 falls back to 1 and the module
  // may start the next one.
  Pass(601);
  EXPECT_EQ(event->MilestonesEventCurrencyMultiplier(), 1);
  EXPECT_TRUE(module->CanStartBoost());

  // Two tries at the boost that cannot start. Neither moves the index nor adds to the daily count,
  // so a failed start costs the player nothing of the day's maximum.
  for (int attempt = 0; attempt < 2; ++attempt) module->WatchVideo([&] { ++successes; });
  EXPECT_EQ(module->CurrentIndex(), 1);
  EXPECT_EQ(module->TotalStarted(), 1);
  EXPECT_TRUE(boosts->ActiveBoosts().empty());
  const auto errors = logs.Texts(host::LogLevel::Error);
  // Two attempts but one log line: the same failure is not reported again on a repeat.
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& text) { return text.find("boost type CollectProfit") != std::string::npos; }),
            1);
}

// With two boosts the index runs 0, 1, 0, while the count of starts goes on to 2.
TEST_F(BoostsModuleTest, TheCycleRunsOnThroughTheWalkerBoostAndBackToTheFirst) {
  auto* event = StartZov(10, {Multiplied, Walkers});
  ASSERT_NE(event, nullptr);
  MilestonesEventBoostsModule* module = event->EventBoostsModule();
  ASSERT_NE(module, nullptr);
  // The success callback is optional; a null one must not keep the boost from starting.
  module->WatchVideo(nullptr);
  Pass(601);
  ASSERT_EQ(module->CurrentAvailableBoostType(), foundation::BoostType::MilestonesEventWalkersEventCurrency);
  // The boost on offer is not yet a running one, so the lookup by type finds nothing until the
  // video has been watched.
  EXPECT_EQ(module->GetActiveBoostOfType(foundation::BoostType::MilestonesEventWalkersEventCurrency), nullptr);
  module->WatchVideo(nullptr);

  // The walker balloons see the running walker boost with its record's reward, and its end.
  walkers::IWalkerMilestonesEvent& walkerEvent = *event;
  // The module is cast to the interface before comparing, because a base subobject may sit at
  // another address than the object itself.
  ASSERT_EQ(walkerEvent.BoostsModule(), static_cast<walkers::IMilestonesEventBoostsModule*>(module));
  walkers::IWalkerEventCurrencyBoost* walkerBoost =
      walkerEvent.BoostsModule()->GetActiveBoostOfType(foundation::BoostType::MilestonesEventWalkersEventCurrency);
  ASSERT_NE(walkerBoost, nullptr);
  EXPECT_EQ(walkerBoost->Reward(), app::Currency("ZovUzidEventPoint", 3));
  int ended = 0;
  // The subscription must be in place before time passes 300 seconds, as the end is announced in
  // the step that follows.
  walkerBoost->BoostEndedEvent().Subscribe([&] { ++ended; });
  Pass(301);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(module->CurrentAvailableBoostType(), foundation::BoostType::MilestonesEventMultipliedEventCurrency);
  EXPECT_EQ(module->CurrentIndex(), 0);
  EXPECT_EQ(module->TotalStarted(), 2);
}

// Takes the conditions one after another: a video ready, no boost of this event running, the daily
// maximum not reached, the event not over.
TEST_F(BoostsModuleTest, ABoostStartsOnlyWhileEveryConditionHolds) {
  auto* event = StartZov(2, {Multiplied});
  ASSERT_NE(event, nullptr);
  MilestonesEventBoostsModule* module = event->EventBoostsModule();
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->CanStartBoost());

  videos.ready = false;
  EXPECT_FALSE(module->CanStartBoost());
  // Asking for a video while none is ready must not reach the player at all, hence the count of
  // shown videos staying at 0.
  module->WatchVideo(nullptr);
  EXPECT_EQ(videos.shown, 0);
  videos.ready = true;

  // A boost of this event running, whoever started it.
  ASSERT_TRUE(boosts->TryStartBoost(
      economy::MilestonesEventMultipliedEventCurrencyBoostParameters(30, "R-1", false, 2)));
  EXPECT_FALSE(module->CanStartBoost());
  Pass(1801);
  EXPECT_TRUE(module->CanStartBoost());

  // The day's maximum.
  module->WatchVideo(nullptr);
  Pass(601);
  module->WatchVideo(nullptr);
  Pass(601);
  // Two, not three: the boost started directly above is not counted towards the day's maximum of
  // 2.
  EXPECT_EQ(module->TotalStarted(), 2);
  EXPECT_FALSE(module->CanStartBoost());

  // Once the event is over.
  event->Cancel();
  EXPECT_FALSE(module->CanStartBoost());
}

// Covers two states in which a boost is refused although none is running: a text without a
// maximum, and an event whose milestones are all unlocked.
TEST_F(BoostsModuleTest, NoBoostPastTheLastMilestoneOrWithoutADailyMaximum) {
  auto* event = StartZov(-1, {Multiplied});
  ASSERT_NE(event, nullptr);
  ASSERT_NE(event->EventBoostsModule(), nullptr);
  // The missing key reads as 0, and with 0 allowed per day not even the first boost may start.
  EXPECT_EQ(event->EventBoostsModule()->MaxBoostsPerDay(), 0);
  EXPECT_FALSE(event->EventBoostsModule()->CanStartBoost());
  event->Cancel();
  director->Serialize();

  event = StartZov("R-2", WithBoosts(KindLines("zovUzidEvent", "zov_pass"), "zovUzidEvent", 3, {Multiplied}));
  ASSERT_NE(event, nullptr);
  // Checked first so that the refusal below can be put down to the points alone.
  EXPECT_TRUE(event->EventBoostsModule()->CanStartBoost());
  SetPoints(20);
  ASSERT_TRUE(event->LastMilestoneUnlocked());
  EXPECT_FALSE(event->EventBoostsModule()->CanStartBoost());
}

// The conditions are checked again when the video ends, not just when it is asked for, because the
// event may finish in between.
TEST_F(BoostsModuleTest, AVideoEndingWhenNoBoostMayStartStartsNone) {
  auto* event = StartZov(2, {Multiplied});
  ASSERT_NE(event, nullptr);
  MilestonesEventBoostsModule* module = event->EventBoostsModule();
  // Holds back the player's answer until Finish is called, which leaves room to move the clock
  // while the video plays.
  videos.answerLater = true;
  int successes = 0;
  module->WatchVideo([&] { ++successes; });
  ASSERT_EQ(videos.shown, 1);
  // The event runs out while the video plays.
  Pass(7 * 24 * 3600.0);
  ASSERT_NE(event->State(), events::EventState::Active);
  // The video was watched to the end, yet the event is over: no callback, no boost and no count,
  // just a warning.
  videos.Finish(true);
  EXPECT_EQ(successes, 0);
  EXPECT_TRUE(boosts->ActiveBoosts().empty());
  EXPECT_EQ(module->TotalStarted(), 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "the video ended when no boost may start"));

  // A video not watched to the end does nothing either.
  popups.CloseAllPopups(true);
  fx.Step(2);
  director->Serialize();
  event = StartZov("R-2", WithBoosts(KindLines("zovUzidEvent", "zov_pass"), "zovUzidEvent", 2, {Multiplied}));
  ASSERT_NE(event, nullptr);
  event->EventBoostsModule()->WatchVideo([&] { ++successes; });
  // This event is running and could take a boost, so it is the unfinished video alone that stops
  // it here.
  videos.Finish(false);
  EXPECT_EQ(successes, 0);
  EXPECT_TRUE(boosts->ActiveBoosts().empty());
}

TEST_F(BoostsModuleTest, ThePremiumCurrencyDoublesNewBoostsAndTopsUpOnlyThisEventsRunningOne) {
  // Collecting the Zov Uzid's first milestone grants its premium currency. A Zuder Adazuv runs a
  // boost of the same class beside it, started first, so it is the first of its class.
  std::vector<std::string> lines = KindLines("zovUzidEvent", "zov_pass");
  // Swaps the first milestone's free Gold for one unit of the premium currency, leaving the rest
  // of the text as it is.
  for (std::string& line : lines)
    if (line == "zovUzidEvent.m1.freeCurrencyReward = [Gold,5]")
      line = std::string("zovUzidEvent.m1.freeCurrencyReward = [") + Premium + ",1]";
  // Created before the Zov Uzid event; the steps inside StartZov bring up both.
  Create(ZuderAdazuvEventOrganizer::Type,
         ZuderAdazuvEventOrganizerSpecs(
             events::ZuderAdazuvEventSpecs(
                 "R-2", "", WithBoosts(KindLines("zuderAdazuvEvent", "zuder_pass"), "zuderAdazuvEvent", 5, {Multiplied})),
             0, In(-1), In(7 * 24 * 3600.0), std::nullopt));
  auto* zov = StartZov("R-1", WithBoosts(lines, "zovUzidEvent", 5, {Multiplied}));
  auto* zuder = RunningEvent<ZuderAdazuvEvent>("R-2");
  ASSERT_NE(zov, nullptr);
  ASSERT_NE(zuder, nullptr);
  zuder->EventBoostsModule()->WatchVideo(nullptr);
  zov->EventBoostsModule()->WatchVideo(nullptr);
  // Each module must find its own event's boost even though both are of one class. A lookup by
  // class alone would return the same boost twice and fail the comparison below.
  auto* theirs = zuder->EventBoostsModule()->GetActiveBoostOfType<MilestonesEventMultipliedEventCurrencyBoost>().first;
  auto* own = zov->EventBoostsModule()->GetActiveBoostOfType<MilestonesEventMultipliedEventCurrencyBoost>().first;
  ASSERT_NE(theirs, nullptr);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(theirs, own);
  EXPECT_FALSE(own->HasDoubleDuration());
  // Both boosts go from 600 to about 500 seconds left, so a top-up can be told apart from a
  // restart.
  Pass(100);

  SetPoints(10);
  zov->Milestones()[0]->Collect();
  // Collecting opens popups, and the currency is paid as they are collected; without this call the
  // milestone would not count as having given it.
  CollectAllPopups();
  ASSERT_TRUE(zov->Milestones()[0]->DidCollectCurrency(Premium));
  EXPECT_TRUE(own->HasDoubleDuration());
  // The boost's full length is added, 500 + 600 = 1100. Doubling what is left would give 1000
  // instead.
  EXPECT_NEAR(Remaining(*own), 500 + 600, 2);
  EXPECT_FALSE(theirs->HasDoubleDuration());
  EXPECT_NEAR(Remaining(*theirs), 500, 2);
  // Once only.
  SetPoints(15);
  EXPECT_NEAR(Remaining(*own), 500 + 600, 2);

  // A boost started while the currency is held runs doubled from the start.
  Pass(1101);
  ASSERT_TRUE(zov->EventBoostsModule()->HasDoubleDurationBoosts());
  zov->EventBoostsModule()->WatchVideo(nullptr);
  auto* doubled = zov->EventBoostsModule()->GetActiveBoostOfType<MilestonesEventMultipliedEventCurrencyBoost>().first;
  ASSERT_NE(doubled, nullptr);
  EXPECT_TRUE(doubled->HasDoubleDuration());
  // Twice the ten minutes of the record: 2 * 600.
  EXPECT_NEAR(Remaining(*doubled), 1200, 2);
}

// The game stays open over two midnights, and the reset has to arm itself again for the next one
// after the first.
TEST_F(BoostsModuleTest, TheDailyCountResetsAtEveryComingMidnightOfAnOpenGame) {
  auto* event = StartZov(1, {Multiplied, Walkers});
  ASSERT_NE(event, nullptr);
  MilestonesEventBoostsModule* module = event->EventBoostsModule();
  EXPECT_EQ(module->ResetDateTime(), MilestonesEventBoostsModule::NextResetMoment());
  int changes = 0;
  module->AvailabilityChangedEvent.Subscribe([&] { ++changes; });
  for (int day = 0; day < 2; ++day) {
    SCOPED_TRACE(day);
    module->WatchVideo(nullptr);
    ASSERT_EQ(module->TotalStarted(), 1);
    // Lets the boost run out, so that the refusal that follows comes from the maximum of 1 and not
    // from a boost still running.
    Pass(601);
    EXPECT_FALSE(module->CanStartBoost());
    // Kept before the clock moves, because the module replaces its reset moment once it has
    // passed.
    const foundation::DateTime midnight = module->ResetDateTime();
    // Five seconds short of midnight the count must still stand; the pair of checks pins the reset
    // to the moment itself.
    clock.Set(midnight.AddSeconds(-5));
    fx.Step(1);
    EXPECT_EQ(module->TotalStarted(), 1);
    // Cleared so that what is counted next belongs to the reset and not to the start or end of the
    // boost.
    changes = 0;
    clock.Set(midnight.AddSeconds(1));
    fx.Step(1);
    EXPECT_EQ(module->TotalStarted(), 0);
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(module->CanStartBoost());
    EXPECT_EQ(module->ResetDateTime(), MilestonesEventBoostsModule::NextResetMoment());
    EXPECT_GT(module->ResetDateTime(), midnight);
  }
  // The cycle position is not part of the reset.
  EXPECT_EQ(module->CurrentIndex(), 0);

  // Saved with the event and read back by its restore.
  module->WatchVideo(nullptr);
  // The state goes through text and not just through the dictionary, so the value types must
  // survive being written and parsed.
  const std::string text = persistence::Storage::DictToString(*event->Serialize().InternalDictionary());
  auto restored = events::EventFactory::ConstructEvent(persistence::StorageDictionary(persistence::Storage::StringToDict(text)));
  ASSERT_NE(restored, nullptr);
  // The restored event gets its dependencies before its module is looked at, in the order a loaded
  // event needs.
  restored->ResolveDependencies(eventDependencies);
  auto* again = dynamic_cast<ZovUzidEvent*>(restored.get());
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->EventBoostsModule(), nullptr);
  EXPECT_EQ(again->EventBoostsModule()->CurrentIndex(), 1);
  EXPECT_EQ(again->EventBoostsModule()->TotalStarted(), 1);
  EXPECT_EQ(again->EventBoostsModule()->ResetDateTime(), module->ResetDateTime());
  restored->Release();
}

// The event has two boosts and a maximum of 3, which set the limits the saved values are held
// against.
TEST_F(BoostsModuleTest, ADamagedNodeReadsAsDefaultsAndCannotStopTheResets) {
  auto* event = StartZov(3, {Multiplied, Walkers});
  ASSERT_NE(event, nullptr);
  const foundation::DateTime coming = MilestonesEventBoostsModule::NextResetMoment();
  const foundation::DateTime past = clock.UtcNow().AddDays(-2);
  // A node writer, the values expected after loading, and a part of the error to look for; a null
  // text means that no error may be logged.
  struct Case {
    const char* name;
    std::function<void(persistence::StorageDictionary&)> write;
    int32_t index, total;
    foundation::DateTime reset;
    const char* logged;
  };
  // Index 7 in a list of two comes back as 1 and -1 as 0. A count of 9 is cut to the maximum of 3,
  // while -4 becomes 0. A reset 30 days ahead is pulled back to the coming midnight, as the count
  // would otherwise stand for a month. Values of the wrong kind read as defaults.
  const Case cases[] = {
      {"empty", [](persistence::StorageDictionary&) {}, 0, 0, coming, nullptr},
      {"kept", [&](persistence::StorageDictionary& n) { n.Set("CurrentIndex", 1); n.Set("TotalStarted", 2); n.Set("ResetDateTime", coming); },
       1, 2, coming, nullptr},
      {"index past the list", [](persistence::StorageDictionary& n) { n.Set("CurrentIndex", 7); }, 1, 0, coming, "clamped"},
      {"negative index", [](persistence::StorageDictionary& n) { n.Set("CurrentIndex", -1); }, 0, 0, coming, "clamped"},
      {"index of another kind", [](persistence::StorageDictionary& n) { n.Set("CurrentIndex", std::string("one")); }, 0, 0,
       coming, "CurrentIndex"},
      {"negative count", [](persistence::StorageDictionary& n) { n.Set("TotalStarted", -4); }, 0, 0, coming, "TotalStarted"},
      {"count past the maximum", [](persistence::StorageDictionary& n) { n.Set("TotalStarted", 9); }, 0, 3, coming,
       "TotalStarted"},
      {"reset far ahead", [&](persistence::StorageDictionary& n) { n.Set("ResetDateTime", coming.AddDays(30)); }, 0, 0, coming,
       "beyond the coming midnight"},
      {"reset of another kind", [](persistence::StorageDictionary& n) { n.Set("ResetDateTime", 12); }, 0, 0, coming,
       "ResetDateTime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    persistence::StorageDictionary node;
    c.write(node);
    // Built directly on the damaged node beside the event's own module, which keeps its state and
    // is not under test here.
    MilestonesEventBoostsModule module(node, *event, *event, *event->EventProperties(), eventDependencies);
    EXPECT_EQ(module.CurrentIndex(), c.index);
    EXPECT_EQ(module.TotalStarted(), c.total);
    EXPECT_EQ(module.ResetDateTime(), c.reset);
    if (c.logged) EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.logged));
    else EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
    // Saving twice writes the same.
    const std::string once = persistence::Storage::DictToString(*module.Serialize().InternalDictionary());
    // Writing must not change the module, or repeated saves would drift.
    EXPECT_EQ(persistence::Storage::DictToString(*module.Serialize().InternalDictionary()), once);
  }

  // A reset moment already past resets right after loading.
  persistence::StorageDictionary node;
  node.Set("TotalStarted", 3);
  node.Set("ResetDateTime", past);
  MilestonesEventBoostsModule module(node, *event, *event, *event->EventProperties(), eventDependencies);
  // Loading keeps the count of 3 as it was saved; it is the first step that notices the past
  // moment, clears the count and arms the coming midnight.
  EXPECT_EQ(module.TotalStarted(), 3);
  fx.Step(1);
  EXPECT_EQ(module.TotalStarted(), 0);
  EXPECT_EQ(module.ResetDateTime(), coming);
}

}  // namespace
}  // namespace fernwake::milestones
