/*
 * Joins a real BreedingManager and real HabitatAnimalSlots to plain doubles whose public fields a
 * test writes directly. BreedingTest owns the doubles by value and the park only points at them,
 * so a test moves the habitat or takes the center away by editing the park's pointers. Such an
 * edit tells nobody: apart from Suspend, the test raises the matching event itself. Manager()
 * builds on the fields as they stand, StartSon puts the male baby into the first slot, and Pass
 * moves the time and then steps the host.
 */
#pragma once
// The breeding tests' ground: a habitat double with a son and a daughter of the test habitat, a
// breeding center that a test suspends, a park of one island (and a warehouse found only by
// identifier) and notifications that may always be scheduled, over the habitat fixture.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/properties/properties_file_parser.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_slot.h"
#include "habitats/habitat_fixture.h"

namespace fernwake::habitats::testing {

using foundation::AnimalAge;
using foundation::AnimalGender;
using persistence::StorageDictionary;
using State = island::IHabitatAnimalSlot::State;

// Level records of the test habitat's babies.
constexpr size_t SonLevel = 3, DaughterLevel = 4;

class BreedingTestHabitat final : public IBreedingHabitat {
 public:
  island::BuildingState State() const override { return island::BuildingState::Normal; }
  const app::UpspeedableProcessBase* ConstructionUpspeedableProcess() const override { return nullptr; }
  std::vector<island::IHabitatAnimalSlot*> AnimalSlots() const override { return {son.get(), daughter.get()}; }
  const std::string& UniqueIdentifier() const override { return uid; }
  foundation::AnimalType AnimalType() const override { return son->AnimalType(); }
  // Null for every age but Baby, and also for a baby whose pointer a test has reset, so callers
  // must check the result.
  HabitatAnimalSlot* TryGetHabitatAnimal(AnimalAge age, AnimalGender gender) const override {
    if (age != AnimalAge::Baby) return nullptr;
    if (gender == AnimalGender::Male) return son.get();
    if (gender == AnimalGender::Female) return daughter.get();
    return nullptr;
  }
  bool CanBreedAnimal(AnimalGender gender) const override {
    // A test may say the family or the objects are not ready for that baby yet.
    if (gender == AnimalGender::Male && !sonReady) return false;
    if (gender == AnimalGender::Female && !daughterReady) return false;
    // With the ready flags up the real slot decides: a son already in Breeding or
    // BreedingReadyToReveal is refused, and so is a missing baby.
    const HabitatAnimalSlot* slot = TryGetHabitatAnimal(AnimalAge::Baby, gender);
    return slot && slot->CurrentState() == State::RequiresBreeding;
  }
  std::weak_ptr<const void> Lifetime() const override { return lifetime.Get(); }
  HabitatBuilding* Building() const override { return nullptr; }

  std::string uid;
  std::unique_ptr<HabitatAnimalSlot> son, daughter;
  bool sonReady = true, daughterReady = true;
  // Declared last and therefore destroyed first, ahead of the son and daughter.
  host::LifetimeToken lifetime;
};

class BreedingTestCenter final : public IBreedingCenter {
 public:
  bool IsSuspended() const override { return suspended; }
  bool HasBuildingView() const override { return true; }
  host::Event<>& SuspensionChangedEvent() override { return suspensionChanged; }
  std::weak_ptr<const void> Lifetime() const override { return lifetime.Get(); }
  // The flag is set before the event is raised, so a handler that asks IsSuspended reads the new
  // value. The event is raised even when the value stays the same.
  void Suspend(bool value) {
    suspended = value;
    suspensionChanged.Raise();
  }

  bool suspended = false;
  host::Event<> suspensionChanged;
  host::LifetimeToken lifetime;
};

// One island with a center and its habitats, and a warehouse of habitats found only by identifier.
class BreedingTestPark final : public IBreedingPark {
 public:
  IBreedingCenter* FindBreedingCenter() override { return center; }
  std::vector<IBreedingHabitat*> CurrentIslandHabitats() override { return island; }
  // Looks on the island before the warehouse, so the island wins if both hold the identifier. A
  // habitat moved to the warehouse leaves CurrentIslandHabitats but is still found here.
  IBreedingHabitat* FindHabitat(std::string_view uid) override {
    for (auto* list : {&island, &warehouse})
      for (IBreedingHabitat* habitat : *list)
        if (habitat->UniqueIdentifier() == uid) return habitat;
    return nullptr;
  }
  host::Event<>& BuildingsChangedEvent() override { return changed; }

