/*
 * Tests what an island reports about its habitats: the notifications it offers as a provider, and
 * the list of unlocked animal slots. Habitats are bought onto the island for free, then their
 * state, timers and slots are set by hand, so the expected values follow from numbers in the test.
 * The island registers with the fake notification manager while it exists, which makes the order
 * of setup and teardown matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/processes/upspeedable_process.h"
#include "island/model/island_fixture.h"

namespace fernwake::island::testing {
namespace {

using foundation::GridIndex;
using SlotState = IHabitatAnimalSlot::State;

// Answers from a set the test fills, so a case opens channels by assignment, and remembers
// registered providers so that joining and leaving can be checked.
class ChannelNotifications final : public ILocalNotificationManager {
 public:
  bool CanScheduleNotifications(NotificationChannelId channel) const override { return open.contains(channel); }
  void RegisterNotificationProvider(INotificationProvider* provider) override { providers.insert(provider); }
  void UnregisterNotificationProvider(INotificationProvider* provider) override { providers.erase(provider); }

  std::set<NotificationChannelId> open;
  std::set<INotificationProvider*> providers;
};

// Habitats are the factory's "bench" buildings; "longBench" stays a plain building.
class IslandHabitatsTest : public IslandTest {
 protected:
  void SetUp() override {
    // Both settings come before Build, which hands the manager pointer to the new island; the key
    // decides what the factory makes of a later bench.
    notifications = &channels;
    factory.habitatKey = "bench";
    Build(TwoBlockSetup());
  }
  // The island unregisters from the notifications, which go first.
  void TearDown() override { island.reset(); }
  IslandBuilding* Place(const std::string& key, GridIndex index) {
    IslandBuilding* placed = nullptr;
    // Free and instant, so neither a payment nor a crane has to be waited for and the callback has
    // run before Place returns. The result stays null if the purchase fails.
    island->BuyBuilding(Record(key), index, false, app::Currency::Invalid(), true,
                        foundation::BuildingObtainSource::ShopPurchase, [&](IslandBuilding* b) { placed = b; });
    return placed;
  }
  KitHabitat& Habitat(GridIndex index) { return dynamic_cast<KitHabitat&>(*Place("bench", index)); }
  // A timer on the Game clock with that much time left.
  std::shared_ptr<app::NormalUpspeedableProcess> Timer(double seconds) {
    // The fixture keeps a share of each timer because habitats receive it as a raw pointer;
    // without that, Timer(900).get() would dangle after its statement.
    return timers.emplace_back(std::make_shared<app::NormalUpspeedableProcess>(
        timing, *world->gameState, world->parts.properties.GoldCostBucketsProperties().BuildingConstructionBuckets(),
        seconds, foundation::CurrenciesSpentReason::Unknown));
  }
  static KitAnimalSlot& Slot(KitHabitat& habitat, SlotState state,
                             std::shared_ptr<app::NormalUpspeedableProcess> timer, bool unlocked = false) {
    KitAnimalSlot& slot = habitat.AddSlot();
    slot.state = state;
    slot.process = std::move(timer);
    slot.unlocked = unlocked;
    return slot;
  }

  ChannelNotifications channels;
  std::vector<std::shared_ptr<app::NormalUpspeedableProcess>> timers;
};

struct ChannelCase {
  const char* name;
  std::set<NotificationChannelId> open;
  bool animalArrival;
  bool habitat;
};

// Of the arrivals, 300 and 120.75 seconds count, so 120 is reported; of the constructions, 900 and
// 600 count, so 600. The shorter 10 and 50 would be picked if the state were not checked.
TEST_F(IslandHabitatsTest, NotificationsTakeTheSoonestArrivalAndConstructionOnTheirOpenChannels) {
  EXPECT_TRUE(channels.providers.contains(island.get()));
  KitHabitat& first = Habitat({0, 0});
  first.state = BuildingState::Constructing;
  first.construction = Timer(900).get();
  Slot(first, SlotState::Unlocking, Timer(300));
  Slot(first, SlotState::Breeding, Timer(10));  // not on its way: ignored
  Slot(first, SlotState::Unlocking, nullptr);   // no timer yet: ignored
  Place("longBench", {2, 0});
  KitHabitat& second = Habitat({0, 2});
  second.construction = Timer(50).get();  // finished building: its leftover timer is ignored
  Slot(second, SlotState::Unlocking, Timer(120.75));
  KitHabitat& third = Habitat({0, 4});
  third.state = BuildingState::Constructing;
  third.construction = Timer(600).get();

  const ChannelCase cases[] = {
      {"both channels", {NotificationChannelId::AnimalArrival, NotificationChannelId::General}, true, true},
      {"arrivals only", {NotificationChannelId::AnimalArrival}, true, false},
      {"general only", {NotificationChannelId::General}, false, true},
      {"another channel", {NotificationChannelId::Expansion}, false, false},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.name);
    channels.open = c.open;
    const std::vector<NotificationData> all = island->GetNotifications();
    // Each flag adds 0 or 1, so two open channels expect 2 entries, and the arrival comes first
    // when present.
    ASSERT_EQ(all.size(), size_t{c.animalArrival} + size_t{c.habitat});
    size_t at = 0;
    if (c.animalArrival) {
      const NotificationData& n = all[at++];
      EXPECT_EQ(n.Id, 5);
      EXPECT_EQ(n.Channel, NotificationChannelId::AnimalArrival);
      EXPECT_EQ(n.Seconds, 120) << "the soonest arrival, in whole seconds";
      EXPECT_EQ(n.DescriptionKey, "new_dinosaur_arrival_notification");
      EXPECT_EQ(n.DescriptionArgumentKeys, std::vector<std::string>{"habitat$1"});
    }
    if (c.habitat) {
      const NotificationData& n = all[at++];
      EXPECT_EQ(n.Id, 10);
      EXPECT_EQ(n.Channel, NotificationChannelId::General);
      EXPECT_EQ(n.Seconds, 600) << "the soonest habitat under construction";
      EXPECT_EQ(n.DescriptionKey, "notification_building_finished_construction");
    }
  }

  island.reset();
  EXPECT_TRUE(channels.providers.empty());
}

// The unlocked flag decides, not the state: b is Breeding and still listed, while the slot between
// a and b is left out.
TEST_F(IslandHabitatsTest, UnlockedAnimalSlotsComeHabitatByHabitatInListOrder) {
  KitHabitat& first = Habitat({0, 0});
  KitAnimalSlot& a = Slot(first, SlotState::Unlocked, nullptr, true);
  Slot(first, SlotState::Unlocking, Timer(30));
  KitAnimalSlot& b = Slot(first, SlotState::Breeding, nullptr, true);
  Place("longBench", {2, 0});
  KitHabitat& second = Habitat({0, 2});
  KitAnimalSlot& c = Slot(second, SlotState::Unlocked, nullptr, true);
  EXPECT_EQ(island->GetUnlockedAnimalSlots(), (std::vector<IHabitatAnimalSlot*>{&a, &b, &c}));
  EXPECT_EQ(island->FindBuilding<IHabitatBuilding>(), &first);
  // The first habitat has three slots, so the predicate passes over it to the second, which has
  // one.
  EXPECT_EQ(island->FindBuilding<IHabitatBuilding>([](const IHabitatBuilding& h) { return h.AnimalSlots().size() == 1; }),
            &second);

  // A habitat that leaves the island takes its slots with it.
  std::unique_ptr<GridTile> taken = island->TakeGridTile(first);
  // The taken habitat is still alive in the caller's hands, so a and b exist; they are missing
  // because their habitat left the island.
  EXPECT_EQ(island->GetUnlockedAnimalSlots(), (std::vector<IHabitatAnimalSlot*>{&c}));
}

}  // namespace
}  // namespace fernwake::island::testing
