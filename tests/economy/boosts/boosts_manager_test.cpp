/*
 * Runs BoostsManager with a fake event roster, fake facilities and a clock moved by hand, and
 * checks how boosts start, end, stack and survive a restart. Boosts start from a parameters object
 * and end through their timer or through a change in their event; the fixture's list of event
 * strings records the order in which that is announced. Saving goes through Serialize into the
 * shared storage node, and a second manager built on the same node stands for the next launch.
 * Time moves in two steps, first the clock and then a frame in which the timers notice it.
 */
#include "economy/boosts/boosts_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/boosts/boost_factory.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"

namespace fernwake::economy {
namespace {

using foundation::DateTime;

// Writing the state field directly sets up a starting situation in silence; MoveTo is the way to
// let listeners know.
struct FakeOrganizer final : IEventOrganizer {
  EventOrganizerState state = EventOrganizerState::Active;
  host::Event<IEventOrganizer&> stateChanged;
  EventOrganizerState State() const override { return state; }
  const RequestableAsset* EventAsset() const override { return nullptr; }
  host::Event<IEventOrganizer&>& StateChangedEvent() override { return stateChanged; }
  // The state changes before the event is raised, so a handler that asks for State() already sees
  // the new one.
  void MoveTo(EventOrganizerState next) {
    state = next;
    stateChanged.Raise(*this);
  }
};

// The transparent comparator lets the map be searched with a string_view without building a
// string. The map owns the organizers, so a reference from Add is good until that id is removed or
// added again.
struct FakeRoster final : IEventRoster {
  std::map<std::string, std::unique_ptr<FakeOrganizer>, std::less<>> organizers;
  host::Event<IEventOrganizer&> removed;
  FakeOrganizer& Add(const std::string& id) { return *(organizers[id] = std::make_unique<FakeOrganizer>()); }
  // Raises the event while the organizer still exists, since handlers receive a reference to it;
  // erasing first would hand them a dead object. An unknown id throws from at().
  void Remove(const std::string& id) {
    removed.Raise(*organizers.at(id));
    organizers.erase(id);
  }
  IEventOrganizer* FindEventOrganizerById(std::string_view id) override {
    auto it = organizers.find(id);
    return it == organizers.end() ? nullptr : it->second.get();
  }
  host::Event<IEventOrganizer&>& EventOrganizerRemovedEvent() override { return removed; }
};

// Counts the attempts and reports success for each, so a test can tell which facilities were
// asked.
struct FakeFacility final : IProfitFacility {
  explicit FakeFacility(foundation::CurrencyType c) : currency(c) {}
  foundation::CurrencyType currency;
  int collected = 0;
  foundation::CurrencyType MainProfitCurrency() const override { return currency; }
  bool TryCollectProfit() override { return ++collected > 0; }
};

// Holds plain pointers and owns none of the facilities; they have to outlive any manager that may
// still collect from them.
struct FakeIsland final : IIslandFacilities {
  std::vector<IProfitFacility*> facilities;
  std::vector<IProfitFacility*> CurrentIslandFacilities() override { return facilities; }
};

using Multiplied = MilestonesEventMultipliedEventCurrencyBoost;
using Walker = MilestonesEventWalkerEventCurrencyBoost;
using MultipliedParameters = MilestonesEventMultipliedEventCurrencyBoostParameters;
using WalkerParameters = MilestonesEventWalkerEventCurrencyBoostParameters;

// Members are built in this order and destroyed in reverse, so the scoped clock goes before the
// clock it refers to. Managers are locals of the tests and therefore die before the roster, island
// and runner they were given.
class BoostsTest : public ::testing::Test {
 protected:
  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{DateTime(2026, 5, 1, 10, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scoped{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  FakeRoster roster;
  FakeIsland island;
  persistence::StorageDictionary node;
  std::vector<std::string> events;

  // The listeners are attached after construction, so whatever the constructor announces while it
  // restores boosts is not recorded. They capture the fixture and not the manager, which keeps
  // them valid when the pointer is handed out.
  std::unique_ptr<BoostsManager> Manager() {
    auto manager = std::make_unique<BoostsManager>(node, runner, island, roster);
    manager->BoostStartedEvent.Subscribe([this](IBoost& b) { events.push_back("started " + Name(b)); });
    manager->BoostEndedEvent.Subscribe([this](IBoost& b) { events.push_back("manager ended " + Name(b)); });
    return manager;
  }
  // Boosts without an event have no identifier, so they all appear as "collect" in the recorded
  // strings.
  static std::string Name(IBoost& b) {
    auto e = dynamic_cast<IEventBoost*>(&b);
    return e ? e->EventIdentifier() : "collect";
  }
  void Advance(double seconds) {
    clock.Advance(seconds);
    fx.Step(1);
  }
};

TEST_F(BoostsTest, DoublingAddsTheWholeOriginalDurationToWhatIsLeft) {
  roster.Add("spring");
  auto manager = Manager();
  ASSERT_TRUE(manager->TryStartBoost(MultipliedParameters(30, "spring", false, 3)));
  auto* boost = manager->FindEventBoostOfType<Multiplied>("spring");
  ASSERT_NE(boost, nullptr);
  EXPECT_EQ(boost->OriginalDuration(), 1800.0);
  EXPECT_EQ(boost->Multiplier(), 3);
  Advance(20 * 60);
  EXPECT_NEAR(boost->Process().RemainingTimeSeconds(), 600.0, 1e-6);
  // At this point 600 of the 1800 seconds are left. Doubling adds the full 1800 and not the
  // remaining 600, which gives 2400 seconds, or 40 minutes from now.
  boost->DoubleTheDuration();
  EXPECT_TRUE(boost->HasDoubleDuration());
  EXPECT_NEAR(boost->Process().RemainingTimeSeconds(), 40 * 60.0, 1e-6);
  EXPECT_EQ(*boost->Process().EndTime(), clock.UtcNow().AddMinutes(40));
}

TEST_F(BoostsTest, TheTimerEndingDropsTheBoostBeforeItsOwnEndEvent) {
  roster.Add("spring");
  auto manager = Manager();
  ASSERT_TRUE(manager->TryStartBoost(WalkerParameters(1, "spring", false)));
  Walker* walker = nullptr;
  ASSERT_TRUE(manager->TryGetBoostOfType(walker));
  // Records the number of active boosts at the moment of the boost's own event. The expected 0
  // proves that the manager had already dropped it, so a listener may start a new boost without
  // meeting the old one.
  walker->BoostEndedEvent.Subscribe([&] {
    events.push_back("own ended, active " + std::to_string(manager->ActiveBoosts().size()));
  });
  // The boost lasts one minute: after 59 seconds it must still run, and after 61 it must be gone.
  Advance(59);
  EXPECT_TRUE(manager->IsBoostActiveForEvent("spring"));
  Advance(2);
  EXPECT_FALSE(manager->IsBoostActiveForEvent("spring"));
  EXPECT_EQ(events, (std::vector<std::string>{"started spring", "manager ended spring", "own ended, active 0"}));
}

TEST_F(BoostsTest, AnEventBoostEndsAtOnceWhenItsOrganizerLeavesActiveOrTheRoster) {
  // No frame is stepped in either pass, so the end has to happen inside the organizer's or the
  // roster's event itself.
  for (bool removeOrganizer : {false, true}) {
    SCOPED_TRACE(removeOrganizer ? "removed" : "expired");
    events.clear();
    FakeOrganizer& organizer = roster.Add("spring");
    auto manager = Manager();
    ASSERT_TRUE(manager->TryStartBoost(MultipliedParameters(30, "spring", false, 2)));
    manager->FindBoostOfType<Multiplied>()->BoostEndedEvent.Subscribe([this] { events.push_back("own ended"); });
    if (removeOrganizer) {
      // The organizer reference dangles after this call, which is why only the other branch looks
      // at the organizer's event.
      roster.Remove("spring");
    } else {
      organizer.MoveTo(EventOrganizerState::Expired);
      EXPECT_TRUE(organizer.stateChanged.Empty()) << "the boost let go of its organizer";
    }
    EXPECT_TRUE(manager->ActiveBoosts().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"started spring", "manager ended spring", "own ended"}));
    EXPECT_TRUE(roster.removed.Empty());
    // The manager is still alive when the organizers are destroyed here, so by now no boost may
    // hold on to one.
    roster.organizers.clear();
  }
}

TEST_F(BoostsTest, StartingFailsForAnUnknownClassOrAnEventThatIsNotActive) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"no organizer", [] {}},
      {"organizer pending", [this] { roster.Add("spring").state = EventOrganizerState::Pending; }},
      {"organizer expired", [this] { roster.Add("spring").state = EventOrganizerState::Expired; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty roster; otherwise the organizer of the case before would
    // decide the result.
    roster.organizers.clear();
    events.clear();
    c.arrange();
    auto manager = Manager();
    EXPECT_FALSE(manager->TryStartBoost(WalkerParameters(30, "spring", false)));
    EXPECT_TRUE(manager->ActiveBoosts().empty());
    // The end ran through the manager even though no start was announced.
    EXPECT_EQ(events, (std::vector<std::string>{"manager ended spring"}));
  }
  auto manager = Manager();
  events.clear();
  // The plain base parameters match no concrete boost, so the start fails before there is a boost
  // to end. Unlike the cases above, not even an end is announced.
  EXPECT_FALSE(manager->TryStartBoost(EventBoostParameters(30, "spring", false)));
  EXPECT_TRUE(events.empty());
}

TEST_F(BoostsTest, FindsBoostsByClassAndByEvent) {
  roster.Add("a");
  roster.Add("b");
  auto manager = Manager();
  ASSERT_TRUE(manager->TryStartBoost(MultipliedParameters(30, "a", false, 2)));
  ASSERT_TRUE(manager->TryStartBoost(WalkerParameters(30, "a", false)));
  ASSERT_TRUE(manager->TryStartBoost(MultipliedParameters(30, "b", false, 5)));
  // Two boosts of this class run, with multipliers 2 and 5; a search by class alone returns the
  // one started first.
  EXPECT_EQ(manager->FindBoostOfType<Multiplied>()->Multiplier(), 2);
  EXPECT_EQ(manager->FindEventBoostOfType<Multiplied>("b")->Multiplier(), 5);
  // Class and event must both match: a walker boost runs for "a" and a multiplied one for "b", yet
  // neither answers this.
  EXPECT_EQ(manager->FindEventBoostOfType<Walker>("b"), nullptr);
  EXPECT_EQ(manager->GetBoostsOfType<Multiplied>().size(), 2u);
  EXPECT_EQ(manager->FindBoostOfType<CollectProfitBoost>(), nullptr);
}

TEST_F(BoostsTest, CollectProfitCollectsOnlyCashFacilities) {
  // Declared before the manager, so that they are destroyed after it.
  FakeFacility cash(foundation::CurrencyType::Cash), gold(foundation::CurrencyType::Gold),
      cash2(foundation::CurrencyType::Cash);
  island.facilities = {&cash, &gold, &cash2};
  auto manager = Manager();
  ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(5)));
  IBoost& boost = *manager->ActiveBoosts().front();
  EXPECT_EQ(boost.BoostType(), foundation::BoostType::CollectProfit);
  EXPECT_TRUE(boost.HasAction());
  boost.ExecuteAction();
  EXPECT_EQ(cash.collected, 1);
  EXPECT_EQ(gold.collected, 0);
  EXPECT_EQ(cash2.collected, 1);
}

