/*
 * Checks how an island opens up: which blocks open or become buyable, how cells map to blocks,
 * what opening does to scenery and chests, and what a save brings back. The tests lay out blocks,
 * often with BlockRow, build a manager on an ExpansionWorld and compare one letter per block from
 * States. On a fresh world UpdateExpansionBlocks has to run before states are compared, since that
 * pass opens the first blocks and makes their neighbours buyable; a restored manager shows its
 * saved states without it. The last test runs on the shipped island.
 */
#include "island/expansions/expansion_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "island/expansions/expansion_fixture.h"
#include "island/island_setup_loader.h"
#include "host/storage/resources.h"

namespace fernwake::island::testing {
namespace {

using persistence::StorageDictionary;
using UnlockState = ExpansionBlockUnlockState;

// A row of blocks drawn by letters, one 8 × 8 block per letter: I initially open, A automatic,
// N normal, C normal with a chest, and the surface after a slash (G grass by default, P plaza,
// . none).
IslandSetup BlockRow(const std::vector<std::string>& blocks) {
  // The strings are the eight rows of cells and blocks are appended side by side, so block i
  // covers columns 8i to 8i + 7 and three blocks give rows of 24.
  std::vector<std::string> rows(8);
  std::vector<IslandSetupExpansion> entries;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const std::string& b = blocks[i];
    // The surface is the third character: "A/P" has P there, while "A" is too short and falls back
    // to grass.
    const char surface = b.size() > 2 ? b[2] : 'G';
    for (auto& row : rows) row += std::string(8, surface);
    // The first letter sets at most one flag, so N leaves all three false. A chest block is
    // neither open nor automatic and has to be bought.
    entries.push_back(Entry(static_cast<int>(i), 0, b[0] == 'I', b[0] == 'A', b[0] == 'C'));
  }
  return WithExpansions(DrawnSetup(rows), entries);
}

// One letter per block, in the manager's order: L locked, C buyable, U unlocking, W waiting to
// finish, O open. They are not BlockRow's letters, where C stands for a chest.
std::string States(const ExpansionManager& manager) {
  std::string out;
  for (const ExpansionBlock* block : manager.AllExpansionBlocks()) {
    switch (block->State()) {
      case UnlockState::Locked: out += 'L'; break;
      case UnlockState::CanUnlock: out += 'C'; break;
      case UnlockState::Unlocking: out += 'U'; break;
      case UnlockState::WaitingToFinish: out += 'W'; break;
      case UnlockState::Unlocked: out += 'O'; break;
    }
  }
  return out;
}

class ExpansionManagerTest : public ExpansionTest {};

// One neighbour pass opens chains of automatic blocks; land that is all plaza or none opens but
// makes no neighbour buyable.
TEST_F(ExpansionManagerTest, TheNeighbourPassOpensChainsOfAutomaticBlocks) {
  struct Case {
    std::vector<std::string> blocks;
    const char* states;
  };
  const Case cases[] = {
      {{"I", "N", "N"}, "OCL"},
      {{"I", "A", "A", "N", "N"}, "OOOCL"},
      {{"N", "A", "I"}, "COO"},
      {{"I", "A/P", "N"}, "OOL"},
      {{"I", "A/.", "N"}, "OOL"},
      {{"I/P", "N"}, "OL"},
      {{"N", "A", "N"}, "LLL"},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& b : c.blocks) name += b + " ";
    SCOPED_TRACE(name);
    ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), BlockRow(c.blocks));
    auto manager = world.Manager(Ground());
    std::vector<std::string> unlocked;
    // Subscribed before the pass, because the initially open block is announced too: "OOOCL"
    // expects three events.
    manager->ExpansionUnlockedEvent.Subscribe(
        [&](ExpansionBlock& block) { unlocked.push_back(std::to_string(block.U())); });
    manager->UpdateExpansionBlocks();
    EXPECT_EQ(States(*manager), c.states);
    // Blocks that are still locked but not buyable don't count as left: "OOL" expects false
    // although one block is closed.
    EXPECT_EQ(manager->HasExpansionsLeft(), std::string(c.states).find('C') != std::string::npos);
    EXPECT_EQ(static_cast<size_t>(std::count(c.states, c.states + std::string(c.states).size(), 'O')),
              unlocked.size());
  }
}

