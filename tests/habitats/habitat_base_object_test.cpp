/*
 * Creates habitat objects from the entries of the test habitat and checks how they are bought,
 * timed, delivered, saved and mended after a damaged save. Unlock with arguments is the purchase,
 * while Unlock without them is the arrival that ends a delivery, so the order is purchase, timer
 * if any, Deliver, arrival. The state is saved as a number from 0 for Locked to 4 for Unlocked,
 * and the tests write and read those numbers directly. Objects share the fixture's balances,
 * helicopter pool and tutorial setting, so loops reset these or compare differences.
 */
#include "habitats/habitat_base_object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "habitats/habitat_fixture.h"

namespace fernwake::habitats {
namespace {

using persistence::StorageDictionary;
using ObjectState = HabitatBaseObject::State;

// Object entries of the test habitat, in their order.
constexpr size_t Bush = 0, FreeBush = 1, Toy = 3, Tray = 4, Vanished = 5, AnimalEntry = 6;

class HabitatBaseObjectTest : public testing::HabitatTest {
 protected:
  // The state and the queue are parameters so that a test can watch a popup queue of its own. The
  // braces fill the members by position, so the order here must follow that of
  // HabitatObjectServices.
  HabitatObjectServices Services(economy::GameState& state, app::PopupManager& queue) {
    return {state, helicopters, runner, timing, properties.GoldCostBucketsProperties(), queue, tutorialIntermediary};
  }
  // Create picks the concrete class from the entry and returns null for one it refuses, so callers
  // must expect an empty pointer.
  std::unique_ptr<HabitatBaseObject> Object(size_t entry, StorageDictionary node = {}) {
    return HabitatBaseObject::Create(std::move(node), Habitat().ObjectPropertiesList().at(entry),
                                     properties.AllHabitatObjectProperties(), Services(gameState, popups));
  }
  std::vector<ObjectState>& Follow(HabitatBaseObject& object) {
    // The event passes the object and not the state, so the state must already be the new one when
    // the event is raised.
    object.StateChangedEvent.Subscribe([this](HabitatBaseObject& o) { changes.push_back(o.CurrentState()); });
    return changes;
  }
  std::function<void(bool)> Answer() {
    return [this](bool success) { answer = success; };
  }

