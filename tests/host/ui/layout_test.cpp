// Layout elements read by priority, the layout group base's arithmetic and the rebuild queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_update.h"
#include "host/ui/layout_element.h"
#include "host/ui/layout_group.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

// The log every RecordingGroup writes to. It points at the calls vector of the living
// LayoutFixture and owns nothing. It is null outside a fixture, and then nothing is recorded.
std::vector<std::string>* gCalls = nullptr;

// A group that records the four calls and stacks its children downwards at their preferred
// height, each placed with the base's placement call.
class RecordingGroup : public LayoutGroup {
 public:
  // The base's own work runs first, and the call is noted after it.
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    Record("inH");
  }
  // Sums the children's preferred heights, so the children must have answered before their parent
  // does. The sum is 0 for a group without children. SetLayoutVertical reads this total back
  // through GetTotalPreferredSize(1), so this call has to come before that one.
  void CalculateLayoutInputVertical() override {
    float total = 0;
    for (RectTransform* c : rectChildren()) total += LayoutUtility::GetPreferredHeight(*c);
    SetLayoutInputForAxis(total, total, 0, 1);
    Record("inV");
  }
  void SetLayoutHorizontal() override {
    // No size is passed, so a child keeps its width. Each child is aligned by its own width,
    // independently of its siblings.
    for (RectTransform* c : rectChildren()) SetChildAlongAxis(*c, 0, GetStartOffset(0, c->rect().width));
    Record("setH");
  }
  void SetLayoutVertical() override {
    // The stack is aligned as one block, which is why the offset is asked for the total and not
    // for the first child. Without padding, a 40-high stack in a 300-high group aligned to the
    // middle starts at (300 - 40) * 0.5 = 130.
    float pos = GetStartOffset(1, GetTotalPreferredSize(1));
    for (RectTransform* c : rectChildren()) {
      const float h = LayoutUtility::GetPreferredHeight(*c);
      // Passing h also sets the child's height. This is how a leaf made 20 high ends up 40 high
      // once its preferred height is 40.
      SetChildAlongAxis(*c, 1, pos, h);
      pos += h;
    }
    Record("setV");
  }
  // Exposed for the arithmetic tests.
  using LayoutGroup::SetChildAlongAxis;

 private:
  // An entry is the call, a space and the object's name, such as "inH Inner". The tests compare
  // these strings exactly, so object names within a test should differ.
  void Record(const char* call) {
    if (gCalls != nullptr) gCalls->push_back(call + std::string(" ") + gameObject().name);
  }
};

// A headless host with one canvas and a call log. The log is connected in the constructor's body,
// after the members exist, so nothing is recorded while the canvas is being made.
struct LayoutFixture {
  LayoutFixture() { gCalls = &calls; }
  // Runs before the members are destroyed. As calls goes before fx, a group still called while the
  // host shuts down would otherwise write into a dead vector.
  ~LayoutFixture() { gCalls = nullptr; }

  // A null parent means the canvas, so everything made here hangs below it. The size is set as a
  // size delta, which equals the real size only while both anchors are the same point.
  GameObject& Make(const char* name, GameObject* parent, Vector2 size) {
    GameObject& o = GameObject::Create(name, parent != nullptr ? parent : &canvasObject);
    RectTransform::Ensure(o).SetSizeDelta(size);
    return o;
  }
  RecordingGroup& Group(const char* name, GameObject* parent, Vector2 size) {
    return Make(name, parent, size).Add<RecordingGroup>();
  }

  // Must stay the first member: members are built in declaration order, and the canvas object
  // below is created within this host.
  HeadlessHost fx;
  std::vector<std::string> calls;
  GameObject& canvasObject = GameObject::Create("Canvas");
  Canvas& canvas = canvasObject.Add<Canvas>();
};

