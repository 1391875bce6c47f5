/*
 * Drives one expansion block through buying, waiting and opening in a small test world and checks
 * its prices, saves, payment and sign. UpdateBlock(true) makes a locked block buyable,
 * StartUnlocking begins the opening, a step after the timer's end leaves it waiting, and a tap
 * finishes it. TryUnlock sits in front of StartUnlocking and takes the money, asking for a crane
 * hire when none is free. The block shares the purchase counter, cranes, balance and popups with
 * the test, so the order of funding, booking and updating matters.
 */
#include "island/expansions/expansion_block.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/device/record_reads.h"
#include "island/expansions/expansion_fixture.h"
#include "island/requests/expansion_popup_requests.h"
#include "island/test_grid_object.h"

namespace fernwake::island::testing {
namespace {

using foundation::decimal;
using persistence::StorageDictionary;
using UnlockState = ExpansionBlockUnlockState;

// An 8 × 8 block whose first `landCells` cells (row by row) are grass, the rest without surface.
IslandSetup PartlyLandBlock(int landCells) {
  std::vector<std::string> rows(8, std::string(8, '.'));
  // Cell i goes to row i / 8 and column i % 8, so 32 fills the first four rows, and landCells has
  // to stay within 0 to 64.
  for (int i = 0; i < landCells; ++i) rows[static_cast<size_t>(i / 8)][static_cast<size_t>(i % 8)] = 'G';
  return WithExpansions(DrawnSetup(rows), {Entry(0, 0)});
}

class ExpansionBlockTest : public ExpansionTest {
 protected:
  // The node is passed by value, but copies of a StorageDictionary share their contents: a key the
  // block removes is gone from the caller's node too, which the stale index test relies on.
  std::unique_ptr<ExpansionBlock> Block(ExpansionWorld& world, StorageDictionary node = {}) {
    return std::make_unique<ExpansionBlock>(std::move(node), world.Services(Ground()), world.setup.Expansions()[0],
                                            foundation::GridIndex(0, 0), foundation::GridSize(8, 8),
                                            foundation::IslandId::Island01);
  }
};

// The cash step follows the power of ten of the price, computed in double precision: exact powers
// of ten and the values just around them must land on three significant digits ending in 0 or 5.
TEST_F(ExpansionBlockTest, CashPricesRoundUpToTheirStepAroundPowersOfTen) {
  struct Case {
    const char* cashCost;
    int landCells;
    const char* multiplier;
    int64_t cash;
  };
  // Between 100000 and 1000000 the step is 5000, so 123456 becomes 125000; above 1000000 it is
  // 50000, so 1000001 becomes 1050000. The land share comes first (200000 on 32 of 64 cells is
  // 100000), then the floor of 50000, which the price of 10 and the landless block both get. The
  // multiplier comes last and may go below the floor: 100000 times 0.1 is 10000.
  const Case cases[] = {
      {"50000", 64, "1", 50000},     {"10", 64, "1", 50000},        {"99999", 64, "1", 100000},
      {"100000", 64, "1", 100000},   {"100001", 64, "1", 105000},   {"123456", 64, "1", 125000},
      {"999999", 64, "1", 1000000},  {"1000000", 64, "1", 1000000}, {"1000001", 64, "1", 1050000},
      {"200000", 32, "1", 100000},   {"900000", 0, "1", 50000},     {"100000", 64, "1.5", 150000},
      {"100000", 64, "0.1", 10000},  {"100000", 64, "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cashCost) + " on " + std::to_string(c.landCells) + " cells x" + c.multiplier);
    ExpansionWorld world(Ground(),
                         ExpansionBalance({std::string(c.cashCost) + ",1,0,60"}, "[60,10]",
                                          std::string("multipliers.expansionCashCost = ") + c.multiplier + "\n"),
                         PartlyLandBlock(c.landCells));
    auto block = Block(world);
    EXPECT_EQ(block->CashPrice().CurrentCurrency(), app::Currency::CashCurrency(c.cash));
  }
}

// Half the land at counter 0 gives 25 * 0.5 = 12.5 gold, rounded up to 15, the next multiple of 5,
// and 7 * 0.5 = 3.5 shovels, rounded up to 4. The minimum of 10 gold is applied before the land
// share: counter -6 would give 25 - 30 = -5 and gives 10, yet a single land cell costs 5 gold and
// 1 shovel. Without land both are 0.
TEST_F(ExpansionBlockTest, GoldAndShovelPricesFollowTheLandShareAndTheCounter) {
  struct Case {
    int landCells;
    int32_t counter;
    int64_t gold;
    int64_t shovels;
  };
  // Shovel cost 7 per full block; gold 25 at counter 0, 5 more per step, never under 10.
  const Case cases[] = {
      {64, 0, 25, 7}, {32, 0, 15, 4}, {64, -3, 10, 7}, {64, -6, 10, 7},
      {64, 2, 35, 7}, {32, 2, 20, 4}, {1, 0, 5, 1},    {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.landCells) + " cells, counter " + std::to_string(c.counter));
    ExpansionWorld world(Ground(), ExpansionBalance({"50000,7,3,60"}), PartlyLandBlock(c.landCells));
    world.requirements->SetGoldCostCounter(c.counter);
    auto block = Block(world);
    EXPECT_EQ(block->GoldPrice().CurrentCurrency(), app::Currency::GoldCurrency(c.gold));
    EXPECT_EQ(block->ShovelPrice().CurrentCurrency(), app::Currency::ShovelCurrency(c.shovels));
    EXPECT_EQ(block->AppealLevelRequired(), 3);
    EXPECT_EQ(block->NumberOfUnlockedElements(), c.landCells);
  }
}

// A TimerDuration event shortens the timer on every read, and the instant price follows it; a
// shovel discount never makes the price free.
TEST_F(ExpansionBlockTest, DiscountEventsShortenTheTimerAndKeepPricesAboveZero) {
  // The timer of 3601 s is one second over the 60 minutes of the first bucket, so the instant
  // price is the 30 gold of the second.
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,0,0,3601"}, "[60,10|240,30]"), PartlyLandBlock(64));
  auto block = Block(world);
  EXPECT_EQ(block->UnlockTimeSeconds(), 3601);
  EXPECT_EQ(block->InstantUnlockGoldPrice(), app::Currency::GoldCurrency(30));

  // Half of 3601 is 1800.5, rounded up to 1801, and the timer changes without a CheckCost.
  world.querier.Start(foundation::EmergencyExpansionsDiscountType::TimerDuration, decimal::FromDouble(0.5));
  EXPECT_EQ(block->UnlockTimeSeconds(), 1801);
  world.requirements->OnExpansionPurchased();
  world.requirements->OnExpansionPurchased();
  block->CheckCost();
  EXPECT_EQ(block->InstantUnlockGoldPrice(), app::Currency::GoldCurrency(10)) << "30 minutes fall in the first bucket";

  EXPECT_EQ(block->ShovelPrice().CurrentCurrency(), app::Currency::ShovelCurrency(0));
  // Starting the shovel event also ends the timer event. The shovel price goes from 0 to 1 because
  // a discounted price is held at 1 at least, even over a base cost of 0.
  world.querier.Start(foundation::EmergencyExpansionsDiscountType::ShovelCost, decimal::FromDouble(0.5));
  EXPECT_EQ(block->ShovelPrice().CurrentCurrency(), app::Currency::ShovelCurrency(1));
  EXPECT_EQ(block->UnlockTimeSeconds(), 3601) << "the timer discount ended with its event";
}

TEST_F(ExpansionBlockTest, PricesFollowThePurchaseCountOnlyWhenChecked) {
  ExpansionWorld world(Ground(), ExpansionBalance({"100000,1,0,60", "200000,2,0,120"}), PartlyLandBlock(64));
  auto block = Block(world);
  EXPECT_EQ(block->CashPrice().CurrentCurrency().Value(), 100000);
  // Two purchases step past the second and last price line, and the block then keeps to that last
  // line: 200000 cash and 120 s.
  world.requirements->OnExpansionPurchased();
  world.requirements->OnExpansionPurchased();
  EXPECT_EQ(block->CashPrice().CurrentCurrency().Value(), 100000) << "kept until CheckCost";
  block->CheckCost();
  EXPECT_EQ(block->CashPrice().CurrentCurrency().Value(), 200000);
  EXPECT_EQ(block->UnlockTimeSeconds(), 120);
}

// What a save may hold, and the state the block reads from it.
TEST_F(ExpansionBlockTest, SavedStatesAreReadWithBadOnesMended) {
  struct Case {
    const char* name;
    // The number as it stands in the save: 0 is Locked, 2 Unlocking, 3 WaitingToFinish and 4
    // Unlocked.
    int32_t state;
    bool timer;
    UnlockState expected;
    const char* logged;
  };
  // An Unlocking save without its timer is read as WaitingToFinish rather than Locked, so a block
  // already paid for can still be opened. Unknown numbers fall back to Locked. A timer found on an
  // opened block is dropped with an error while the state is kept.
  const Case cases[] = {
      {"locked", 0, false, UnlockState::Locked, nullptr},
      {"waiting", 3, false, UnlockState::WaitingToFinish, nullptr},
      {"unknown state", 9, false, UnlockState::Locked, "unknown state 9"},
      {"negative state", -1, false, UnlockState::Locked, "unknown state -1"},
      {"unlocking without its timer", 2, false, UnlockState::WaitingToFinish, "without its timer"},
      {"unlocking with its timer", 2, true, UnlockState::Unlocking, nullptr},
      {"a timer on an opened block", 4, true, UnlockState::Unlocked, "outside Unlocking"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
    StorageDictionary node;
    node.Set(ExpansionBlock::StateKey, c.state);
    node.Set(ExpansionBlock::UniqueIdentifierKey, std::string("block-1"));
    if (c.timer) {
      // A real process is serialized so that the saved timer has the form the block reads back; it
      // runs 600 s on the Expansion clock.
      app::CustomUpspeedableProcess process(timing, *world.gameState,
                                            world.parts.properties.GoldCostBucketsProperties().ExpansionUnlockBuckets(),
                                            600, foundation::CurrenciesSpentReason::Expansion,
                                            timing.GetEventTimeGroup(foundation::DeltaTimeType::Game,
                                                                     foundation::EventTimeGroupType::Expansion));
      logs.Clear();
      node.Set(ExpansionBlock::UnlockUpspeedableProcessKey, process.Serialize());
    }
    auto block = Block(world, node);
    EXPECT_EQ(block->State(), c.expected);
    EXPECT_EQ(block->UniqueIdentifier(), "block-1");
    EXPECT_EQ(block->UnlockUpspeedableProcess() != nullptr, c.expected == UnlockState::Unlocking);
    if (c.logged) EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.logged));
    else EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
  }
}

TEST_F(ExpansionBlockTest, ABlockSavedUnlockingWithoutItsTimerOpensOnItsTap) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
  // The crane is booked under the identifier stored in the node below, which ties the job to the
  // block that ends it when the save is read.
  world.cranes->StartTracking("block-1", timing.GameTime() + 600, 1, JobClock::Expansion);
  StorageDictionary node;
  node.Set(ExpansionBlock::StateKey, 2);
  node.Set(ExpansionBlock::UniqueIdentifierKey, std::string("block-1"));
  auto block = Block(world, node);
  EXPECT_EQ(block->State(), UnlockState::WaitingToFinish);
  EXPECT_EQ(world.cranes->OccupiedWorkerCount(), 0) << "its crane is free again";
  EXPECT_TRUE(block->OnPressed(nullptr));
  EXPECT_EQ(block->State(), UnlockState::Unlocked);
  EXPECT_FALSE(popups.IsPopupRequested<SpeedupExpansionPopupRequest>());
  EXPECT_EQ(block->Serialize().Get<int32_t>(ExpansionBlock::StateKey, -1), 4);
}

