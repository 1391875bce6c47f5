#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "island/islands_manager.h"
#include "island/model/island_fixture.h"
#include "persistence/storage/storage.h"

namespace fernwake::island::testing {
namespace {

using foundation::IslandId;
using persistence::StorageDictionary;

// Holds the storage, monitor and manager for a test. The manager is not built in SetUp, so a test
// can first write to the storage or supply its own services.
class IslandsManagerTest : public IslandTest {
 protected:
  void SetUp() override {
    Build(TwoBlockSetup());
    // The base fixture's own island goes away here, leaving the manager to build the one under
    // test from the same setup.
    island.reset();
  }
  void MakeManager(IIslandServicesFactory* walkerServices = nullptr) {
    // The old manager must be gone before the new one is constructed. The assignment further down
    // would destroy it only after the new one had already read the same storage and world.
    manager.reset();
    IslandServices services{world->parts.properties, factory, *world->gameState, *world->stats, *world->cranes,
                            *world->requirements, steps, popups, timing, runner, nullptr, nullptr, nullptr, {}, {},
                            walkerServices};
    // Members left null or empty above are optional here. The builder factory and the random
    // source are filled in by hand so that building work and random draws come from the test kit.
    services.makeBuildingBuilder = [](Island& i) { return std::make_unique<KitBuilder>(i); };
    services.random = [this] { return NextRandom(); };
    manager = std::make_unique<IslandsManager>(root.GetStorageDict(IslandsManager::StorageKey), root,
                                               std::vector<const IslandSetup*>{&world->setup}, services, monitor);
  }
  // Steps accumulate for the whole test, so from is the count taken before the action of interest.
  // With 4 steps logged earlier, passing 4 looks at index 4 onwards; passing 0 looks at
  // everything.
  std::vector<std::string> UnlockSteps(size_t from) const {
    std::vector<std::string> out;
    const std::vector<std::string> all = Steps();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].starts_with("island_unlocked")) out.push_back(all[i]);
    return out;
  }
  int32_t IslandsUnlockedStat() { return world->stats->Islands().NumberOfIslandsUnlocked().Value(); }

  // Declared before the manager, so it is destroyed after it. It also survives MakeManager, which
  // is what carries a save from one manager to the next.
  StorageDictionary root;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  std::unique_ptr<IslandsManager> manager;
};

// The island's distance fields as the islands manager sees them: counted calls.
class CountingFields final : public IIslandDistanceFields {
 public:
  explicit CountingFields(std::vector<std::string>& calls) : _calls(calls) {}
  void ForceImmediateUpdate() override { _calls.push_back("update"); }
  void Dispose() override { _calls.push_back("dispose"); }
  std::string Describe() const override { return "3 fields"; }

 private:
  // Borrowed from the factory's list, which has to outlive this object.
  std::vector<std::string>& _calls;
};

// The island's walker manager as the islands manager and the island see it.
class CountingWalkers final : public IIslandWalkerManager {
 public:
  CountingWalkers(StorageDictionary storage, std::vector<std::string>& calls)
      : _storage(std::move(storage)), _calls(calls) {}
  void UnlockWalkerType(foundation::WalkerUnlockType unlockType) override {
    _calls.push_back("unlock " + foundation::EnumExtensions::EnumName(unlockType));
  }
  // Writes a marker value into the island's walker storage, so a test can tell that the island's
  // save really included what the walker manager returned.
  StorageDictionary Serialize() override {
    _storage.Set("unlockedWalkers", 5);
    return _storage;
  }

 private:
  StorageDictionary _storage;
  std::vector<std::string>& _calls;
};

class CountingServices final : public IIslandServicesFactory {
 public:
  std::unique_ptr<IIslandService> CreateRoadsGrid(BaseIsland&) override { return nullptr; }
  std::unique_ptr<IIslandDistanceFields> CreateDistanceFieldManager(BaseIsland&) override {
    return std::make_unique<CountingFields>(calls);
  }
  std::unique_ptr<IIslandWalkerManager> CreateWalkerManager(StorageDictionary storage, BaseIsland&,
                                                            const app::WalkerPropertiesList&) override {
    return withWalkers ? std::make_unique<CountingWalkers>(std::move(storage), calls) : nullptr;
  }
  std::vector<std::string> calls;
  bool withWalkers = false;
};