// The start offset is the leading padding plus the free room times the alignment. For MiddleCenter
// that is 10 + 120 * 0.5 = 70 across and 5 + 30 * 0.5 = 20 down.
TEST(LayoutGroupBase, StartOffsetAndAlignmentForTheNineAnchors) {
  // A 200 x 100 group with padding left 10, right 20, top 5, bottom 15 and a required size of
  // 50 on both axes: the free room is 200 - 50 - 30 = 120 across and 100 - 50 - 20 = 30 down.
  struct Case {
    TextAnchor anchor;
    // Alignment runs from 0 at the left or top to 1 at the right or bottom. Offsets are measured
    // from the left and top edges, so a larger startY is further down.
    float alignX, alignY, startX, startY;
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 0, 10, 5},        {TextAnchor::UpperCenter, 0.5f, 0, 70, 5},
      {TextAnchor::UpperRight, 1, 0, 130, 5},      {TextAnchor::MiddleLeft, 0, 0.5f, 10, 20},
      {TextAnchor::MiddleCenter, 0.5f, 0.5f, 70, 20}, {TextAnchor::MiddleRight, 1, 0.5f, 130, 20},
      {TextAnchor::LowerLeft, 0, 1, 10, 35},       {TextAnchor::LowerCenter, 0.5f, 1, 70, 35},
      {TextAnchor::LowerRight, 1, 1, 130, 35},
  };
  LayoutFixture ui;
  RecordingGroup& group = ui.Group("Group", nullptr, {200, 100});
  // The order is left, right, top, bottom. The four values differ, so mixing up two sides would
  // change an expected offset.
  group.SetPadding({10, 20, 5, 15});
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    group.SetChildAlignment(c.anchor);
    EXPECT_FLOAT_EQ(group.GetAlignmentOnAxis(0), c.alignX);
    EXPECT_FLOAT_EQ(group.GetAlignmentOnAxis(1), c.alignY);
    EXPECT_FLOAT_EQ(group.GetStartOffset(0, 50), c.startX);
    EXPECT_FLOAT_EQ(group.GetStartOffset(1, 50), c.startY);
  }
}

TEST(LayoutGroupBase, PlacesAChildFromTheUpperLeftCorner) {
  LayoutFixture ui;
  RecordingGroup& group = ui.Group("Group", nullptr, {200, 100});
  RectTransform& child = RectTransform::Ensure(ui.Make("Child", &group.gameObject(), {40, 30}));
  // An off-centre pivot makes the placement account for it. Across, the pivot lands 15 + 40 * 0.25
  // = 25 from the left edge; down, it lands 20 + 50 * 0.25 = 32.5 below the top.
  child.SetPivot({0.25f, 0.75f});

  RecordingGroup::SetChildAlongAxis(child, 0, 15);      // keeps its width
  RecordingGroup::SetChildAlongAxis(child, 1, 20, 50);  // gets a height
  // The placement call itself moves both anchors to the parent's upper-left corner, whatever they
  // were before.
  EXPECT_EQ(child.anchorMin(), (Vector2{0, 1}));
  EXPECT_EQ(child.anchorMax(), (Vector2{0, 1}));
  // The group's rectangle runs from (-100, -50) to (100, 50): the child's left edge is 15 in from
  // the left and its top edge 20 down from the top.
  const auto corners = child.GetLocalCorners();
  // The local position is where the pivot lies and the corners are relative to it, so their sum is
  // a point in the group's space. Corner 1 is the top-left one.
  const Vector3 at = child.localPosition();
  EXPECT_FLOAT_EQ(at.x + corners[1].x, -100 + 15);
  EXPECT_FLOAT_EQ(at.y + corners[1].y, 50 - 20);
  EXPECT_FLOAT_EQ(child.rect().width, 40);
  EXPECT_FLOAT_EQ(child.rect().height, 50);
}