TEST_F(ExpansionBlockTest, ARestoredTimerThatRanOutEndsAtItsFirstResumption) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
  StorageDictionary node;
  {
    auto first = Block(world);
    // StartUnlocking refuses a locked block, so the block is made buyable first; the save then
    // holds a running 60 s timer.
    first->UpdateBlock(true);
    ASSERT_TRUE(first->StartUnlocking(app::Currencies{app::Currency::CashCurrency(50000)}, false));
    node = first->Serialize();
  }
  // The 60 s run out while no block exists, so the restored one reads a timer already past its
  // end.
  Advance(120);
  auto block = Block(world, node);
  int waiting = 0;
  block->WaitingToFinishEvent.Subscribe([&](ExpansionBlock&) { ++waiting; });
  EXPECT_EQ(block->State(), UnlockState::Unlocking);
  fx.Step();
  EXPECT_EQ(block->State(), UnlockState::WaitingToFinish);
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(block->UnlockUpspeedableProcess(), nullptr);
  EXPECT_FALSE(block->Serialize().Contains(ExpansionBlock::UnlockUpspeedableProcessKey));
}

// The walk of a block through its states, with the events each step raises.
TEST_F(ExpansionBlockTest, StatesMoveWithTheirEvents) {
  struct Case {
    const char* name;
    bool instant;
    const char* spent;
    std::vector<std::string> events;
    int32_t counter;
  };
  // Starting with cash and shovels lowers the gold cost counter by one, and starting with gold
  // raises it by one. The instant way goes straight to Unlocked and raises neither the start nor
  // the waiting event.
  const Case cases[] = {
      {"cash and shovels", false, "Cash,50000,Shovel,1",
       {"canUnlock 1", "canUnlock 0", "start", "waiting", "unlocked"}, -1},
      {"gold", false, "Gold,25", {"canUnlock 1", "canUnlock 0", "start", "waiting", "unlocked"}, 1},
      {"instant", true, "Gold,10", {"canUnlock 1", "canUnlock 0", "unlocked"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
    auto block = Block(world);
    std::vector<std::string> events;
    block->CanUnlockChangedEvent.Subscribe(
        [&](ExpansionBlock&, bool can) { events.push_back("canUnlock " + std::to_string(can)); });
    block->StartUnlockingEvent.Subscribe([&](ExpansionBlock&) { events.emplace_back("start"); });
    block->WaitingToFinishEvent.Subscribe([&](ExpansionBlock&) { events.emplace_back("waiting"); });
    block->UnlockedEvent.Subscribe([&](ExpansionBlock&) { events.emplace_back("unlocked"); });

    block->UpdateBlock(false);
    EXPECT_EQ(block->State(), UnlockState::Locked);
    EXPECT_EQ(block->BuySign(), nullptr);
    // Being allowed to unlock raises 'canUnlock 1' and places the sign; the call with false above
    // raises nothing, which the event list at the end confirms.
    block->UpdateBlock(true);
    EXPECT_EQ(block->State(), UnlockState::CanUnlock);
    EXPECT_NE(block->BuySign(), nullptr);

    // StartUnlocking takes no money: this world was never funded, and the currencies passed only
    // tell how the block was paid for, which moves the counter.
    ASSERT_TRUE(block->StartUnlocking(app::Currencies::Parse(c.spent), c.instant));
    EXPECT_EQ(world.requirements->CurrentPosition(), 1);
    EXPECT_EQ(world.requirements->GoldCostCounter(), c.counter);
    EXPECT_EQ(world.stats->Islands().NumberOfExpansionsPurchased().Value(), 1);
    if (!c.instant) {
      EXPECT_EQ(block->State(), UnlockState::Unlocking);
      ASSERT_EQ(world.cranes->Jobs().size(), 1u);
      const auto& job = world.cranes->Jobs().begin()->second;
      EXPECT_EQ(job.UniqueIdentifier(), block->UniqueIdentifier());
      EXPECT_EQ(job.Clock(), JobClock::Expansion);
      EXPECT_DOUBLE_EQ(job.FinishTime(), block->UnlockUpspeedableProcess()->EndTime());
      // While the timer runs a tap asks for the speedup popup and leaves the block unlocking; the
      // second tap, after the timer, opens it.
      EXPECT_TRUE(block->OnPressed(nullptr));
      EXPECT_TRUE(popups.IsPopupRequested<SpeedupExpansionPopupRequest>());
      Advance(61);
      fx.Step();
      EXPECT_EQ(block->State(), UnlockState::WaitingToFinish);
      EXPECT_TRUE(world.cranes->Jobs().empty());
      EXPECT_NE(block->BuySign(), nullptr) << "the sign waits for the tap";
      EXPECT_TRUE(block->OnPressed(nullptr));
    }
    EXPECT_EQ(block->State(), UnlockState::Unlocked);
    EXPECT_EQ(block->BuySign(), nullptr);
    EXPECT_TRUE(world.builder.Tiles<FakeSign>().empty());
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(block->OnPressed(nullptr));
    EXPECT_FALSE(block->StartUnlocking(app::Currencies::Parse(c.spent), c.instant));
    EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, ExpansionBlock::AlreadyUnlockingMessage));
    while (!popups.OpenedPopupRequests().empty()) popups.ClosePopup(popups.OpenedPopupRequests().back(), true);
  }
}

