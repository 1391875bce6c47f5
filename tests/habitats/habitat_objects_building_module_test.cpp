/*
 * Tests the module that turns a habitat's list of object entries into objects and answers
 * questions about them as a group. Module() builds it from a habitat of the test balance and an
 * optional save node. The tests then move single objects through their states with SetCurrentState
 * and check what the module derives from that: appeal, what can be unlocked or bought, forwarded
 * events and the saved node. Purchase questions also depend on the balance in the shared game
 * state, so that test sets exact amounts first.
 */
#include "habitats/habitat_objects_building_module.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "habitats/habitat_fixture.h"

namespace fernwake::habitats {
namespace {

using persistence::StorageDictionary;
using ObjectState = HabitatBaseObject::State;

class HabitatObjectsModuleTest : public testing::HabitatTest {
 protected:
  // The node comes by value and is moved on. Left out, it is empty, and the objects start in their
  // default states.
  std::unique_ptr<HabitatObjectsBuildingModule> Module(StorageDictionary node = {},
                                                       const std::string& habitat = "objectsHabitat") {
    return std::make_unique<HabitatObjectsBuildingModule>(
        std::move(node), Habitat(habitat).ObjectPropertiesList(), properties.AllHabitatObjectProperties(),
        HabitatObjectServices{gameState, helicopters, runner, timing, properties.GoldCostBucketsProperties(), popups,
                              tutorialIntermediary});
  }
  // Collects the keys in the module's own order, so comparing the result checks the order as well
  // as the selection.
  static std::vector<std::string> Keys(const HabitatObjectsBuildingModule& module) {
    std::vector<std::string> keys;
    for (const auto* object : module.AllHabitatObjects()) keys.push_back(object->HabitatObjectProperties().BaseKey());
    return keys;
  }
};

TEST_F(HabitatObjectsModuleTest, BuildsOneObjectPerEntryInOrderAndCountsTheAppealOfThoseThatArrived) {
  auto module = Module();
  EXPECT_EQ(Keys(*module), (std::vector<std::string>{"fernBush", "rockPile", "sleepingNest", "chewToy", "feedingTrough"}));
  // The tray is always there; the others count once they arrived.
  EXPECT_EQ(module->CalculateBonusAppeal(), 16);
  // An object on its way does not count yet: the sum stays at the tray's 16 until the state is
  // Unlocked.
  module->TryGetHabitatObject("sleepingNest")->SetCurrentState(ObjectState::Delivering);
  EXPECT_EQ(module->CalculateBonusAppeal(), 16);
  module->TryGetHabitatObject("sleepingNest")->SetCurrentState(ObjectState::Unlocked);
  module->TryGetHabitatObject("fernBush")->SetCurrentState(ObjectState::Unlocked);
  EXPECT_EQ(module->CalculateBonusAppeal(), 16 + 4 + 1);
  ASSERT_EQ(module->GetHabitatObjects<HabitatFoodTrayObject>().size(), 1u);
  // The five entries split by class into one tray and four static objects, so the typed query has
  // to filter and not merely cast.
  EXPECT_EQ(module->GetHabitatObjects<HabitatStaticObject>().size(), 4u);
}

TEST_F(HabitatObjectsModuleTest, AnswersTheQuestionsAboutItsObjects) {
  auto module = Module();
  auto* bush = module->TryGetHabitatObject("fernBush");
  auto* rocks = module->TryGetHabitatObject("rockPile");
  auto* nest = module->TryGetHabitatObject("sleepingNest");
  auto* toy = module->TryGetHabitatObject("chewToy");
  ASSERT_TRUE(bush && rocks && nest && toy);
  EXPECT_EQ(module->TryGetHabitatObject("noSuchObject"), nullptr);
  // The optional is spelled out to choose the overload that takes a type. An empty one finds
  // nothing; it does not mean any type.
  EXPECT_EQ(module->TryGetHabitatObject(std::optional<HabitatObjectType>{}), nullptr);
  EXPECT_EQ(module->TryGetHabitatObject(HabitatObjectType::Decoration), bush);
  EXPECT_EQ(module->TryGetHabitatObject(HabitatObjectType::Animal), nullptr);
  // The first locked object in list order is returned, which is why the rocks take the bush's
  // place once the bush has left the Locked state.
  EXPECT_EQ(module->GetLockedHabitatObject(), bush);

  // Nothing affordable: the start balance holds no 500 cash for the cheapest.
  const int64_t cash = BalanceOf("Cash");
  EXPECT_FALSE(module->IsUnlockingObject());
  EXPECT_TRUE(module->HasUnlockableObject());
  // The tray counts: it is always unlocked and its entry is not a free one.
  EXPECT_TRUE(module->HasUnlockedPurchasableObject());
  // Giving the difference sets the balance to exactly 499, one short of the cheapest price. The
  // gold is then taken away by giving its negative, so that no gold price can be met either.
  Give(app::Currency("Cash", 499 - cash));
  Give(app::Currency("Gold", -BalanceOf("Gold")));
  EXPECT_FALSE(module->HasPurchasableObject());
  // At exactly 500 the bush becomes affordable, so the price comparison includes equality.
  Give(app::Currency("Cash", 1));
  EXPECT_TRUE(module->HasPurchasableObject());

  // Waiting for delivery still counts as unlocking, although the object is no longer locked. Only
  // the last step to Unlocked ends it.
  bush->SetCurrentState(ObjectState::ReadyForDelivery);
  EXPECT_TRUE(module->IsUnlockingObject());
  EXPECT_TRUE(module->IsReadyForDilveryObject());
  EXPECT_EQ(module->GetLockedHabitatObject(), rocks);
  bush->SetCurrentState(ObjectState::Unlocked);
  nest->SetCurrentState(ObjectState::Unlocked);
  EXPECT_FALSE(module->IsUnlockingObject());
  // Only the rocks (50000 cash) and the toy (gold) are left: neither is affordable.
  EXPECT_FALSE(module->HasPurchasableObject());
  EXPECT_FALSE(module->CanUnlockObject(HabitatObjectType::SleepingHut));
  // The bush is unlocked, yet another object of its type is still locked, so the query has to look
  // past the first match.
  EXPECT_TRUE(module->CanUnlockObject(HabitatObjectType::Decoration));
  // The tray is unlocked from the start, so there is never anything to unlock for its type.
  EXPECT_FALSE(module->CanUnlockObject(HabitatObjectType::FoodTray));
  rocks->SetCurrentState(ObjectState::Unlocked);
  toy->SetCurrentState(ObjectState::Unlocked);
  // Without a type the question covers the whole list, and the list has no locked object left.
  EXPECT_FALSE(module->CanUnlockObject());
  EXPECT_FALSE(module->HasUnlockableObject());
  EXPECT_EQ(module->GetLockedHabitatObject(), nullptr);
}

TEST_F(HabitatObjectsModuleTest, ForwardsStateChangesUntilReleased) {
  auto module = Module();
  std::vector<std::string> changed;
  module->ObjectStateChangeEvent.Subscribe(
      [&](HabitatBaseObject& object) { changed.push_back(object.HabitatObjectProperties().BaseKey()); });
  module->TryGetHabitatObject("chewToy")->SetCurrentState(ObjectState::Unlocking);
  EXPECT_EQ(changed, std::vector<std::string>{"chewToy"});
  // Release cuts the forwarding but leaves the objects alive: the toy still changes its state
  // below, and nothing more arrives in the list.
  module->Release();
  module->TryGetHabitatObject("chewToy")->SetCurrentState(ObjectState::Unlocked);
  EXPECT_EQ(changed.size(), 1u);
}

TEST_F(HabitatObjectsModuleTest, SavesUnderItsObjectsNodeAndKeepsNodesOfEntriesThatAreGone) {
  StorageDictionary node;
  StorageDictionary objects;
  StorageDictionary removed;
  // The node belongs to a key that the habitat does not list. No object reads it, so the module
  // has to carry it over unread or the next save would lose it.
  removed.Set("CurrentState", int32_t{4});
  objects.Set("formerObject", removed);
  node.Set(HabitatObjectsBuildingModule::HabitatObjectsStorageKey, objects);
  auto module = Module(node);
  module->TryGetHabitatObject("rockPile")->SetCurrentState(ObjectState::Unlocked);
  StorageDictionary saved = module->Serialize();
  // The first module is gone before the next one is built, so the restored states can come from
  // the saved node alone.
  module.reset();

  auto savedObjects = saved.GetStorageDict(HabitatObjectsBuildingModule::HabitatObjectsStorageKey);
  EXPECT_EQ(savedObjects.GetStorageDict("formerObject").Get<int32_t>("CurrentState", 0), 4);
  // Objects that never changed are written too, so the save holds a node for each of the five
  // entries.
  for (const char* key : {"fernBush", "rockPile", "sleepingNest", "chewToy", "feedingTrough"})
    EXPECT_TRUE(savedObjects.Contains(key)) << key;
  auto restored = Module(saved);
  EXPECT_EQ(restored->TryGetHabitatObject("rockPile")->CurrentState(), ObjectState::Unlocked);
  EXPECT_EQ(restored->TryGetHabitatObject("fernBush")->CurrentState(), ObjectState::Locked);
}

// The test habitat lists the bush twice and two entries that make no object.
TEST_F(HabitatObjectsModuleTest, LeavesOutEntriesWithoutObjectAndASecondEntryOfOneKey) {
  auto module = Module({}, "testHabitat");
  // Each object keeps the place of its first entry; what is left out leaves no gap or null in the
  // list.
  EXPECT_EQ(Keys(*module), (std::vector<std::string>{"fernBush", "sleepingNest", "chewToy", "feedingTrough"}));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "[HabitatObjectsBuildingModule]: The habitat lists the object fernBush twice; the second "
                            "entry is left out."));
  // The first entry (not free) keeps the node: the bush stays locked.
  EXPECT_EQ(module->TryGetHabitatObject("fernBush")->CurrentState(), ObjectState::Locked);
}

}  // namespace
}  // namespace fernwake::habitats