// Each property is resolved on its own, so one object's answers may come from different elements.
// With {2, -1, 40, -1} and {1, 7, 50, 4}, the preferred size 40 comes from priority 2, while min 7
// and flexible 4 come from priority 1.
TEST(LayoutUtility, ReadsTheHighestPriorityAnswer) {
  struct Element {
    int priority;
    // A negative value means unset: the element gives no answer for that property.
    float min, preferred, flexible;
    bool enabled = true;
  };
  struct Case {
    const char* name;
    std::vector<Element> elements;
    float min, preferred, flexible;
  } cases[] = {
      {"no elements", {}, 0, 0, 0},
      {"unset answers fall back to 0", {{1, -1, -1, -1}}, 0, 0, 0},
      {"one element", {{1, 10, 30, 2}}, 10, 30, 2},
      {"higher priority wins even when smaller", {{1, 10, 30, 2}, {2, 5, 20, 1}}, 5, 20, 1},
      {"equal priority: the largest", {{1, 10, 20, 1}, {1, 15, 18, 3}}, 15, 20, 3},
      {"an unset answer of the higher priority leaves the lower one", {{2, -1, 40, -1}, {1, 7, 50, 4}}, 7, 40, 4},
      {"preferred is at least min", {{1, 50, 30, -1}}, 50, 50, 0},
      {"a disabled element does not answer", {{1, 10, 30, 2}, {5, 99, 99, 99, false}}, 10, 30, 2},
  };
  // More components than the lists' reading room: the last one still answers.
  Case crowded{"the highest priority after many others", std::vector<Element>(20, Element{1, 1, 2, 1}), 8, 9, 3};
  crowded.elements.back() = Element{3, 8, 9, 3};
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back(crowded);
  for (const auto& c : all) {
    SCOPED_TRACE(c.name);
    // A new host for each row, so no element of an earlier row can answer.
    LayoutFixture ui;
    GameObject& o = ui.Make("Element", nullptr, {100, 100});
    for (const Element& e : c.elements) {
      auto& le = o.Add<LayoutElement>();
      le.SetLayoutPriority(e.priority);
      le.SetMinWidth(e.min);
      le.SetPreferredWidth(e.preferred);
      le.SetFlexibleWidth(e.flexible);
      // The same number goes in as the minimum height, so the vertical getter can be checked
      // against the row's min too.
      le.SetMinHeight(e.min);
      le.SetEnabled(e.enabled);
    }
    const RectTransform& rect = RectTransform::Ensure(o);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rect), c.min);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), c.preferred);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rect), c.flexible);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(rect), c.min);
  }
}

// Inputs run from the innermost group outwards because a parent sums what its children report;
// placements run inwards because a child is laid out in the size its parent gave it. The
// horizontal axis is finished before the vertical one starts.
TEST(LayoutQueue, RebuildsFromTheTopmostGroupInTheFourCallOrder) {
  LayoutFixture ui;
  RecordingGroup& outer = ui.Group("Outer", nullptr, {200, 300});
  RecordingGroup& inner = ui.Group("Inner", &outer.gameObject(), {200, 100});
  GameObject& leaf = ui.Make("Leaf", &inner.gameObject(), {50, 20});
  leaf.Add<LayoutElement>().SetPreferredHeight(20);
  // Uses up the marks left by building the tree, so the log below holds only what the later change
  // causes.
  ui.fx.Step();
  ui.calls.clear();

  leaf.Get<LayoutElement>()->SetPreferredHeight(40);
  EXPECT_TRUE(ui.calls.empty()) << "marking only queues";
  ui.fx.Step();
  // A change on the leaf rebuilds from Outer, and each group gets each call once. Outer resizes
  // Inner from 20 to 40 during this pass, yet that adds no second round.
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"inH Inner", "inH Outer", "inV Inner", "inV Outer", "setH Outer",
                                                "setH Inner", "setV Outer", "setV Inner"}));
  EXPECT_FLOAT_EQ(RectTransform::Ensure(leaf).rect().height, 40);

  ui.calls.clear();
  ui.fx.Step();
  EXPECT_TRUE(ui.calls.empty()) << "nothing is rebuilt without a mark";
}

// Every child's subtree answers before its parent, siblings in their order; placements go the
// other way.
TEST(LayoutQueue, SiblingGroupsAnswerInTheirOrderBeforeTheirParent) {
  LayoutFixture ui;
  RecordingGroup& outer = ui.Group("Outer", nullptr, {200, 300});
  RecordingGroup& a = ui.Group("A", &outer.gameObject(), {200, 100});
  ui.Group("A1", &a.gameObject(), {200, 50});
  ui.Group("B", &outer.gameObject(), {200, 100});
  ui.fx.Step();
  ui.calls.clear();

  LayoutQueue::ForceRebuildLayoutImmediate(RectTransform::Ensure(outer.gameObject()));
  // The size is only asserted further down, so the slice is capped here to stay within a log that
  // came out too short.
  const std::vector<std::string> horizontal(ui.calls.begin(), ui.calls.begin() + std::min<size_t>(ui.calls.size(), 4));
  EXPECT_EQ(horizontal, (std::vector<std::string>{"inH A1", "inH A", "inH B", "inH Outer"}));
  // Four groups times four calls. This has to be an ASSERT, as the slice below would run past the
  // end of a shorter log.
  ASSERT_EQ(ui.calls.size(), 16u);
  // Entries 0 to 3 are inH and 4 to 7 are inV, so setH fills 8 to 11. A parent comes before its
  // children, and A's subtree is finished before B.
  EXPECT_EQ(std::vector<std::string>(ui.calls.begin() + 8, ui.calls.begin() + 12),
            (std::vector<std::string>{"setH Outer", "setH A", "setH A1", "setH B"}));
}