// A second confirmation once the timer ran out would otherwise pay for the block again.
TEST_F(ExpansionBlockTest, OnlyABuyableBlockStartsOpening) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
  auto block = Block(world);
  EXPECT_FALSE(block->StartUnlocking(app::Currencies{app::Currency::CashCurrency(1)}, false)) << "locked";
  block->UpdateBlock(true);
  // One unit of cash is enough because the start does not compare the payment with the price; what
  // counts here is that the block is buyable.
  ASSERT_TRUE(block->StartUnlocking(app::Currencies{app::Currency::CashCurrency(1)}, false));
  Advance(61);
  fx.Step();
  ASSERT_EQ(block->State(), UnlockState::WaitingToFinish);
  EXPECT_FALSE(block->StartUnlocking(app::Currencies{app::Currency::CashCurrency(1)}, false));
  EXPECT_EQ(world.requirements->CurrentPosition(), 1);
}

class ExpansionPaymentTest : public ExpansionBlockTest {
 protected:
  void Fund(ExpansionWorld& world, const char* currencies) {
    world.gameState->EarnCurrencies(app::Currencies::Parse(currencies), foundation::CurrenciesEarnedReason::UnitTest);
  }
  // Looks through the opened popups for a crane hire and returns null when there is none. The
  // shared pointer keeps the request alive for a test that answers and closes it later.
  std::shared_ptr<CraneHireBuyPopupRequest> HirePopup() const {
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto hire = std::dynamic_pointer_cast<CraneHireBuyPopupRequest>(request)) return hire;
    return nullptr;
  }
};

