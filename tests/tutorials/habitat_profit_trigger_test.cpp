#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tutorials/habitat_tutorial_fixture.h"
#include "tutorials/triggers/tutorial_trigger.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;
using T = TutorialType;

// Real habitats on the island, over the shipped balance.
class HabitatProfitTriggerTest : public HabitatTutorialTest {
 protected:
  void Profit(habitats::HabitatBuilding& habitat) { habitat.ProfitModule().AvailableProfitChangedEvent.Raise(); }
};

TEST_F(HabitatProfitTriggerTest, EveryHabitatIsFollowedWhileTheTriggersAreOnAndARemovedOneIsLetGo) {
  habitats::HabitatBuilding& before = PlacePen({3, 3});
  Make({T::Introduction});
  FakeTutorial& intro = Fake(T::Introduction);
  Take();
  // There when the triggers came on, and placed while they are on.
  habitats::HabitatBuilding& placed = PlacePen({6, 6});
  Profit(before);
  Profit(placed);
  EXPECT_EQ(Take(), (Strings{"none", "none"}));

  // One placed during a run is picked up when the triggers come back.
  intro.canBegin = true;
  manager->TryStartTutorial();
  Take();
  Profit(before);
  habitats::HabitatBuilding& during = PlacePen({3, 6});
  Profit(during);
  EXPECT_EQ(Take(), Strings{});
  intro.canBegin = false;
  intro.DoStop();
  Take();
  Profit(during);
  EXPECT_EQ(Take(), (Strings{"none"}));

  // A habitat that left the island asks for nothing.
  TakePen(during);
  Profit(during);
  EXPECT_EQ(Take(), Strings{});
}

}  // namespace
}  // namespace fernwake::tutorials::testing