TEST_F(IslandsManagerTest, OpeningAnIslandUpdatesAndLogsItsFieldsAndReleaseDisposesThem) {
  CountingServices services;
  MakeManager(&services);
  // Built with the island, and brought up to date as it opened.
  EXPECT_EQ(services.calls, std::vector<std::string>{"update"});
  EXPECT_TRUE(logs.Contains(host::LogLevel::Log, "Island Island01 opened: 3 fields"));
  ASSERT_NE(manager->CurrentIsland(), nullptr);
  EXPECT_EQ(manager->CurrentIsland()->RoadsGrid(), nullptr);
  // Closing keeps the fields alive: reopening adds a second update with no dispose in between, and
  // only Release adds the dispose.
  manager->CloseCurrentIsland();
  manager->OpenIsland(foundation::IslandId::Island01);
  EXPECT_EQ(services.calls, (std::vector<std::string>{"update", "update"}));
  manager->Release();
  EXPECT_EQ(services.calls, (std::vector<std::string>{"update", "update", "dispose"}));
  manager.reset();
}

TEST_F(IslandsManagerTest, AWalkerUnlockReachesEveryIslandsWalkerManagerWhichTheIslandSaves) {
  CountingServices services;
  services.withWalkers = true;
  MakeManager(&services);
  // Drops the update recorded while the island opened, so the comparison below sees the unlock
  // alone.
  services.calls.clear();
  manager->UnlockWalkerType(foundation::WalkerUnlockType::WinterContentPack);
  EXPECT_EQ(services.calls, std::vector<std::string>{"unlock WinterContentPack"});
  EXPECT_FALSE(logs.Contains(host::LogLevel::Warning, "no walkers to unlock"));
  StorageDictionary saved = manager->GetIsland(IslandId::Island01)->Serialize();
  EXPECT_EQ(saved.GetStorageDict(Island::WalkerManagerKey).Get<int32_t>("unlockedWalkers", 0), 5);
  manager.reset();

  // Without walker managers the unlock is only logged.
  MakeManager();
  manager->UnlockWalkerType(foundation::WalkerUnlockType::WinterContentPack);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "no walkers to unlock WinterContentPack"));
}

TEST_F(IslandsManagerTest, NewGameUnlocksAndOpensTheFirstIslandWithoutACorrection) {
  // Taken before the manager exists, because constructing it is what adds the island's 5 happiness
  // to the global value.
  const int32_t happinessBefore = world->gameState->GlobalHappiness().Value();
  MakeManager();
  Island* first = manager->GetIsland(IslandId::Island01);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager->CurrentIsland(), first);
  EXPECT_TRUE(manager->IsUnlocked(IslandId::Island01));
  EXPECT_EQ(first->State().Happiness(), 5);
  EXPECT_EQ(world->gameState->GlobalHappiness().Value(), happinessBefore + 5);
  EXPECT_EQ(UnlockSteps(0), (std::vector<std::string>{"island_unlocked Island01 True"}));
  EXPECT_EQ(IslandsUnlockedStat(), 1);
  EXPECT_FALSE(logs.Contains(host::LogLevel::Warning, "Correcting"));
  EXPECT_EQ(manager->IslandsUnlocked(), 1);
  EXPECT_EQ(manager->IslandsLocked(), 0);
  EXPECT_TRUE(manager->AllIslandsUnlocked());
  EXPECT_EQ(manager->FindUnlockedIsland(), first);
  EXPECT_FALSE(manager->HasUnlockedAllExpansions());
  EXPECT_EQ(manager->GetTotalLockedExpansionCount(), 1);

  // A restored game finds the island unlocked: nothing is unlocked, counted or logged again.
  manager->Serialize();
  // The first manager's unlock step is still in the log, so only steps from this count onwards
  // belong to the restored game. The stat and happiness live in the world and would show 2 and
  // another 5 if the unlock ran again.
  const size_t stepsBefore = Steps().size();
  MakeManager();
  EXPECT_TRUE(UnlockSteps(stepsBefore).empty());
  EXPECT_EQ(IslandsUnlockedStat(), 1);
  EXPECT_EQ(world->gameState->GlobalHappiness().Value(), happinessBefore + 5);
}

TEST_F(IslandsManagerTest, OpeningAndClosingRaiseTheChangeOnlyOnAChange) {
  MakeManager();
  std::vector<Island*> changes;
  manager->IslandChangedEvent.Subscribe([&](Island* island) { changes.push_back(island); });
  manager->OpenIsland(IslandId::Island01);
  EXPECT_TRUE(changes.empty()) << "already current";

  // Opening None closes the current island without replacing the last opened one, so the next
  // start can still return to Island01.
  manager->OpenIsland(IslandId::None);
  EXPECT_EQ(manager->CurrentIsland(), nullptr);
  EXPECT_EQ(changes, (std::vector<Island*>{nullptr})) << "an unknown id still reports the change";
  EXPECT_EQ(manager->LastOpenedIsland(), IslandId::Island01);
  manager->CloseCurrentIsland();
  EXPECT_EQ(changes.size(), 1u) << "nothing was open";

  manager->OpenIsland(IslandId::Island01);
  // By now two changes were raised, null and then the island. The quiet close returns true once,
  // false when nothing is open, and leaves that count at 2.
  EXPECT_TRUE(manager->TryCloseCurrentIsland());
  EXPECT_FALSE(manager->TryCloseCurrentIsland());
  EXPECT_EQ(changes.size(), 2u) << "the quiet close raises nothing";
}