TEST_F(ExpansionPaymentTest, PayingSpendsThePriceAndTheCraneHireInOneStep) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
  Fund(world, "Cash,60000,Shovel,1,Gold,30");
  world.cranes->StartTracking("a", timing.VIPGameTime() + 1000, 2);
  auto block = Block(world);
  block->UpdateBlock(true);
  int successes = 0;
  block->TryUnlock(app::Currencies::Parse("Cash,50000,Shovel,1"), false, nullptr, [&] { ++successes; });
  auto hire = HirePopup();
  ASSERT_NE(hire, nullptr) << "no crane is free";
  hire->Succeed(world.cranes->HireCraneCost());
  popups.ClosePopup(hire, true);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(block->State(), UnlockState::Unlocking);
  // 60000 - 50000 = 10000 cash, 1 - 1 = 0 shovels and 30 - 25 = 5 gold, the 25 being the hire
  // price.
  EXPECT_TRUE(world.gameState->Balance().Equals(app::Currencies::Parse("Cash,10000,Gold,5")));
}

TEST_F(ExpansionPaymentTest, MissingMoneyLeavesTheBlockBuyable) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
  Fund(world, "Cash,100");
  auto block = Block(world);
  block->UpdateBlock(true);
  int successes = 0;
  // 100 cash does not cover 50000, so nothing is spent or counted and the success callback is not
  // called.
  block->TryUnlock(app::Currencies::Parse("Cash,50000,Shovel,1"), false, nullptr, [&] { ++successes; });
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(block->State(), UnlockState::CanUnlock);
  EXPECT_EQ(world.requirements->CurrentPosition(), 0);
  EXPECT_EQ(world.gameState->Balance().GetValue("Cash"), 100);
}