TEST(LayoutQueue, WhatMarksAGroupDirty) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the rows can't capture and must work through the
    // two arguments.
    void (*change)(RecordingGroup& group, GameObject& child);
    bool rebuilt;
  } cases[] = {
      {"a child added", [](RecordingGroup& g, GameObject&) { GameObject::Create("New", &g.gameObject()); }, true},
      {"a child deactivated", [](RecordingGroup&, GameObject& c) { c.SetActive(false); }, true},
      {"a child moved among its siblings", [](RecordingGroup&, GameObject& c) { c.SetSiblingIndex(1); }, true},
      {"a child taken away", [](RecordingGroup&, GameObject& c) { c.SetParent(nullptr); }, true},
      {"a child destroyed", [](RecordingGroup&, GameObject& c) { DestroyNow(c); }, true},
      {"its size changed", [](RecordingGroup& g, GameObject&) { g.rectTransform().SetSizeDelta({10, 10}); }, true},
      {"its padding changed", [](RecordingGroup& g, GameObject&) { g.SetPadding({1, 0, 0, 0}); }, true},
      {"the same padding again", [](RecordingGroup& g, GameObject&) { g.SetPadding({}); }, false},
      {"a child moved within it", [](RecordingGroup&, GameObject& c) { RectTransform::Ensure(c).SetAnchoredPosition({5, 5}); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutFixture ui;
    RecordingGroup& group = ui.Group("Group", nullptr, {200, 300});
    GameObject& child = ui.Make("Child", &group.gameObject(), {50, 20});
    // A second child is needed for the sibling row: Child moves from index 0 to 1, which would be
    // no move if it were alone.
    ui.Make("Other", &group.gameObject(), {50, 20});
    ui.fx.Step();
    ui.calls.clear();
    // The child may be destroyed by this call, so nothing after it may use the reference.
    c.change(group, child);
    ui.fx.Step();
    EXPECT_EQ(!ui.calls.empty(), c.rebuilt);
  }
}

TEST(LayoutQueue, IgnoredAndInactiveChildrenAreNoLayoutChildren) {
  LayoutFixture ui;
  RecordingGroup& group = ui.Group("Group", nullptr, {200, 300});
  RectTransform& a = RectTransform::Ensure(ui.Make("A", &group.gameObject(), {50, 20}));
  // Both excluded children stand between A and B, so the check below also shows that the remaining
  // ones keep their sibling order.
  ui.Make("Ignored", &group.gameObject(), {50, 20}).Add<LayoutElement>().SetIgnoreLayout(true);
  ui.Make("Inactive", &group.gameObject(), {50, 20}).SetActive(false);
  RectTransform& b = RectTransform::Ensure(ui.Make("B", &group.gameObject(), {50, 20}));
  LayoutQueue::ForceRebuildLayoutImmediate(group.rectTransform());
  EXPECT_EQ(group.rectChildren(), (std::vector<RectTransform*>{&a, &b}));
}

// Plain has no group of its own, so the search upwards from Inner stops there and Outer is not
// called, although it is a group further up.
TEST(LayoutQueue, APlainParentEndsTheChainOfGroups) {
  LayoutFixture ui;
  RecordingGroup& outer = ui.Group("Outer", nullptr, {200, 300});
  GameObject& plain = ui.Make("Plain", &outer.gameObject(), {200, 100});
  RecordingGroup& inner = ui.Group("Inner", &plain, {200, 100});
  ui.Make("Leaf", &inner.gameObject(), {50, 20});
  ui.fx.Step();
  ui.calls.clear();
  inner.SetPadding({0, 0, 4, 0});
  ui.fx.Step();
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"inH Inner", "inV Inner", "setH Inner", "setV Inner"}));
}

}  // namespace
}  // namespace host
