/*
 * Makes a special decoration through the grid tile factory on the shipped balance and checks what
 * its save holds and that releasing it ends its wilting countdown. Both tests get their building
 * from Make, which does not put it on an island, and hold it by unique_ptr. One writes it out and
 * builds a second from the result, the other releases it and then runs a host frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "buildings/decoration_building.h"
#include "buildings/grid_tile_factory.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "support/shipped_services.h"

namespace fernwake::buildings {
namespace {

class SpecialDecorationTest : public ::testing::Test {
 protected:
  const app::SpecialDecorationBuildingProperties& Record() const {
    const auto* record =
        park.properties.BuildingPropertiesList().GetGridTilePropertiesOfType<app::SpecialDecorationBuildingProperties>();
    if (!record) throw std::logic_error("the shipped balance has a special decoration");
    return *record;
  }
  // The factory hands back the base type. The cast is tested before release(), so on a mismatch
  // made still owns the object and destroys it, and the caller gets nullptr.
  std::unique_ptr<SpecialDecorationBuilding> Make(persistence::StorageDictionary node) {
    std::unique_ptr<island::IslandBuilding> made =
        factory.DeserializeBuilding(std::move(node), Record(), {40, 40}, foundation::BuildingObtainSource::Initial);
    auto* special = dynamic_cast<SpecialDecorationBuilding*>(made.get());
    if (!special) return nullptr;
    made.release();
    return std::unique_ptr<SpecialDecorationBuilding>(special);
  }

  // Declaration order matters: the manual clock is in force before park is built, and factory,
  // which is built from park.dependencies, is destroyed before park.
  host::HeadlessHost fx{0.05f};
  host::LogCapture logs;
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedParkServices park{fernwake::testing::ShippedRoutines::OnEngine, "TEST"};
  GridTileFactory factory{park.dependencies};
};

TEST_F(SpecialDecorationTest, ItSavesItsClockAndItsWiltingBesideTheEventRewardAndKeepsAWiltedState) {
  auto fresh = Make({});
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->DeteriorationModule().CurrentState(), SpecialDecorationState::Restored);
  EXPECT_EQ(fresh->TimingModule().TimeGroup().Scale(), 0.0) << "off its island its clock stands still";
  // A fresh one is Restored, so only a changed state can show that the reload reads the node.
  fresh->DeteriorationModule().Deteriorate();
  const persistence::StorageDictionary saved = fresh->Serialize();
  for (const char* child : {DecorationBuilding::ActionBasedEventRewardModuleKey,
                            SpecialDecorationBuilding::SuspendableTimingModuleKey, DeteriorationBuildingModule::StorageKey})
    EXPECT_TRUE(saved.Contains(child)) << child;
  fresh.reset();

  auto restored = Make(saved);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->DeteriorationModule().CurrentState(), SpecialDecorationState::Deteriorated);
  EXPECT_TRUE(restored->IsSuspended());
  for (const std::string& text : logs.Texts(host::LogLevel::Error)) ADD_FAILURE() << text;
}

TEST_F(SpecialDecorationTest, ReleaseStopsTheWiltingCountdown) {
  auto special = Make({});
  ASSERT_NE(special, nullptr);
  ASSERT_TRUE(special->DeteriorationModule().IsCountingDown());
  special->Release();
  EXPECT_FALSE(special->DeteriorationModule().IsCountingDown());
  // Destroyed first, then a frame: a countdown left running would reach a building that is gone.
  special.reset();
  fx.Step();
}

}  // namespace
}  // namespace fernwake::buildings
