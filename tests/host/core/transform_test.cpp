/*
 * Checks how local and world placements follow from each other through a parent chain, and what
 * happens when parents, sibling order or the transform component itself change. The tests build
 * small object trees in a headless host, write one side of the placement and compare the other
 * with values worked out by hand. Exact comparison is kept for values that must come back as
 * written; computed ones get a tolerance. The later tests cover the changed flag, root order per
 * scene, and the replacement and destruction of transforms.
 */
#include "host/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "host/core/game_object.h"
#include "host/scenes/scene_manager.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

// An absolute tolerance for each component, wide enough for float rounding through turns and
// scales at the sizes used here.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

TEST(Transform, WorldPlacementAddsUpThroughTheParents) {
  HeadlessHost fx;
  GameObject& root = GameObject::Create("root");
  GameObject& mid = GameObject::Create("mid", &root);
  GameObject& leaf = GameObject::Create("leaf", &mid);
  root.transform().SetLocalPosition({10, 0, 0});
  root.transform().SetLocalEulerAngles({0, 0, 90});  // x turns into y
  root.transform().SetLocalScale({2, 2, 2});
  mid.transform().SetLocalPosition({1, 0, 0});
  leaf.transform().SetLocalPosition({0, 1, 0});

  // A point is scaled, then turned, then moved. For mid, (1, 0, 0) becomes (2, 0, 0), then (0, 2,
  // 0), then (10, 2, 0). The leaf is at (1, 1, 0) in root's space, which becomes (2, 2, 0), (-2,
  // 2, 0) and (8, 2, 0).
  ExpectNear(mid.transform().position(), {10, 2, 0});
  ExpectNear(leaf.transform().position(), {8, 2, 0});
  ExpectNear(leaf.transform().eulerAngles(), {0, 0, 90});
  ExpectNear(leaf.transform().lossyScale(), {2, 2, 2});

  // Writing the world placement rewrites the local one, and reads back.
  leaf.transform().SetPosition({10, 10, 5});
  // The same steps undone: less root's position (0, 10, 5), turned back (10, 0, 5), halved (5, 0,
  // 2.5), less mid's offset (4, 0, 2.5).
  ExpectNear(leaf.transform().localPosition(), {4, 0, 2.5f});
  ExpectNear(leaf.transform().position(), {10, 10, 5});
  leaf.transform().SetEulerAngles({0, 0, 30});
  // 30 in the world less root's 90 is -60, which reads as 300 because the local angles are derived
  // here.
  ExpectNear(leaf.transform().localEulerAngles(), {0, 0, 300});
  ExpectNear(leaf.transform().eulerAngles(), {0, 0, 30});
  ExpectNear(leaf.transform().InverseTransformPoint(leaf.transform().TransformPoint({3, -4, 7})), {3, -4, 7});
}

TEST(Transform, EulerAnglesTurnAboutZThenXThenY) {
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      // z first: x goes to y, which x then turns to z; with x first it would end on y.
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  // The last row tells the order of z and y: z takes x to y, which the turn about y leaves alone;
  // with y first it would end on -z.
  for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Transform, EulerAnglesReadBackAsWrittenAndDerivedOnesAreWrapped) {
  HeadlessHost fx;
  Transform& t = GameObject::Create("t").transform();
  t.SetLocalEulerAngles({-10, 370, 45});
  // Compared exactly: the angles must be kept as given, since a rotation alone could not tell 370
  // from 10.
  EXPECT_EQ(t.localEulerAngles(), (Vector3{-10, 370, 45})) << "no wrap-around for what was written";

  struct Case {
    Vector3 set, read;
  } cases[] = {
      {{30, 40, 50}, {30, 40, 50}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 0, 720}, {0, 0, 0}},
      {{90, 30, 0}, {90, 30, 0}},   // at the pole the turn about the vertical goes to y
      {{270, 0, 0}, {270, 0, 0}},
  };
  // Writing a rotation replaces the angles written before, so the read has to derive them, wrapped
  // as -10 to 350. Several angle triples can name one rotation, so the turn between the two
  // rotations is checked as well.
  for (const Case& c : cases) {
    t.SetLocalRotation(Quaternion::Euler(c.set));
    ExpectNear(t.localEulerAngles(), c.read, "derived");
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(t.localEulerAngles()), Quaternion::Euler(c.set)), 0.0f, 0.05f);
  }
}

TEST(Transform, LossyScaleFollowsTheObjectsOwnAxes) {
  HeadlessHost fx;
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent);
  parent.transform().SetLocalScale({2, 3, 1});
  child.transform().SetLocalScale({0.5f, 2, 4});
  // With no turn in between, the scales multiply axis by axis: 2 * 0.5, 3 * 2 and 1 * 4.
  ExpectNear(child.transform().lossyScale(), {1, 6, 4});

  // Turned a quarter inside a parent stretched along x: the child's x axis lies along the
  // parent's y, which is not stretched.
  parent.transform().SetLocalScale({2, 1, 1});
  child.transform().SetLocalScale({1, 1, 1});
  child.transform().SetLocalEulerAngles({0, 0, 90});
  // The child's y axis lies along the parent's stretched x, so the 2 shows up on y.
  ExpectNear(child.transform().lossyScale(), {1, 2, 1});
}