TEST_F(ExpansionManagerTest, CellsMapToBlocksAndOnlyOpenBlocksAreOpenLand) {
  // Slot (1, 0) has no entry; (0, 1) is open, (0, 0) buyable.
  std::vector<std::string> rows(16, std::string(16, 'G'));
  // The open block covers columns 0 to 7 and rows 8 to 15.
  IslandSetup setup = WithExpansions(DrawnSetup(rows), {Entry(0, 0), Entry(0, 1, true), Entry(1, 1)});
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), setup);
  auto manager = world.Manager(Ground());
  manager->UpdateExpansionBlocks();
  ExpansionBlock* open = manager->GetBlock(0, 1);
  ASSERT_NE(open, nullptr);

  struct Where {
    int u, v;
    ExpansionBlock* block;
  };
  // The expected blocks fit integer division by 8 that drops the fraction: -7 / 8 is 0 and lands
  // in column 0, while -8 / 8 is -1 and has no block. At the other end 16 / 8 is 2, past the last
  // column.
  const Where cells[] = {{0, 8, open},   {7, 15, open},  {-7, 8, open}, {-8, 8, nullptr}, {0, 0, manager->GetBlock(0, 0)},
                         {8, 0, nullptr}, {16, 8, nullptr}, {0, 16, nullptr}};
  for (const Where& w : cells) {
    SCOPED_TRACE(std::to_string(w.u) + "," + std::to_string(w.v));
    EXPECT_EQ(manager->GetBlockForIndex(w.u, w.v), w.block);
  }
  EXPECT_EQ(manager->GetBlock(1, 0), nullptr);
  EXPECT_TRUE(manager->IsIndexUnlocked({3, 12}));
  EXPECT_FALSE(manager->IsIndexUnlocked({3, 3})) << "buyable is not open";
  EXPECT_FALSE(manager->IsIndexUnlocked({9, 3})) << "a slot without an entry is never open";
  // An area's index is its highest corner: (7, 15) with size 8 × 8 covers columns 0 to 7 and rows
  // 8 to 15, exactly the open block. The two areas after it each reach over an edge, one into
  // column 8 and one into row 7.
  EXPECT_TRUE(manager->IsAreaUnlocked({foundation::GridIndex(7, 15), foundation::GridSize(8, 8)}));
  EXPECT_FALSE(manager->IsAreaUnlocked({foundation::GridIndex(8, 15), foundation::GridSize(2, 2)}));
  EXPECT_FALSE(manager->IsAreaUnlocked({foundation::GridIndex(3, 8), foundation::GridSize(2, 2)}));
  EXPECT_TRUE(manager->ContainsUnlockedSurfaceType(foundation::SurfaceType::Grass));
  EXPECT_FALSE(manager->ContainsUnlockedSurfaceType(foundation::SurfaceType::Water));
  // Whatever isn't open counts as locked here, so the buyable block (0, 0) is one of the two.
  EXPECT_EQ(manager->GetLockedExpansionCount(), 2);
  EXPECT_EQ(manager->NumberOfUnlockedElements(), 3 * 64);
}

TEST_F(ExpansionManagerTest, ABlockThatOpensClearsItsSceneryOverOneSecondAndOpensItsNeighbours) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), BlockRow({"I", "N", "N"}));
  std::vector<FakeScenery*> trees;
  // Block (1, 0) covers columns 8 to 15, so these four trees stand on it. Column 17 belongs to the
  // third block, which only becomes buyable and must keep its tree.
  for (int u : {9, 11, 13, 15}) trees.push_back(&world.builder.PlaceScenery({u, 1, 1, 1}));
  FakeScenery& far = world.builder.PlaceScenery({17, 1, 1, 1});
  auto manager = world.Manager(Ground());
  manager->UpdateExpansionBlocks();
  ExpansionBlock* second = manager->GetBlock(1, 0);
  // With gold and true the block is open when the call returns; the save test below passes cash
  // and false and gets a block that is still unlocking.
  ASSERT_TRUE(second->StartUnlocking(app::Currencies::Parse("Gold,10"), true));
  EXPECT_EQ(States(*manager), "OOC");
  std::vector<float> delays;
  for (FakeScenery* tree : trees) {
    ASSERT_TRUE(tree->destroyed);
    delays.push_back(*tree->destroyDelay);
  }
  // Which tree goes first isn't checked, so the delays are sorted. Four trees share one second in
  // steps of 1 / 4, from 0 to 0.75; quarters are exact in a float, so comparing for equality
  // holds.
  std::sort(delays.begin(), delays.end());
  EXPECT_EQ(delays, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
  EXPECT_FALSE(far.destroyed);
}

