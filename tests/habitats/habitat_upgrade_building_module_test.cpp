/*
 * Tests the module that derives a habitat's level from its animal slots. Module() builds it for a
 * habitat of the test balance, Arrive() takes one slot through payment, purchase and delivery, and
 * Follow() records the module's events as short texts. An arrival should raise the level, lift the
 * suspension and forward the slot's change, in that order. Further tests cover the questions about
 * members and babies, the way through a save, and the end of events and timers after Release().
 * The currencies and cards live in the shared game state, which the slots watch.
 */
#include "habitats/habitat_upgrade_building_module.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/device/record_reads.h"
#include "habitats/habitat_fixture.h"

namespace fernwake::habitats {
namespace {

using persistence::StorageDictionary;
using SlotState = HabitatAnimalSlot::State;

class HabitatUpgradeModuleTest : public testing::HabitatTest {
 protected:
  std::unique_ptr<HabitatUpgradeBuildingModule> Module(const std::string& habitat = "testHabitat",
                                                       StorageDictionary node = {}) {
    // The species is looked up by the habitat's own animal type, so naming another habitat changes
    // the slots and the species together.
    const auto& record = Habitat(habitat);
    return std::make_unique<HabitatUpgradeBuildingModule>(std::move(node), record, timing, gameState, stats, runner,
                                                          helicopters, properties.GoldCostBucketsProperties(),
                                                          Species(record.AnimalType()), Card(), popups);
  }
  // Buys and delivers the slot's animal instantly, paying for it first.
  void Arrive(HabitatAnimalSlot& slot) {
    // Cards come before the currency, and both before UnlockSlot. Each gift can change a slot's
    // state and so raise events ahead of the purchase itself.
    GiveCards(slot.CardCost().Value());
    Give(slot.UnlockInstantCost());
    // A baby has to be bred before it can be bought. The check leaves alone one that a test has
    // already taken through breeding.
    if (slot.Age() == foundation::AnimalAge::Baby && !slot.WasBredSuccessfully()) slot.SetBredSuccessful();
    // The last argument makes the purchase instant, so the slot goes straight to Delivering. With
    // false it would be Unlocking until its timer runs out.
    slot.UnlockSlot("Pip", nullptr, nullptr, true);
    // A failed assertion in a helper returns from the helper only, so the calling test goes on and
    // its later checks fail as well.
    ASSERT_EQ(slot.CurrentState(), SlotState::Delivering);
    slot.Unlock();
  }
  // The module's events as they come: "slot", "level <n>", "suspension", "reward".
  std::vector<std::string>& Follow(HabitatUpgradeBuildingModule& module) {
    // The callbacks write to the fixture's list, which outlives the modules held by the tests.
    // Following a second module in one test would mix its events into the same list.
    module.AnimalSlotStateChangedEvent.Subscribe([this] { events.push_back("slot"); });
    module.UpgradedEvent().Subscribe([this](int32_t level) { events.push_back("level " + std::to_string(level)); });
    module.SuspensionChangedEvent().Subscribe([this] { events.push_back("suspension"); });
    module.AnimalSlotUnlockRewardReceivedEvent.Subscribe(
        [this](const app::Currency&, const foundation::decimal&) { events.push_back("reward"); });
    return events;
  }