TEST(Transform, AParentScaledToZeroGivesZeroNotInfinity) {
  HeadlessHost fx;
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent);
  parent.transform().SetLocalScale({0, 1, 1});
  child.transform().SetPosition({5, 6, 7});
  // Undoing the parent's scale would divide x by zero; that axis gives 0, while y and z still come
  // through.
  ExpectNear(child.transform().localPosition(), {0, 6, 7});
}

TEST(Transform, SetParentKeepsTheWorldOrTheLocalPlacement) {
  HeadlessHost fx;
  GameObject& target = GameObject::Create("target");
  target.transform().SetLocalPosition({100, 0, 0});
  target.transform().SetLocalEulerAngles({0, 0, 90});
  target.transform().SetLocalScale({2, 2, 1});
  struct Case {
    bool worldPositionStays;
    Vector3 localPosition, position, lossyScale;
  } cases[] = {
      {true, {5, 45, 0}, {10, 10, 0}, {3, 3, 1}},
      {false, {10, 10, 0}, {80, 20, 0}, {6, 6, 1}},
  };
  // Kept in the world, (10, 10) less (100, 0) is (-90, 10), turned back (10, 90) and halved (5,
  // 45). Kept locally, (10, 10) doubles to (20, 20), turns to (-20, 20) and lands on (80, 20). The
  // scale stays 3 in the first case and becomes 3 * 2 in the second.
  for (const Case& c : cases) {
    GameObject& o = GameObject::Create("o");
    o.transform().SetLocalPosition({10, 10, 0});
    o.transform().SetLocalScale({3, 3, 1});
    o.transform().SetParent(&target.transform(), c.worldPositionStays);
    EXPECT_EQ(o.Parent(), &target);
    ExpectNear(o.transform().localPosition(), c.localPosition, "local");
    ExpectNear(o.transform().position(), c.position, "world");
    ExpectNear(o.transform().lossyScale(), c.lossyScale, "scale");
    ExpectNear(o.transform().eulerAngles(), c.worldPositionStays ? Vector3{0, 0, 0} : Vector3{0, 0, 90}, "turn");
  }
  // Back to the top level, keeping the world placement.
  GameObject& o = *target.GetChild(0);
  // Child 0 is the object from the first case, attached with its world placement kept, so leaving
  // must undo its local (5, 45, 0) and bring back scale 3.
  o.transform().SetParent(nullptr);
  EXPECT_EQ(o.Parent(), nullptr);
  ExpectNear(o.transform().localPosition(), {10, 10, 0});
  ExpectNear(o.transform().localScale(), {3, 3, 1});
}

TEST(Transform, TheChangedFlagCoversTheTransformAndEverythingBelowIt) {
  HeadlessHost fx;
  GameObject& root = GameObject::Create("root");
  GameObject& child = GameObject::Create("child", &root);
  GameObject& other = GameObject::Create("other");
  EXPECT_TRUE(root.transform().hasChanged()) << "a new transform counts as changed";
  auto clear = [&] {
    for (GameObject* o : {&root, &child, &other}) o->transform().SetHasChanged(false);
  };
  // New transforms start out flagged, so without this the checks below would pass whatever the
  // moves did.
  clear();
  child.transform().SetLocalScale({2, 2, 2});
  EXPECT_TRUE(child.transform().hasChanged());
  EXPECT_FALSE(root.transform().hasChanged()) << "a child's move leaves its parent";
  clear();
  root.transform().SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(child.transform().hasChanged()) << "the child moved with its parent";
  EXPECT_FALSE(other.transform().hasChanged());
  clear();
  // With the local placement kept, the child goes from root's (1, 0, 0) to other's origin, while
  // its old parent has not moved.
  child.transform().SetParent(&other.transform(), false);
  EXPECT_TRUE(child.transform().hasChanged()) << "a new parent moves it";
  EXPECT_FALSE(root.transform().hasChanged());
}