// The hire popup answers after the block was bought another way: nothing more is taken.
TEST_F(ExpansionPaymentTest, ALateCraneCallbackPaysForNothing) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
  Fund(world, "Cash,60000,Shovel,1,Gold,100");
  world.cranes->StartTracking("a", timing.VIPGameTime() + 1000, 2);
  auto block = Block(world);
  block->UpdateBlock(true);
  int successes = 0;
  block->TryUnlock(app::Currencies::Parse("Cash,50000,Shovel,1"), false, nullptr, [&] { ++successes; });
  auto hire = HirePopup();
  ASSERT_NE(hire, nullptr);
  // The instant purchase needs no crane, so it goes through while the cranes are busy and the
  // first purchase still waits for its popup.
  block->TryUnlock(app::Currencies::Parse("Gold,10"), true, nullptr, [&] { ++successes; });
  ASSERT_EQ(block->State(), UnlockState::Unlocked);
  // Taken after the instant purchase has spent its 10 gold, so that the comparison below covers
  // just the late answer.
  const app::Currencies before = world.gameState->Balance();

  hire->Succeed(world.cranes->HireCraneCost());
  popups.ClosePopup(hire, true);
  // The one success belongs to the instant purchase; the waiting one finds the block opened and
  // takes neither its price nor the hire cost.
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(world.gameState->Balance().Equals(before));
  EXPECT_EQ(world.requirements->CurrentPosition(), 1);
}

