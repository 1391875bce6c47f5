// Feeds arbitrary input to the pass events beside the milestone event's own target. For inputs of
// even size, the text goes, split into lines, through both kinds' properties parsers, which answer
// a record or none and never throw. For the other sizes, the bytes go through the save reader as
// the boosts module's node of a running Zov Uzid event; then the rest of the input steps the
// trusted clock, the frames and the player's videos. After every step the day's count stays within
// 0 and the daily maximum, the cycle position within the boosts, and a save twice is the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/boosts/boosts_manager.h"
#include "host/storage/resources.h"
#include "milestones/kinds/pass_events.h"
#include "milestones/model/milestones_event_boosts_module.h"
#include "persistence/savegame/save_game_serialization.h"
#include "event_world.h"
#include "fuzz_text.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace events = fernwake::events;
namespace milestones = fernwake::milestones;

namespace {

// One organizer, always Active, so that the event's boosts run.
class ActiveOrganizer final : public economy::IEventOrganizer {
 public:
  economy::EventOrganizerState State() const override { return economy::EventOrganizerState::Active; }
  const economy::RequestableAsset* EventAsset() const override { return nullptr; }
  host::Event<economy::IEventOrganizer&>& StateChangedEvent() override { return _changed; }

 private:
  host::Event<economy::IEventOrganizer&> _changed;
};

class OneOrganizerRoster final : public economy::IEventRoster {
 public:
  economy::IEventOrganizer* FindEventOrganizerById(std::string_view identifier) override {
    return identifier == "R-1" ? &organizer : nullptr;
  }
  host::Event<economy::IEventOrganizer&>& EventOrganizerRemovedEvent() override { return _removed; }
  ActiveOrganizer organizer;

 private:
  host::Event<economy::IEventOrganizer&> _removed;
};

class NoFacilities final : public economy::IIslandFacilities {
 public:
  std::vector<economy::IProfitFacility*> CurrentIslandFacilities() override { return {}; }
};

// Ready while the input says so; a shown video is watched or not as the input says.
class InputVideos final : public app::BaseVideoAdsManager {
 public:
  bool ready = true;
  bool watched = true;
  bool IsReady() const override { return ready; }
  bool CanShowAd() const override { return true; }
  void ShowAd(AdWatchedDelegate callback, fernwake::foundation::VideoSource, fernwake::foundation::SecondarySource) override {
    if (callback) callback(watched);
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }
  void ShowAdWithConfirmation(AdWatchedDelegate, fernwake::foundation::VideoSource, fernwake::foundation::SecondarySource,
                              const std::shared_ptr<app::PopupSequence>&, app::Currency) override {}
};

const std::vector<std::string>& EventLines() {
  static const std::vector<std::string> lines = {
      "zovUzidEvent.milestoneCurrencyToGoldPrice = 0.25",
      "zovUzidEvent.goldPass.iap = zov_pass",
      "zovUzidEvent.m1.type = milestonesEventMilestone",
      "zovUzidEvent.m1.milestone = 10",
      "zovUzidEvent.milestonesEventBoosts.maxBoostsPerDay = 3",
      "zovUzidEvent.milestonesEventBoosts.a.type = milestonesEventBoost",
      "zovUzidEvent.milestonesEventBoosts.a.boostType = MilestonesEventMultipliedEventCurrency",
      "zovUzidEvent.milestonesEventBoosts.a.durationInMinutes = 10",
      "zovUzidEvent.milestonesEventBoosts.a.multiplier = 2",
      "zovUzidEvent.milestonesEventBoosts.b.type = milestonesEventBoost",
      "zovUzidEvent.milestonesEventBoosts.b.boostType = MilestonesEventWalkersEventCurrency",
      "zovUzidEvent.milestonesEventBoosts.b.durationInMinutes = 5",
      "zovUzidEvent.milestonesEventBoosts.c.type = milestonesEventBoost",
      "zovUzidEvent.milestonesEventBoosts.c.boostType = CollectProfit",
      "zovUzidEvent.milestonesEventBoosts.c.durationInMinutes = 5",
  };
  return lines;
}

struct World : fernwake::fuzzing::EventWorld {
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  app::Properties balance{
      app::PropertiesFileParser::ParsePropertyFileFormat(*::host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  OneOrganizerRoster roster;
  NoFacilities facilities;
  InputVideos videos;
  economy::BoostsManager boosts{StorageDictionary(), runner, facilities, roster};
  events::EventDirector::EventDependencies dependencies;
  std::unique_ptr<milestones::ZovUzidEvent> event;
};

void Check(milestones::MilestonesEventBoostsModule& module) {
  if (module.TotalStarted() < 0 || module.TotalStarted() > module.MaxBoostsPerDay()) std::abort();
  if (module.CurrentIndex() < 0 || module.CurrentIndex() >= module.TotalBoosts()) std::abort();
  const std::vector<uint8_t> first = SaveGameSerialization::ToBytes(*module.Serialize().InternalDictionary());
  const std::vector<uint8_t> second = SaveGameSerialization::ToBytes(*module.Serialize().InternalDictionary());
  if (first != second) std::abort();
}

void ParseTexts(std::string_view text, const app::Properties& balance) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  (void)milestones::ZovUzidEventProperties::ParseProperties(lines, balance.BuildingPropertiesList());
  (void)milestones::ZuderAdazuvEventProperties::ParseProperties(lines, balance.BuildingPropertiesList());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = [] {
    auto* w = fernwake::fuzzing::StartEventWorld<World>();
    w->dependencies.RoutineRunner = &w->runner;
    w->dependencies.RequestableAssets = &w->assets;
    w->dependencies.PopupManager = &w->popups;
    w->dependencies.Properties = &w->balance;
    w->dependencies.BoostsManager = &w->boosts;
    w->dependencies.EventVideoAdsManager = &w->videos;
    w->event = std::make_unique<milestones::ZovUzidEvent>(
        30.0 * 24 * 3600, events::ZovUzidEventSpecs("R-1", "", EventLines()), w->dependencies);
    w->event->Initialize();
    return w;
  }();

  if (size % 2 == 0) {
    ParseTexts(FuzzInputText(data, size), world->balance);
    return 0;
  }
  // The first half is the node, the rest drives the steps.
  const size_t split = size / 2;
  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, split));
  } catch (const SaveFormatError&) {
    root = nullptr;
  }
  milestones::ZovUzidEvent& event = *world->event;
  const milestones::MilestonesEventProperties* properties = event.EventProperties();
  if (properties == nullptr) std::abort();
  milestones::MilestonesEventBoostsModule module(root ? StorageDictionary(root) : StorageDictionary(), event, event,
                                                 *properties, world->dependencies);
  module.Activate();
  Check(module);
  for (size_t i = split; i < size; ++i) {
    const uint8_t step = data[i];
    world->videos.ready = (step & 1) != 0;
    world->videos.watched = (step & 2) != 0;
    if ((step & 4) != 0) module.WatchVideo(nullptr);
    world->clock.Advance(static_cast<double>(step >> 3) * 1800.0);
    world->host.Step(1);
    Check(module);
  }
  module.Release();
  // The next input starts with no boost of the event running.
  world->clock.Advance(2 * 24 * 3600.0);
  world->host.Step(1);
  return 0;
}