TEST_F(IslandsManagerTest, ForwardsIslandEventsAndSumsCounts) {
  MakeManager();
  Island& first = *manager->GetIsland(IslandId::Island01);
  std::vector<IslandId> roadsAdded, roadsRemoved, buildingsAdded;
  manager->RoadAddedEvent.Subscribe([&](IslandRoad&, IslandId id) { roadsAdded.push_back(id); });
  manager->RoadRemovedEvent.Subscribe([&](IslandRoad&, IslandId id) { roadsRemoved.push_back(id); });
  manager->BuildingAddedEvent.Subscribe([&](IslandBuilding&, IslandId id) { buildingsAdded.push_back(id); });
  IslandRoad* road = first.PlaceRoad(*world->parts.properties.BuildingPropertiesList().GetRoadProperties(
                                         foundation::RoadType::Path),
                                     {1, 1});
  ASSERT_NE(road, nullptr);
  first.RemoveRoad(*road);
  std::unique_ptr<IslandBuilding> bench =
      factory.DeserializeBuilding({}, Record("bench"), {4, 4}, foundation::BuildingObtainSource::ShopPurchase);
  ASSERT_TRUE(first.PlaceBuilding(bench, {4, 4}, false));
  EXPECT_EQ(roadsAdded, (std::vector<IslandId>{IslandId::Island01}));
  EXPECT_EQ(roadsRemoved, (std::vector<IslandId>{IslandId::Island01}));
  EXPECT_EQ(buildingsAdded, (std::vector<IslandId>{IslandId::Island01}));
  EXPECT_EQ(manager->GetTotalBuildingCount("bench"), 1);
  // Obtained counts are split by source. The bench was created as a shop purchase, so it counts 1
  // there and 0 under Reward, while the total ignores the source.
  EXPECT_EQ(manager->GetObtainedBuildingCount("bench", foundation::BuildingObtainSource::ShopPurchase), 1);
  EXPECT_EQ(manager->GetObtainedBuildingCount("bench", foundation::BuildingObtainSource::Reward), 0);
  EXPECT_EQ(manager->FindAllBuildingsOfType<KitBuilding>().size(), 1u);
  EXPECT_EQ(manager->GetIslandsWithBuilding<KitBuilding>(), (std::vector<IslandId>{IslandId::Island01}));
  EXPECT_NE(manager->FindBuilding<KitBuilding>([](const KitBuilding& b) { return b.BaseKey() == "bench"; }), nullptr);
}

TEST_F(IslandsManagerTest, SaveKeepsUnknownIdsAndReadsWrongKindsAsDefaults) {
  // This node shares its contents with the one the manager receives, so values set here are seen
  // by the manager and its save can be read back through the same variable.
  StorageDictionary node = root.GetStorageDict(IslandsManager::StorageKey);
  node.Set(IslandsManager::UnlockedIslandsKey, std::vector<int32_t>{0, 7});
  node.Set(IslandsManager::LastOpenedIslandKey, 0);
  MakeManager();
  EXPECT_TRUE(UnlockSteps(0).empty());
  manager->Serialize();
  EXPECT_EQ(node.GetList<int32_t>(IslandsManager::UnlockedIslandsKey), (std::vector<int32_t>{0, 7}));
  // The fallback of -5 differs from the stored 0, so a missing key cannot pass for a saved one.
  EXPECT_EQ(node.Get<int32_t>(IslandsManager::LastOpenedIslandKey, -5), 0);
  EXPECT_TRUE(node.InternalDictionary()->contains(IslandsManager::WeatherSystemPerformanceListenerKey));
  EXPECT_TRUE(root.InternalDictionary()->contains("Island01")) << "the island's node is the root's child";

  // Text replaces a list and a number. Each bad value is logged with its key and read as absent,
  // so the start matches a new game: Island01 is unlocked again and becomes the last opened.
  node.Set(IslandsManager::UnlockedIslandsKey, std::string("Island01"));
  node.Set(IslandsManager::LastOpenedIslandKey, std::string("first"));
  const size_t stepsBefore = Steps().size();
  MakeManager();
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "UnlockedIslands"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "LastOpenedIsland"));
  EXPECT_EQ(UnlockSteps(stepsBefore), (std::vector<std::string>{"island_unlocked Island01 True"}));
  EXPECT_EQ(manager->LastOpenedIsland(), IslandId::Island01);
}

}  // namespace
}  // namespace fernwake::island::testing