TEST_F(ExpansionManagerTest, TheClosestBuyableBlockGoesByItsSignAndTheEarlierOneOnATie) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), BlockRow({"N", "I", "N"}));
  auto manager = world.Manager(Ground());
  manager->UpdateExpansionBlocks();
  ExpansionBlock* left = manager->GetBlock(0, 0);
  ExpansionBlock* right = manager->GetBlock(2, 0);
  ASSERT_NE(left->BuySign(), nullptr);
  ASSERT_NE(right->BuySign(), nullptr);
  const foundation::GridPoint l = left->BuySign()->Area().Center(), r = right->BuySign()->Area().Center();
  EXPECT_EQ(manager->GetClosestExpansionBlock(l.U, l.V), left);
  EXPECT_EQ(manager->GetClosestExpansionBlock(r.U, r.V), right);
  // Halfway between the signs both are equally far, and the left block wins because it comes
  // earlier in the list.
  EXPECT_EQ(manager->GetClosestExpansionBlock((l.U + r.U) / 2, l.V), left);
}

TEST_F(ExpansionManagerTest, BlocksSaveUnderTheirColumnAndRowAndComeBack) {
  // Declared outside the scope below, so the first world and its manager are gone before the
  // second start reads it.
  StorageDictionary node;
  std::string uid;
  {
    ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), BlockRow({"I", "N", "N"}));
    auto manager = world.Manager(Ground(), node);
    manager->UpdateExpansionBlocks();
    ASSERT_TRUE(manager->GetBlock(1, 0)->StartUnlocking(app::Currencies::Parse("Cash,1"), false));
    uid = manager->GetBlock(1, 0)->UniqueIdentifier();
    // The result can be ignored: the manager was given a copy of node, but copies share their
    // contents, so the blocks show up in node itself.
    manager->Serialize();
  }
  ASSERT_TRUE(node.Contains("(1,0)"));
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), BlockRow({"I", "N", "N"}));
  auto manager = world.Manager(Ground(), node);
  // The constructor alone restores the states. The pass afterwards must change nothing: the third
  // block stays locked because its neighbour is unlocking and not yet open.
  EXPECT_EQ(States(*manager), "OUL");
  EXPECT_EQ(manager->GetBlock(1, 0)->UniqueIdentifier(), uid);
  manager->UpdateExpansionBlocks();
  EXPECT_EQ(States(*manager), "OUL");
}

