/*
 * Follows Live Ops JSON to running events, from single records up to whole answers. The parser
 * turns one record into an event type and specs, and the validator checks specs against the
 * shipped properties. The fixture then joins a manager to a roster and a director, so that an
 * answer's text creates, keeps or cancels organizers, which the tests read back by identifier.
 * Answers come in by hand, from a file or through a fake transport. Captured log texts show why a
 * record or a pull failed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/properties/properties_file_parser.h"
#include "economy/state/game_state_fixture.h"
#include "events/director/event_factory.h"
#include "events/feed/event_identifiers.h"
#include "events/feed/live_ops_event_parser.h"
#include "events/feed/live_ops_events_web_manager.h"
#include "events/kinds/emergency_expansions_event.h"
#include "events/kinds/munching_madness_event.h"
#include "events/model/event_dependencies.h"
#include "events/test_event.h"
#include "foundation/text/json_vrn.h"
#include "host/net/fake_transport.h"
#include "host/storage/resources.h"

namespace fernwake::events {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::EventType;
using foundation::JsonArray;
using foundation::JsonObject;
using foundation::JsonValue;
using host::LogLevel;

// 2026-12-01 12:00:00 UTC, the fixture's now.
constexpr int64_t Now = 1796126400;
constexpr int64_t Day = 86400;

// A valid record for the tests to alter. The date texts do not match the timestamps: start_date
// says 1 Dec while start_timestamp, Now + Day, is 2 Dec 12:00 UTC. The parsed dates follow the
// timestamps, so a test that compares dates must count from Now. Two records with one id stand for
// the same event.
JsonObject Record(int64_t id = 7) {
  JsonObject record;
  record.insert_or_assign("id", JsonValue(id));
  record.insert_or_assign("event_type", JsonValue("EmergencyExpansionsEvent"));
  record.insert_or_assign("cancelled", JsonValue(false));
  record.insert_or_assign("minimum_days_played", JsonValue(0));
  record.insert_or_assign("date_format", JsonValue("UTC"));
  record.insert_or_assign("start_date", JsonValue("1 Dec"));
  record.insert_or_assign("start_timestamp", JsonValue(Now + Day));
  record.insert_or_assign("end_date", JsonValue("3 Dec"));
  record.insert_or_assign("end_timestamp", JsonValue(Now + 3 * Day));
  record.insert_or_assign("discount_multiplier", JsonValue(0.5));
  record.insert_or_assign("discount_type", JsonValue("CashCost"));
  return record;
}

std::string Text(const JsonObject& value) { return foundation::vrn::Json::Serialize(JsonValue(value)); }

std::string Feed(const std::vector<JsonObject>& records) {
  JsonArray list;
  for (const auto& record : records) list.emplace_back(record);
  JsonObject root;
  root.insert_or_assign("events", JsonValue(std::move(list)));
  return Text(root);
}

// Key errors go on with a listing of the record after the first line break, so the table compares
// just the opening line. For a text without a break, find gives npos and substr returns it whole.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

struct ParseCase {
  const char* name;
  std::function<void(JsonObject&)> change;
  // Empty: the record parses.
  std::string error;
};

std::vector<ParseCase> ParseCases() {
  // Adds the key or overwrites it. The lambda keeps the bare pointer, not a copy of the text, so
  // key must outlive the case; the string literals passed below do.
  auto set = [](const char* key, JsonValue value) {
    return [key, value](JsonObject& r) { r.insert_or_assign(key, value); };
  };
  // Erasing is not the same as setting null: a missing end_date gives "Missing key", a null one
  // the "cannot be null" message.
  auto drop = [](const char* key) { return [key](JsonObject& r) { r.erase(std::string(key)); }; };
  // Runs a before b, so b has the last word on a shared key. With food and drop("multiplier") the
  // other order would put the multiplier back, and the case would no longer fail.
  auto both = [](std::function<void(JsonObject&)> a, std::function<void(JsonObject&)> b) {
    return [a, b](JsonObject& r) { a(r), b(r); };
  };
  auto food = [](JsonObject& r) {
    r.erase(std::string("discount_multiplier"));
    r.erase(std::string("discount_type"));
    r.insert_or_assign("event_type", JsonValue("MunchingMadnessEvent"));
    r.insert_or_assign("multiplier", JsonValue(2));
    r.insert_or_assign("food_type", JsonValue("FoodMeat"));
  };
  // Now + Day as the messages print it, month first: Now is 1 Dec 12:00, so the start is 2 Dec
  // 12:00.
  const std::string start = "12/02/2026 12:00:00";
  // Several rows mark an edge. 7.0 is accepted as an id and 7.5 is not; 3000000000 exceeds the
  // 32-bit maximum of 2147483647; equal start and end fail because the order is strict. "cashcost"
  // is refused for its case, yet the number text "2" is accepted. A blank announcement_date counts
  // as absent, whereas a blank start_date is an error.
  return {
      {"valid", [](JsonObject&) {}, ""},
      {"id missing", drop("id"), "Missing key 'id': "},
      {"id as text", set("id", JsonValue("7")), "Invalid key 'id': "},
      {"id as whole float", set("id", JsonValue(7.0)), ""},
      {"id with a fraction", set("id", JsonValue(7.5)), "Invalid key 'id': "},
      {"unknown kind", set("event_type", JsonValue("SnowEvent")), "Unknown LiveOpsEventTypeToEventTypeMapping key 'SnowEvent'"},
      {"cancelled missing", drop("cancelled"), "Missing key 'cancelled': "},
      {"cancelled as text", set("cancelled", JsonValue("false")), "Invalid key 'cancelled': "},
      {"days missing", drop("minimum_days_played"), "Missing key 'minimum_days_played': "},
      {"days beyond 32 bits", set("minimum_days_played", JsonValue(int64_t{3000000000})), "Invalid key 'minimum_days_played': "},
      {"level beyond 32 bits", set("unlock_level", JsonValue(int64_t{-3000000000})), "Invalid key 'unlock_level': "},
      {"date format in another case", set("date_format", JsonValue("utc")), "Unknown DateFormatToDateTimeKindMapping key 'utc'"},
      {"local dates", set("date_format", JsonValue("local")), ""},
      {"blank start date", set("start_date", JsonValue(" \t")), "start_date cannot be null, empty or just whitespace(s)."},
      {"null end date", set("end_date", JsonValue(nullptr)), "end_date cannot be null, empty or just whitespace(s)."},
      {"end date missing", drop("end_date"), "Missing key 'end_date': "},
      {"start timestamp missing", drop("start_timestamp"), "Missing key 'start_timestamp': "},
      {"start beyond the calendar", set("start_timestamp", JsonValue(int64_t{253402300800})), "Invalid key 'start_timestamp': "},
      {"end far beyond the calendar", set("end_timestamp", JsonValue(int64_t{9000000000000000000})), "Invalid key 'end_timestamp': "},
      {"start equals end", set("end_timestamp", JsonValue(Now + Day)),
       "[LiveOpsEvent-7] startDate '" + start + "' should be a DateTime prior to endDate '" + start + "'"},
      {"start after end", set("end_timestamp", JsonValue(Now)),
       "[LiveOpsEvent-7] startDate '" + start + "' should be a DateTime prior to endDate '12/01/2026 12:00:00'"},
      {"blank announcement", set("announcement_date", JsonValue("  ")), ""},
      {"announcement without its timestamp", set("announcement_date", JsonValue("30 Nov")),
       "[LiveOpsEvent-7] Missing 'announcement_timestamp', this is required because 'announcement_date' is present."},
      {"announcement at the start",
       both(set("announcement_date", JsonValue("30 Nov")), set("announcement_timestamp", JsonValue(Now + Day))),
       "[LiveOpsEvent-7] preStartDate '" + start + "' should be a DateTime prior to startDate '" + start + "'"},
      {"announcement before the start",
       both(set("announcement_date", JsonValue("30 Nov")), set("announcement_timestamp", JsonValue(Now))), ""},
      {"multiplier missing", drop("discount_multiplier"), "Missing key 'discount_multiplier': "},
      {"multiplier as text", set("discount_multiplier", JsonValue("0.5")), "Invalid key 'discount_multiplier': "},
      {"multiplier 0", set("discount_multiplier", JsonValue(0)), "Invalid key 'discount_multiplier': "},
      {"negative multiplier", set("discount_multiplier", JsonValue(-0.5)), "Invalid key 'discount_multiplier': "},
      {"multiplier beyond the decimal", set("discount_multiplier", JsonValue(1e300)), "Invalid key 'discount_multiplier': "},
      {"multiplier too small for the decimal", set("discount_multiplier", JsonValue(1e-300)), "Invalid key 'discount_multiplier': "},
      {"discount by number", set("discount_type", JsonValue("2")), ""},
      {"discount in another case", set("discount_type", JsonValue("cashcost")),
       "Invalid key 'discount_type': Enum Value 'cashcost' does not exist"},
      {"discount missing", drop("discount_type"), "Missing key 'discount_type': "},
      {"food", food, ""},
      {"food without its multiplier", both(food, drop("multiplier")), "Missing key 'multiplier': "},
      {"food of an unknown type", both(food, set("food_type", JsonValue("FoodCake"))),
       "Invalid key 'food_type': Enum Value 'FoodCake' does not exist"},
      {"pass with a list of texts",
       both(set("event_type", JsonValue("ZovUzidEvent")), set("properties", JsonValue(JsonArray{JsonValue("m1")}))), ""},
      {"pass with a number in its list",
       both(set("event_type", JsonValue("ZuderAdazuvEvent")), set("properties", JsonValue(JsonArray{JsonValue(1)}))),
       "Failed to retrieve Event properties for event: R-7"},
      {"sale of an unknown product type",
       both(set("event_type", JsonValue("CurrencyIAPSaleEvent")),
            both(set("currencyType", JsonValue("Gold")), set("eventSaleType", JsonValue("Half")))),
       "Invalid key 'eventSaleType': Enum Value 'Half' does not exist"},
  };
}

TEST(LiveOpsEventParserTest, RecordsParseOrFailWithTheirReason) {
  for (const ParseCase& c : ParseCases()) {
    SCOPED_TRACE(c.name);
    JsonObject record = Record();
    c.change(record);
    host::LogCapture logs;
    // Starts as a real kind, so that the check for None below shows that a failed parse resets it
    // rather than leaving it alone.
    EventType type = EventType::CurrencyIAPSale;
    std::unique_ptr<IEventOrganizerSpecs> specs;
    const bool parsed = LiveOpsEventParser::TryParse(record, type, specs);
    EXPECT_EQ(parsed, c.error.empty());
    if (c.error.empty()) {
      EXPECT_NE(specs, nullptr);
      EXPECT_NE(type, EventType::None);
      EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
      continue;
    }
    EXPECT_EQ(specs, nullptr);
    EXPECT_EQ(type, EventType::None);
    auto errors = logs.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(FirstLine(errors[0]), c.error);
  }
}

TEST(LiveOpsEventParserTest, AKeyErrorListsTheWholeRecord) {
  JsonObject record = Record();
  record.erase(std::string("id"));
  record.insert_or_assign("start_timestamp", JsonValue(Now));
  host::LogCapture logs;
  EventType type;
  std::unique_ptr<IEventOrganizerSpecs> specs;
  ASSERT_FALSE(LiveOpsEventParser::TryParse(record, type, specs));
  const std::string text = logs.Texts(LogLevel::Error).at(0);
  // Compares up to the first "cancelled", which covers the message and the first listed pair. With
  // id gone, event_type leads the listing, as it was the next key that Record() inserted.
  EXPECT_EQ(text.substr(0, text.find("cancelled")),
            "Missing key 'id': \nevent_type: EmergencyExpansionsEvent\n");
  EXPECT_NE(text.find("\nstart_timestamp: " + std::to_string(Now) + "\n"), std::string::npos);
}

// Gives each number and key text its own value, so a field filled from the wrong key would fail a
// check.
TEST(LiveOpsEventParserTest, ARecordBecomesTheKindsSpecsWithItsDates) {
  JsonObject record = Record(1234);
  record.insert_or_assign("unlock_level", JsonValue(9));
  record.insert_or_assign("minimum_days_played", JsonValue(3));
  record.insert_or_assign("announcement_date", JsonValue("30 Nov"));
  record.insert_or_assign("announcement_timestamp", JsonValue(Now));
  record.insert_or_assign("pre_start_announcement_key", JsonValue("pre"));
  record.insert_or_assign("announcement_key", JsonValue("start"));
  record.insert_or_assign("event_key", JsonValue("content"));
  EventType type;
  std::unique_ptr<IEventOrganizerSpecs> parsed;
  ASSERT_TRUE(LiveOpsEventParser::TryParse(record, type, parsed));
  EXPECT_EQ(type, EventType::EmergencyExpansions);
  auto* specs = dynamic_cast<EmergencyExpansionsEventOrganizerSpecs*>(parsed.get());
  ASSERT_NE(specs, nullptr);
  EXPECT_EQ(specs->Identifier(), "R-1234");
  EXPECT_EQ(specs->Specs.AssetKey, "content");
  EXPECT_EQ(specs->Specs.DiscountType, foundation::EmergencyExpansionsDiscountType::CashCost);
  EXPECT_EQ(specs->Specs.Multiplier, foundation::decimal::FromDouble(0.5));
  EXPECT_EQ(specs->MinDaysPlayed(), 3);
  EXPECT_EQ(specs->UnlockLevel(), 9);
  EXPECT_EQ(specs->PreStartDate(), DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(specs->StartDate(), DateTime(2026, 12, 2, 12, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(specs->EndDate(), DateTime(2026, 12, 4, 12, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(specs->EventPreStartRequestableAssetKey(), std::optional<std::string>("pre"));
  EXPECT_EQ(specs->EventStartRequestableAssetKey(), std::optional<std::string>("start"));

  // Without an announcement date the pre-start key is not read.
  record.erase(std::string("announcement_date"));
  // The announcement timestamp and key are still in the record; the missing date text alone
  // switches both off. The parse also replaces what parsed owns, so specs has to be fetched again
  // before it is used.
  ASSERT_TRUE(LiveOpsEventParser::TryParse(record, type, parsed));
  specs = dynamic_cast<EmergencyExpansionsEventOrganizerSpecs*>(parsed.get());
  EXPECT_EQ(specs->PreStartDate(), std::nullopt);
  EXPECT_EQ(specs->EventPreStartRequestableAssetKey().value_or(""), "");
  // A cancelled record needs none of the kind's keys and builds nothing.
  record.erase(std::string("discount_type"));
  record.insert_or_assign("cancelled", JsonValue(true));
  ASSERT_TRUE(LiveOpsEventParser::TryParse(record, type, parsed));
  // A true result with a type but no specs is how a cancellation is told from a failure, which
  // returns false and None.
  EXPECT_EQ(type, EventType::EmergencyExpansions);
  EXPECT_EQ(parsed, nullptr);
}

TEST(LiveOpsEventValidatorTest, AContentPackMustBeInTheBalance) {
  // Reads the shipped objects file, not made-up data, so iceAgePack has to stay in the balance for
  // this test to pass.
  const app::Properties shipped{
      app::PropertiesFileParser::ParsePropertyFileFormat(*::host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  auto pack = [](const std::string& baseKey) {
    return RequestableAssetEventOrganizerSpecs<PropertiesEventSpecs>(PropertiesEventSpecs("R-3", "", baseKey), 0, 1,
                                                                     std::nullopt, DateTime(2026, 1, 1, DateTimeKind::Utc),
                                                                     DateTime(2026, 1, 2, DateTimeKind::Utc), "", "");
  };
  host::LogCapture logs;
  // Null passes, which fits a cancelled record, for which the parser yields no specs.
  EXPECT_TRUE(LiveOpsEventValidator::Validate(nullptr, shipped));
  const auto known = pack("iceAgePack");
  const auto unknown = pack("nopePack");
  EXPECT_TRUE(LiveOpsEventValidator::Validate(&known, shipped));
  EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
  EXPECT_FALSE(LiveOpsEventValidator::Validate(&unknown, shipped));
  EXPECT_EQ(logs.Texts(LogLevel::Error), (std::vector<std::string>{"[R-3] Properties BaseKey 'nopePack' does not exist."}));
}

TEST(EventIdentifiersTest, PrefixDashNumber) {
  EXPECT_EQ(EventIdentifiers::CreateFromLiveOpsID(1234), "R-1234");
  EXPECT_EQ(EventIdentifiers::CreateFromLocalID(1), "L-1");
  EXPECT_TRUE(EventIdentifiers::IsLiveOpsID("R-5"));
  EXPECT_FALSE(EventIdentifiers::IsLiveOpsID("L-5"));
  EXPECT_FALSE(EventIdentifiers::IsLiveOpsID("R5"));
}

// Ties the factory's registrations to a scope, added on construction and reset on destruction, so
// that one test's kinds do not carry over to the next.
struct KindsForTheFeed {
  KindsForTheFeed() { RegisterMultiplierEventKinds(); }
  ~KindsForTheFeed() { EventFactory::ResetForTests(); }
};

// A roster running the two multiplier kinds, fed by hand.
class LiveOpsFeedTest : public economy::testing::GameStateTest {
 protected:
  // The dependency structs hold plain pointers, so they are filled first and handed to the
  // director and roster before either is initialized. The game state is built before that, because
  // its address goes into the structs.
  LiveOpsFeedTest() {
    gameState = Build();
    eventDependencies.RoutineRunner = &runner;
    eventDependencies.RequestableAssets = &assets;
    eventDependencies.PopupManager = &popups;
    dependencies.EventDirector = &director;
    dependencies.EventRoster = &roster;
    dependencies.RoutineRunner = &runner;
    dependencies.PopupManager = &popups;
    dependencies.GameState = gameState.get();
    dependencies.GameStats = &stats;
    dependencies.RequestableAssets = &assets;
    dependencies.AllEventsProperties = &properties.AllEventsProperties();
    director.ResolveDependencies(eventDependencies);
    roster.ResolveDependencies(dependencies);
    roster.Initialize();
    director.Initialize();
  }
  // The manager was built on the roster, so it goes first. The director and roster are then
  // released while the objects they were given still exist, since members are destroyed only after
  // this body.
  ~LiveOpsFeedTest() override {
    manager.reset();
    director.Release();
    roster.Release();
  }

  // Replaces the current manager while the roster and its organizers stay, so a second pull can be
  // tried against what the first one left. The new manager is built before the old one is
  // destroyed, and a reference from an earlier call is dead afterwards. Without a source, answers
  // are passed in through ParseWebRequest.
  LiveOpsEventsWebManager& Manager(std::shared_ptr<LiveOpsSource> source = nullptr) {
    manager = std::make_unique<LiveOpsEventsWebManager>(user, roster, runner, properties, std::move(source));
    return *manager;
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (auto* organizer : roster.FindEventOrganizers(LiveEventRoster::Predicate())) ids.push_back(organizer->Identifier());
    return ids;
  }
  // An organizer that came from elsewhere than the feed.
  void AddLocal(const std::string& id) {
    // Goes through the parser to get complete specs, which come back as R-7, then overwrites the
    // identifier with the given one before the roster sees it.
    JsonObject record = Record();
    EventType type;
    std::unique_ptr<IEventOrganizerSpecs> parsed;
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(LiveOpsEventParser::TryParse(record, type, parsed));
    auto& specs = dynamic_cast<EmergencyExpansionsEventOrganizerSpecs&>(*parsed);
    specs.Specs.Identifier = id;
    roster.CreateOrUpdateEventOrganizer(type, specs, true);
  }

  // Declared before the director and roster, so the kinds are registered before those are built
  // and reset after those are destroyed.
  KindsForTheFeed registration;
  testing::FakeRequestableAssets assets;
  std::unique_ptr<economy::GameState> gameState;
  EventDirector::EventDependencies eventDependencies;
  EventOrganizerDependencies dependencies;
  LiveEventDirector director{persistence::StorageDictionary()};
  LiveEventRoster roster{persistence::StorageDictionary()};
  // A fixed install id makes the installId form field predictable.
  static persistence::StorageDictionary UserNode() {
    persistence::StorageDictionary node;
    node.Set(app::User::InstallIdKey, std::string("install-1"));
    return node;
  }
  app::User user{UserNode()};
  std::unique_ptr<LiveOpsEventsWebManager> manager;
};

TEST_F(LiveOpsFeedTest, RecordsCreateOrganizersAndTheSameAnswerAgainCreatesNothing) {
  JsonObject food = Record(8);
  food.erase(std::string("discount_multiplier"));
  food.erase(std::string("discount_type"));
  food.insert_or_assign("event_type", JsonValue("MunchingMadnessEvent"));
  food.insert_or_assign("multiplier", JsonValue(2));
  food.insert_or_assign("food_type", JsonValue("FoodFish"));
  const std::string feed = Feed({Record(7), food});
  auto& feedManager = Manager();
  feedManager.ParseWebRequest(feed);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"R-7", "R-8"}));
  auto* first = roster.FindOrganizerById("R-7");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Initialized());
  EXPECT_EQ(first->State(), EventOrganizerState::PreStart);  // no announcement date: at once

  int added = 0;
  roster.EventOrganizerAddedEvent().Subscribe([&](economy::IEventOrganizer&) { ++added; });
  feedManager.ParseWebRequest(feed);
  EXPECT_EQ(added, 0);
  // Together with the zero count, the same address shows that the organizer was kept, not removed
  // and built anew under its old id.
  EXPECT_EQ(roster.FindOrganizerById("R-7"), first);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"R-7", "R-8"}));
}

TEST_F(LiveOpsFeedTest, ACancellationAppliesBesideABrokenRecordButTheUnlistedWaitForAWholeAnswer) {
  auto& feedManager = Manager();
  feedManager.ParseWebRequest(Feed({Record(5), Record(6)}));
  ASSERT_EQ(Ids(), (std::vector<std::string>{"R-5", "R-6"}));

  JsonObject cancelled = Record(5);
  cancelled.insert_or_assign("cancelled", JsonValue(true));
  JsonObject broken = Record(9);
  broken.erase(std::string("end_date"));
  feedManager.ParseWebRequest(Feed({cancelled, broken}));
  // R-5 is cancelled at once; R-6, no longer listed, stays while the answer had an error.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"R-6"}));

  // The same cancellation without the broken record. R-5 is already gone, so cancelling it again
  // has no effect, and R-6 now falls to the pass over unlisted organizers.
  feedManager.ParseWebRequest(Feed({cancelled}));
  EXPECT_TRUE(Ids().empty());
}

TEST_F(LiveOpsFeedTest, AMemberThatIsNoListBlocksOnlyTheCancelPass) {
  AddLocal("L-1");
  auto& feedManager = Manager();
  feedManager.ParseWebRequest(Feed({Record(5)}));
  ASSERT_EQ(Ids(), (std::vector<std::string>{"L-1", "R-5"}));

  // The text member note holds no records but counts against the answer, so the record in events
  // still creates R-6 while the unlisted R-5 stays.
  JsonObject root;
  root.insert_or_assign("note", JsonValue("hello"));
  root.insert_or_assign("events", JsonValue(JsonArray{JsonValue(Record(6))}));
  feedManager.ParseWebRequest(Text(root));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"L-1", "R-5", "R-6"}));

  // A whole answer cancels every unlisted feed organizer, never one of another origin.
  root.erase(std::string("note"));
  feedManager.ParseWebRequest(Text(root));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"L-1", "R-6"}));
  // An empty object is a readable answer that lists nothing, so R-6 is cancelled as unlisted. An
  // empty text, by contrast, cannot be read and changes nothing.
  feedManager.ParseWebRequest("{}");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"L-1"}));
}

TEST_F(LiveOpsFeedTest, ASecondRecordOfOneEventIsRefusedSoAPullAgainChangesNothing) {
  JsonObject later = Record(5);
  later.insert_or_assign("discount_type", JsonValue("ShovelCost"));
  const std::string feed = Feed({Record(5), later});
  auto& feedManager = Manager();
  feedManager.ParseWebRequest(feed);
  auto* organizer = dynamic_cast<EmergencyExpansionsEventOrganizer*>(roster.FindOrganizerById("R-5"));
  ASSERT_NE(organizer, nullptr);
  EXPECT_EQ(organizer->Specs().Specs.DiscountType, foundation::EmergencyExpansionsDiscountType::CashCost);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "[R-5] More than one Live Ops Event record"));
  // The first record wins on every pull. Were both applied in turn, each pull would switch the
  // discount from CashCost to ShovelCost and back.
  feedManager.ParseWebRequest(feed);
  EXPECT_EQ(roster.FindOrganizerById("R-5"), organizer);
}

TEST_F(LiveOpsFeedTest, AnUnreadableAnswerOrAFailedPullChangesNothing) {
  auto& feedManager = Manager();
  feedManager.ParseWebRequest(Feed({Record(5)}));
  logs.Clear();
  // The second and fourth texts are valid JSON, but their root is not an object. They are treated
  // like text that cannot be parsed, with one warning for each of the four.
  for (const char* text : {"", "[1, 2]", "not json", "\"text\""}) {
    feedManager.ParseWebRequest(text);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"R-5"})) << text;
  }
  EXPECT_EQ(logs.Texts(LogLevel::Warning), std::vector<std::string>(4, "Can't deserialize LiveOps JSON"));

  logs.Clear();
  // The second field, when not empty, is appended to the third after a colon. The timeout below
  // has none, so its message ends without a colon.
  feedManager.OnWebRequestCompleted(LiveOpsAnswer{false, "busy", "HTTP 503"});
  feedManager.OnWebRequestCompleted(LiveOpsAnswer{false, "", "timeout"});
  EXPECT_EQ(logs.Texts(LogLevel::Warning), (std::vector<std::string>{"Error pulling Live Ops Events: HTTP 503: busy",
                                                                      "Error pulling Live Ops Events: timeout"}));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"R-5"}));
}

TEST_F(LiveOpsFeedTest, TheFileSourceAnswersOnALaterStepWithTheFormInOrder) {
  const std::string path = ::testing::TempDir() + "live_ops_feed_test.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the source can open it.
  std::ofstream(path) << Feed({Record(5)});
  auto source = std::make_shared<FileLiveOpsSource>(path);
  Manager(source);
  // Building the manager starts the pull, but the answer is not handled within the constructor; it
  // takes a step of the host.
  EXPECT_TRUE(Ids().empty());
  fx.Step(1);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"R-5"}));
  std::vector<std::string> names;
  for (const auto& [name, value] : source->SentForm().Fields()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"gameId", "platform", "gameVersion", "countryCode", "installId"}));
  EXPECT_EQ(source->SentForm().Fields()[1].second, "PLAYSTORE");
  EXPECT_EQ(source->SentForm().Fields()[4].second, "install-1");
  std::remove(path.c_str());

  // A file that is not there is a failed pull.
  logs.Clear();
  // The path is reused after the file has been removed, so opening it fails. The new manager
  // shares the roster, and R-5 staying shows that a failed pull cancels nothing.
  Manager(std::make_shared<FileLiveOpsSource>(path));
  fx.Step(1);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Error pulling Live Ops Events: "));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"R-5"}));
}

TEST_F(LiveOpsFeedTest, TheWebSourcePostsTheFormOnceAndGivesUpAfterThirtySeconds) {
  const std::string url = "https://live.fern.test/events";
  fx.http->On("POST", url, host::FakeTransport::Reply::Answer(200, Feed({Record(5)})));
  Manager(std::make_shared<WebLiveOpsSource>(url));
  // Waits for the organizer rather than a fixed number of frames; twenty is the limit that keeps a
  // lost answer from looping forever.
  for (int i = 0; i < 20 && Ids().empty(); ++i) fx.Step(1);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"R-5"}));
  ASSERT_EQ(fx.http->Requests().size(), 1u);
  const host::HttpRequestSpec& sent = fx.http->Requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, url);
  EXPECT_EQ(sent.timeoutSeconds, 30);
  // Searching back from position 0 makes this a prefix test: the body has to start with gameId.
  EXPECT_EQ(sent.body.rfind("gameId=", 0), 0u);
  EXPECT_NE(sent.body.find("&installId=install-1"), std::string::npos);

  // A service that never answers: given up after 30 s, a failed pull.
  const std::string stalled = "https://stalled.fern.test/events";
  fx.http->On("POST", stalled, host::FakeTransport::Reply::Stall());
  logs.Clear();
  Manager(std::make_shared<WebLiveOpsSource>(stalled));
  // The host's frames are a second each here.
  fx.Step(28);
  // After 28 s the limit of 30 is not reached; the three further steps bring the total to 31 s,
  // past it.
  EXPECT_FALSE(logs.Contains(LogLevel::Warning, "Error pulling Live Ops Events"));
  fx.Step(3);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Error pulling Live Ops Events"));
  // One request from each of the two sources, so the one that timed out was not sent again.
  EXPECT_EQ(fx.http->Requests().size(), 2u);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"R-5"}));
}

TEST_F(LiveOpsFeedTest, WithoutASourceNothingIsSent) {
  // The manager reports the absent service as a plain log entry, not as a warning like a failed
  // pull.
  Manager(nullptr);
  fx.Step(1);
  EXPECT_TRUE(logs.Contains(LogLevel::Log, LiveOpsEventsWebManager::NoServiceMessage));
  EXPECT_TRUE(Ids().empty());
}

}  // namespace
}  // namespace fernwake::events