  IBreedingCenter* center = nullptr;
  std::vector<IBreedingHabitat*> island, warehouse;
  host::Event<> changed;
};

class BreedingTestNotifications final : public island::ILocalNotificationManager {
 public:
  bool CanScheduleNotifications(island::NotificationChannelId) const override { return true; }
  void RegisterNotificationProvider(island::INotificationProvider* provider) override { providers.push_back(provider); }
  // Empties the whole list whichever provider is named, so an empty list shows that some provider
  // unregistered, not which one.
  void UnregisterNotificationProvider(island::INotificationProvider*) override { providers.clear(); }
  std::vector<island::INotificationProvider*> providers;
};

class BreedingTest : public HabitatTest {
 protected:
  // The members are already built when this body runs, so their addresses can go into the park.
  // The park holds bare pointers, which stay good as long as the fixture.
  BreedingTest() {
    gameState.EarnLevels(5);
    park.center = &center;
    park.island.push_back(&habitat);
    habitat.uid = "habitat-1";
    habitat.son = AnimalSlot(SonLevel);
    habitat.daughter = AnimalSlot(DaughterLevel);
  }
  std::unique_ptr<HabitatAnimalSlot> AnimalSlot(size_t level, StorageDictionary node = {}) {
    const auto& records = Habitat();
    return std::make_unique<HabitatAnimalSlot>(std::move(node), timing, gameState, stats, runner, helicopters,
                                               properties.GoldCostBucketsProperties(), records,
                                               records.LevelPropertiesList().at(level),
                                               Species(records.AnimalType()), popups);
  }
  // Writes property file text and sends it through the real parser. The costs are bracketed lists
  // given as text, and the maximum caps the base chance that failed attempts raise.
  static app::BreedingManagerProperties Group(const std::string& cash, const std::string& gold, int startCount = 1,
                                              float maximum = 0.5f) {
    const auto tree = app::PropertiesFileParser::ParsePropertyFileFormat(
        "breedingManager.breedingSlotStartCount = " + std::to_string(startCount) +
        "\nbreedingManager.breedingSlotCashUnlockCost = " + cash + "\nbreedingManager.breedingSlotGoldUnlockCost = " +
        gold + "\nbreedingManager.breedingBaseChanceMaximum = " + std::to_string(maximum) + "\n");
    return app::BreedingManagerProperties(app::records_detail::RootNode(*tree, "breedingManager"));
  }
  std::unique_ptr<BreedingManager> Manager(StorageDictionary node = {}) {
    return std::make_unique<BreedingManager>(std::move(node), group, gameState, stats, &park, timing,
                                             properties.GoldCostBucketsProperties(), properties.AllAnimalProperties(),
                                             runner, &notifications);
  }
  // Starts the son's breeding in the first slot with a free start.
  BreedingSlot& StartSon(BreedingManager& manager, double seconds, float chance = 0.5f) {
    BreedingSlot& slot = *manager.BreedingSlots().front();
    // Holds the answer of a callback that must have run by the time StartBreeding returns: a price
    // of 0 leaves nothing to wait for.
    bool started = false;
    manager.StartBreeding(habitat, AnimalGender::Male, chance, seconds, slot, app::Currency::CashCurrency(0),
                          [&](bool ok) { started = ok; });
    EXPECT_TRUE(started);
    return slot;
  }
  // The time moves before the step, so work run by the step already sees the new time.
  void Pass(double seconds) {
    Advance(seconds);
    fx.Step();
  }

  // Cash can buy a second and a third slot, for 100 and 200, while gold can buy only the second,
  // for 5.
  app::BreedingManagerProperties group = Group("[100, 200]", "[5]");
  BreedingTestCenter center;
  BreedingTestHabitat habitat;
  BreedingTestPark park;
  BreedingTestNotifications notifications;
};

}  // namespace fernwake::habitats::testing