TEST_F(BoostsTest, WritesTheNodeKeysInOrderAndRestoresThem) {
  roster.Add("spring");
  {
    auto manager = Manager();
    ASSERT_TRUE(manager->TryStartBoost(MultipliedParameters(30, "spring", true, 4)));
    manager->Serialize();
  }
  auto boosts = node.GetStorageDicts(BoostsManager::ActiveBoostsKey);
  ASSERT_EQ(boosts.size(), 1u);
  std::vector<std::string> keys;
  // Collects the keys in stored order, so the comparison fails on a moved key as well as on a
  // missing or renamed one.
  for (const auto& entry : *boosts[0].InternalDictionary()) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"Multiplier", "EventIdentifier", "HasDoubleDuration", "BoostType",
                                            "Process", "OriginalDuration"}));
  // The type is saved as a number, 2 for this class and 3 for the walker, so renumbering the enum
  // would turn saved boosts into others.
  EXPECT_EQ(boosts[0].Get<int32_t>("BoostType", 0), 2);

  // The minute passes while no manager exists. The timer is restored by its end time, so 29 of the
  // 30 minutes remain, while the original duration stays at 1800 seconds for a later doubling.
  Advance(60);
  auto manager = Manager();
  ASSERT_EQ(manager->ActiveBoosts().size(), 1u);
  auto* restored = manager->FindEventBoostOfType<Multiplied>("spring");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Multiplier(), 4);
  EXPECT_TRUE(restored->HasDoubleDuration());
  EXPECT_EQ(restored->OriginalDuration(), 1800.0);
  EXPECT_NEAR(restored->Process().RemainingTimeSeconds(), 29 * 60.0, 1e-6);
}

