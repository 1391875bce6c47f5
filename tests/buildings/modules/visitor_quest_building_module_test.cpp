/*
 * Runs a table of buildings through the visitor quest module and checks that one is a target only
 * once it is Normal and, if it reports an animal count, has an animal.
 */
#include "buildings/modules/visitor_quest_building_module.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "buildings/park_fixture.h"

namespace fernwake::buildings::testing {
namespace {

class VisitorQuestModuleTest : public ParkTest {};

TEST_F(VisitorQuestModuleTest, OnlyANormalBuildingOrAHabitatWithAnimalsIsATarget) {
  struct Case {
    const char* what;
    bool normal;
    std::optional<int32_t> animals;  // none: no habitat
    bool target;
  };
  for (const Case& c : {Case{"a finished building", true, std::nullopt, true},
                        Case{"a building still waiting to be finished", false, std::nullopt, false},
                        Case{"a habitat with an animal", true, 1, true},
                        Case{"a habitat without animals", true, 0, false},
                        Case{"a habitat with animals not yet finished", false, 2, false}}) {
    TestBuilding& building = Place("plot");
    // Starting alone leaves the building short of Normal, as the ASSERT confirms, so a row with
    // normal false just skips the finishing call.
    building.StartConstructing(true);
    if (c.normal) building.FinishConstruction();
    ASSERT_EQ(building.State() == BuildingState::Normal, c.normal) << c.what;
    // A row without a count takes the constructor with no callback; the others capture the number
    // by value.
    const VisitorQuestBuildingModule module =
        c.animals ? VisitorQuestBuildingModule(building, [n = *c.animals] { return n; })
                  : VisitorQuestBuildingModule(building);
    EXPECT_EQ(module.CanBeVisitorQuestTarget(), c.target) << c.what;
    // Taken off and released, so the next case has the place.
    island->TakeGridTile(building);
  }
}

}  // namespace
}  // namespace fernwake::buildings::testing
