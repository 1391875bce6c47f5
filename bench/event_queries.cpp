// The live events as the game clocks read them, over a roster of 30 organizers and 10 running
// events: each frame reads the expansion time group's multiplier and the three food time
// groups'. Target: the four reads together under 1 µs, with no allocation. And the live-ops
// answer of 500 records parsed into a roster that already holds them (every record an update in
// place, as each later game start is): under 50 ms.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "events/director/event_factory.h"
#include "events/feed/live_ops_events_web_manager.h"
#include "events/model/event_dependencies.h"
#include "events/queries/event_querier.h"
#include "foundation/time/time_group.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "../tests/events/test_event.h"
#include "counting_allocator.h"

namespace {

namespace events = fernwake::events;
namespace foundation = fernwake::foundation;
namespace app = fernwake::app;
using fernwake::persistence::StorageDictionary;

// 2026-06-01 12:00 UTC.
constexpr long long Now = 1780315200;

// Builds one record of the feed as JSON text. The window follows from the id: id 1 starts at Now +
// 3601 = 1780318801 and ends 86400 seconds later, at 1780405201, so two records differ in both id
// and times. The date strings are bare letters; the real times are in the two timestamp fields.
std::string Record(int id, bool food) {
  const long long start = Now + 3600 + id, end = start + 86400;
  std::string record = "{\"id\":" + std::to_string(id) +
                       ",\"cancelled\":false,\"minimum_days_played\":0,\"date_format\":\"UTC\",\"start_date\":\"s\","
                       "\"start_timestamp\":" + std::to_string(start) + ",\"end_date\":\"e\",\"end_timestamp\":" +
                       std::to_string(end) + ",\"announcement_key\":\"\",\"event_key\":\"\",";
  // The shared part ends in a comma and leaves the object open, so each branch has to add its own
  // fields and the closing brace.
  if (food)
    record += "\"event_type\":\"MunchingMadnessEvent\",\"multiplier\":2,\"food_type\":\"FoodMeat\"}";
  else
    record += "\"event_type\":\"EmergencyExpansionsEvent\",\"discount_multiplier\":0.5,\"discount_type\":\"CashCost\"}";
  return record;
}

// Ids run from 1 and the two kinds alternate: i = 0 gives id 1 with a discount, i = 1 gives id 2
// with food. Feed(30) therefore holds 15 of each. The comma goes in front of each record but the
// first, and 0 records give an empty but valid array.
std::string Feed(int records) {
  std::string feed = "{\"events\":[";
  for (int i = 0; i < records; ++i) feed += (i ? "," : "") + Record(i + 1, i % 2 == 1);
  return feed + "]}";
}

// The dependency structs hold raw pointers to sibling members, so a World has to stay where it was
// built. Copying or moving it would leave them pointing into the old object.
struct World {
  World() {
    host::EngineLog::SetEcho(false);
    foundation::TrustedClock::Install(&clock);
    events::RegisterMultiplierEventKinds();
    eventDependencies.RoutineRunner = &runner;
    eventDependencies.RequestableAssets = &assets;
    eventDependencies.PopupManager = &popups;
    dependencies.EventDirector = &director;
    dependencies.EventRoster = &roster;
    dependencies.RoutineRunner = &runner;
    dependencies.PopupManager = &popups;
    dependencies.RequestableAssets = &assets;
    // Both sides get their dependencies before either is initialized, and the querier, which reads
    // from both, comes last.
    director.ResolveDependencies(eventDependencies);
    roster.ResolveDependencies(dependencies);
    roster.Initialize();
    director.Initialize();
    querier.Initialize(nullptr);
  }
  // Releases in the reverse order of Initialize. This runs before the members are destroyed, so
  // the runner, popups and assets behind the dependency pointers still exist.
  ~World() {
    querier.Release();
    director.Release();
    roster.Release();
  }