  std::vector<ObjectState> changes;
  // Empty means that the callback has not run, as opposed to a reported false.
  std::optional<bool> answer;
};

TEST_F(HabitatBaseObjectTest, AnEntryWithoutAnObjectIsRefusedWithItsReason) {
  EXPECT_EQ(Object(Vanished), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "[HabitatBaseObject]: Could not create habitat object with vanishedObject, as the "
                            "properties were not present."));
  EXPECT_EQ(Object(AnimalEntry), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[HabitatBaseObject]: Unknown habitat object type Animal!"));
  // The temporary object lives until the comparison is done, so the cast pointer is good for the
  // null check and no longer.
  EXPECT_NE(dynamic_cast<HabitatStaticObject*>(Object(Toy).get()), nullptr);
  EXPECT_NE(dynamic_cast<HabitatFoodTrayObject*>(Object(Tray).get()), nullptr);
}

// The purchase by the entry's default flag, the mode and the running tutorial.
TEST_F(HabitatBaseObjectTest, BuyingByDefaultFlagModeAndTutorial) {
  struct Case {
    const char* name;
    size_t entry;
    bool instant;
    foundation::TutorialType tutorial;
    ObjectState expected;
    // Every change in order, not just the last: an instant purchase passes through
    // ReadyForDelivery on its way to Delivering.
    std::vector<ObjectState> events;
    int64_t cashSpent;
    int64_t goldSpent;
    // Empty means that no unlock process may exist after the call.
    std::optional<double> duration;
    std::optional<bool> reported;
  };
  using foundation::TutorialType;
  // The same Bush takes 3 s in the first-item tutorial and 300 s otherwise, for the same 500 cash.
  // The third row shows that another running tutorial does not shorten it. The last two rows start
  // unlocked, so buying them is refused with false and no event.
  const Case cases[] = {
      {"timed", Bush, false, TutorialType::None, ObjectState::Unlocking, {ObjectState::Unlocking}, 500, 0, 300, true},
      {"timed in the first-item tutorial", Bush, false, TutorialType::AddFirstHabitatItem, ObjectState::Unlocking,
       {ObjectState::Unlocking}, 500, 0, 3.0, true},
      {"timed in another tutorial", Bush, false, TutorialType::AddFirstHabitatAnimal, ObjectState::Unlocking,
       {ObjectState::Unlocking}, 500, 0, 300, true},
      {"instant spends the instant price alone", Bush, true, TutorialType::None, ObjectState::Delivering,
       {ObjectState::ReadyForDelivery, ObjectState::Delivering}, 0, 3, std::nullopt, true},
      {"free objects come unlocked", FreeBush, false, TutorialType::None, ObjectState::Unlocked, {}, 0, 0,
       std::nullopt, false},
      {"the tray is never bought", Tray, true, TutorialType::None, ObjectState::Unlocked, {}, 0, 0, std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeHelicopter();
    tutorials.active = c.tutorial;
    // The list and the answer belong to the fixture; without a reset a row would be judged by what
    // the row before it left behind.
    changes.clear();
    answer.reset();
    Give(app::Currency::CashCurrency(1000));
    Give(app::Currency::GoldCurrency(10));
    // Balances grow from row to row, so they are read after the gifts and compared as differences.
    const int64_t cash = BalanceOf("Cash"), gold = BalanceOf("Gold"), xp = BalanceOf("XP");
    auto object = Object(c.entry);
    ASSERT_NE(object, nullptr);
    Follow(*object);
    object->Unlock(Answer(), nullptr, c.instant);
    EXPECT_EQ(object->CurrentState(), c.expected);
    EXPECT_EQ(changes, c.events);
    EXPECT_EQ(cash - BalanceOf("Cash"), c.cashSpent);
    EXPECT_EQ(gold - BalanceOf("Gold"), c.goldSpent);
    EXPECT_EQ(BalanceOf("XP"), xp) << "no reward before the arrival";
    EXPECT_EQ(answer, c.reported);
    if (c.duration) {
      ASSERT_NE(object->UnlockProcess(), nullptr);
      EXPECT_DOUBLE_EQ(object->UnlockProcess()->Duration(), *c.duration);
      EXPECT_EQ(object->UnlockProcess()->SpeedupReason(), foundation::CurrenciesSpentReason::HabitatObjectPurchase);
      // The helicopter is booked up to the very end of the timer, under the object's identifier,
      // also when the tutorial shortens it.
      EXPECT_DOUBLE_EQ(helicopters.Jobs().at(object->UniqueIdentifier()).FinishTime(), object->UnlockProcess()->EndTime());
    } else {
      EXPECT_EQ(object->UnlockProcess(), nullptr);
    }
    // The tray row asks for an instant purchase but is refused, so the mode alone does not set the
    // mark.
    EXPECT_EQ(object->WasUnlockedInstantly(), c.instant && c.expected == ObjectState::Delivering);
  }
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Cannot unlock HabitatBaseObject while it is in the Unlocked state!"));
}

TEST_F(HabitatBaseObjectTest, ABusyHelicopterAsksBeforeAnythingIsSpent) {
  for (bool buyInstantly : {false, true}) {
    SCOPED_TRACE(buyInstantly ? "bought instantly" : "declined");
    // The pool is shared by both passes and is cleared before it is made busy again.
    FreeHelicopter();
    OccupyHelicopter();
    answer.reset();
    Give(app::Currency::CashCurrency(1000));
    Give(app::Currency::GoldCurrency(10));
    const int64_t cash = BalanceOf("Cash"), gold = BalanceOf("Gold");
    app::PopupManager queue{dialogs};
    auto object = HabitatBaseObject::Create({}, Habitat().ObjectPropertiesList().at(Toy),
                                            properties.AllHabitatObjectProperties(), Services(gameState, queue));
    object->Unlock(Answer(), nullptr, false);
    const HelicopterOccupiedPopupRequest* question = OccupiedRequest(queue);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->InstantCost(), object->InstantUnlockCost());
    EXPECT_EQ(BalanceOf("Cash"), cash);
    question->OnInstantCallback()(buyInstantly);
    EXPECT_EQ(answer, buyInstantly);
    // Holds for both answers: declining spends nothing, and the instant purchase takes its 3 gold
    // in place of the cash price, not on top of it.
    EXPECT_EQ(BalanceOf("Cash"), cash);
    EXPECT_EQ(gold - BalanceOf("Gold"), buyInstantly ? 3 : 0);
    EXPECT_EQ(object->CurrentState(), buyInstantly ? ObjectState::Delivering : ObjectState::Locked);
  }
}

TEST_F(HabitatBaseObjectTest, TheTimerReadiesTheObjectAndOnlyTheRightStepsMoveItOn) {
  Give(app::Currency::CashCurrency(1000));
  auto object = Object(Bush);
  // Neither the call for delivery nor the arrival may do anything to a locked object; otherwise it
  // could be had without paying.
  object->Deliver();
  object->Unlock();
  EXPECT_EQ(object->CurrentState(), ObjectState::Locked);
  object->Unlock(Answer(), nullptr, false);
  // The same two calls while the timer runs must not cut it short.
  object->Deliver();
  object->Unlock();
  EXPECT_EQ(object->CurrentState(), ObjectState::Unlocking);
  // One second past the 300 s, so the next step ends the timer, frees the helicopter and drops the
  // process.
  Advance(301);
  fx.Step();
  EXPECT_EQ(object->CurrentState(), ObjectState::ReadyForDelivery);
  EXPECT_TRUE(helicopters.Jobs().empty());
  EXPECT_EQ(object->UnlockProcess(), nullptr);
  EXPECT_FALSE(object->WasUnlockedInstantly());
  const int64_t xp = BalanceOf("XP");
  object->Unlock();
  EXPECT_EQ(object->CurrentState(), ObjectState::ReadyForDelivery) << "the crate cannot drop before the call";
  object->Deliver();
  EXPECT_EQ(object->CurrentState(), ObjectState::Delivering);
  object->Unlock();
  // The repeated arrival must not pay again: the XP grows by 10, not 20.
  object->Unlock();
  EXPECT_EQ(object->CurrentState(), ObjectState::Unlocked);
  EXPECT_EQ(BalanceOf("XP") - xp, 10);
}

TEST_F(HabitatBaseObjectTest, ASaveDuringTheDeliveryComesBackReadyForDelivery) {
  Give(app::Currency::GoldCurrency(10));
  StorageDictionary node;
  {
    auto object = Object(Toy, node);
    object->Unlock(Answer(), nullptr, true);
    ASSERT_EQ(object->CurrentState(), ObjectState::Delivering);
    // Delivering is written as 2, the number of ReadyForDelivery, because a flight is not resumed
    // after loading.
    EXPECT_EQ(object->Serialize().Get<int32_t>("CurrentState", -1), 2);
  }
  // A stored Delivering, as older saves hold it, reads the same.
  StorageDictionary older = node;
  // Puts the number of Delivering itself in place of the saved 2, so that the loading side is
  // checked without help from the saving side.
  older.Set("CurrentState", 3);
  auto restored = Object(Toy, older);
  EXPECT_EQ(restored->CurrentState(), ObjectState::ReadyForDelivery);
  EXPECT_FALSE(restored->WasUnlockedInstantly());
}

TEST_F(HabitatBaseObjectTest, ARestoredTimerKeepsRunningAndItsKeyGoesWhenItEnds) {
  Give(app::Currency::CashCurrency(1000));
  StorageDictionary node;
  std::string uid;
  {
    auto object = Object(Bush, node);
    object->Unlock(Answer(), nullptr, false);
    uid = object->UniqueIdentifier();
    // This call does double duty: its result is checked, and it brings the node up to date for the
    // object restored from it below.
    EXPECT_TRUE(object->Serialize().Contains("UnlockProcess"));
  }
  auto restored = Object(Bush, node);
  EXPECT_EQ(restored->UniqueIdentifier(), uid);
  EXPECT_EQ(restored->CurrentState(), ObjectState::Unlocking);
  Advance(301);
  fx.Step();
  EXPECT_EQ(restored->CurrentState(), ObjectState::ReadyForDelivery);
  EXPECT_FALSE(restored->Serialize().Contains("UnlockProcess"));
}

TEST_F(HabitatBaseObjectTest, TheTrayIsAlwaysUnlockedAndItsTrayStateRaisesOnlyItsOwnEvent) {
  StorageDictionary node;
  // Locked is stored on purpose, and the tray must come up unlocked regardless and save 4 again at
  // the end.
  node.Set("CurrentState", 0);
  auto object = Object(Tray, node);
  auto* tray = dynamic_cast<HabitatFoodTrayObject*>(object.get());
  ASSERT_NE(tray, nullptr);
  auto& seen = Follow(*tray);
  std::vector<AnimalNeeds> foodAtChange;
  // The handler reads the food while the event is being raised, so this also checks that the new
  // food is in place before listeners hear of the change.
  tray->TrayStateChangedEvent.Subscribe([&] { foodAtChange.push_back(tray->FoodType()); });
  EXPECT_TRUE(tray->Unlocked());
  EXPECT_EQ(tray->TrayState(), HabitatFoodTrayObject::ETrayState::Disabled);
  tray->UpdateTrayState(HabitatFoodTrayObject::ETrayState::Full, AnimalNeeds::Vegetables);
  // Full to Full is no change of tray state, so new food alone raises nothing: three updates, two
  // events.
  tray->UpdateTrayState(HabitatFoodTrayObject::ETrayState::Full, AnimalNeeds::Meat);
  tray->UpdateTrayState(HabitatFoodTrayObject::ETrayState::Empty, AnimalNeeds::Meat);
  EXPECT_EQ(foodAtChange, (std::vector<AnimalNeeds>{AnimalNeeds::Vegetables, AnimalNeeds::Meat}));
  EXPECT_EQ(tray->FoodType(), AnimalNeeds::Meat);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(tray->Serialize().Get<int32_t>("CurrentState", -1), 4);
}

TEST_F(HabitatBaseObjectTest, ADamagedStateReadsAsLocked) {
  // The number 9 lies beyond the last state, 4. The empty optional stands for the case where a
  // string is stored instead.
  for (auto stored : {std::optional<int32_t>{9}, std::optional<int32_t>{}}) {
    SCOPED_TRACE(stored ? "out of range" : "wrong kind");
    // The log is cleared for each pass because the check below wants exactly one error.
    logs.Clear();
    StorageDictionary node;
    if (stored) {
      node.Set("CurrentState", *stored);
    } else {
      node.Set("CurrentState", std::string("Unlocked"));
    }
    auto object = Object(Toy, node);
    EXPECT_EQ(object->CurrentState(), ObjectState::Locked);
    EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u);
  }
}

TEST_F(HabitatBaseObjectTest, AnObjectThatGoesWhileItsTimerRunsLeavesNothingToResume) {
  Give(app::Currency::CashCurrency(1000));
  auto object = Object(Bush);
  object->Unlock(Answer(), nullptr, false);
  // A released object no longer follows its timer, so it stays in Unlocking even after 301 s and a
  // step.
  object->Release();
  Advance(301);
  fx.Step();
  EXPECT_EQ(object->CurrentState(), ObjectState::Unlocking);
  // The released object's job may still hold the helicopter, and a busy one would lead to a
  // question instead of a running timer.
  FreeHelicopter();
  auto gone = Object(Toy);
  gone->Unlock(Answer(), nullptr, false);
  gone.reset();
  Advance(700);
  fx.Step();
}

}  // namespace
}  // namespace fernwake::habitats