TEST_F(BoostsTest, ABoostWhoseEndPassedWhileClosedEndsAtTheNextFrame) {
  {
    auto manager = Manager();
    ASSERT_TRUE(manager->TryStartBoost(CollectProfitBoostParameters(10)));
    manager->Serialize();
  }
  // Moves only the clock, without a frame. The new manager therefore still lists the boost, and
  // its end comes in the step below, when the listeners are already attached; an end inside the
  // constructor would go unheard.
  clock.Advance(3600);
  events.clear();
  auto manager = Manager();
  ASSERT_EQ(manager->ActiveBoosts().size(), 1u);
  fx.Step(1);
  EXPECT_TRUE(manager->ActiveBoosts().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"manager ended collect"}));
}

TEST_F(BoostsTest, DamagedOrStaleEntriesAreSkippedAndTheRestRestored) {
  std::vector<std::string> logged;
  int sink = host::EngineLog::AddSink([&](const host::LogEntry& e) {
    if (e.level == host::LogLevel::Error) logged.push_back(e.text);
  });
  roster.Add("live");
  // Builds one saved boost by hand. A record without an end time stands for a timer that was
  // stopped; a running one gets five minutes, matching the 300 seconds of original duration.
  auto entry = [](int type, const char* id, bool running) {
    persistence::StorageDictionary d;
    d.Set("EventIdentifier", std::string(id));
    d.Set("BoostType", type);
    foundation::RoutineActionRecord record;
    if (running) record.EndTime = foundation::TrustedClock::UtcNow().AddMinutes(5);
    d.Set("Process", persistence::WriteRoutineActionRecord(record));
    d.Set("OriginalDuration", 300.0);
    return d;
  };
  std::vector<persistence::StorageDictionary> list = {
      entry(0, "live", true),   // unknown type: logged, skipped
      entry(9, "live", true),   // no such boost: logged, skipped
      entry(3, "gone", true),   // its event is gone
      entry(3, "live", false),  // stopped timer
      entry(3, "live", true),
  };
  // The entries are storage dictionaries already, so the converter passes them through as they
  // are.
  node.Set(BoostsManager::ActiveBoostsKey, list, [](const persistence::StorageDictionary& d) { return d; });
  auto manager = Manager();
  // The sink writes to a local vector, so it is removed before the first ASSERT that could leave
  // the test early.
  host::EngineLog::RemoveSink(sink);
  ASSERT_EQ(manager->ActiveBoosts().size(), 1u);
  EXPECT_EQ(manager->FindBoostOfType<Walker>()->EventIdentifier(), "live");
  // Only the two bad type numbers, 0 and 9, are errors. A vanished event and a stopped timer are
  // ordinary after a pause and are dropped without an error entry.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("Unknown boost type read from storage"), std::string::npos);
  // The factory itself throws on type 0; the manager turns the same failure into a log entry, so
  // one bad record does not cost the player the rest.
  EXPECT_THROW(BoostFactory::ConstructBoost(entry(0, "live", true), {runner, island, roster}, nullptr),
               UnknownBoostTypeError);
}

}  // namespace
}  // namespace fernwake::economy
