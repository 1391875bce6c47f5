/*
 * Tests the event calendar in two layers: the rules that choose, order and hide events, run over
 * tables of plain values, and the popup that applies them to a roster double. In the popup tests
 * events are added to the roster and announced, the popup is opened and stepped, and the roster or
 * a single event is then changed to see how the list follows. The date limit is measured from a
 * manual clock set to one fixed moment. Shown ids are compared in order, while the full item list
 * also holds hidden and emptied items.
 */
#include "views/events/event_calendar_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/pointer_actions.h"
#include "support/minimal_balance.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/events/event_calendar_rules.h"
#include "views/hud/live_event_doubles.h"

namespace fernwake::views {
namespace {

using economy::EventOrganizerState;
using foundation::DateTime;
using foundation::EventType;
using ui::EventState;
using views::testing::FakeOrganizer;
using views::testing::FakeRoster;
namespace rules = EventCalendar;

const DateTime kNow(2026, 5, 1, 10, 0, 0, foundation::DateTimeKind::Utc);

// An active organizer is listed when its event is Active or Expired; Ended, Cancelled or no event
// at all drops it. An organizer before its start has to be time-based, with a start timer no later
// than the limit. The content pack and sale rows stay out even while running.
TEST(EventCalendarRulesTest, ListsRunningEventsAndTimedStartsUpToTheDateLimit) {
  const DateTime limit = kNow.AddDays(14);
  struct Case {
    const char* name;
    EventType type;
    EventOrganizerState organizer;
    std::optional<EventState> event;
    bool timeBased;
    std::optional<DateTime> start;
    bool listed;
  };
  // The limit is 15 May 10:00:00: a start at exactly that second is listed, one at 10:00:01 is
  // not.
  const Case cases[] = {
      {"running", EventType::ZovUzid, EventOrganizerState::Active, EventState::Active, true, {}, true},
      {"running past its end", EventType::MunchingMadness, EventOrganizerState::Active, EventState::Expired, true, {}, true},
      {"active organizer, event ended", EventType::ZovUzid, EventOrganizerState::Active, EventState::Ended, true, {}, false},
      {"active organizer, event cancelled", EventType::ZovUzid, EventOrganizerState::Active, EventState::Cancelled, true, {}, false},
      {"active organizer without its event", EventType::ZovUzid, EventOrganizerState::Active, {}, true, {}, false},
      {"running content pack", EventType::ContentPack, EventOrganizerState::Active, EventState::Active, true, {}, false},
      {"running currency sale", EventType::CurrencyIAPSale, EventOrganizerState::Active, EventState::Active, true, {}, false},
      {"running single sale", EventType::SingleIAPSale, EventOrganizerState::Active, EventState::Active, true, {}, false},
      {"upcoming within the limit", EventType::ZuderAdazuv, EventOrganizerState::PreStart, {}, true, kNow.AddDays(3), true},
      {"upcoming exactly at the limit", EventType::ZuderAdazuv, EventOrganizerState::PreStart, {}, true, limit, true},
      {"upcoming a second past the limit", EventType::ZuderAdazuv, EventOrganizerState::PreStart, {}, true,
       limit.AddSeconds(1), false},
      {"upcoming without a start timer", EventType::ZuderAdazuv, EventOrganizerState::PreStart, {}, true, {}, false},
      {"upcoming, not time-based", EventType::EmergencyExpansions, EventOrganizerState::PreStart, {}, false,
       kNow.AddDays(1), false},
      {"upcoming store sale", EventType::SingleIAPSale, EventOrganizerState::PreStart, {}, true, kNow.AddDays(1), false},
      {"pending", EventType::ZovUzid, EventOrganizerState::Pending, {}, true, kNow.AddDays(1), false},
      {"expired organizer", EventType::ZovUzid, EventOrganizerState::Expired, {}, true, {}, false},
      {"ended organizer", EventType::ZovUzid, EventOrganizerState::Ended, {}, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rules::ListingFacts facts{c.type, c.organizer, c.event, c.timeBased, c.start};
    EXPECT_EQ(rules::IsListed(facts, limit), c.listed);
  }
}

TEST(EventCalendarRulesTest, RunningFirstThenTimeLeftAndOneItemPerContentKey) {
  using Entry = rules::SortEntry;
  struct Case {
    const char* name;
    // Fields of an entry, in order: whether it still has an event, whether that event runs, its
    // seconds, its place in the roster and its content key.
    std::vector<Entry> entries;  // in list order
    // Positions in entries, in sorted order; hidden ones are included.
    std::vector<size_t> order;
    // Indexed like entries, not like the sorted order.
    std::vector<bool> shown;
  };
  // In the first row 300 comes before 900 because both run, and the 60 comes last because it has
  // not started, so the result is {2, 1, 0}. In the equal-keys row all have 300 seconds, so roster
  // places 1, 2 and 4 decide; the entry at place 4 comes after the one at place 1 with the same
  // key and is hidden.
  const Case cases[] = {
      {"running before upcoming, then sooner first",
       {{true, false, 60, 0, "a"}, {true, true, 900, 1, "b"}, {true, true, 300, 2, "c"}},
       {2, 1, 0},
       {true, true, true}},
      // A running event wins its shared key over an upcoming one that ends sooner.
      {"a shared key shows the running event",
       {{true, false, 10, 0, "art"}, {true, true, 5000, 1, "art"}},
       {1, 0},
       {false, true}},
      {"a shared key shows the sooner of two upcoming",
       {{true, false, 700, 0, "art"}, {true, false, 200, 1, "art"}},
       {1, 0},
       {false, true}},
      // Equal keys: the roster's order, not the list's, decides which item of the key shows.
      {"equal keys keep the roster's order",
       {{true, true, 300, 4, "art"}, {true, true, 300, 1, "art"}, {true, true, 300, 2, "other"}},
       {1, 2, 0},
       {false, true, true}},
      {"items without a content key never hide each other",
       {{true, true, 300, 0, ""}, {true, true, 300, 1, ""}},
       {0, 1},
       {true, true}},
      // An emptied item neither shows nor takes its old key from a live one.
      {"an emptied item sorts last and stays hidden",
       {{false, false, 0, 0, ""}, {true, false, 100, 1, "art"}},
       {1, 0},
       {false, true}},
      {"no items", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const rules::Arrangement arrangement = rules::Arrange(c.entries);
    EXPECT_EQ(arrangement.Order, c.order);
    EXPECT_EQ(arrangement.Shown, c.shown);
  }
}

// The calendar in the popup queue over the roster double, on a balance that looks one day ahead.
class EventCalendarPopupTest : public testing::EconomyPopupTest {
 protected:
  // The model gets plain pointers to members of this fixture, set before Initialize. The members
  // are already built here, since a constructor's body runs after them.
  EventCalendarPopupTest() {
    fx.model.Balance = properties.get();
    fx.model.Roster = &roster;
    fx.Initialize({EventCalendarPopup::Template()});
  }
  // Closes the popups while the roster, the balance and the clock still exist: a destructor's body
  // runs before the members go, whereas fx belongs to the base class and outlives them. The two
  // steps let the closing finish.
  ~EventCalendarPopupTest() override {
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
  }

  // For an organizer in PreStart, seconds is the time until the start. The content key is put in
  // before Announce, because a calendar that is already open takes the event in at once and would
  // otherwise group it under the wrong key.
  FakeOrganizer& Add(const std::string& id, EventType type, EventOrganizerState state, double seconds,
                     const std::string& assetKey) {
    FakeOrganizer& o = roster.Add(id, type, state, seconds, false);
    o.EventAsset()->key = assetKey;
    roster.Announce(o);
    return o;
  }
  EventCalendarPopup& Open() {
    fx.Manager().RequestSinglePopup(std::make_shared<app::EventCalendarPopupRequest>());
    fx.Step(2);
    auto it = fx.view.CreatedPopups().find(std::string(EventCalendarPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<EventCalendarPopup&>(*it->second);
  }
  bool CalendarOpen() {
    return dynamic_cast<const app::EventCalendarPopupRequest*>(fx.Manager().TopPopupRequest().get()) != nullptr;
  }
  static std::vector<std::string> ShownIds(const EventCalendarPopup& popup) {
    std::vector<std::string> ids;
    for (const EventCalendarPopupItemView* item : popup.ShownItems()) ids.push_back(item->EventIdentifier());
    return ids;
  }
  static bool PlayShown(const EventCalendarPopupItemView& item) { return item._playButton->gameObject().activeSelf(); }
  static bool TimerShown(const EventCalendarPopupItemView& item) { return item._timerView->gameObject().activeSelf(); }
  static EventCalendarPopupItemView* ShownItem(const EventCalendarPopup& popup, const std::string& id) {
    for (EventCalendarPopupItemView* item : popup.ShownItems())
      if (item->EventIdentifier() == id) return item;
    return nullptr;
  }

  // Order matters for these members: the scoped clock takes the manual one and the roster takes
  // the runner, so each must be declared after what it uses and is destroyed before it.
  foundation::ManualTrustedClock clock{kNow};
  foundation::ScopedTrustedClock scoped{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  FakeRoster roster{runner};
  std::unique_ptr<app::Properties> properties = std::make_unique<app::Properties>(
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()), "Resources");
};

TEST_F(EventCalendarPopupTest, ListsRunningEventsFirstWithPlayAndUpcomingOnesWithTheirCountdown) {
  // With a limit of 86400 seconds, soon at 3600 is in and later at 172800 is out. The pack is out
  // by its type and waiting by its Pending state. Running leads although soon has fewer seconds,
  // 3600 against 7200, because a running event sorts first.
  Add("soon", EventType::ZuderAdazuv, EventOrganizerState::PreStart, 3600, "soonArt");
  Add("later", EventType::ZovUzid, EventOrganizerState::PreStart, 2 * 86400, "laterArt");  // past one day
  Add("pack", EventType::ContentPack, EventOrganizerState::Active, 600, "packArt");
  Add("running", EventType::MunchingMadness, EventOrganizerState::Active, 7200, "runningArt");
  Add("waiting", EventType::ZovUzid, EventOrganizerState::Pending, 600, "waitingArt");

  EventCalendarPopup& popup = Open();
  ASSERT_TRUE(CalendarOpen());
  EXPECT_EQ(popup.DateLimit(), kNow.AddDays(1));
  EXPECT_EQ(ShownIds(popup), (std::vector<std::string>{"running", "soon"}));
  EXPECT_FALSE(popup._noEventsText->activeSelf());
  EventCalendarPopupItemView& running = *ShownItem(popup, "running");
  EventCalendarPopupItemView& soon = *ShownItem(popup, "soon");
  EXPECT_TRUE(PlayShown(running));
  EXPECT_FALSE(TimerShown(running));
  EXPECT_FALSE(PlayShown(soon));
  EXPECT_TRUE(TimerShown(soon));
  // Organizers keeps the order of adding, so index 0 is soon. The item's timer must use that
  // organizer's own start process, not a countdown of its own.
  EXPECT_EQ(soon._timerView->RoutineAction(), roster.Organizers()[0]->EventStartProcess());
  // Each banner asks the organizer's content for its announcement picture.
  EXPECT_EQ(roster.Organizers()[0]->EventAsset()->AskedKeys().back(), "AnnouncementBanner");
}

TEST_F(EventCalendarPopupTest, WithoutEventsTheListIsEmptyAndSaysSo) {
  Add("pack", EventType::ContentPack, EventOrganizerState::Active, 600, "packArt");
  EventCalendarPopup& popup = Open();
  EXPECT_TRUE(popup.Items().empty());
  EXPECT_TRUE(popup._noEventsText->activeSelf());

  // An event announced while it is open joins the list, and the text goes.
  Add("soon", EventType::ZuderAdazuv, EventOrganizerState::PreStart, 600, "soonArt");
  // No step since the announcement: the open popup updates its list within the call.
  EXPECT_EQ(ShownIds(popup), (std::vector<std::string>{"soon"}));
  EXPECT_FALSE(popup._noEventsText->activeSelf());
}

TEST_F(EventCalendarPopupTest, AnUpcomingItemGetsItsPlayButtonWhenTheEventStarts) {
  FakeOrganizer& soon = Add("soon", EventType::ZuderAdazuv, EventOrganizerState::PreStart, 600, "soonArt");
  EventCalendarPopup& popup = Open();
  EventCalendarPopupItemView& item = *ShownItem(popup, "soon");
  ASSERT_FALSE(PlayShown(item));

  roster.Move(soon, EventOrganizerState::Active, 3600);
  ASSERT_EQ(popup.Items().size(), 1u);
  // Same address: the item changes over in place and is not swapped for a new one.
  EXPECT_EQ(ShownItem(popup, "soon"), &item);
  EXPECT_TRUE(PlayShown(item));
  EXPECT_FALSE(TimerShown(item));
  EXPECT_EQ(item.RunningEvent(), soon.Event());
}

TEST_F(EventCalendarPopupTest, OfTwoEventsSharingContentTheOneEarlierInTheRosterShowsOnEqualTimes) {
  // Both start at the same moment: only the roster's order tells them apart.
  Add("first", EventType::ZovUzid, EventOrganizerState::PreStart, 600, "sharedArt");
  Add("second", EventType::ZovUzid, EventOrganizerState::PreStart, 600, "sharedArt");
  EventCalendarPopup& popup = Open();
  EXPECT_EQ(ShownIds(popup), (std::vector<std::string>{"first"}));

  // A later roster change re-sorts the list; the shown item stays the same.
  Add("other", EventType::ZuderAdazuv, EventOrganizerState::PreStart, 60, "otherArt");
  EXPECT_EQ(ShownIds(popup), (std::vector<std::string>{"other", "first"}));
  // The event named second keeps its item and is hidden, so three items stand behind the two shown
  // ids.
  EXPECT_EQ(popup.Items().size(), 3u);
}

TEST_F(EventCalendarPopupTest, AnItemWhoseEventEndsStaysEmptyAndHiddenUntilTheNextRosterChange) {
  FakeOrganizer& running = Add("running", EventType::MunchingMadness, EventOrganizerState::Active, 600, "art");
  Add("soon", EventType::ZuderAdazuv, EventOrganizerState::PreStart, 600, "soonArt");
  EventCalendarPopup& popup = Open();
  ASSERT_EQ(ShownIds(popup), (std::vector<std::string>{"running", "soon"}));

  // The event ends while its organizer is still Active: the roster says nothing yet.
  running.Scripted()->SetState(EventState::Ended);
  // The item follows its event by itself: it empties and hides, yet stays in Items, so the count
  // remains 2 until the roster changes.
  EXPECT_EQ(ShownIds(popup), (std::vector<std::string>{"soon"}));
  ASSERT_EQ(popup.Items().size(), 2u);
  const auto emptied = std::find_if(popup.Items().begin(), popup.Items().end(),
                                    [](const auto& item) { return item->Organizer() == nullptr; });
  ASSERT_NE(emptied, popup.Items().end());
  EXPECT_EQ((*emptied)->EventIdentifier(), "");
  EXPECT_FALSE((*emptied)->gameObject().activeSelf());

  // The organizer's next change is a roster change for one that does not pass: the empty item goes.
  roster.Move(running, EventOrganizerState::Expired);
  EXPECT_EQ(popup.Items().size(), 1u);
  EXPECT_EQ(ShownIds(popup), (std::vector<std::string>{"soon"}));
}

TEST_F(EventCalendarPopupTest, PlayClosesTheCalendarAndOpensTheEventOnce) {
  FakeOrganizer& running = Add("running", EventType::ZovUzid, EventOrganizerState::Active, 600, "art");
  EventCalendarPopup& popup = Open();
  EventCalendarPopupItemView& item = *ShownItem(popup, "running");
  // A second tap before the calendar has gone hands over nothing more.
  host::Click(item._playButton->gameObject());
  // Both clicks come before any step, so the calendar is still there for the second; the count of
  // 1 below shows that the event is opened for one of them.
  host::Click(item._playButton->gameObject());
  fx.Step(10);
  EXPECT_FALSE(CalendarOpen());
  EXPECT_EQ(running.eventPopups, 1);
  EXPECT_TRUE(popup.Items().empty());
}

TEST_F(EventCalendarPopupTest, ContentWithoutItsBannerKeepsTheStandInAndIsReportedOnce) {
  FakeOrganizer& soon = Add("soon", EventType::ZuderAdazuv, EventOrganizerState::PreStart, 600, "bare");
  // The content stays loaded but has no picture, so the error comes from a missing image and not
  // from missing content.
  soon.EventAsset()->loaded->picture = nullptr;
  Logs().Clear();
  EventCalendarPopup& popup = Open();
  EventCalendarPopupItemView& item = *ShownItem(popup, "soon");
  EXPECT_FALSE(item._bannerImage->IsShowing());
  EXPECT_TRUE(item._bannerBackgroundImage->gameObject().activeSelf());
  const auto reports = [this] {
    int count = 0;
    for (const std::string& text : Logs().Texts(host::LogLevel::Error))
      if (text.find("'bare' has no image 'AnnouncementBanner'") != std::string::npos) ++count;
    return count;
  };
  EXPECT_EQ(reports(), 1);
  // Another roster change and another opening report nothing more.
  Add("other", EventType::ZovUzid, EventOrganizerState::PreStart, 60, "otherArt");
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  Open();
  // The opening above lists the same content again, and the total is still 1: the report is not
  // repeated across openings.
  EXPECT_EQ(reports(), 1);
}

TEST_F(EventCalendarPopupTest, ClosingReturnsTheItemsAndStopsFollowingTheRoster) {
  Add("soon", EventType::ZuderAdazuv, EventOrganizerState::PreStart, 600, "soonArt");
  EventCalendarPopup& popup = Open();
  ASSERT_EQ(popup.Items().size(), 1u);
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  EXPECT_TRUE(popup.Items().empty());
  Add("later", EventType::ZuderAdazuv, EventOrganizerState::PreStart, 600, "laterArt");
  EXPECT_TRUE(popup.Items().empty());
  // Opened again, it lists the roster as it is now, on reused items.
  Open();
  // Both start in 600 seconds, so the roster's order puts soon first. The reference from the first
  // opening is read again, since reopening shows the same popup object.
  EXPECT_EQ(ShownIds(popup), (std::vector<std::string>{"soon", "later"}));
  // Two items in use for two events: had the first opening kept its item, the count would be 3.
  EXPECT_EQ(popup._itemPool->UsedCount(), 2u);
}

}  // namespace
}  // namespace fernwake::views
