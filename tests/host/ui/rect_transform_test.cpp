/*
 * Checks how a RectTransform works out its rectangle and local position from its anchors, pivot,
 * size delta and anchored position, and when it reports a new size. One test resizes the parent
 * under several anchor settings. The other sets sizes through the anchors, reads world corners
 * through a scaled parent and then moves the child under another parent. Both build their objects
 * inside a HeadlessHost, which has to exist first.
 */
#include "host/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

// Counts the size callbacks its object hears. The counter is public so that a test can reset it
// after the setup.
class SizeWatcher : public Behaviour {
 public:
  int calls = 0;

 protected:
  void OnRectSizeChanged() override { ++calls; }
};

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
  EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
  EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

// A side is the parent's side times the anchor span, plus the size delta. Stretched both ways that
// gives 400 - 20 = 380 and 300 - 10 = 290; with point anchors the span is 0 and the parent's size
// drops out.
TEST(RectTransform, AChildFollowsItsParentsResizeByItsAnchors) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // Measured from the child's own pivot, so x is minus the pivot times the width: -0.5 * 380 =
    // -190.
    Rect rect;          // after the parent grows from 200 x 100 to 400 x 300
    Vector2 local;      // the child's local position then
    // One callback covers a change of both width and height. Point-anchored children move but keep
    // their size, so they hear none.
    int sizeCalls;      // size-changed callbacks the child heard
  } cases[] = {
      {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {10, 5}, {-25, -10, 50, 20}, {10, 5}, 0},
      {"top-right point", {1, 1}, {1, 1}, {1, 1}, {50, 20}, {-10, -5}, {-50, -20, 50, 20}, {190, 145}, 0},
      {"bottom-left point, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {50, 20}, {10, 5}, {0, 0, 50, 20}, {-190, -145}, 0},
      {"stretched both ways with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -145, 380, 290}, {0, 0}, 1},
      {"stretched across, pinned to the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -4}, {-200, -30, 400, 30}, {0, 146}, 1},
  };
  for (const auto& c : cases) {
    HeadlessHost fx;
    GameObject& parentObject = GameObject::Create("Parent");
    auto& parent = parentObject.Add<RectTransform>();
    parent.SetSizeDelta({200, 100});
    GameObject& childObject = GameObject::Create("Child", &parentObject);
    auto& child = childObject.Add<RectTransform>();
    auto& watcher = childObject.Add<SizeWatcher>();
    child.SetAnchorMin(c.anchorMin);
    child.SetAnchorMax(c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchored);
    // The setters above may already have changed the size, so only callbacks from the parent's
    // resize are counted.
    watcher.calls = 0;

    parent.SetSizeDelta({400, 300});
    ExpectRect(child.rect(), c.rect, c.name);
    EXPECT_FLOAT_EQ(child.localPosition().x, c.local.x) << c.name;
    EXPECT_FLOAT_EQ(child.localPosition().y, c.local.y) << c.name;
    EXPECT_EQ(child.anchoredPosition(), c.anchored) << c.name << ": the anchored position is kept";
    EXPECT_EQ(watcher.calls, c.sizeCalls) << c.name;
  }
}

TEST(RectTransform, SizeWithCurrentAnchorsCornersAndMoves) {
  HeadlessHost fx;
  GameObject& parentObject = GameObject::Create("Parent");
  auto& parent = parentObject.Add<RectTransform>();
  parent.SetSizeDelta({200, 100});
  parent.SetLocalPosition({1000, 500, 0});
  parent.SetLocalScale({2, 2, 1});
  GameObject& childObject = GameObject::Create("Child", &parentObject);
  auto& child = childObject.Add<RectTransform>();
  child.SetAnchorMin({0, 0});
  child.SetAnchorMax({1, 0});
  // The size delta is derived from the anchors, so they must be set first. Across, the span is the
  // full 200, giving 150 - 200 = -50; vertically it is 0, so the delta is 40 itself.
  child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  child.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
  EXPECT_EQ(child.sizeDelta(), (Vector2{-50, 40}));
  EXPECT_EQ(child.rect().size(), (Vector2{150, 40}));
  child.SetAnchoredPosition3D({0, 20, -3});
  EXPECT_EQ(child.anchoredPosition3D(), (Vector3{0, 20, -3}));

  // Bottom-left, top-left, top-right, bottom-right, through the parent's scale and position.
  const auto world = child.GetWorldCorners();
  // The pivot sits 20 above the parent's bottom edge, at local y -30, so the child spans -50 to
  // -10. Scaled by 2 and moved by 500 that is 400 to 480; across, 1000 plus or minus 2 * 75.
  const Vector3 expected[] = {{850, 400, -3}, {850, 480, -3}, {1150, 480, -3}, {1150, 400, -3}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(world[i], expected[i]) << i;

  // Moved under a smaller parent keeping its local position: the stretched width follows.
  GameObject& otherObject = GameObject::Create("Other");
  auto& other = otherObject.Add<RectTransform>();
  other.SetSizeDelta({100, 100});
  // Added only now, so it counts the move alone.
  auto& watcher = childObject.Add<SizeWatcher>();
  child.SetParent(&other, false);
  // The size delta of -50 is kept, so the width becomes 100 - 50 = 50.
  EXPECT_EQ(child.rect().size(), (Vector2{50, 40}));
  EXPECT_EQ(watcher.calls, 1);
  // Both parents are 100 high, so local y -30 is still 20 above the bottom edge at -50.
  EXPECT_EQ(child.anchoredPosition(), (Vector2{0, 20})) << "the local position read against the new bottom edge";
}

}  // namespace
}  // namespace host