namespace fernwake::habitats {
namespace {

// A damaged save never leaves a paid object stuck, nor sends an unlocked one back.
TEST_F(HabitatBaseObjectTest, AStateAndATimerThatDoNotFitAreMended) {
  // A timer from 0 to 10, which has run out once the clock is moved on by 20 below.
  StorageDictionary process;
  process.Set("StartTime", 0.0);
  process.Set("EndTime", 10.0);
  struct Case {
    const char* name;
    int32_t state;
    bool withTimer;
    // An object in Unlocking has been paid for, so without a timer it moves forward to
    // ReadyForDelivery; going back to Locked would charge twice, and waiting would never end.
    ObjectState expected;
  } cases[] = {{"unlocking without its timer", 1, false, ObjectState::ReadyForDelivery},
               {"unlocked with a timer", 4, true, ObjectState::Unlocked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    StorageDictionary node;
    node.Set("CurrentState", c.state);
    if (c.withTimer) node.Set("UnlockProcess", process);
    auto object = Object(Toy, node);
    Advance(20);
    // If the stray timer had been kept, this step would end it and take the unlocked object back
    // to ReadyForDelivery.
    fx.Step();
    EXPECT_EQ(object->CurrentState(), c.expected);
    EXPECT_EQ(object->UnlockProcess(), nullptr);
    EXPECT_FALSE(object->Serialize().Contains("UnlockProcess"));
    EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u);
  }
}

TEST_F(HabitatBaseObjectTest, ASecondInstantAnswerForTheSameObjectBuysNothing) {
  // Enough for three instant purchases at 3 gold, so the second yes cannot fail for lack of gold.
  Give(app::Currency::GoldCurrency(10));
  OccupyHelicopter();
  app::PopupManager queue{dialogs};
  auto object = HabitatBaseObject::Create({}, Habitat().ObjectPropertiesList().at(Toy),
                                          properties.AllHabitatObjectProperties(), Services(gameState, queue));
  std::vector<bool> answers;
  std::vector<std::function<void(bool)>> questions;
  for (int i = 0; i < 2; ++i) {
    object->Unlock([&](bool ok) { answers.push_back(ok); }, nullptr, false);
    const HelicopterOccupiedPopupRequest* question = OccupiedRequest(queue);
    ASSERT_NE(question, nullptr);
    // Copied before the queue is cleared, as the request belongs to the queue.
    questions.push_back(question->OnInstantCallback());
    queue.ClearAllPopups();
  }
  const int64_t gold = BalanceOf("Gold");
  // The first yes takes the object out of Locked; the second finds it there no more, reports false
  // and spends nothing, so 3 gold goes and not 6.
  for (const auto& question : questions) question(true);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(gold - BalanceOf("Gold"), 3);
}

}  // namespace
}  // namespace fernwake::habitats