  std::vector<std::string> events;
};

TEST_F(HabitatUpgradeModuleTest, EachArrivalRaisesTheLevelByOne) {
  gameState.EarnLevels(4);
  auto module = Module();
  const auto& slots = module->HabitatAnimalSlots();
  ASSERT_EQ(slots.size(), 4u);
  std::vector<std::string> keys;
  for (const auto& slot : slots) keys.push_back(slot->BaseKey());
  EXPECT_EQ(keys, (std::vector<std::string>{"father", "mother", "son", "daughter"}));
  EXPECT_EQ(module->Level(), 0);
  EXPECT_EQ(module->MaxLevel(), 4);
  // A habitat without animals is suspended. The first arrival has to lift that, and later ones
  // must not bring it back.
  EXPECT_TRUE(module->IsSuspended());
  EXPECT_EQ(module->UpgradeState(), island::UpgradeState::Idle);
  auto& seen = Follow(*module);
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    seen.clear();
    Arrive(*slots[i]);
    EXPECT_EQ(module->Level(), i + 1);
    EXPECT_EQ(module->AnimalCount(), i + 1);
    EXPECT_FALSE(module->IsSuspended());
    // The new level, then the suspension, then the slot's change; the reward once.
    const std::string level = "level " + std::to_string(i + 1);
    // Paying and buying already raise slot events, so the sequence is searched from the level
    // event onwards, not from the start of the list.
    const auto at = std::find(seen.begin(), seen.end(), level);
    ASSERT_NE(at, seen.end()) << "the level is raised";
    // The level event and the two after it make a distance of at least 3. Without this check the
    // two reads below could go past the end.
    ASSERT_GE(std::distance(at, seen.end()), 3);
    EXPECT_EQ(*(at + 1), "suspension");
    EXPECT_EQ(*(at + 2), "slot");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), level), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "reward"), 1);
  }
  EXPECT_TRUE(module->IsMaxLevel());
  EXPECT_FALSE(module->CanUnlockAnimal());
}

