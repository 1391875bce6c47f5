/*
 * Follows breeding from the price of a slot to the baby's purchase, with a real manager over the
 * fixture's doubles. StartBreeding joins the start price and the pending increases into one spend,
 * the slot's timer runs out, a draw decides, the player sees the result, and completing the step
 * frees the slot. Tests that depend on the draw script it, and time moves only through Pass and
 * Advance. BreedingLateAnswerTest answers the waiting purchase popup by hand, and BreedingSaveTest
 * replaces the manager with one loaded from the same stored node.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/popups/get_more_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "app/records/grid_tile_properties.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_slot.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "habitats/breeding/breeding_fixture.h"
#include "habitats/habitat_fixture.h"
#include "support/scripted_random.h"

namespace fernwake::habitats {
namespace {

using namespace testing;
using foundation::AnimalAge;
using foundation::AnimalGender;
using persistence::StorageDictionary;
using State = island::IHabitatAnimalSlot::State;

TEST_F(BreedingTest, SlotPricesFollowTheSlotCountAndEachListsLength) {
  struct Case {
    int slots;
    int64_t cash;  // 0: no offer
    int64_t gold;
  };
  // The price looked up is the one after the slots already owned: with two slots, cash gives its
  // second entry, 200, while the gold list of one entry has run out.
  const Case cases[] = {{1, 100, 5}, {2, 200, 0}, {3, 0, 0}};
  Give(app::Currency::CashCurrency(1000));
  Give(app::Currency::GoldCurrency(100));
  auto manager = Manager();
  // A start count of 1 plus the two cash prices.
  EXPECT_EQ(manager->MaxSlots(), 3);
  // Each pass checks a row and then buys a slot for the next one, so the rows must stay in order
  // of slot count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    ASSERT_EQ(manager->UnlockedBreedingSlots(), c.slots);
    const app::Currency cash = manager->GetNextSlotCashCost();
    const app::Currency gold = manager->GetNextSlotGoldCost();
    // A list that has run out gives an invalid currency, whose value is not read; the table writes
    // it as 0.
    EXPECT_EQ(cash.IsValid() ? cash.Value() : 0, c.cash);
    EXPECT_EQ(gold.IsValid() ? gold.Value() : 0, c.gold);
    EXPECT_EQ(manager->CanUnlockNewBreedingSlot(), c.slots < 3);
    // True pays with cash, as the balance after the loop shows.
    manager->UnlockBreedingSlot(true);
  }
  // Bought with Expansion; the last press had no price and spent nothing.
  EXPECT_EQ(BalanceOf("Cash"), 1000 - 100 - 200);
  for (BreedingSlot* slot : manager->BreedingSlots()) EXPECT_TRUE(slot->IsFree());
  bool expansion = false;
  for (const std::string& step : SpendSteps()) expansion |= step.find("Expansion") != std::string::npos;
  EXPECT_TRUE(expansion);
}

TEST_F(BreedingTest, WithoutACenterOrAListThePricesStayInBounds) {
  // Without a center the manager has no slot list, which HasSlotList tells apart from a count:
  // UnlockedBreedingSlots just reads 0.
  park.center = nullptr;
  for (const auto& lists : {std::pair{"[]", "[]"}, std::pair{"[100]", "[5]"}}) {
    group = Group(lists.first, lists.second);
    auto manager = Manager();
    EXPECT_FALSE(manager->HasSlotList());
    // No list counts as one slot: the first price, or none for an empty list.
    EXPECT_EQ(manager->GetNextSlotCashCost().IsValid(), std::string(lists.first) != "[]");
    EXPECT_EQ(manager->GetNextSlotGoldCost().IsValid(), std::string(lists.second) != "[]");
    // Neither this press nor the Serialize after it may bring a slot list into being.
    manager->UnlockBreedingSlot(true);
    EXPECT_EQ(manager->UnlockedBreedingSlots(), 0);
    manager->Serialize();
    EXPECT_FALSE(manager->HasSlotList());
  }
}

TEST_F(BreedingTest, ANewGameHasExactlyOneSlotWhateverTheStartCount) {
  group = Group("[100]", "[5]", 3);
  // The start count of 3 enters only the maximum, 3 + 1 price = 4. The slots actually handed out
  // stay at one.
  auto manager = Manager();
  EXPECT_EQ(manager->UnlockedBreedingSlots(), 1);
  EXPECT_EQ(manager->MaxSlots(), 4);
}

TEST_F(BreedingTest, TheRollSucceedsOnWholePercentsOfAHundredDraws) {
  struct Case {
    float chance;
    int succeedingDraws;
  };
  // 0.01f and 0.29f lie slightly below their decimal values, so cutting the exact products,
  // 0.99999998 and 28.999999, down to whole percents would give 0 and 28. These rows demand 1 and
  // 29.
  const Case cases[] = {{0.0f, 0}, {0.01f, 1}, {0.29f, 29}, {0.5f, 50}, {0.99f, 99}, {1.0f, 100}};
  for (const Case& c : cases) {
    int wins = 0;
    // Tries each of the hundred possible draws once, so the number of wins is the percentage
    // itself.
    for (int draw = 1; draw <= 100; ++draw) wins += BreedingSlot::Roll(c.chance, draw) ? 1 : 0;
    EXPECT_EQ(wins, c.succeedingDraws) << c.chance;
    // The successes are the lowest draws.
    if (c.succeedingDraws > 0) {
      EXPECT_TRUE(BreedingSlot::Roll(c.chance, c.succeedingDraws)) << c.chance;
    }
    // A full chance has no losing draw to try, since 101 is outside the range. At 0.29 this tries
    // draw 30.
    if (c.succeedingDraws < 100) {
      EXPECT_FALSE(BreedingSlot::Roll(c.chance, c.succeedingDraws + 1)) << c.chance;
    }
  }
  fernwake::testing::ScriptedRandom random;
  random.Ints({100});
  // Declared after the script, so the scope ends first and the script outlives it.
  fernwake::testing::ScopedGlobalRandom scope(random);
  EXPECT_EQ(BreedingSlot::DrawRoll(), 100);
  ASSERT_EQ(random.Draws().size(), 1u);
  EXPECT_EQ(random.Draws()[0].min, 1.0f);
  // The recorded bounds are 1 and 101 with 101 excluded, which gives the hundred draws 1 to 100
  // that Roll is tested with.
  EXPECT_EQ(random.IntUpperBounds(), std::vector<int>{101});
}

TEST_F(BreedingTest, ChanceIncreasesStopAtTheirCaps) {
  struct Case {
    float storedBase;  // the son's record starts at 0.4
    float success;
    float amount;
    float expected;
  };
  // The chance counts from at least the base chance, and the record holds that at 0.4 or more: the
  // first row gives 0.4 + 0.1 = 0.5, not 0.2 + 0.1 = 0.3. The second would reach 1.05 and stops at
  // 1. The third passes 0.5, so the maximum of the base chance does not bind a running attempt.
  const Case running[] = {{0.3f, 0.2f, 0.1f, 0.5f}, {0.0f, 0.95f, 0.1f, 1.0f}, {0.0f, 0.6f, 0.1f, 0.7f}};
  for (const Case& c : running) {
    habitat.son->SetBaseBreedingChance(c.storedBase);
    // A manager for each row, so that its first slot is free again.
    auto fresh = Manager();
    BreedingSlot& slot = StartSon(*fresh, 600, c.success);
    slot.IncreaseBreedingChance(c.amount);
    EXPECT_FLOAT_EQ(slot.SuccessChance(), c.expected) << c.success;
  }
  // The base chance stops at the 0.5 passed in: 0.45 + 0.1 would be 0.55, and a stored 0.6 comes
  // down to 0.5. A stored 0.3 counts as the record's 0.4, so adding 0.05 gives 0.45. The success
  // field plays no part in these rows.
  const Case base[] = {{0.45f, 0, 0.1f, 0.5f}, {0.3f, 0, 0.05f, 0.45f}, {0.6f, 0, 0.1f, 0.5f}};
  auto manager = Manager();
  BreedingSlot& slot = StartSon(*manager, 600);
  for (const Case& c : base) {
    habitat.son->SetBaseBreedingChance(c.storedBase);
    slot.IncreaseBaseChance(c.amount, 0.5f);
    EXPECT_FLOAT_EQ(habitat.son->BaseBreedingChance(), std::max(c.expected, 0.4f)) << c.storedBase;
  }
}

TEST_F(BreedingTest, PendingIncreasesAndTheStartAreOneSpendAndAClosedPopupSpendsNothing) {
  Give(app::Currency::CashCurrency(1000));
  auto manager = Manager();
  BreedingSlot& slot = *manager->BreedingSlots().front();
  // Pending increases are only noted on the slot; no cash moves until a start takes them along.
  slot.AddPendingIncrease(0.1f, app::Currency::CashCurrency(50));
  slot.AddPendingIncrease(0.1f, app::Currency::CashCurrency(70));
  slot.ClearPendingIncreases();
  EXPECT_EQ(BalanceOf("Cash"), 1000);

  slot.AddPendingIncrease(0.1f, app::Currency::CashCurrency(50));
  slot.AddPendingIncrease(0.1f, app::Currency::CashCurrency(70));
  const size_t stepsBefore = SpendSteps().size();
  bool started = false;
  // The price becomes 200 + 50 + 70 = 320 and the chance 0.4 + 0.1 + 0.1 = 0.6. The step count
  // below proves that this was one spend and not three.
  manager->StartBreeding(habitat, AnimalGender::Male, 0.4f, 600, slot, app::Currency::CashCurrency(200),
                         [&](bool ok) { started = ok; });
  EXPECT_TRUE(started);
  EXPECT_EQ(BalanceOf("Cash"), 1000 - 320);
  EXPECT_EQ(SpendSteps().size(), stepsBefore + 1);
  EXPECT_FLOAT_EQ(slot.SuccessChance(), 0.6f);
  EXPECT_EQ(slot.PendingIncreaseCount(), 0);
  EXPECT_EQ(habitat.son->CurrentState(), State::Breeding);

  // Bought while it runs: spent at once.
  bool bought = false;
  slot.BuyBreedingChanceIncrease(0.1f, app::Currency::CashCurrency(80), [&](bool ok) { bought = ok; });
  EXPECT_TRUE(bought);
  // The 320 of the start plus 80 for the increase.
  EXPECT_EQ(BalanceOf("Cash"), 1000 - 400);
  EXPECT_FLOAT_EQ(slot.SuccessChance(), 0.7f);
}

TEST_F(BreedingTest, ARefusedStartSpendsNothingAndLeavesTheSlotFree) {
  auto manager = Manager();
  BreedingSlot& slot = *manager->BreedingSlots().front();
  slot.AddPendingIncrease(0.1f, app::Currency::CashCurrency(50));
  std::optional<bool> started;
  manager->StartBreeding(habitat, AnimalGender::Male, 0.4f, 600, slot, app::Currency::CashCurrency(1000000),
                         [&](bool ok) { started = ok; });
  // An unaffordable start may leave its answer open, so an empty value passes as well as false.
  // Only true would be wrong.
  EXPECT_NE(started, std::optional<bool>(true));
  EXPECT_TRUE(slot.IsFree());
  // The increase stays pending after the refusal, so another try from the same popup still carries
  // it.
  EXPECT_EQ(slot.PendingIncreaseCount(), 1);
  EXPECT_EQ(habitat.son->CurrentState(), State::RequiresBreeding);
}

// A start the player could not afford waits for the get-more answer, which may come after the popup
// has gone (its increases cleared) or after the habitat has lost its baby.
class BreedingLateAnswerTest : public BreedingTest {
 protected:
  // The waiting get-more request's answer: the player bought what was missing and it is spent now.
  void AnswerWithPurchase() {
    std::optional<app::Currencies> price;
    app::PurchaseCallback answer;
    // The predicate serves as a visitor: it copies the price and the callback out of the request
    // and accepts it by returning true.
    popups.IsPopupRequested<app::GetMoreCurrencyIAPPopupRequest>([&](const app::GetMoreCurrencyIAPPopupRequest& r) {
      price = r.PurchasePrice;
      answer = r.PurchaseCallback;
      return true;
    });
    // Without a waiting request there is nothing to answer. The assertion leaves only this helper,
    // so each test still checks its own outcome afterwards.
    ASSERT_TRUE(price && answer);
    // The cash has to arrive before the spend, or the price would be out of reach once more.
    Give(app::Currency::CashCurrency(10000));
    gameState.SpendCurrencies(*price, foundation::CurrenciesSpentReason::Breeding, answer);
  }
};

TEST_F(BreedingLateAnswerTest, ALateAnswerStartsWithTheIncreasesThatWerePaid) {
  auto manager = Manager();
  BreedingSlot& slot = *manager->BreedingSlots().front();
  slot.AddPendingIncrease(0.1f, app::Currency::CashCurrency(50));
  slot.AddPendingIncrease(0.1f, app::Currency::CashCurrency(70));
  std::optional<bool> started;
  manager->StartBreeding(habitat, AnimalGender::Male, 0.3f, 600, slot, app::Currency::CashCurrency(200),
                         [&](bool ok) { started = ok; });
  // Still empty, not false: the start is waiting and has not been turned down.
  EXPECT_FALSE(started.has_value());
  // The breed popup closed meanwhile.
  slot.ClearPendingIncreases();
  AnswerWithPurchase();
  EXPECT_EQ(started, std::optional<bool>(true));
  // 0.3 + 0.1 + 0.1, although the slot's pending list was cleared before the answer. The waiting
  // start must therefore carry its own copy of the increases, just as the price of 320 still
  // includes them.
  EXPECT_FLOAT_EQ(slot.SuccessChance(), 0.5f);
  EXPECT_EQ(BalanceOf("Cash"), 10000 - 320);
}

TEST_F(BreedingLateAnswerTest, AStartThatCannotHappenOncePaidGivesThePriceBack) {
  struct Case {
    const char* name;
    bool loseBaby;  // else the slot started elsewhere meanwhile
  } cases[] = {{"the habitat lost its baby", true}, {"the slot is busy", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing left from the case before, so the start waits for the answer.
    gameState.SpendCurrencies(app::Currency::CashCurrency(BalanceOf("Cash")), foundation::CurrenciesSpentReason::Breeding);
    // The case before leaves the son either gone or breeding, so every case begins with a new one.
    habitat.son = AnimalSlot(SonLevel);
    auto manager = Manager();
    BreedingSlot& slot = *manager->BreedingSlots().front();
    slot.AddPendingIncrease(0.1f, app::Currency::CashCurrency(50));
    std::optional<bool> started;
    manager->StartBreeding(habitat, AnimalGender::Male, 0.3f, 600, slot, app::Currency::CashCurrency(200),
                           [&](bool ok) { started = ok; });
    if (c.loseBaby) {
      habitat.son.reset();
    } else {
      // Starts the slot directly, past the manager, so the slot becomes busy without a spend or a
      // callback.
      slot.StartBreeding(*habitat.son, habitat, 0.5f, 600, 0);
    }
    const int64_t before = BalanceOf("Cash");
    AnswerWithPurchase();
    EXPECT_EQ(started, std::optional<bool>(false));
    // Of the 10000 given, 320 are spent on the start and the same 320 come back.
    EXPECT_EQ(BalanceOf("Cash"), before + 10000);
    EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u);
    // The next case counts its errors from zero and must find its own get-more request, so the log
    // and the popups are emptied here.
    logs.Clear();
    popups.CloseAllPopups(true);
  }
}

TEST_F(BreedingTest, AFailedRollRaisesTheBaseChanceOnceAndKeepsTheChanceBefore) {
  fernwake::testing::ScriptedRandom random;
  // At a chance of 0.5 the draws 1 to 50 win, so 100 fails.
  random.Ints({100});
  fernwake::testing::ScopedGlobalRandom scope(random);
  auto manager = Manager();
  BreedingSlot& slot = StartSon(*manager, 60, 0.5f);
  std::vector<std::string> seen;
  // Subscribed after the start, so the start itself is not counted.
  manager->BreedingSlotStateChangedEvent.Subscribe([&](BreedingSlot&) { seen.push_back("changed"); });
  Pass(61);
  ASSERT_TRUE(slot.HasFinishedBreeding());
  EXPECT_FALSE(slot.BredSuccessfully());
  // The end of the timer, the failed draw and the raised base chance together make one change
  // event.
  EXPECT_EQ(seen.size(), 1u);
  const float step =
      Species(habitat.son->AnimalType()).GetBreedingProperties(AnimalGender::Male).ChanceIncreaseStep();
  // The slot keeps the 0.4 from before the failure while the son's own base chance has already
  // moved up by one step, held at the group's maximum of 0.5.
  ASSERT_TRUE(slot.BaseChanceBeforeFailure());
  EXPECT_FLOAT_EQ(*slot.BaseChanceBeforeFailure(), 0.4f);
  EXPECT_FLOAT_EQ(habitat.son->BaseBreedingChance(), std::min(0.4f + step, 0.5f));
  EXPECT_EQ(habitat.son->CurrentState(), State::BreedingReadyToReveal);
  EXPECT_TRUE(manager->FinishedUnseen());
  // Reading it again raises nothing.
  slot.OnBreedingAttemptRevealed();
  fx.Step();
  // Same value as before the reveal: the rise belongs to the failed draw, so showing the result
  // adds nothing.
  EXPECT_FLOAT_EQ(habitat.son->BaseBreedingChance(), std::min(0.4f + step, 0.5f));
  EXPECT_EQ(habitat.son->CurrentState(), State::RequiresBreeding);
  // The reveal has already returned the son to RequiresBreeding, but the slot stays taken until
  // this call. One more change event covers both.
  slot.CompleteBreedingStep();
  EXPECT_TRUE(slot.IsFree());
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(BreedingTest, ASuccessLetsThePlayerBuyTheBabyAndTheBuyCompletesTheStep) {
  fernwake::testing::ScriptedRandom random;
  // The lowest draw wins at any chance of one percent or more.
  random.Ints({1});
  fernwake::testing::ScopedGlobalRandom scope(random);
  auto manager = Manager();
  BreedingSlot& slot = StartSon(*manager, 60, 0.5f);
  Pass(61);
  ASSERT_TRUE(slot.BreedingWasSuccessful());
  slot.OnBreedingAttemptRevealed();
  EXPECT_TRUE(slot.HasSeenSuccessScreen());
  // The reveal moves the son on to being bought, while the slot keeps the attempt until the
  // purchase.
  EXPECT_EQ(habitat.son->CurrentState(), State::NotEnoughCards);
  slot.PurchaseAnimal(popups);
  EXPECT_FALSE(popups.IsPopupRequested<HabitatAddFamilyMemberPopupRequest>());
  // Without the cards the get-more popup offers the card's deals.
  auto getMore = std::dynamic_pointer_cast<app::GetMorePopupRequest>(popups.TopPopupRequest());
  ASSERT_NE(getMore, nullptr);
  const auto* deals = dynamic_cast<const app::CurrencyDealsRequestData*>(getMore->GetMoreData());
  ASSERT_NE(deals, nullptr);
  EXPECT_EQ(deals->CurrencyName(), habitat.son->CardCost().Name());
  EXPECT_EQ(deals->CurrencyType(), foundation::CurrencyType::Card);
  // Closed before the second try, so the popup found next can only come from that try.
  popups.ClosePopup(getMore, true);
  GiveCards(10);
  slot.PurchaseAnimal(popups);
  EXPECT_TRUE(popups.IsPopupRequested<HabitatAddFamilyMemberPopupRequest>());
  habitat.son->UnlockSlot("Rex", nullptr, nullptr, true);
  Give(app::Currency::GoldCurrency(100));
  habitat.son->UnlockSlot("Rex", nullptr, nullptr, true);
  // The test never calls CompleteBreedingStep: unlocking the son's own slot is what frees the
  // breeding slot.
  EXPECT_TRUE(slot.IsFree());
}

// The breeding's own save and load, with the habitat still where it was.
class BreedingSaveTest : public BreedingTest {
 protected:
  // The reset keeps two managers from living at once, since assignment alone would build the new
  // one before the old one is destroyed. Serialize has to come first, because the running state
  // goes with the old manager.
  void Reload() {
    manager->Serialize();
    manager.reset();
    manager = Manager(root);
  }
  // Looked up on each call, because Reload destroys the slots that an earlier reference named.
  BreedingSlot& First() { return *manager->BreedingSlots().front(); }

  // Handed to the manager by value, yet what Serialize writes shows up here: copies of the
  // dictionary share their content, and Reload relies on it. Declared before the manager because
  // the manager's initializer reads it.
  StorageDictionary root;
  std::unique_ptr<BreedingManager> manager = Manager(root);
};

TEST_F(BreedingSaveTest, ASuspendedBreedingKeepsItsTimeThroughAnHourAndASave) {
  StartSon(*manager, 300);
  // 300 - 200 leaves 100 seconds, and those must survive two suspended half hours with a save
  // between them.
  Pass(200);
  center.Suspend(true);
  for (int i = 0; i < 30; ++i) Pass(60);
  Reload();
  ASSERT_TRUE(First().IsInProgress());
  for (int i = 0; i < 30; ++i) Pass(60);
  ASSERT_FALSE(First().HasFinishedBreeding());
  center.Suspend(false);
  EXPECT_NEAR(First().TimeLeft(), 100.0, 0.01);
  EXPECT_FALSE(First().TimeRemaining());
  // 99 seconds fall just short of the 100 left, and 2 more pass them, so the end is pinned from
  // both sides.
  Pass(99);
  EXPECT_FALSE(First().HasFinishedBreeding());
  Pass(2);
  EXPECT_TRUE(First().HasFinishedBreeding());
}

TEST_F(BreedingSaveTest, LessThanASecondLeftDoesNotFinishWhileSuspended) {
  StartSon(*manager, 10);
  // Leaves half a second. The 50 short steps below add up to 20 seconds, far more than the rest,
  // and still must not use it up.
  Pass(9.5);
  center.Suspend(true);
  for (int i = 0; i < 50; ++i) Pass(0.4);
  EXPECT_FALSE(First().HasFinishedBreeding());
  center.Suspend(false);
  EXPECT_NEAR(First().TimeLeft(), 0.5, 0.01);
  Pass(0.6);
  EXPECT_TRUE(First().HasFinishedBreeding());
}

TEST_F(BreedingSaveTest, ATimerThatEndedWhileClosedRollsRightAfterLoadingAndKeepsItsChance) {
  StartSon(*manager, 300, 0.7f);
  manager->Serialize();
  manager.reset();
  // Only the time moves here, with no manager alive to notice. The loaded one must find the 300
  // seconds gone and finish in a single step.
  Advance(400);
  manager = Manager(root);
  fx.Step();
  ASSERT_TRUE(First().HasFinishedBreeding());
  Reload();
  EXPECT_TRUE(First().HasFinishedBreeding());
  // The draw is not scripted, so the test checks that the attempt finished and kept its chance,
  // not whether it succeeded.
  EXPECT_FLOAT_EQ(First().SuccessChance(), 0.7f);
  EXPECT_EQ(First().Habitat(), &habitat);
}

TEST_F(BreedingSaveTest, AHabitatMovedToTheWarehouseKeepsItsBreedingThroughASave) {
  StartSon(*manager, 300, 0.6f);
  park.island.clear();
  park.warehouse.push_back(&habitat);
  // Editing the lists raises nothing, so the test announces the move itself. The reload then has
  // to find the habitat by identifier, as it is no longer among the island's habitats.
  park.changed.Raise();
  Reload();
  EXPECT_TRUE(First().IsInProgress());
  EXPECT_EQ(First().Habitat(), &habitat);
  EXPECT_FLOAT_EQ(First().SuccessChance(), 0.6f);
  // Not on the island: no option, and no second start for the same baby.
  EXPECT_FALSE(manager->HasBreedingOptions());
}

TEST_F(BreedingSaveTest, ASlotWhoseHabitatIsMissingKeepsItsNodeAndLinksLater) {
  StartSon(*manager, 300, 0.6f);
  manager->Serialize();
  // The old manager is saved and destroyed before the habitat disappears, so only the loaded one
  // meets the gap.
  manager.reset();
  park.island.clear();
  manager = Manager(root);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "Breeding Slot could not find habitat building: habitat-1"));
  EXPECT_TRUE(First().IsWaitingForLink());
  // A slot waiting for its habitat still holds an attempt, so it must not be offered for a new
  // one.
  EXPECT_FALSE(First().IsFree());
  EXPECT_FALSE(manager->HasAvailableBreedingSlots());
  // Saving while the link is missing must write back the process, the identifier and the chance,
  // or the attempt would be lost before the habitat returns.
  manager->Serialize();
  StorageDictionary stored = root.GetStorageDicts(BreedingManager::UnlockedBreedingSlotsKey).at(0);
  EXPECT_TRUE(stored.Contains(BreedingSlot::BreedUpspeedableProcessKey));
  EXPECT_EQ(stored.Get<std::string>(BreedingSlot::HabitatKey, ""), "habitat-1");
  EXPECT_FLOAT_EQ(stored.Get<float>(BreedingSlot::SuccessChanceKey, 0), 0.6f);

  park.island.push_back(&habitat);
  // This event makes the waiting slot look for its habitat again.
  park.changed.Raise();
  EXPECT_TRUE(First().IsInProgress());
  EXPECT_EQ(First().Habitat(), &habitat);
}

TEST_F(BreedingSaveTest, WrongKindValuesReadAsTheirDefaults) {
  StorageDictionary slotNode;
  slotNode.Set(BreedingSlot::SuccessChanceKey, std::string("lots"));
  slotNode.Set(BreedingSlot::HasFinishedBreedingKey, std::string("yes"));
  StorageDictionary badRoot;
  badRoot.Set(BreedingManager::UnlockedBreedingSlotsKey, std::vector<StorageDictionary>{slotNode},
              [](const StorageDictionary& n) { return n; });
  auto loaded = Manager(badRoot);
  ASSERT_EQ(loaded->UnlockedBreedingSlots(), 1);
  EXPECT_TRUE(loaded->BreedingSlots().front()->IsFree());
  // One error at least for each of the two wrong values, and the slot still loads as a free one.
  EXPECT_GE(logs.Count(host::LogLevel::Error), 2u);

  StorageDictionary notAList;
  // A number where the list should be counts as no list, which leaves the single slot of a new
  // game.
  notAList.Set(BreedingManager::UnlockedBreedingSlotsKey, 7);
  EXPECT_EQ(Manager(notAList)->UnlockedBreedingSlots(), 1);
}

TEST_F(BreedingTest, TheEarliestRunningSlotGivesTheOneNotification) {
  Give(app::Currency::CashCurrency(1000));
  auto manager = Manager();
  EXPECT_TRUE(manager->GetNotifications().empty());
  manager->UnlockBreedingSlot(true);
  ASSERT_EQ(manager->UnlockedBreedingSlots(), 2);
  StartSon(*manager, 300);
  // No callback is passed, so the assertion after this call is what proves the start.
  manager->StartBreeding(habitat, AnimalGender::Female, 0.5f, 120, *manager->BreedingSlots()[1],
                         app::Currency::CashCurrency(0));
  ASSERT_TRUE(manager->BreedingSlots()[1]->IsInProgress());
  EXPECT_FALSE(manager->HasAvailableBreedingSlots());
  const auto list = manager->GetNotifications();
  ASSERT_EQ(list.size(), 1u);
  // The son needs 300 seconds and the daughter 120, so the later slot in the list gives the time.
  EXPECT_EQ(list[0].Seconds, 120);
  EXPECT_EQ(list[0].Id, 8);
  EXPECT_EQ(list[0].Channel, island::NotificationChannelId::BreedingCenter);
  EXPECT_EQ(list[0].DescriptionKey, "breeding_ready_notification");
  // Destroying the manager must unregister it, or the notifications would keep a pointer to a dead
  // provider.
  manager.reset();
  EXPECT_TRUE(notifications.providers.empty());
}

TEST_F(BreedingTest, OptionsFollowTheBabiesAndTheFreeSlots) {
  auto manager = Manager();
  EXPECT_TRUE(manager->HasOptions());
  EXPECT_TRUE(manager->IsValidBreedingOption(habitat, AnimalGender::Male));
  EXPECT_EQ(manager->GetAvailableHabitatForBreeding(std::nullopt, std::nullopt, true), &habitat);
  StartSon(*manager, 300);
  BreedingSlot* active = nullptr;
  EXPECT_TRUE(manager->TryGetActiveBreedingSlot(habitat, AnimalGender::Male, active));
  EXPECT_EQ(active, manager->BreedingSlots().front());
  EXPECT_FALSE(manager->IsValidBreedingOption(habitat, AnimalGender::Male));
  // The daughter stays a valid option although no slot is free: this check looks at the baby,
  // while HasOptions also needs a slot.
  EXPECT_TRUE(manager->IsValidBreedingOption(habitat, AnimalGender::Female));
  // The one slot is taken.
  EXPECT_FALSE(manager->HasOptions());
  EXPECT_EQ(manager->GetAvailableHabitatForBreeding(foundation::AnimalType::TyrannosaurusRex, std::nullopt, false),
            nullptr);
}

}  // namespace
}  // namespace fernwake::habitats