TEST(Transform, SiblingOrder) {
  HeadlessHost fx;
  GameObject& parent = GameObject::Create("parent");
  GameObject& a = GameObject::Create("a", &parent);
  GameObject& b = GameObject::Create("b", &parent);
  GameObject& c = GameObject::Create("c", &parent);
  // From a, b, c this gives c, a, b, and the next line c, b, a.
  c.transform().SetAsFirstSibling();
  a.transform().SetAsLastSibling();
  Transform& p = parent.transform();
  ASSERT_EQ(p.childCount(), 3u);
  EXPECT_EQ(p.GetChild(0), &c.transform());
  EXPECT_EQ(p.GetChild(1), &b.transform());
  EXPECT_EQ(p.GetChild(2), &a.transform());
  // An index past the last child gives null rather than an error.
  EXPECT_EQ(p.GetChild(3), nullptr);
  EXPECT_EQ(a.transform().GetSiblingIndex(), 2);
  EXPECT_EQ(a.transform().parent(), &p);
  EXPECT_EQ(p.parent(), nullptr);

  // Top-level objects are ordered among their scene's roots; one taken off its parent comes last.
  GameObject& second = GameObject::Create("second");
  second.transform().SetAsFirstSibling();
  b.transform().SetParent(nullptr);
  // second was put ahead of parent, and b joined the roots at the end when it left its parent.
  EXPECT_EQ(fx.host.RootObjects(second.scene()), (std::vector<GameObject*>{&second, &parent, &b}));
  EXPECT_EQ(parent.transform().GetSiblingIndex(), 1);
  parent.transform().SetAsLastSibling();
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1);

  // Several scenes' roots at once come in the same order, each scene's apart.
  GameObject& kept = GameObject::Create("kept");
  KeepAcrossScenes(kept);
  std::vector<std::vector<GameObject*>> lists{{&a}};
  // The list starts with one stale entry, so the call must both size it to the three scenes asked
  // for and drop old contents. The default Scene has no roots and yields an empty list in its
  // place.
  fx.host.RootObjects({second.scene(), SceneManager::KeptAcrossScenesHolder(), Scene()}, lists);
  EXPECT_EQ(lists, (std::vector<std::vector<GameObject*>>{{&second, &b, &parent}, {&kept}, {}}));
}

// A stand-in for a UI node's transform.
class PanelTransform : public Transform {
 public:
  PanelTransform() { SetLocalScale({3, 3, 3}); }  // overwritten by the placement it takes over
  int parentChanges = 0;

 protected:
  // Counts the calls, so that the test can tell a real parent change from the takeover of a
  // placement.
  void OnParentChanged() override { ++parentChanges; }
};

TEST(Transform, ADerivedTransformReplacesThePlainOneAndKeepsItsPlacement) {
  HeadlessHost fx;
  GameObject& parent = GameObject::Create("parent");
  GameObject& o = GameObject::Create("o", &parent);
  o.transform().SetLocalPosition({1, 2, 3});
  o.transform().SetLocalEulerAngles({0, 0, -15});
  Ref<Transform> plain = &o.transform();

  // Adding a transform type swaps the component instead of adding a second one, so references to
  // the old transform must not be used past this line.
  PanelTransform& panel = o.Add<PanelTransform>();
  EXPECT_EQ(&o.transform(), &panel);
  EXPECT_EQ(o.Get<Transform>(), &panel);
  EXPECT_EQ(o.ComponentCount(), 1u);
  EXPECT_FALSE(plain) << "the plain transform is gone";
  EXPECT_EQ(panel.localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(panel.localEulerAngles(), (Vector3{0, 0, -15}));
  EXPECT_EQ(panel.localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(panel.parent(), &parent.transform());

  o.SetParent(nullptr);
  panel.SetParent(&parent.transform());
  // One change came through the object and one through the transform, and both reach the hook.
  // Taking over the parent during Add is not counted.
  EXPECT_EQ(panel.parentChanges, 2);
  // An object that already has a derived transform refuses another one by throwing.
  EXPECT_THROW(o.Add<PanelTransform>(), std::logic_error);
}

TEST(Transform, IsDestroyedOnlyWithItsObject) {
  HeadlessHost fx;
  GameObject& o = GameObject::Create("o");
  Ref<Transform> t = &o.transform();
  DestroyNow(o.transform());
  Destroy(o.transform());
  // Destroy may act later than the call, so a frame passes before the handle is checked. Each of
  // the two refused calls logs one error.
  fx.Step();
  EXPECT_TRUE(t);
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "Cannot destroy the transform of 'o'"));
  DestroyNow(o);
  EXPECT_FALSE(t);
}

// Plain transforms added in turn each replace the one before, the one the object started with
// first: each replaced one reads absent at once, the placement carries over, and freeing them (the
// first goes only with its object) leaves the object and its current transform whole.
TEST(Transform, PlainTransformsAddedInTurnReplaceEachOther) {
  HeadlessHost fx;
  GameObject& o = GameObject::Create("o");
  o.transform().SetLocalPosition({4, 5, 6});
  Ref<Transform> first = &o.transform();
  Ref<Transform> second = &o.Add<Transform>();
  Transform& third = o.Add<Transform>();
  // Both handles read absent before any frame has run, though the memory is freed later.
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(&o.transform(), &third);
  EXPECT_EQ(o.ComponentCount(), 1u);
  fx.Step();  // frees what was replaced
  EXPECT_EQ(o.transform().localPosition(), (Vector3{4, 5, 6}));
  Ref<Transform> last = &third;
  DestroyNow(o);
  EXPECT_FALSE(last);
  // Runs one more frame after the object is gone, so that any freeing still due happens within the
  // test.
  fx.Step();
}

}  // namespace
}  // namespace host