// Chests of opened blocks are paid once per save; the flag waits for the collect, and a bad draw
// costs only its own chest.
TEST_F(ExpansionManagerTest, OpenedChestsPayOnceTheirRewardIsCollected) {
  StorageDictionary node;
  auto chestBlocks = [] { return BlockRow({"I", "A", "N"}); };
  // The first round closes the popup without collecting, so no flag is saved and the second round
  // has to offer the reward again. The second round collects.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start, popup left open" : "next start");
    ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), WithExpansions(chestBlocks(), {
                                                                                       Entry(0, 0, true),
                                                                                       Entry(1, 0, false, true, true),
                                                                                       Entry(2, 0, false, true, true),
                                                                                       Entry(3, 0, false, false, true),
                                                                                   }));
    // Two chest blocks open by themselves, so two draws are used. The invalid one is logged and
    // the other still pays, which leaves exactly 300 cash in the popup.
    world.chestRewards.draws = {app::Currency::Invalid(), app::Currency::CashCurrency(300)};
    auto manager = world.Manager(Ground(), node);
    manager->UpdateExpansionBlocks();
    manager->TryCollectUnlockedTreasureChests();
    std::shared_ptr<app::ReceiveRewardPopupRequest> reward;
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto r = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(request)) reward = r;
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->Reward.Currencies().Equals(app::Currencies::Parse("Cash,300")));
    EXPECT_EQ(reward->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::ExpansionChest);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "drew no valid reward"));
    EXPECT_FALSE(manager->HasMigratedTreasureChests());
    // Saved before the collect, to show that a save made while the popup is open carries no flag.
    node = manager->Serialize();
    EXPECT_FALSE(node.Contains(ExpansionManager::HasMigratedTreasureChestsKey));
    if (start == 1) {
      // Collecting writes the flag straight into the dictionary that Serialize returned, so node
      // has it without another save.
      reward->OnCollect(reward->Reward);
      EXPECT_TRUE(manager->HasMigratedTreasureChests());
      EXPECT_TRUE(node.Get<bool>(ExpansionManager::HasMigratedTreasureChestsKey, false));
    }
    // The popup queue outlives the world; left open, this popup would turn up in the next round
    // and in the final check for an empty queue.
    popups.ClosePopup(reward, true);
  }
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), chestBlocks());
  world.chestRewards.draws = {app::Currency::CashCurrency(300)};
  auto manager = world.Manager(Ground(), node);
  manager->TryCollectUnlockedTreasureChests();
  EXPECT_TRUE(popups.OpenedPopupRequests().empty());
  // FakeChestRewards removes what it hands out, so a list that still holds its one entry shows
  // that no draw was made.
  EXPECT_EQ(world.chestRewards.draws.size(), 1u) << "nothing drawn again";
}

TEST_F(ExpansionManagerTest, AChestIsPlacedOnceOnABuyableBlock) {
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}),
                       WithExpansions(BlockRow({"I", "N"}), {Entry(0, 0, true), Entry(1, 0, false, false, true)}));
  auto manager = world.Manager(Ground());
  manager->UpdateExpansionBlocks();
  ExpansionBlock* block = manager->GetBlock(1, 0);
  ASSERT_NE(block->Chest(), nullptr);
  EXPECT_TRUE(block->PlacedChest());
  EXPECT_EQ(world.builder.Tiles<FakeChest>().size(), 1u);
  EXPECT_EQ(world.builder.Tiles<FakeChest>()[0]->evaluations, 1);
  // Opened by the player, the chest was taken: a later pass places none.
  world.builder.Tiles<FakeChest>()[0]->Destroy();
  // The block remembers that its chest was placed, so another pass doesn't put a new one where the
  // old one was taken.
  block->UpdateBlock(true);
  EXPECT_EQ(block->Chest(), nullptr);
  EXPECT_TRUE(world.builder.Tiles<FakeChest>().empty());
}

// Island01 as shipped: its initially open blocks open and make buildable neighbours buyable.
TEST_F(ExpansionManagerTest, TheShippedIslandStartsWithOpenAndBuyableBlocks) {
  std::vector<IslandSetup> setups = IslandSetupLoader::LoadAll("IslandSetups/");
  // front() below needs at least one setup, so an empty load has to stop the test here.
  ASSERT_FALSE(setups.empty());
  const IslandSetup& island01 = setups.front();
  ExpansionWorld world(Ground(), ExpansionBalance({"50000,1,0,60"}), island01);
  auto manager = world.Manager(Ground());
  manager->UpdateExpansionBlocks();
  int open = 0, buyable = 0;
  for (const ExpansionBlock* block : manager->AllExpansionBlocks()) {
    // Each comparison adds 1 or 0. The checks below ask for more than zero and not for exact
    // numbers, so a changed layout need not break them.
    open += block->State() == UnlockState::Unlocked;
    buyable += block->State() == UnlockState::CanUnlock;
  }
  EXPECT_GT(open, 0);
  EXPECT_GT(buyable, 0);
  EXPECT_TRUE(manager->HasExpansionsLeft());
  EXPECT_EQ(manager->GetLockedExpansionCount(), static_cast<int>(manager->AllExpansionBlocks().size()) - open);
}

}  // namespace
}  // namespace fernwake::island::testing
