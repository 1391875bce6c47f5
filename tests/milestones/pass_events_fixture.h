/*
 * Builds a working event system for the two pass kinds, so that tests can give it records and
 * watch real events start and end. A record goes through Create into the roster, whose organizer
 * starts the event in the director as the test steps on; RunningEvent then finds it there by id.
 * Organizers reach the director through a raw pointer, and the kinds are registered in tables
 * shared by the whole process, so setup and teardown keep a fixed order.
 */
#pragma once
// The two pass kinds over a real roster, director and boosts manager: the kinds registered, the
// event video budget scripted, and helpers to make a kind's feed record and find its running event.

#include <memory>
#include <string>
#include <vector>

#include "economy/boosts/boosts_manager.h"
#include "economy/rewards/rewards_fixture.h"
#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/director/event_roster.h"
#include "events/feed/live_ops_event_parser.h"
#include "events/test_event.h"
#include "milestones/kinds/pass_events.h"
#include "milestones/milestones_fixture.h"

namespace fernwake::milestones::testing {

using events::EventOrganizerState;
using foundation::DateTime;

// A small properties text of the kind's root group: the required keys and two milestones.
std::vector<std::string> KindLines(const std::string& root, const std::string& product, bool withPrice = true) {
  std::vector<std::string> lines;
  // Leaving the price out drops a required key, which gives a text that fails to parse. With the
  // root zovUzidEvent this line reads zovUzidEvent.milestoneCurrencyToGoldPrice = 0.25.
  if (withPrice) lines.push_back(root + ".milestoneCurrencyToGoldPrice = 0.25");
  // m1 gives 5 Gold free at 10 points, m2 gives 100 Cash at 20 but only with the pass.
  for (const std::string& line : std::vector<std::string>{
           ".canSkipMilestones = true", ".goldPass.iap = " + product, ".m1.type = milestonesEventMilestone",
        ".m1.milestone = 10", ".m1.freeCurrencyReward = [Gold,5]", ".m2.type = milestonesEventMilestone",
        ".m2.milestone = 20", ".m2.goldPassCurrencyReward = [Cash,100]"})
    lines.push_back(root + line);
  return lines;
}

// A bought store product of a category, named as the store names it.
class BoughtProduct final : public economy::ConsumableProduct {
 public:
  BoughtProduct(app::StoreProductCategory category, std::string name) : _category(category) {
    _record.GameProductName = std::move(name);
  }
  app::StoreProductCategory Category() const override { return _category; }
  std::string Title() const override { return "Gold Pass (" + _record.GameProductName + ")"; }
  int32_t CraneCount() const override { return 0; }
  // The product has no contents of its own: whatever a purchase grants has to come from the event
  // that takes it.
  std::optional<app::Reward> ToReward(const app::BuildingPropertiesList&) const override { return std::nullopt; }
  const app::FERNStoreProduct& Product() const override { return _record; }

 private:
  app::StoreProductCategory _category;
  app::FERNStoreProduct _record;
};

// A park without facilities, for the boosts manager.
class NoFacilities final : public economy::IIslandFacilities {
 public:
  std::vector<economy::IProfitFacility*> CurrentIslandFacilities() override { return {}; }
};

class PassEventsTest : public MilestonesTest {
 protected:
  PassEventsTest() {
    // Comes before director and roster are built, so that the kinds are known by the time either
    // has an event or a record to handle.
    RegisterPassEventKinds();
    director = std::make_unique<events::LiveEventDirector>(persistence::StorageDictionary());
    roster = std::make_unique<events::LiveEventRoster>(persistence::StorageDictionary());
    // Works on references to the facilities and the roster, so both are there before it and have
    // to outlive it.
    boosts = std::make_unique<economy::BoostsManager>(persistence::StorageDictionary(), runner, facilities, *roster);
    eventDependencies.BoostsManager = boosts.get();
    eventDependencies.EventVideoAdsManager = &videos;
    eventDependencies.RoutineRunner = &runner;
    eventDependencies.RequestableAssets = &assets;
    eventDependencies.PopupManager = &popups;
    eventDependencies.GameState = gameState.get();
    eventDependencies.Properties = balance.get();
    organizerDependencies.EventDirector = director.get();
    organizerDependencies.EventRoster = roster.get();
    organizerDependencies.RoutineRunner = &runner;
    organizerDependencies.PopupManager = &popups;
    organizerDependencies.GameState = gameState.get();
    organizerDependencies.GameStats = &stats;
    organizerDependencies.RequestableAssets = &assets;
    organizerDependencies.AllEventsProperties = &balance->AllEventsProperties();
    // Director and roster are both resolved before either is initialized, so neither starts up
    // next to a half-wired partner.
    director->ResolveDependencies(eventDependencies);
    roster->ResolveDependencies(organizerDependencies);
    roster->Initialize();
    director->Initialize();
  }
  // Director and roster are released while every object is still alive. Only then are they
  // destroyed, users before what they use: the boosts manager before the roster, the roster before
  // the director. The shared tables are emptied last, so the next test can register the kinds
  // anew.
  ~PassEventsTest() override {
    if (director) director->Release();
    if (roster) roster->Release();
    boosts.reset();
    roster.reset();
    director.reset();
    events::EventFactory::ResetForTests();
    events::LiveOpsEventValidator::ResetKindChecksForTests();
  }

  static ZovUzidEventOrganizerSpecs ZovUzid(const std::string& id, DateTime start, DateTime end,
                                            std::vector<std::string> lines = KindLines("zovUzidEvent", "zov_pass")) {
    return ZovUzidEventOrganizerSpecs(events::ZovUzidEventSpecs(id, "", std::move(lines)), 0, start, end, std::nullopt);
  }
  static ZuderAdazuvEventOrganizerSpecs ZuderAdazuv(const std::string& id, DateTime start, DateTime end,
                                                    const std::string& product = "zuder_pass") {
    return ZuderAdazuvEventOrganizerSpecs(
        events::ZuderAdazuvEventSpecs(id, "", KindLines("zuderAdazuvEvent", product)), 0, start, end, std::nullopt);
  }
  // Counts from the test clock; a negative value lies in the past, so a window that begins at
  // In(-1) is already open.
  DateTime In(double seconds) const { return clock.UtcNow().AddSeconds(seconds); }

  events::EventOrganizerBase* Create(foundation::EventType type, const events::IEventOrganizerSpecs& specs) {
    return roster->CreateOrUpdateEventOrganizer(type, specs, true);
  }
  // Finds an event the director still holds, whatever its state, so an expired one waiting on its
  // offer is found too. Null before the event has started and after it is gone.
  template <class TEvent>
  TEvent* RunningEvent(const std::string& id) const {
    for (TEvent* event : director->GetEvents<TEvent>())
      if (event->Identifier() == id) return event;
    return nullptr;
  }

  events::testing::FakeRequestableAssets assets;
  events::EventDirector::EventDependencies eventDependencies;
  events::EventOrganizerDependencies organizerDependencies;
  std::unique_ptr<events::LiveEventDirector> director;
  std::unique_ptr<events::LiveEventRoster> roster;
  NoFacilities facilities;
  economy::testing::ScriptedVideoBudget videos;
  std::unique_ptr<economy::BoostsManager> boosts;
};

}  // namespace fernwake::milestones::testing
