/*
 * Drives organizers whose pre-start, start and end follow dates, checking how they move from
 * Pending through PreStart and Active to Expired and Ended. Tests build one with New from Specs,
 * then step the clock, change its specs, or save and load it with Restart or Restore. Several
 * tables edit the saved node between the two, to reach states and damage that a normal run would
 * not give. The later tests cover what hangs on those states: the start notification, the roster,
 * the tutorial gate and the announcements, which wait for downloaded content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/director/event_roster.h"
#include "events/timed_organizer_support.h"

namespace fernwake::events::timed_testing {
namespace {

using State = EventOrganizerState;
constexpr double Hour = 3600;
constexpr double Day = 86400;

// The result shares its data with the node, so a change made through it lands in the node; the
// damage cases rely on that. The node must hold the specs, since the optional is dereferenced
// unchecked.
persistence::StorageDictionary SpecsNodeOf(persistence::StorageDictionary& node) {
  std::optional<persistence::StorageDictionary> specs;
  node.TryGetStorageDict(EventOrganizerBase::EventOrganizerSpecsKey, specs);
  return *specs;
}

TEST_F(TimedOrganizerTest, PassedDatesAreWalkedInOrderAfterARestart) {
  // Pre-start in one hour, start in two, end in five. Three hours closed therefore skip two dates
  // and leave two hours of event.
  TimedTestOrganizer& fresh = New(Specs(In(Hour), In(2 * Hour), In(5 * Hour)));
  EXPECT_EQ(fresh.State(), State::Pending);
  // Closed for three hours: the pre-start and start dates pass meanwhile. Nothing completes inside
  // the load itself.
  TimedTestOrganizer* organizer = Restart(3 * Hour);
  ASSERT_NE(organizer, nullptr);
  EXPECT_EQ(organizer->State(), State::Pending);
  // Drops what was recorded so far, so the list compared below holds just the changes made by the
  // two steps.
  states.clear();
  fx.Step(1);
  fx.Step(1);
  EXPECT_EQ(states, (std::vector<State>{State::PreStart, State::Active}));
  // The cast relies on the organizer's kind creating TestEvent objects; a missing event stays null
  // and is caught by the next check.
  auto* event = static_cast<TestEvent*>(organizer->RunningEvent());
  ASSERT_NE(event, nullptr);
  // A late start gives a shorter event: two hours were left to the end date.
  EXPECT_NEAR(event->EventProcess()->RemainingTimeSeconds(), 2 * Hour, 1);
  // Without this flag the test event stays Expired, since its OnExpired asks to end only when told
  // to. One second past the remaining two hours then gives both last states in one step.
  event->endWhenExpired = true;
  Step(2 * Hour + 1);
  EXPECT_EQ(states, (std::vector<State>{State::PreStart, State::Active, State::Expired, State::Ended}));
  EXPECT_TRUE(organizer->ParticipatedInEvent());
  // An event that ran its course leaves no end timer behind, unlike one that expired before the
  // end date, as the next test shows.
  EXPECT_EQ(organizer->EventEndProcess(), nullptr);
}

TEST_F(TimedOrganizerTest, InitializeCatchesUpByStoredStateAndMissingTimers) {
  struct Case {
    const char* name;
    State stored;
    // Keys of timers taken out of the saved node. A missing timer counts as completed, even though
    // the date it stood for is still ahead.
    std::vector<const char*> removed;
    bool endPassed;
    State expected;
    int downloads;
  };
  // With pre-start in one hour and its timer removed, the pending organizer moves to PreStart at
  // once; with the timer present it waits. The start timer works alike. Once the end date has
  // passed, the waiting states go straight to Ended without starting an event.
  const Case cases[] = {
      {"pending without its pre-start timer pre-starts", State::Pending, {"PreStartProcess"}, false, State::PreStart, 1},
      {"pending waits for its pre-start timer", State::Pending, {}, false, State::Pending, 1},
      {"pre-start without its start timer starts", State::PreStart, {"StartProcess"}, false, State::Active, 1},
      {"pre-start waits for its start timer", State::PreStart, {}, false, State::PreStart, 1},
      {"pending past its end ends", State::Pending, {"PreStartProcess"}, true, State::Ended, 1},
      {"pre-start past its end ends", State::PreStart, {"StartProcess"}, true, State::Ended, 1},
      {"active without its event expires", State::Active, {}, false, State::Expired, 1},
      {"expired without its end timer waits for the end date", State::Expired, {"EndProcess"}, false, State::Expired, 1},
      {"expired past its end ends", State::Expired, {}, true, State::Ended, 1},
      {"ended stays ended", State::Ended, {}, false, State::Ended, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Minus six hours turns the dates one, two and five hours ahead into five, four and one hour
    // ago, so the end has passed too.
    const double shift = c.endPassed ? -6 * Hour : 0;
    New(Specs(In(Hour + shift), In(2 * Hour + shift), In(5 * Hour + shift), std::nullopt, std::nullopt, 0, 1, "art"),
        false);
    // The organizer was not initialized, so the node is a plain starting point in which state,
    // participation and timers can be set per case.
    persistence::StorageDictionary node = organizer->Serialize();
    node.Set(EventOrganizerBase::StateKey, static_cast<int32_t>(c.stored));
    // Kept in step with the state: an organizer stored as Active or Expired had an event the
    // player took part in.
    node.Set(EventOrganizerBase::ParticipatedKey, c.stored == State::Active || c.stored == State::Expired);
    for (const char* key : c.removed) node.Remove(key);
    // Loading from text gives the organizer a node of its own, independent of the one edited here.
    TimedTestOrganizer* restored = Restore(persistence::StorageDictionary(
        persistence::Storage::StringToDict(NodeText(node))));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->State(), c.expected);
    // An organizer stored as Active has no event to find here, so it expires; a running event
    // appears just where the load itself starts one.
    EXPECT_EQ(restored->RunningEvent() != nullptr, c.expected == State::Active);
    auto* asset = static_cast<testing::FakeRequestableAsset*>(restored->EventAsset());
    ASSERT_NE(asset, nullptr);
    // One download is asked for even when the load ends the organizer. One already stored as Ended
    // asks for none.
    EXPECT_EQ(asset->downloadsAsked, c.downloads);
    // An organizer that ended early keeps an end timer until its end date.
    if (c.expected == State::Expired) {
      EXPECT_NE(restored->EventEndProcess(), nullptr);
    }
    // Cancels the event this case started, so it does not run on into the next one.
    if (c.expected == State::Active) restored->Cancel();
  }
}

TEST_F(TimedOrganizerTest, CanUpdateSpecsByStateDatesAndContentKeys) {
  // Lists what differs from the current specs; an empty field keeps the current value. The doubled
  // optionals can also say removed: an outer value holding an empty inner one clears the date or
  // key, while a plain std::nullopt changes nothing.
  struct Change {
    std::optional<std::optional<DateTime>> preStart = std::nullopt;
    std::optional<DateTime> start = std::nullopt;
    std::optional<DateTime> end = std::nullopt;
    std::optional<std::optional<std::string>> preStartKey = std::nullopt;
    std::optional<std::optional<std::string>> startKey = std::nullopt;
  };
  struct Case {
    const char* name;
    State state;
    Change change;
    bool accepted;
  };
  // The current specs: pre-start two hours ago, start an hour ago, end in an hour.
  const DateTime pre = In(-2 * Hour), start = In(-Hour), end = In(Hour);
  // A date already acted on may move if it stays in the past: in PreStart the pre-start may go
  // from two hours ago to half an hour ago, but not to half an hour ahead. A content key is fixed
  // until its phase is reached, so Pending refuses both keys, PreStart refuses the start key and
  // Active accepts it. Once the event is over, a later end date is refused, unless the organizer
  // was cancelled.
  const Case cases[] = {
      {"pending: new dates", State::Pending, {.start = In(3 * Hour), .end = In(9 * Hour)}, true},
      {"pending: pre-start key changed", State::Pending, {.preStartKey = std::optional<std::string>("pre2")}, false},
      {"pending: start key changed", State::Pending, {.startKey = std::optional<std::string>()}, false},
      {"pre-start: same pre-start date, start moved", State::PreStart, {.start = In(Hour / 2)}, true},
      {"pre-start: pre-start date removed", State::PreStart, {.preStart = std::optional<DateTime>()}, true},
      {"pre-start: pre-start date moved, still passed", State::PreStart, {.preStart = In(-Hour / 2)}, true},
      {"pre-start: pre-start date moved ahead", State::PreStart, {.preStart = In(Hour / 2)}, false},
      {"pre-start: pre-start key changed", State::PreStart, {.preStartKey = std::optional<std::string>("pre2")}, true},
      {"pre-start: start key changed", State::PreStart, {.startKey = std::optional<std::string>("go2")}, false},
      {"active: same dates", State::Active, {}, true},
      {"active: start moved ahead", State::Active, {.start = In(Hour / 2)}, false},
      {"active: end moved into the past", State::Active, {.end = In(-1)}, false},
      {"active: end moved later", State::Active, {.end = In(4 * Hour)}, true},
      {"active: start moved, still passed", State::Active, {.start = In(-Hour / 2)}, true},
      {"active: start key changed", State::Active, {.startKey = std::optional<std::string>("go2")}, true},
      {"expired: same end", State::Expired, {.start = In(-Hour / 2)}, true},
      {"expired: end moved later", State::Expired, {.end = In(4 * Hour)}, false},
      {"expired: end moved into the past", State::Expired, {.end = In(-1)}, true},
      {"ended: end moved later", State::Ended, {.end = In(4 * Hour)}, false},
      {"cancelled: anything", State::Cancelled, {.start = In(Hour), .end = In(4 * Hour), .startKey = std::nullopt}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    New(TimedTestSpecs(TestSpecs("R-1", ""), 0, 1, pre, start, end, "pre", "go"), false);
    persistence::StorageDictionary node = organizer->Serialize();
    node.Set(EventOrganizerBase::StateKey, static_cast<int32_t>(c.state));
    // Left uninitialized on purpose: initializing would catch up with the passed dates and change
    // the state under test.
    TimedTestOrganizer* restored = Restore(node, false);
    ASSERT_NE(restored, nullptr);
    const Change& x = c.change;
    // The reward goes from 0 to 1, so the updated specs differ from the current ones even in a
    // case that changes no date or key.
    TimedTestSpecs updated(TestSpecs("R-1", "", 1), 0, 1, x.preStart.value_or(pre), x.start.value_or(start),
                           x.end.value_or(end), x.preStartKey.value_or("pre"), x.startKey.value_or("go"));
    EXPECT_EQ(restored->CanUpdateSpecs(updated), c.accepted);
  }
}

TEST_F(TimedOrganizerTest, UpdatesWhileWaitingMoveTheTimers) {
  // Only the start date moves: the start timer is rescheduled, not replaced.
  TimedTestOrganizer& waiting = New(Specs(std::nullopt, In(2 * Hour), In(5 * Hour)));
  // Without a pre-start date there is nothing to wait for, so the organizer is in PreStart as soon
  // as it is made.
  ASSERT_EQ(waiting.State(), State::PreStart);
  // Kept to compare by address after the update. Whoever holds this timer, such as an
  // announcement's countdown, goes on seeing the right end time.
  foundation::IRoutineAction* timer = waiting.EventStartProcess();
  EXPECT_TRUE(waiting.UpdateSpecs(Specs(std::nullopt, In(3 * Hour), In(5 * Hour))));
  EXPECT_EQ(waiting.EventStartProcess(), timer);
  EXPECT_EQ(timer->EndTime(), In(3 * Hour));
  EXPECT_EQ(waiting.Specs().StartDate(), In(3 * Hour));

  // The pre-start date goes away while its timer still runs: the timer completes on the next step.
  TimedTestOrganizer& pending = New(Specs(In(Hour), In(2 * Hour), In(5 * Hour)));
  ASSERT_EQ(pending.State(), State::Pending);
  EXPECT_TRUE(pending.UpdateSpecs(Specs(std::nullopt, In(2 * Hour), In(5 * Hour))));
  // The update itself does not change the state; the pre-start happens when the timer completes on
  // the step below.
  EXPECT_EQ(pending.State(), State::Pending);
  fx.Step(1);
  EXPECT_EQ(pending.State(), State::PreStart);
  EXPECT_EQ(pending.EventPreStartProcess(), nullptr);
}

TEST_F(TimedOrganizerTest, StartNotificationPassesEveryGate) {
  // What the fake timing replies: the default moment it was offered, the earliest moment allowed,
  // or a negative number for no moment found.
  enum class Answer { Noon, AtStart, Negative };
  struct Case {
    const char* name;
    int32_t minDaysPlayed;
    int32_t unlockLevel;
    bool channelOpen;
    bool hasText;
    double startIn;
    Answer answer;
    bool offered;
  };
  // The player first played a day ago; the start is 2.5 days ahead, at midnight, so noon of the
  // start day is 4 days after the first play and the start itself 3.5 days.
  const Case cases[] = {
      {"offered at noon of the start day", 3, 1, true, true, 2.5 * Day, Answer::Noon, true},
      {"the channel may not schedule", 3, 1, false, true, 2.5 * Day, Answer::Noon, false},
      {"the player's level is below the unlock level", 0, 2, true, true, 2.5 * Day, Answer::Noon, false},
      {"the kind has no notification", 0, 1, true, false, 2.5 * Day, Answer::Noon, false},
      {"the start has passed", 0, 1, true, true, -1, Answer::Noon, false},
      {"the timing finds no moment", 0, 1, true, true, 2.5 * Day, Answer::Negative, false},
      {"at the start the player has played 3 whole days", 3, 1, true, true, 2.5 * Day, Answer::AtStart, true},
      {"at the start the player has not played 4 whole days", 4, 1, true, true, 2.5 * Day, Answer::AtStart, false},
  };
  // Puts the first play one day back, which the days-played cases count from. Noon of the start
  // day is then three days ahead and the start two and a half.
  clock.Advance(Day);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notifications.canSchedule = c.channelOpen;
    timing.defaults.clear();
    timing.minimums.clear();
    // Set anew for each case, so the captured case is the current one whenever the organizer asks.
    // The reply is in seconds from now.
    timing.answer = [&](DateTime defaultTime, std::optional<int32_t> minimum) -> int32_t {
      switch (c.answer) {
        case Answer::Noon: return static_cast<int32_t>((defaultTime - clock.UtcNow()).TotalSeconds());
        case Answer::AtStart: return minimum.value_or(0);
        case Answer::Negative: break;
      }
      return -1;
    };
    TimedTestOrganizer& o =
        New(Specs(std::nullopt, In(c.startIn), In(5 * Day), std::nullopt, std::nullopt, c.minDaysPlayed, c.unlockLevel));
    // Left unset otherwise, which stands for a kind that offers no notification.
    if (c.hasText)
      o.notification = std::make_pair(EventNotificationText{"event_starts", {"event_title"}}, island::NotificationId::Events);
    const std::vector<island::NotificationData> offered = o.GetNotifications();
    ASSERT_EQ(offered.size(), c.offered ? 1u : 0u);
    EXPECT_EQ(notifications.asked.back(), island::NotificationChannelId::Events);
    // A closed channel stops the work early: the timing is not even asked for a moment.
    if (!c.channelOpen) {
      EXPECT_TRUE(timing.defaults.empty());
    }
    if (!c.offered) continue;
    const island::NotificationData& data = offered.front();
    EXPECT_EQ(data.Id, 9);
    EXPECT_EQ(data.Channel, island::NotificationChannelId::Events);
    EXPECT_EQ(data.DescriptionKey, "event_starts");
    EXPECT_EQ(data.DescriptionArgumentKeys, (std::vector<std::string>{"event_title"}));
    EXPECT_FALSE(data.Sound);
    // Never before the start: the timing is given the seconds to the start as its minimum.
    ASSERT_EQ(timing.minimums.size(), 1u);
    // 2.5 days are 216000 seconds, the distance to the start.
    EXPECT_EQ(timing.minimums.front(), static_cast<int32_t>(2.5 * Day));
    EXPECT_EQ(timing.maximums.front(), std::nullopt);
    EXPECT_EQ(timing.defaults.front(), DateTime(2026, 12, 5, 12, 0, 0));
    // The notice takes the seconds the timing answered: 259200 for noon, three days ahead, or
    // 216000 for the start itself. The second is 3.5 days after the first play, enough for a
    // minimum of 3 but not of 4.
    EXPECT_EQ(data.Seconds, c.answer == Answer::Noon ? static_cast<int64_t>(3 * Day) : static_cast<int64_t>(2.5 * Day));
  }
}

TEST_F(TimedOrganizerTest, TheRosterSeesScheduledTimedOrganizersAndTheyLeaveTheNotificationManager) {
  LiveEventRoster roster{persistence::StorageDictionary()};
  // Set before the roster resolves its dependencies, so that what it is given already names the
  // roster itself.
  dependencies.EventRoster = &roster;
  roster.ResolveDependencies(dependencies);
  roster.Initialize();
  EventOrganizerBase* created =
      roster.CreateOrUpdateEventOrganizer(TimedTestOrganizer::Type, Specs(std::nullopt, In(2 * Day), In(5 * Day)), false);
  ASSERT_NE(created, nullptr);
  created->Initialize();
  EXPECT_EQ(created->State(), State::PreStart);
  EXPECT_EQ(notifications.providers.size(), 1u);
  // The second argument is a span in days: a start two days ahead falls outside one day and inside
  // three. A type listed in the first argument is left out of the answer.
  EXPECT_FALSE(roster.HasScheduledEvents({}, 1.0));
  EXPECT_TRUE(roster.HasScheduledEvents({}, 3.0));
  EXPECT_FALSE(roster.HasScheduledEvents({TimedTestOrganizer::Type}, 3.0));
  roster.Release();
  // Releasing the roster also releases its organizer, which must take itself off the notification
  // manager.
  EXPECT_TRUE(notifications.providers.empty());
}

TEST_F(TimedOrganizerTest, ARunningTutorialHoldsTheOrganizerInPending) {
  // Must be set before New, which hands these dependencies to the organizer.
  dependencies.TutorialIntermediary = &tutorials;
  tutorialManager.active = foundation::TutorialType::FeedFirstAnimal;
  TimedTestOrganizer& o = New(Specs(std::nullopt, In(2 * Hour), In(5 * Hour)));
  EXPECT_EQ(o.State(), State::Pending);
  // The pre-start is due at once here, so the tutorial is what holds it, and the organizer names
  // that gate as the one it waits for.
  EXPECT_NE(dynamic_cast<NoActiveTutorialConditionChecker*>(o.GetFirstAwaitingTryPreStartCondition()), nullptr);
  // The pre-start gates come in order: days played, level, then no tutorial.
  auto gates = o.TryPreStartConditions().GetConditions();
  // Fatal, because the gates are indexed below.
  ASSERT_EQ(gates.size(), 3u);
  EXPECT_NE(dynamic_cast<DaysPlayedConditionChecker*>(gates[0]), nullptr);
  EXPECT_NE(dynamic_cast<PlayerLevelConditionChecker*>(gates[1]), nullptr);
  tutorialManager.active = foundation::TutorialType::None;
  // Clearing the active tutorial is not enough; the organizer tries again when it hears this
  // event, and reaches PreStart within the call, without a step.
  tutorialManager.noNew.Raise();
  EXPECT_EQ(o.State(), State::PreStart);
}

TEST_F(TimedOrganizerTest, ThePreStartAnnouncementShowsOnceItsContentIsThere) {
  auto content = std::make_shared<TextAsset>();
  content->texts["Title"] = "Soon";
  // Filled in before New, because the fake source gives a handle its content when the handle is
  // made.
  assets.contents["pre"] = content;
  TimedTestOrganizer& o = New(Specs(std::nullopt, In(2 * Hour), In(5 * Hour), "pre"));
  // Waiting for the download: the organizer stays Pending.
  EXPECT_EQ(o.State(), State::Pending);
  EXPECT_TRUE(Announcements().empty());
  testing::FakeRequestableAsset* asset = assets.Newest("pre");
  ASSERT_NE(asset, nullptr);
  // The pre-start content is requested with the start date as its expiry, two hours ahead.
  EXPECT_EQ(assets.expiries.back(), In(2 * Hour));
  // Completing the download moves the organizer on directly, and the popup is requested in the
  // same call.
  asset->Complete();
  EXPECT_EQ(o.State(), State::PreStart);
  auto shown = Announcements();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->Type, SimpleAnnouncementPopupRequest::AnnouncementType::EventPreStartAnnouncement);
  EXPECT_EQ(shown[0]->ButtonType, AnnouncementButtonType::ShowMe);
  EXPECT_EQ(shown[0]->Content, content);
  // The countdown is the organizer's own start timer, so moving the start date also moves what the
  // popup shows.
  EXPECT_EQ(shown[0]->Countdown, o.EventStartProcess());
  EXPECT_FALSE(shown[0]->ClickAction);
  persistence::StorageDictionary saved = organizer->Serialize();
  std::optional<persistence::StorageDictionary> announcerNode;
  ASSERT_TRUE(saved.TryGetStorageDict("PreStartAnnouncer", announcerNode));
  // The seen flag is saved with the organizer, which is what keeps the restored one below quiet.
  EXPECT_TRUE(announcerNode->Get<bool>("AnnouncementSeen", false));
  // Seen for good: the next load shows nothing.
  popups.ClearAllPopups();
  // The popups were cleared first, so an announcement found after this load could come from
  // nowhere else.
  TimedTestOrganizer* restored = Restart();
  EXPECT_EQ(restored->State(), State::PreStart);
  EXPECT_TRUE(restored->PreStartAnnouncer()->AnnouncementSeen());
  EXPECT_TRUE(Announcements().empty());
}

TEST_F(TimedOrganizerTest, AnAnnouncementWithoutAPopupStaysUnseenAndTheNextLoadShowsIt) {
  TimedTestOrganizer& o = New(Specs(std::nullopt, In(2 * Hour), In(5 * Hour), "pre"));
  // The content downloads but cannot be read: no popup can be built.
  assets.Newest("pre")->Complete();
  // Content that cannot be read does not hold up the pre-start; what is lost is the popup, and it
  // is not marked as seen.
  EXPECT_EQ(o.State(), State::PreStart);
  EXPECT_TRUE(Announcements().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning,
                            "Missing RequestableAsset to create the GetEventPreStartPopupRequest for EventType "
                            "MunchingMadness (Identifier: R-1)"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "no announcement popup for MunchingMadness R-1"));
  EXPECT_FALSE(o.PreStartAnnouncer()->AnnouncementSeen());
  // Asked once this session: entering pre-start does not ask again.
  const auto warnings = logs.Texts(host::LogLevel::Warning);
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& text) { return text.find("no announcement popup") != std::string::npos; }),
            1);

  auto content = std::make_shared<TextAsset>();
  // Added before the restart so that the handle made by the load carries it. The first handle
  // keeps its missing content.
  assets.contents["pre"] = content;
  TimedTestOrganizer* restored = Restart();
  EXPECT_EQ(restored->State(), State::PreStart);
  // Asks for the newest handle, the one the load made, since the handle of the released organizer
  // must not be used any more.
  assets.Newest("pre")->Complete();
  auto shown = Announcements();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->Content, content);
  EXPECT_TRUE(restored->PreStartAnnouncer()->AnnouncementSeen());
}

TEST_F(TimedOrganizerTest, APassedStartSkipsThePreStartAnnouncementAndTheStartOneSendsThePlayer) {
  auto content = std::make_shared<TextAsset>();
  assets.contents["pre"] = content;
  assets.contents["go"] = content;
  TimedTestOrganizer& o = New(Specs(std::nullopt, In(-1), In(Hour), "pre", "go"));
  // Reached before the pre-start content has arrived: with the start already passed, there is no
  // announcement to wait for.
  EXPECT_EQ(o.State(), State::PreStart);
  // The late content shows nothing either, as the announcement was skipped and not merely delayed.
  assets.Newest("pre")->Complete();
  EXPECT_TRUE(Announcements().empty());
  fx.Step(1);
  ASSERT_EQ(o.State(), State::Active);
  EventBase* event = o.RunningEvent();
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(Announcements().empty());  // the start announcement waits for its content
  // Here the event runs first and its announcement follows, whereas the pre-start waits for its
  // content.
  assets.Newest("go")->Complete();
  auto shown = Announcements();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->Type, SimpleAnnouncementPopupRequest::AnnouncementType::EventStartAnnouncement);
  // The start announcement counts down the running event's time, not the organizer's start timer.
  EXPECT_EQ(shown[0]->Countdown, event->EventProcess());
  ASSERT_TRUE(shown[0]->ClickAction);
  shown[0]->ClickAction();
  EXPECT_EQ(o.startButtonClicks, 1);
  // The event's own popup is the same announcement; the calendar's play button sends the player too.
  auto popup = std::dynamic_pointer_cast<SimpleAnnouncementPopupRequest>(o.GetEventPopupRequest(*event, nullptr));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Type, SimpleAnnouncementPopupRequest::AnnouncementType::EventStartAnnouncement);
  o.HandleEventCalendarPlayAction();
  EXPECT_EQ(o.startButtonClicks, 2);
  o.Cancel();
}

TEST_F(TimedOrganizerTest, DamagedNodesReadAsAbsentOrTheirDefaults) {
  struct Case {
    const char* name;
    std::function<void(persistence::StorageDictionary&)> damage;
    State expected;
    // Log for none: neither an error nor a warning.
    host::LogLevel logged;
    bool announcer;
    bool preStartTimer;
  };
  // The stored organizer waits for its pre-start date an hour ahead; without that timer it is due.
  const Case cases[] = {
      {"an end date left at the minimum ends quietly",
       [](persistence::StorageDictionary& node) {
         // Without a stored end date the specs read the minimum, which lies in the past. The
         // timers go too, so the load has nothing left to wait for.
         SpecsNodeOf(node).Remove("EndDate");
         node.Remove("EndProcess");
         node.Remove("PreStartProcess");
       },
       State::Ended, host::LogLevel::Log, true, false},
      {"a start timer of another kind reads as absent: the start is due",
       [](persistence::StorageDictionary& node) {
         // A number stands where a timer's node belongs. It is logged as an error and treated as
         // missing, and a missing start timer means the start is due.
         node.Set("StartProcess", 5);
         node.Remove("PreStartProcess");
       },
       State::Active, host::LogLevel::Error, true, false},
      {"a stopped pre-start timer reads as absent: the pre-start announcement is due",
       [](persistence::StorageDictionary& node) { node.Set("PreStartProcess", persistence::StorageDictionary()); },
       State::Pending, host::LogLevel::Warning, true, false},
      {"a start date of another kind reads as the minimum",
       [](persistence::StorageDictionary& node) { SpecsNodeOf(node).Set("StartDate", "soon"); }, State::Pending,
       host::LogLevel::Error, true, true},
      {"an announcer of another kind reads as absent",
       [](persistence::StorageDictionary& node) { node.Set("PreStartAnnouncer", true); }, State::Pending,
       host::LogLevel::Error, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    New(Specs(In(Hour), In(2 * Hour), In(5 * Hour), "pre"), false);
    persistence::StorageDictionary node = organizer->Serialize();
    c.damage(node);
    // Messages from building and damaging the organizer are dropped, so the counts below belong to
    // the load and the step after it.
    logs.Clear();
    TimedTestOrganizer* restored = Restore(node);
    ASSERT_NE(restored, nullptr);
    fx.Step(1);
    // Log marks a case that must stay quiet: a missing end date is a normal default, not damage to
    // report.
    if (c.logged == host::LogLevel::Log) {
      EXPECT_EQ(logs.Count(host::LogLevel::Error) + logs.Count(host::LogLevel::Warning), 0u);
    } else {
      EXPECT_GE(logs.Count(c.logged), 1u);
    }
    EXPECT_EQ(restored->PreStartAnnouncer() != nullptr, c.announcer);
    // A timer that could not be read must be absent, not replaced by a new one. The pending case
    // with a stopped timer waits for the pre-start content instead.
    EXPECT_EQ(restored->EventPreStartProcess() != nullptr, c.preStartTimer);
    EXPECT_EQ(restored->State(), c.expected);
    if (restored->State() == State::Active) restored->Cancel();
  }
}

}  // namespace
}  // namespace fernwake::events::timed_testing
