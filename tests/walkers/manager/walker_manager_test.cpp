/*
 * Checks which walker kinds the manager offers as content is unlocked, and how the unlocked flags
 * are saved and read. A kind is offered once all flags it asks for are set. Lists are cached per
 * request, so an unlock has to empty the cache as well as announce the kinds that became
 * available. The flags are stored as one number, and the last test follows it through the save of
 * the whole island.
 */
#include "walkers/manager/walker_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/minimal_balance.h"
#include "walkers/walker_park.h"

namespace fernwake::walkers {
namespace {

using foundation::AgentTaskGroupType;
using foundation::WalkerType;
using foundation::WalkerUnlockType;

class WalkerManagerTest : public testing::WalkerParkTest {
 protected:
  void SetUp() override {
    WalkerParkTest::SetUp();
    // Each kind differs from the plain visitor in one respect that a test needs; lantern asks for
    // two packs at once. WithoutKeys takes out the enabled line of retired, so that the false
    // added after it is the one value for that key. The boat is written out in full because it
    // needs another walker type.
    UseKinds(testing::WalkerKind("visitor", 0, 0, 0) +
             testing::WalkerKind("snowVisitor", 0, 0, 0, "snowVisitor.unlockType = WinterContentPack\n") +
             testing::WalkerKind("diver", 0, 0, 0, "diver.unlockType = SeaContentPack\ndiver.taskGroup = Feeder\n") +
             testing::WalkerKind("lantern", 0, 0, 0,
                                 "lantern.unlockType = WinterContentPack,OrientalContentPack\n") +
             testing::WalkerKind("hidden", 0, 0, 0, "hidden.availability = None\n") +
             fernwake::testing::WithoutKeys(testing::WalkerKind("retired", 0, 0, 0), "retired.enabled") +
             "retired.enabled = false\n" +
             "boat.type = walker\nboat.walkerType = Boat\nboat.enabled = true\nboat.spawnTrashMinDelay = 0\n"
             "boat.spawnTrashMaxDelay = 0\nboat.spawnTrashAfterDelay = 0\n");
  }
  // An empty node stands for a new save. Every call makes a separate manager, so unlocks do not
  // pass from one to the next except through the node.
  std::unique_ptr<WalkerManager> Manager(persistence::StorageDictionary node = {}) {
    return std::make_unique<WalkerManager>(std::move(node), *park, *kindList);
  }
  // Keeps the order of the list, so the comparisons check the order of the kinds as well.
  static std::vector<std::string> Keys(const std::vector<const app::WalkerProperties*>& walkers) {
    std::vector<std::string> keys;
    for (const app::WalkerProperties* walker : walkers) keys.push_back(walker->BaseKey());
    return keys;
  }
};

// Having one of two required flags is not enough: lantern stays out with Winter or Oriental alone
// and appears when both are set. A kind without an unlock type needs no flag.
TEST_F(WalkerManagerTest, AvailabilityByRecordFlagsAndUnlockedFlags) {
  struct Case {
    const char* name;
    WalkerUnlockType unlocked;
    std::vector<std::string> pedestrians;
  };
  const Case cases[] = {
      {"nothing unlocked", WalkerUnlockType::None, {"visitor"}},
      {"Winter", WalkerUnlockType::WinterContentPack, {"visitor", "snowVisitor"}},
      {"Winter | Sea", WalkerUnlockType::WinterContentPack | WalkerUnlockType::SeaContentPack,
       {"visitor", "snowVisitor", "diver"}},
      {"Oriental alone is not enough for Winter and Oriental", WalkerUnlockType::OrientalContentPack, {"visitor"}},
      {"Winter and Oriental", WalkerUnlockType::WinterContentPack | WalkerUnlockType::OrientalContentPack,
       {"visitor", "snowVisitor", "lantern"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<WalkerManager> manager = Manager();
    // This request is needed for the check below: it fills the cache before the unlock, so a list
    // that was not refreshed would be returned again.
    EXPECT_EQ(Keys(manager->GetAvailableWalkers(WalkerType::Pedestrian)), std::vector<std::string>{"visitor"});
    manager->UnlockWalkerType(c.unlocked);
    // The cached list was emptied: the next request sees the new kinds.
    EXPECT_EQ(Keys(manager->GetAvailableWalkers(WalkerType::Pedestrian)), c.pedestrians);
  }
  // Availability None and disabled records never show; other types have lists of their own.
  std::unique_ptr<WalkerManager> manager = Manager();
  manager->UnlockWalkerType(WalkerUnlockType::WinterContentPack | WalkerUnlockType::OrientalContentPack |
                            WalkerUnlockType::SeaContentPack);
  // IslandWalkers leaves out hidden but still holds retired, which is merely disabled and is
  // filtered when the available kinds are asked for.
  EXPECT_EQ(Keys(manager->IslandWalkers()),
            (std::vector<std::string>{"visitor", "snowVisitor", "diver", "lantern", "retired", "boat"}));
  EXPECT_EQ(Keys(manager->GetAvailableWalkers(WalkerType::Boat)), std::vector<std::string>{"boat"});
  // The task group narrows the list further: diver is the one kind with Feeder.
  EXPECT_EQ(Keys(manager->GetAvailableWalkers(WalkerType::Pedestrian, AgentTaskGroupType::Feeder)),
            std::vector<std::string>{"diver"});
  EXPECT_TRUE(manager->GetAvailableWalkers(WalkerType::Car).empty());
}

// What is announced is the change and not the current state. Visitor never appears, since it was
// available from the start.
TEST_F(WalkerManagerTest, UnlockingAnnouncesTheKindsThatBecomeAvailable) {
  std::unique_ptr<WalkerManager> manager = Manager();
  std::vector<std::string> available, unavailable;
  manager->WalkerAvailableEvent.Subscribe(
      [&](WalkerType, const app::WalkerProperties& walker) { available.push_back(walker.BaseKey()); });
  manager->WalkerUnavailableEvent.Subscribe(
      [&](WalkerType, const app::WalkerProperties& walker) { unavailable.push_back(walker.BaseKey()); });
  manager->UnlockWalkerType(WalkerUnlockType::WinterContentPack);
  // The same flag again changes nothing, so snowVisitor must not be announced twice.
  manager->UnlockWalkerType(WalkerUnlockType::WinterContentPack);
  // Oriental completes the pair lantern needs, with Winter set before. Alone it would have
  // announced nothing.
  manager->UnlockWalkerType(WalkerUnlockType::OrientalContentPack);
  EXPECT_EQ(available, (std::vector<std::string>{"snowVisitor", "lantern"}));
  // Clearing takes back exactly the kinds that needed a flag, in the order of the kinds.
  manager->ClearUnlockedWalkers();
  EXPECT_EQ(manager->UnlockedWalkers(), WalkerUnlockType::None);
  EXPECT_EQ(unavailable, (std::vector<std::string>{"snowVisitor", "lantern"}));
}

TEST_F(WalkerManagerTest, TheUnlockedKindsSurviveASaveAndDamageReadsAsNone) {
  persistence::StorageDictionary node;
  std::unique_ptr<WalkerManager> manager = Manager(node);
  // The default of -1 tells a missing key from a stored 0, so this shows that a manager with
  // nothing unlocked still writes its number.
  EXPECT_EQ(manager->Serialize().Get<int32_t>(WalkerManager::UnlockedWalkersKey, -1), 0);
  manager->UnlockWalkerType(WalkerUnlockType::SeaContentPack);
  // Serialize writes into the node the manager was given. The copies of node share their content,
  // which is how the next manager reads the Sea flag.
  manager->Serialize();
  EXPECT_EQ(Keys(Manager(node)->GetAvailableWalkers(WalkerType::Pedestrian)),
            (std::vector<std::string>{"visitor", "diver"}));

  // Bits no content pack uses yet are kept and written back.
  persistence::StorageDictionary future;
  future.Set(WalkerManager::UnlockedWalkersKey, 64 | 1);
  // 64 | 1 is 65. Bit 1 is Winter and unlocks snowVisitor, while 64 matches no kind and still has
  // to come back, so a save made with more packs loses nothing here.
  EXPECT_EQ(Manager(future)->Serialize().Get<int32_t>(WalkerManager::UnlockedWalkersKey, -1), 65);
  EXPECT_EQ(Keys(Manager(future)->GetAvailableWalkers(WalkerType::Pedestrian)),
            (std::vector<std::string>{"visitor", "snowVisitor"}));

  persistence::StorageDictionary damaged;
  damaged.Set(WalkerManager::UnlockedWalkersKey, std::string("Winter"));
  // Has to exist before the manager is made, because the value is read and the error logged during
  // construction.
  host::LogCapture logs;
  std::unique_ptr<WalkerManager> read = Manager(damaged);
  EXPECT_EQ(read->UnlockedWalkers(), WalkerUnlockType::None);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "WalkerManager"));
  // Saving replaces the damaged text with a valid 0, so the next load reads a proper number.
  EXPECT_EQ(read->Serialize().Get<int32_t>(WalkerManager::UnlockedWalkersKey, -1), 0);
}

TEST_F(WalkerManagerTest, TheIslandSavesItsWalkerManagerAndAnUnlockReachesIt) {
  // The island hands out a more general type, so the cast is needed to reach the unlock call; it
  // gives null if another implementation is in use.
  auto* islandWalkers = dynamic_cast<WalkerManager*>(park->WalkerManager());
  ASSERT_NE(islandWalkers, nullptr);
  persistence::StorageDictionary saved = park->Serialize();
  ASSERT_TRUE(saved.Contains(island::Island::WalkerManagerKey));
  EXPECT_EQ(saved.GetStorageDict(island::Island::WalkerManagerKey).Get<int32_t>(WalkerManager::UnlockedWalkersKey, -1),
            0);
  islandWalkers->UnlockWalkerType(WalkerUnlockType::WinterContentPack);
  // The island is serialized again to pick up the unlock. The stored number goes from 0 to 1, the
  // Winter flag.
  saved = park->Serialize();
  EXPECT_EQ(saved.GetStorageDict(island::Island::WalkerManagerKey).Get<int32_t>(WalkerManager::UnlockedWalkersKey, -1),
            1);
}

}  // namespace
}  // namespace fernwake::walkers
