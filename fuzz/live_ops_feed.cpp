// Feeds arbitrary answers of the live-ops service to the feed's parser over a roster that already
// holds the organizers of the shipped feeds, with the two multiplier kinds registered. After every
// answer: nothing threw, every organizer starts before it ends and carries a finite multiplier
// above 0, and parsing the same answer again creates no organizer.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/director/event_roster.h"
#include "events/feed/live_ops_events_web_manager.h"
#include "events/kinds/emergency_expansions_event.h"
#include "events/kinds/munching_madness_event.h"
#include "events/model/event_dependencies.h"
#include "host/storage/resources.h"
#include "event_world.h"

namespace events = fernwake::events;
namespace app = fernwake::app;

namespace {

struct FeedWorld : fernwake::fuzzing::EventWorld {
  app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(*::host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  app::User user{fernwake::persistence::StorageDictionary()};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  std::vector<std::string> shippedFeeds;
};

template <class O>
void Check(events::EventOrganizerBase& organizer) {
  auto* typed = dynamic_cast<O*>(&organizer);
  if (typed == nullptr) return;
  const auto& specs = typed->Specs();
  if (!(specs.StartDate() < specs.EndDate())) std::abort();
  if (specs.PreStartDate() && !(*specs.PreStartDate() < specs.StartDate())) std::abort();
  const double multiplier = specs.Specs.Multiplier.ToDouble();
  if (!std::isfinite(multiplier) || !(multiplier > 0) || specs.Specs.Multiplier.IsZero()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FeedWorld* world = [] {
    auto* w = fernwake::fuzzing::StartEventWorld<FeedWorld>();
    events::RegisterMultiplierEventKinds();
    for (const char* name : {"events/expansion-discount.json", "events/food-multiplier.json"})
      if (auto text = ::host::Resources::LoadText(name)) w->shippedFeeds.push_back(*text);
    return w;
  }();
  const std::string answer(reinterpret_cast<const char*>(data), size);
  {
    events::LiveEventDirector director{fernwake::persistence::StorageDictionary()};
    events::LiveEventRoster roster{fernwake::persistence::StorageDictionary()};
    events::EventDirector::EventDependencies eventDependencies;
    eventDependencies.RoutineRunner = &world->runner;
    eventDependencies.RequestableAssets = &world->assets;
    eventDependencies.PopupManager = &world->popups;
    events::EventOrganizerDependencies dependencies;
    dependencies.EventDirector = &director;
    dependencies.EventRoster = &roster;
    dependencies.RoutineRunner = &world->runner;
    dependencies.PopupManager = &world->popups;
    dependencies.RequestableAssets = &world->assets;
    director.ResolveDependencies(eventDependencies);
    roster.ResolveDependencies(dependencies);
    roster.Initialize();
    director.Initialize();
    {
      events::LiveOpsEventsWebManager manager(world->user, roster, world->runner, world->properties, nullptr);
      for (const std::string& feed : world->shippedFeeds) manager.ParseWebRequest(feed);
      manager.ParseWebRequest(answer);
      for (auto* organizer : roster.FindEventOrganizers(events::LiveEventRoster::Predicate())) {
        Check<events::EmergencyExpansionsEventOrganizer>(*organizer);
        Check<events::MunchingMadnessEventOrganizer>(*organizer);
      }
      // A second parse of the same text makes no organizer again. One whose dates lie behind the
      // world's clock ends as it starts and leaves the roster, so each parse makes it anew: only
      // those still in the roster count.
      std::vector<std::string> live;
      for (auto* organizer : roster.FindEventOrganizers(events::LiveEventRoster::Predicate()))
        live.push_back(organizer->Identifier());
      int remade = 0;
      roster.EventOrganizerAddedEvent().Subscribe([&live, &remade](fernwake::economy::IEventOrganizer& added) {
        const std::string& identifier = static_cast<events::EventOrganizerBase&>(added).Identifier();
        if (std::find(live.begin(), live.end(), identifier) != live.end()) ++remade;
      });
      manager.ParseWebRequest(answer);
      if (remade != 0) std::abort();
    }
    director.Release();
    roster.Release();
  }
  world->assets.made.clear();
  world->assets.expiries.clear();
  world->assets.keys.clear();
  world->assets.disposed.clear();
  return 0;
}
