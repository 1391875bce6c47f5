/*
 * Checks a finder that answers from two tables, one keyed by currency type and one by building
 * source. The fixture fills both tables by hand and silences its own finder, so the first test can
 * ask the HUD component directly. The second test goes through the animators: Initialize registers
 * the HUD with both, and a second finder of higher priority then shows how their answers are
 * ordered.
 */
#include "views/hud/hud_currency_animator_target_finder.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "ui/flying/flying_fixture.h"

namespace fernwake::views {
namespace {

using foundation::CurrencyType;
using ui::BuildingAnimationSource;

class HUDCurrencyAnimatorTargetFinderTest : public ui::testing::FlyingTest {
 protected:
  HUDCurrencyAnimatorTargetFinderTest() {
    // The test's own finder steps aside: the HUD's answers alone.
    finder.Deactivate();
    // Cash is listed twice, cashBar before xpBar, so a lookup that took the last match would
    // answer xpBar and fail the first test.
    hud._currencyAnimationTargets = {{CurrencyType::Cash, &cashBar}, {CurrencyType::Gold, &goldBar},
                                     {CurrencyType::Cash, &xpBar}};
    hud._buildCancelledAnimationTargets = {{BuildingAnimationSource::Warehouse, &craneBar},
                                           {BuildingAnimationSource::Shop, &buildingBar}};
  }

  ui::BuildingCurrencyAnimator& buildingAnimator =
      host::GameObject::Create("BuildingAnimator", &sceneRoot).Add<ui::BuildingCurrencyAnimator>();
  HUDCurrencyAnimatorTargetFinder& hud =
      host::GameObject::Create("HUD", &sceneRoot).Add<HUDCurrencyAnimatorTargetFinder>();
};

TEST_F(HUDCurrencyAnimatorTargetFinderTest, AnswersTheFirstEntryOfACurrencyTypeOrOfABuildingSource) {
  EXPECT_EQ(hud.Priority(), 0);
  EXPECT_TRUE(hud.IsActive());
  EXPECT_EQ(hud.FindCurrencyAnimationTarget(app::Currency("Cash", 5)), &cashBar);
  EXPECT_EQ(hud.FindCurrencyAnimationTarget(app::Currency("Gold", 5)), &goldBar);
  // No row is filed under XP: xpBar sits in a Cash row, so the answer is null.
  EXPECT_EQ(hud.FindCurrencyAnimationTarget(app::Currency("XP", 5)), nullptr);
  EXPECT_EQ(hud.FindCurrencyAnimationTarget(BuildingAnimationSource::Shop), &buildingBar);
  EXPECT_EQ(hud.FindCurrencyAnimationTarget(BuildingAnimationSource::Warehouse), &craneBar);
  EXPECT_EQ(hud.FindCurrencyAnimationTarget(BuildingAnimationSource::Moving), nullptr);
}

TEST_F(HUDCurrencyAnimatorTargetFinderTest, InitializeRegistersWithBothAnimators) {
  // Empty because the fixture's finder is inactive and the HUD's is not registered yet; after
  // Initialize the same Gold request finds goldBar.
  EXPECT_EQ(animator.FindAnimationTargets(app::Currency("Gold", 1)).size(), 0u);
  hud.Initialize(animator, buildingAnimator);
  EXPECT_EQ(animator.FindAnimationTarget(app::Currency("Gold", 1)), &goldBar);
  EXPECT_EQ(buildingAnimator.FindAnimationTarget(BuildingAnimationSource::Shop), &buildingBar);
  // A popup's finder of a higher priority comes first; the HUD's still answers after it.
  finder.priority = 5;
  finder.table = {{"Gold", &xpBar}};
  finder.Activate();
  const ui::CurrencyAnimationTargets targets = animator.FindAnimationTargets(app::Currency("Gold", 1));
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].get(), &xpBar);
  EXPECT_EQ(targets[1].get(), &goldBar);
}

}  // namespace
}  // namespace fernwake::views