// Spending raises the balance event, whose handler may start the block first: the payment made
// for the refused start comes back.
TEST_F(ExpansionPaymentTest, AStartRefusedAfterPaymentIsRefunded) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
  Fund(world, "Cash,60000,Shovel,1");
  auto block = Block(world);
  block->UpdateBlock(true);
  bool reentered = false;
  // Subscribed after Fund, so that the first balance change the handler sees is the payment
  // itself.
  world.gameState->BalanceChangedEvent.Subscribe(
      [&](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
        // Giving the money back changes the balance again, so the flag keeps the handler from
        // starting the block a second time.
        if (reentered) return;
        reentered = true;
        block->StartUnlocking(app::Currencies{}, true);
      });
  int successes = 0;
  // TryUnlock spends, the handler opens the block during that spending, and TryUnlock's own start
  // is then refused. The 50000 cash and the shovel return, and the success callback is not called.
  block->TryUnlock(app::Currencies::Parse("Cash,50000,Shovel,1"), false, nullptr, [&] { ++successes; });
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(block->State(), UnlockState::Unlocked);
  EXPECT_TRUE(world.gameState->Balance().Equals(app::Currencies::Parse("Cash,60000,Shovel,1")));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "refused after payment"));
}

// The sign goes to the cell nearest the block's centre that takes it; scenery in the way goes,
// and scenery met in an attempt that fails stays gone.
TEST_F(ExpansionBlockTest, TheSignTakesTheCentreCellClearingSceneryOnTheWay) {
  const std::string balance = ExpansionBalance({"50000,1,0,60"});
  ExpansionWorld world(Ground(), fernwake::testing::WithoutKeys(balance, "BuySign.blocks") +
                                  "BuySign.blocksX = 2\nBuySign.blocksY = 1\n",
                       PartlyLandBlock(64));
  // Centre (3, 3): the sign covers (2, 3) and (3, 3). Scenery on (3, 3) is cleared; a building on
  // (2, 4) blocks the attempts that need it.
  FakeScenery& tree = world.builder.PlaceScenery({3, 3, 1, 1});
  // The hut stands on (2, 3), which the sign would also cover when placed at (3, 3), so that
  // attempt fails after the tree is gone.
  TestGridObject hut("hut", {2, 3, 1, 1});
  ASSERT_TRUE(world.grid.AddGridObject(hut));
  auto block = Block(world);
  block->UpdateBlock(true);
  IslandExpansionSign* sign = block->BuySign();
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(tree.destroyed) << "met while trying (3, 3), which the hut blocks";
  EXPECT_NE(sign->Area().Index, foundation::GridIndex(3, 3));
  EXPECT_EQ(world.grid.FindGridObject(2, 3), &hut);
  auto stored = app::records::OptionalChild(block->Serialize(), ExpansionBlock::BuySignIndexKey, "test");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Get<int32_t>("U", -1), sign->Area().Index.u);
}