// The shipped habitats with a baby: both parents must be slots (breeding needs them unlocked), and
// the babies come after them, where the breeding center looks for them.
TEST_F(HabitatUpgradeModuleTest, EveryShippedHabitatWithABabyHasBothParentsFirst) {
  using foundation::AnimalAge;
  using foundation::AnimalGender;
  // The habitats to check come from the properties file in the resources, so a new habitat there
  // is covered without changing this test.
  const app::Properties shipped{
      app::PropertiesFileParser::ParsePropertyFileFormat(*host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  int breeding = 0;
  for (const app::TARNBuildingProperties* building : shipped.BuildingPropertiesList().AllBuildings()) {
    // The list holds buildings of other kinds too; the cast gives null for them.
    if (!dynamic_cast<const app::HabitatBuildingProperties*>(building)) continue;
    SCOPED_TRACE(building->BaseKey());
    auto module = Module(building->BaseKey());
    const auto& slots = module->HabitatAnimalSlots();
    // Gives end() when no slot has this age and gender, so the results must be checked before they
    // are compared by position.
    const auto find = [&](AnimalAge age, AnimalGender gender) {
      return std::find_if(slots.begin(), slots.end(),
                          [&](const auto& slot) { return slot->Age() == age && slot->Gender() == gender; });
    };
    const auto firstBaby = std::find_if(slots.begin(), slots.end(),
                                        [](const auto& slot) { return slot->Age() == AnimalAge::Baby; });
    // A habitat without a baby cannot breed and needs no parents in its list.
    if (firstBaby == slots.end()) continue;
    ++breeding;
    const auto father = find(AnimalAge::Adult, AnimalGender::Male);
    const auto mother = find(AnimalAge::Adult, AnimalGender::Female);
    ASSERT_TRUE(father != slots.end()) << "no adult male slot";
    ASSERT_TRUE(mother != slots.end()) << "no adult female slot";
    EXPECT_LT(father, firstBaby);
    EXPECT_LT(mother, firstBaby);
    // Being ahead of the baby is not enough: exactly two slots come first, so the father and the
    // mother are indices 0 and 1 and the babies start at 2.
    EXPECT_EQ(std::distance(slots.begin(), firstBaby), 2);
  }
  // Without this count the test would pass without checking a single family if no habitat had a
  // baby.
  EXPECT_GT(breeding, 0) << "no shipped habitat offers breeding";
}

TEST_F(HabitatUpgradeModuleTest, ASlotChangeThatKeepsTheLevelIsForwardedAlone) {
  auto module = Module();
  auto& seen = Follow(*module);
  GiveCards(1);  // the father becomes buyable
  EXPECT_EQ(seen, std::vector<std::string>{"slot"});
  EXPECT_FALSE(module->IsUnlockingAnimal());
  // The purchase is not instant here, so the slot stays in Unlocking and its timer has to run.
  module->HabitatAnimalSlots()[0]->UnlockSlot("Rocky", nullptr, nullptr, false);
  EXPECT_TRUE(module->IsUnlockingAnimal());
  EXPECT_FALSE(module->IsReadyForDelivery());
  // The time moves past the end of the unlock, and the step after it gives the host a frame in
  // which the finished timer is noticed.
  Advance(601);
  fx.Step();
  EXPECT_TRUE(module->IsReadyForDelivery());
  // Buyable, unlocking and ready for delivery all leave the number of unlocked animals at 0, so
  // the level and the suspension stay as they are.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "suspension"), 0);
}

TEST_F(HabitatUpgradeModuleTest, AtMaximumOnceEverySlotIsUnlockedEvenWithASingleSlot) {
  // The maximum is reached when the arrivals equal the number of slots: one of one is enough, one
  // of two is not. A single slot must not count as full before its animal is there.
  struct Case {
    const char* habitat;
    size_t arrivals;
    bool max;
  } cases[] = {{"singleHabitat", 0, false}, {"singleHabitat", 1, true}, {"adultsHabitat", 1, false},
               {"adultsHabitat", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.habitat) + " " + std::to_string(c.arrivals));
    auto module = Module(c.habitat);
    for (size_t i = 0; i < c.arrivals; ++i) Arrive(*module->HabitatAnimalSlots()[i]);
    EXPECT_EQ(module->IsMaxLevel(), c.max);
  }
}

TEST_F(HabitatUpgradeModuleTest, CanUnlockAnimalLooksAtOneMemberOnlyWithBothAgeAndGender) {
  using foundation::AnimalAge;
  using foundation::AnimalGender;
  auto module = Module();
  Arrive(*module->HabitatAnimalSlots()[0]);  // the father
  EXPECT_FALSE(module->CanUnlockAnimal(AnimalAge::Adult, AnimalGender::Male));
  EXPECT_TRUE(module->CanUnlockAnimal(AnimalAge::Adult, AnimalGender::Female));
  // The father's slot is taken, so an answer that looked at him alone would be false. The missing
  // gender drops the age as well, and the free mother makes it true.
  EXPECT_TRUE(module->CanUnlockAnimal(AnimalAge::Adult, std::nullopt)) << "without a gender: any member";
  EXPECT_TRUE(module->CanUnlockAnimal());
}

// Babies are found by their age: a habitat without babies, or with fewer members than two adults
// and two babies, answers without reading past its slots.
TEST_F(HabitatUpgradeModuleTest, TheBabyQueryFindsBabiesByAge) {
  auto adults = Module("adultsHabitat");
  EXPECT_FALSE(adults->HasBabyAnimalInBreedingCenter());
  Arrive(*adults->HabitatAnimalSlots()[0]);
  EXPECT_FALSE(adults->HasBabyAnimalInBreedingCenter()) << "adults count as bred, but are no babies";

  gameState.EarnLevels(4);
  auto pair = Module("triceratopsHabitat");  // a father, a mother and a son: no fourth slot
  ASSERT_EQ(pair->HabitatAnimalSlots().size(), 3u);
  HabitatAnimalSlot& son = *pair->HabitatAnimalSlots()[2];
  ASSERT_EQ(son.Age(), foundation::AnimalAge::Baby);
  EXPECT_FALSE(pair->HasBabyAnimalInBreedingCenter());
  // The baby counts from here until it is bought: while breeding, after the breeding has finished,
  // and once it is revealed.
  son.SetBreedingInProgress();
  EXPECT_TRUE(pair->HasBabyAnimalInBreedingCenter());
  son.BreedingFinished(true);
  EXPECT_TRUE(pair->HasBabyAnimalInBreedingCenter());
  son.SetBabyIsReadyToReveal(false);
  EXPECT_TRUE(pair->HasBabyAnimalInBreedingCenter()) << "bred, not yet bought";
  // The son is already bred, so Arrive() skips that step and only pays, buys and delivers. Once
  // unlocked he no longer belongs to the breeding center.
  Arrive(son);
  EXPECT_FALSE(pair->HasBabyAnimalInBreedingCenter());
}

TEST_F(HabitatUpgradeModuleTest, TheFamilyComesBackFromTheSave) {
  StorageDictionary node;
  {
    auto module = Module("testHabitat", node);
    // The mother arrives while the father is only bought, so slot 1 is ahead of slot 0. The level
    // has to count unlocked slots and not follow their order.
    Arrive(*module->HabitatAnimalSlots()[1]);
    GiveCards(1);
    module->HabitatAnimalSlots()[0]->UnlockSlot("Rocky", nullptr, nullptr, false);
    // The returned node is not used: the test reads the save back through its own node, so the
    // module's copy and this one must share their content.
    module->Serialize();
  }
  auto restored = Module("testHabitat", node);
  // Only the mother counts. The father is still unlocking and brings back his name and state
  // without adding to the level.
  EXPECT_EQ(restored->Level(), 1);
  EXPECT_FALSE(restored->IsSuspended());
  EXPECT_EQ(restored->HabitatAnimalSlots()[1]->CurrentState(), SlotState::Unlocked);
  EXPECT_EQ(restored->HabitatAnimalSlots()[0]->CurrentState(), SlotState::Unlocking);
  EXPECT_EQ(restored->HabitatAnimalSlots()[0]->AnimalName(), "Rocky");
}

// A slot whose level record left the balance keeps its animal in the save.
TEST_F(HabitatUpgradeModuleTest, AnUnknownSlotNodeSurvivesTwoSaves) {
  StorageDictionary node;
  StorageDictionary slots;
  StorageDictionary stranger;
  stranger.Set("IsUnlocked", true);
  stranger.Set("AnimalName", std::string("Old Rex"));
  slots.Set("cousin", stranger);
  node.Set("AnimalSlots", slots);
  // The second round starts from what the first one saved, which shows that the unknown node is
  // written again by a module that loaded it from a save.
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    // Clearing the log ties the error found below to this round.
    logs.Clear();
    auto module = Module("testHabitat", node);
    EXPECT_EQ(module->HabitatAnimalSlots().size(), 4u);
    // The stranger is marked as unlocked in the save, but it has no slot and so adds nothing to
    // the level.
    EXPECT_EQ(module->Level(), 0);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "'cousin'"));
    node = module->Serialize();
  }
  const StorageDictionary kept = *app::records::OptionalChild(
      *app::records::OptionalChild(node, "AnimalSlots", "test"), "cousin", "test");
  EXPECT_TRUE(kept.Get<bool>("IsUnlocked", false));
  EXPECT_EQ(kept.Get<std::string>("AnimalName", ""), "Old Rex");
}

TEST_F(HabitatUpgradeModuleTest, ReleaseLeavesTheSlotsAndStopsTheirTimers) {
  GiveCards(1);
  auto module = Module();
  auto& seen = Follow(*module);
  module->HabitatAnimalSlots()[0]->UnlockSlot("Rocky", nullptr, nullptr, false);
  // The purchase has raised events of its own; from here on the list can hold only what comes
  // after Release.
  seen.clear();
  module->Release();
  Advance(601);
  fx.Step();
  // Before Release a gift of cards raises a slot event, so the list staying empty shows that the
  // slots no longer watch the cards.
  GiveCards(5);
  EXPECT_TRUE(seen.empty());
  // The unlock time is over, but the timer was stopped and the slot stays where it was. The slots
  // can still be read after Release.
  EXPECT_EQ(module->HabitatAnimalSlots()[0]->CurrentState(), SlotState::Unlocking);
}

}  // namespace
}  // namespace fernwake::habitats
