/*
 * Checks where layout groups put their children and how large they make them. Build creates a
 * group and its children with preferred sizes; a test adjusts the group, forces a rebuild and
 * reads the result through Left and Top. Covered are groups that reverse their order, one whose
 * order follows the current culture, and a grid that shifts an incomplete last row. Tests that
 * change settings later force another rebuild before they read again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/storage/resources.h"
#include "host/ui/layout_element.h"
#include "host/ui/layout_queue.h"
#include "ui/layout/flow_grid_layout_group.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::layout {
namespace {

using host::RectTransform;
using host::Vector2;
using testing::UiFixture;

// Distance of a child's left edge from its group's left edge, and of its top edge from the top.
float Left(const RectTransform& r) { return r.anchoredPosition().x - r.rect().width * r.pivot().x; }
// The anchored position is the pivot's, with y growing upwards, so the part above the pivot is
// added and the sign turned. A child 20 high with pivot 0.5 at y = −20 gives −(−20 + 10) = 10.
// This holds for children anchored to the group's top-left corner.
float Top(const RectTransform& r) { return -(r.anchoredPosition().y + r.rect().height * (1 - r.pivot().y)); }

// Plain pointers without ownership: they are usable only as long as the objects made through the
// fixture exist.
struct Tree {
  RectTransform* group;
  std::vector<RectTransform*> children;
};

// A group of `size` with one child per preferred size (flexible sizes optional).
template <class Group>
Tree Build(UiFixture& ui, Group*& groupOut, Vector2 size, const std::vector<Vector2>& preferred,
           const std::vector<float>& flexibleWidth = {}) {
  host::GameObject& object = ui.Element("Group");
  RectTransform& rect = RectTransform::Ensure(object);
  rect.SetSizeDelta(size);
  groupOut = &object.Add<Group>();
  Tree tree{&rect, {}};
  for (size_t i = 0; i < preferred.size(); ++i) {
    host::GameObject& child = ui.Element("Child" + std::to_string(i), &object);
    auto& element = child.Add<host::LayoutElement>();
    element.SetPreferredWidth(preferred[i].x);
    element.SetPreferredHeight(preferred[i].y);
    // A list shorter than the children leaves the remaining elements' flexible width untouched, so
    // an empty list means none is set.
    if (i < flexibleWidth.size()) element.SetFlexibleWidth(flexibleWidth[i]);
    tree.children.push_back(&RectTransform::Ensure(child));
  }
  return tree;
}

TEST(VRNLayoutGroupTest, ReversedGroupsPutTheLastChildAtTheStartEdge) {
  UiFixture ui;
  {
    ReverseHorizontalLayoutGroup* group = nullptr;
    Tree t = Build(ui, group, {300, 40}, {{10, 20}, {20, 20}, {30, 20}});
    host::LayoutQueue::ForceRebuildLayoutImmediate(*t.group);
    // C, B, A from left to right.
    EXPECT_FLOAT_EQ(Left(*t.children[2]), 0);
    EXPECT_FLOAT_EQ(Left(*t.children[1]), 30);
    EXPECT_FLOAT_EQ(Left(*t.children[0]), 50);
    EXPECT_FLOAT_EQ(t.children[2]->rect().width, 30);
  }
  {
    ReverseVerticalLayoutGroup* group = nullptr;
    Tree t = Build(ui, group, {40, 300}, {{20, 10}, {20, 20}, {20, 30}});
    // The last child is 30 high, so the next starts at 30 + 5 = 35 and the first at 35 + 20 + 5 =
    // 60. The total is 60 + 10 = 70, without spacing after the end.
    group->SetSpacing(5);
    host::LayoutQueue::ForceRebuildLayoutImmediate(*t.group);
    EXPECT_FLOAT_EQ(Top(*t.children[2]), 0);
    EXPECT_FLOAT_EQ(Top(*t.children[1]), 35);
    EXPECT_FLOAT_EQ(Top(*t.children[0]), 60);
    EXPECT_FLOAT_EQ(group->GetTotalPreferredSize(1), 70);
  }
}

TEST(VRNLayoutGroupTest, ExtraRoomAlignsTheBlockOrGoesToFlexibleChildren) {
  UiFixture ui;
  struct Case {
    const char* name;
    std::vector<float> flexible;
    std::vector<float> lefts, widths;
  } cases[] = {
      // 300 wide, 150 preferred, centred: the block starts at 75.
      {"no flexible child", {}, {75, 125, 175}, {50, 50, 50}},
      // The 150 spare go to the flexible children in proportion (1 : 2).
      {"flexible children", {0, 1, 2}, {0, 50, 150}, {50, 100, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CultureHorizontalLayoutGroup* group = nullptr;
    Tree u = Build(ui, group, {300, 40}, {{50, 20}, {50, 20}, {50, 20}}, c.flexible);
    // The alignment matters only while room is left over: in the second case the flexible children
    // use up all 150, and the block starts at 0.
    group->SetChildAlignment(host::TextAnchor::MiddleCenter);
    host::LayoutQueue::ForceRebuildLayoutImmediate(*u.group);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(Left(*u.children[i]), c.lefts[i]) << i;
      EXPECT_FLOAT_EQ(u.children[i]->rect().width, c.widths[i]) << i;
      // Across the row: the 20 high child is centred in 40.
      EXPECT_FLOAT_EQ(Top(*u.children[i]), 10) << i;
    }
  }
}

TEST(VRNLayoutGroupTest, UncontrolledChildrenKeepTheirSizeAndForceExpandStretchesThem) {
  UiFixture ui;
  ReverseHorizontalLayoutGroup* group = nullptr;
  Tree t = Build(ui, group, {200, 40}, {{50, 20}, {50, 20}});
  t.children[0]->SetSizeDelta({30, 10});
  t.children[1]->SetSizeDelta({70, 10});
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  host::LayoutQueue::ForceRebuildLayoutImmediate(*t.group);
  // Reversed: B (70) first at the left edge, then A.
  EXPECT_FLOAT_EQ(Left(*t.children[1]), 0);
  EXPECT_FLOAT_EQ(Left(*t.children[0]), 70);
  EXPECT_FLOAT_EQ(t.children[1]->rect().width, 70);
  EXPECT_FLOAT_EQ(t.children[0]->rect().height, 10);

  // Height stays uncontrolled. Neither child was given a flexible width, so forced expansion is
  // what makes each take 50 + 100 ÷ 2 = 100.
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(true);
  host::LayoutQueue::ForceRebuildLayoutImmediate(*t.group);
  // Preferred 50 each, 100 spare shared equally.
  EXPECT_FLOAT_EQ(t.children[0]->rect().width, 100);
  EXPECT_FLOAT_EQ(Left(*t.children[0]), 100);
  EXPECT_FLOAT_EQ(Left(*t.children[1]), 0);
}

class CultureLayoutTest : public foundation::testing::LocalizationTest {};

TEST_F(CultureLayoutTest, CultureGroupReversesOnlyForRightToLeftLanguages) {
  SetResource("Localization/Cultures",
              foundation::testing::CultureXml({{"English", "en-US", ""}, {"Arabic", "ar-AE", ""}}));
  UiFixture ui;
  CultureHorizontalLayoutGroup* group = nullptr;
  Tree t = Build(ui, group, {300, 40}, {{10, 20}, {20, 20}, {30, 20}});
  struct Case {
    const char* culture;
    // The first child is 10 wide; reversed, it comes after the 30 and the 20, at 50.
    float leftOfFirst;
  } cases[] = {{"English", 0}, {"Arabic", 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.culture);
    // The group is the same in both cases, so the rebuild has to pick up the new culture rather
    // than one remembered from creation.
    foundation::Localization::SetCurrentCulture(CultureNamed(c.culture));
    host::LayoutQueue::ForceRebuildLayoutImmediate(*t.group);
    EXPECT_FLOAT_EQ(Left(*t.children[0]), c.leftOfFirst);
  }
}

// Cells are 100 × 100 with 10 between them, a pitch of 110. An incomplete last row moves by its
// cell count over the column count, times the pitch: 2 ÷ 4 × 110 = 55 and 2 ÷ 3 × 110 ≈ 73.3. A
// full last row stays at the left edge.
TEST(FlowGridLayoutGroupTest, PlacesCellsAndShiftsAnIncompleteLastRow) {
  struct Case {
    const char* name;
    FlowGridLayoutGroup::ConstraintType constraint;
    int count, children;
    Vector2 groupSize;
    // Expected (left, top) per child.
    std::vector<Vector2> places;
    // Count × pitch less one gap: 4 × 110 − 10 = 430 and 2 × 110 − 10 = 210. Without children
    // there are 0 columns, hence 0 − 10 = −10.
    Vector2 preferred;
  } cases[] = {
      // Two rows; the second's two cells shift by half a pitch (2 of 4).
      {"4 columns, 6 children", FlowGridLayoutGroup::ConstraintType::FixedColumnCount, 4, 6, {440, 210},
       {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {55, 110}, {165, 110}}, {430, 210}},
      // One row, no shift: ⌈3 ÷ 3 − 0.001⌉ = 1.
      {"3 columns, 3 children", FlowGridLayoutGroup::ConstraintType::FixedColumnCount, 3, 3, {320, 100},
       {{0, 0}, {110, 0}, {220, 0}}, {320, 100}},
      // Two rows of ⌈5 ÷ 2⌉ = 3 columns; the last row's two shift by two thirds of a pitch.
      {"2 rows, 5 children", FlowGridLayoutGroup::ConstraintType::FixedRowCount, 2, 5, {320, 210},
       {{0, 0}, {110, 0}, {220, 0}, {110 * 2.0f / 3, 110}, {110 * 5.0f / 3, 110}}, {320, 210}},
      // No children: nothing to place (the per-row count would be 0).
      {"2 rows, no children", FlowGridLayoutGroup::ConstraintType::FixedRowCount, 2, 0, {100, 100}, {}, {-10, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture ui;
    FlowGridLayoutGroup* grid = nullptr;
    // The preferred size of 1 × 1 has no effect: the grid gives the children its cell size, as the
    // size check below shows.
    Tree t = Build(ui, grid, c.groupSize, std::vector<Vector2>(static_cast<size_t>(c.children), Vector2{1, 1}));
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.count);
    grid->SetSpacing({10, 10});
    host::LayoutQueue::ForceRebuildLayoutImmediate(*t.group);
    EXPECT_FLOAT_EQ(grid->preferredWidth(), c.preferred.x);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), c.preferred.y);
    EXPECT_FLOAT_EQ(grid->flexibleWidth(), -1);
    for (size_t i = 0; i < c.places.size(); ++i) {
      EXPECT_NEAR(Left(*t.children[i]), c.places[i].x, 1e-3) << i;
      EXPECT_NEAR(Top(*t.children[i]), c.places[i].y, 1e-3) << i;
      EXPECT_EQ(t.children[i]->rect().size(), (Vector2{100, 100})) << i;
      EXPECT_EQ(t.children[i]->anchorMin(), (Vector2{0, 1})) << i;
    }
  }
}

TEST(FlowGridLayoutGroupTest, ConstraintCountBelowTwoIsOne) {
  UiFixture ui;
  FlowGridLayoutGroup& grid = ui.Element("Grid").Add<FlowGridLayoutGroup>();
  // 1 is the boundary: it is kept, while 0 and −3 are raised to it.
  for (int count : {0, -3, 1}) {
    grid.SetConstraintCount(count);
    EXPECT_EQ(grid.ConstraintCount(), 1) << count;
  }
}

}  // namespace
}  // namespace fernwake::ui::layout
