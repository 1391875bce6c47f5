#include "views/buildings/popup/building_stat_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "views/buildings/building_stat.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

class BuildingStatRowsTest : public testing::EconomyPopupTest {
 protected:
  host::GameObject& root = host::GameObject::Create("Root");
  BuildingStat& stat = BuildingStat::Build("Stat", root, std::make_shared<BuildingStatStyle>());
};

// What the next level adds, as a stat row shows it: nothing at 0 (and below 1 where only gains
// count); a level that lowers a stat keeps its own sign instead of "+-".
TEST_F(BuildingStatRowsTest, UpgradeAmountsShowTheirOwnSign) {
  struct Case {
    int64_t value;
    bool onlyGains;
    std::string shown;
  } cases[] = {{0, false, ""}, {4, false, "+4"}, {-3, false, "-3"}, {-3, true, ""}, {0, true, ""}, {1, true, "+1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.onlyGains ? " gains only" : ""));
    const statrows::Amount amount = statrows::UpgradeAmount(c.value, c.onlyGains);
    statrows::Single(stat, amount.text, foundation::Localization::Integer(int64_t{10}), nullptr, std::nullopt,
                     amount.negative);
    EXPECT_EQ(stat._upgradeValueText->text(), c.shown);
  }
}

}  // namespace
}  // namespace fernwake::views