// A block without grass can still become buyable, but there is no cell for its sign. Cash does not
// drop to 0: 900000 * 0 is raised to the floor of 50000, while the instant gold price is 0.
TEST_F(ExpansionBlockTest, ABlockWithoutLandHasNoSignAndFreePrices) {
  ExpansionWorld world(Ground(), ExpansionBalance({"900000,9,0,60"}), PartlyLandBlock(0));
  auto block = Block(world);
  block->UpdateBlock(true);
  EXPECT_EQ(block->State(), UnlockState::CanUnlock);
  EXPECT_EQ(block->BuySign(), nullptr);
  EXPECT_EQ(block->CashPrice().CurrentCurrency().Value(), 50000);
  EXPECT_EQ(block->InstantUnlockGoldPrice().Value(), 0);
}

// A stale sign index (another tile now stands there) is dropped and a new sign placed.
TEST_F(ExpansionBlockTest, AStoredTileIndexHoldingAnotherTileIsDropped) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), PartlyLandBlock(64));
  TestGridObject hut("hut", {0, 0, 1, 1});
  ASSERT_TRUE(world.grid.AddGridObject(hut));
  StorageDictionary node, index;
  index.Set("U", 0);
  index.Set("V", 0);
  // Both stored indices point at (0, 0), where the hut stands, so neither leads to a sign or a
  // chest.
  node.Set(ExpansionBlock::BuySignIndexKey, index);
  node.Set(ExpansionBlock::ChestIndexKey, index);
  node.Set(ExpansionBlock::StateKey, 1);
  auto block = Block(world, node);
  EXPECT_EQ(block->Chest(), nullptr);
  EXPECT_FALSE(node.Contains(ExpansionBlock::ChestIndexKey));
  // The block was saved in state 1, and even UpdateBlock(false) gives it a new sign in place of
  // the lost one.
  block->UpdateBlock(false);
  ASSERT_NE(block->BuySign(), nullptr);
  EXPECT_NE(block->BuySign()->Area().Index, foundation::GridIndex(0, 0));
}

}  // namespace
}  // namespace fernwake::island::testing