  host::HeadlessHost host{1.0f};
  // The same instant as Now, so the records of the feed lie at least 3601 seconds ahead of this
  // clock.
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  events::testing::FakeRequestableAssets assets;
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(*::host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  app::User user{StorageDictionary()};
  events::EventDirector::EventDependencies eventDependencies;
  events::EventOrganizerDependencies dependencies;
  events::LiveEventDirector director{StorageDictionary()};
  events::LiveEventRoster roster{StorageDictionary()};
  // Declared after the director and the roster because its initializer uses both; it is also
  // destroyed before them.
  events::EventQuerier querier{director, roster};
};

void BM_FrameReadsOfTheEventTimeGroups(benchmark::State& state) {
  World world;
  events::LiveOpsEventsWebManager feed(world.user, world.roster, world.runner, world.properties, nullptr);
  feed.ParseWebRequest(Feed(30));
  using Food = foundation::MunchingMadnessFoodType;
  using Discount = foundation::EmergencyExpansionsDiscountType;
  // Even i starts an expansion event, odd i a food event, five of each. The type is 1 + i % 3: i =
  // 0, 2, 4, 6, 8 gives discount types 1, 3, 2, 1, 3 and i = 1, 3, 5, 7, 9 gives food types 2, 1,
  // 3, 2, 1, so types 1 to 3 occur in both kinds.
  for (int i = 0; i < 10; ++i) {
    const std::string id = "R-" + std::to_string(100 + i);
    if (i % 2 == 0)
      world.director.StartEvent(foundation::EventType::EmergencyExpansions, 600 + i,
                                events::EmergencyExpansionsEventSpecs(id, "", foundation::decimal::FromDouble(0.5),
                                                                      static_cast<Discount>(1 + i % 3)));
    else
      world.director.StartEvent(foundation::EventType::MunchingMadness, 600 + i,
                                events::MunchingMadnessEventSpecs(id, "", foundation::decimal(2), static_cast<Food>(1 + i % 3)));
  }
  // The four queries are obtained once, outside the timing and before the allocation count is
  // taken; the loop only reads through them.
  auto expansion = world.querier.GetEmergencyExpansionsEventByDiscountType(Discount::TimerDuration);
  auto vegetables = world.querier.GetMunchingMadnessEventByFoodType(Food::FoodVegetables);
  auto meat = world.querier.GetMunchingMadnessEventByFoodType(Food::FoodMeat);
  auto fish = world.querier.GetMunchingMadnessEventByFoodType(Food::FoodFish);
  const size_t before = bench::g_allocations.load();
  for (auto _ : state) {
    // One iteration is the four reads of one frame, so the reported time compares directly with
    // the target. DoNotOptimize keeps the compiler from dropping reads whose results go unused.
    benchmark::DoNotOptimize(foundation::ExpansionMultiplier(*expansion));
    benchmark::DoNotOptimize(foundation::FoodMultiplier(*vegetables, Food::FoodVegetables));
    benchmark::DoNotOptimize(foundation::FoodMultiplier(*meat, Food::FoodMeat));
    benchmark::DoNotOptimize(foundation::FoodMultiplier(*fish, Food::FoodFish));
  }
  // A total over all iterations, not a figure per frame. The right side of the assignment is
  // evaluated first, so the entry that counters creates for the name is not counted.
  state.counters["allocations"] = static_cast<double>(bench::g_allocations.load() - before);
  state.counters["organizers"] = static_cast<double>(world.roster.Count());
  state.counters["events"] = static_cast<double>(world.director.Count());
}
BENCHMARK(BM_FrameReadsOfTheEventTimeGroups)->Unit(benchmark::kNanosecond);

void BM_ParseWebRequest500(benchmark::State& state) {
  World world;
  events::LiveOpsEventsWebManager feed(world.user, world.roster, world.runner, world.properties, nullptr);
  const std::string text = Feed(500);
  // This untimed parse fills the roster, so that the first timed pass meets the same ids as the
  // later ones. The text is built once, which keeps string building out of the timing.
  feed.ParseWebRequest(text);
  for (auto _ : state) feed.ParseWebRequest(text);
  // A count above 500 would show that repeated parses add organizers instead of updating them.
  state.counters["organizers"] = static_cast<double>(world.roster.Count());
}
BENCHMARK(BM_ParseWebRequest500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
