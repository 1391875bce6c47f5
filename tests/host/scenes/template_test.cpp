/*
 * Checks how a template's builder is run and when the objects it makes come alive. While a builder
 * runs, its new objects get no callbacks; once the outermost build ends, they are activated root
 * by root in hierarchy order, provided that their parent is active. The tests record callbacks in
 * a trace and then disturb this sequence with nested templates, callbacks that instantiate or
 * destroy, builders that throw and a quit in the middle. A build that fails throws to the caller
 * and takes its objects with it.
 */
#include "host/scenes/template.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/scenes/scene_manager.h"
#include "host/testing/headless_host.h"
#include "support/lifecycle_recorder.h"

namespace host {
namespace {

using testing::Recorder;
using testing::Trace;

// A popup-like tree: root (recorder "root") with children "a" (its own child "a1") and "b".
Template<Recorder> Tree(Trace* trace, Trace* duringBuild = nullptr) {
  // Both pointers are copied into the builder, which runs at each Instantiate and not here, so the
  // traces must outlive the template.
  return Template<Recorder>("Tree", [trace, duringBuild]() -> Recorder& {
    GameObject& root = GameObject::Create("root");
    root.transform().SetLocalPosition({5, 0, 0});
    Recorder& r = root.Add<Recorder>(trace, "root", false);
    GameObject& a = GameObject::Create("a", &root);
    a.Add<Recorder>(trace, "a", false);
    GameObject::Create("a1", &a).Add<Recorder>(trace, "a1", false);
    GameObject::Create("b", &root).Add<Recorder>(trace, "b", false);
    // Copied as the last act of the build, so an empty copy proves that no callback ran at any
    // point of it.
    if (duringBuild != nullptr) *duringBuild = *trace;
    return r;
  });
}

// Each object finishes create and enable before the next one starts, and a1 comes before b because
// the walk goes down a branch before moving on to the next sibling.
const Trace kHierarchyOrder = {"root:create", "root:enable", "a:create", "a:enable",
                               "a1:create",   "a1:enable",   "b:create", "b:enable"};

TEST(Instantiate, CallbacksRunAfterTheBuildInHierarchyOrderOnceTheParentIsActive) {
  struct Case {
    const char* what;
    bool parentActive;
    Trace afterInstantiate;
  } cases[] = {
      {"active parent", true, kHierarchyOrder},
      {"inactive parent", false, {}},
  };
  for (const Case& c : cases) {
    HeadlessHost fx;
    // The filler entry makes an empty result meaningful: only a builder that ran can have
    // overwritten it.
    Trace trace, duringBuild{"untouched"};
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(c.parentActive);
    Recorder& made = Instantiate(Tree(&trace, &duringBuild), &parent);
    EXPECT_TRUE(duringBuild.empty()) << c.what << ": no callback while building";
    EXPECT_EQ(trace, c.afterInstantiate) << c.what;
    EXPECT_EQ(made.gameObject().Parent(), &parent) << c.what;
    // Changes nothing for the parent that was active already, so the trace must not grow; under
    // the inactive one this is what sets off the callbacks.
    parent.SetActive(true);
    EXPECT_EQ(trace, kHierarchyOrder) << c.what << ": after activation";
  }
}

TEST(Instantiate, KeepsTheLocalPlacementUnderTheParentOrGoesToTheActiveScene) {
  HeadlessHost fx;
  Trace trace;
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetLocalPosition({100, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  Recorder& under = Instantiate(Tree(&trace), &parent.transform());
  EXPECT_EQ(under.gameObject().transform().localPosition(), (Vector3{5, 0, 0}));
  // The parent's scale applies to the local position before its own is added: 100 + 2 * 5 = 110.
  EXPECT_EQ(under.gameObject().transform().position(), (Vector3{110, 0, 0}));
  EXPECT_EQ(parent.GetChild(0), &under.gameObject());

  SceneManager::Register("Side", [] {}, LoadProfile{0});
  auto op = SceneManager::LoadAsync("Side", LoadSceneMode::Additive);
  fx.Step();
  // Without this the new root would go to Start, and the scene check below could not tell the two
  // apart.
  SceneManager::SetActiveScene(op->scene());
  Recorder& top = Instantiate(Tree(&trace));
  EXPECT_EQ(top.gameObject().Parent(), nullptr);
  EXPECT_EQ(top.gameObject().scene(), op->scene());
}

TEST(Instantiate, ATemplateBuiltInsideAnotherWaitsForTheOuterBuild) {
  HeadlessHost fx;
  Trace trace;
  const Template<Recorder> inner = Tree(&trace);
  const Template<Recorder> outer("Outer", [&]() -> Recorder& {
    GameObject& root = GameObject::Create("outer");
    Recorder& r = root.Add<Recorder>(&trace, "outer", false);
    // Returns with its tree built but not activated, because the outer build is still open.
    Instantiate(inner, &root);
    EXPECT_TRUE(trace.empty()) << "the inner tree waits for the outer one";
    return r;
  });
  Instantiate(outer);
  Trace expected{"outer:create", "outer:enable"};
  expected.insert(expected.end(), kHierarchyOrder.begin(), kHierarchyOrder.end());
  EXPECT_EQ(trace, expected);
}

// Notes the changes to its object's children it hears of.
class ChildWatch : public Recorder {
 public:
  using Recorder::Recorder;

 protected:
  void OnChildrenChanged() override { trace_.push_back(tag() + ":children"); }

 public:
  // A list of its own, apart from the shared trace, so that the notes about children can be
  // compared alone.
  Trace trace_;
};

// Objects still being built hear nothing of the children they get, as nothing on them has been
// enabled; the enabled parent a tree lands under hears of it once, as do enabled ones that a
// builder puts children under.
TEST(Instantiate, ChildrenChangesReachOnlyEnabledObjects) {
  HeadlessHost fx;
  Trace trace;
  GameObject& parent = GameObject::Create("parent");
  ChildWatch& parentWatch = parent.Add<ChildWatch>(&trace, "parent", false);
  GameObject& side = GameObject::Create("side");
  ChildWatch& sideWatch = side.Add<ChildWatch>(&trace, "side", false);
  // Filled in by the builders, as the objects do not exist before; valid to read only after the
  // Instantiate below.
  ChildWatch* rootWatch = nullptr;
  ChildWatch* innerWatch = nullptr;
  const Template<ChildWatch> inner("Inner", [&]() -> ChildWatch& {
    GameObject& root = GameObject::Create("inner");
    innerWatch = &root.Add<ChildWatch>(&trace, "inner", false);
    GameObject::Create("leaf", &root);
    return *innerWatch;
  });
  const Template<ChildWatch> outer("Outer", [&]() -> ChildWatch& {
    GameObject& root = GameObject::Create("outer");
    rootWatch = &root.Add<ChildWatch>(&trace, "outer", false);
    GameObject::Create("a", &root);
    Instantiate(inner, &root);
    // The side object was enabled before the build began, so it hears of this child even though
    // the child is made inside a builder.
    GameObject::Create("made under side", &side);
    return *rootWatch;
  });
  Instantiate(outer, &parent);
  // One note for the whole tree: what is added deeper down, under the new root, does not reach the
  // parent.
  EXPECT_EQ(parentWatch.trace_, (Trace{"parent:children"}));
  EXPECT_EQ(sideWatch.trace_, (Trace{"side:children"}));
  EXPECT_TRUE(rootWatch->trace_.empty());
  EXPECT_TRUE(innerWatch->trace_.empty());
  // Once built, they hear as any other.
  GameObject::Create("later", &rootWatch->gameObject());
  EXPECT_EQ(rootWatch->trace_, (Trace{"outer:children"}));
}

// A template made by a callback while another build's objects are being activated is a build of
// its own: it is activated at once, the other build's later roots still are after it, and the
// builds after both start afresh.
TEST(Instantiate, ATemplateMadeWhileAnotherBuildIsActivatedIsBuiltOnItsOwn) {
  HeadlessHost fx;
  Trace trace;
  const Template<Recorder> inner = Tree(&trace);
  const Template<Recorder> twoRoots("TwoRoots", [&]() -> Recorder& {
    GameObject& first = GameObject::Create("first");
    Recorder& r = first.Add<Recorder>(&trace, "first", false);
    GameObject::Create("second").Add<Recorder>(&trace, "second", false);
    // Set while building, before anything is enabled, so it fires when first is activated and
    // second is still waiting.
    r.onEnable = [&] { Instantiate(inner); };
    return r;
  });
  Instantiate(twoRoots);
  Trace expected{"first:create", "first:enable"};
  // The whole inner tree goes in between the two roots, as Instantiate activates it before the
  // callback returns.
  expected.insert(expected.end(), kHierarchyOrder.begin(), kHierarchyOrder.end());
  expected.insert(expected.end(), {"second:create", "second:enable"});
  EXPECT_EQ(trace, expected);
  // The three roots are first, second and the root of the inner tree.
  EXPECT_EQ(fx.host.RootObjects().size(), 3u);

  trace.clear();
  // Shows that no build was left open: a build still counted as running would hold these callbacks
  // back.
  Instantiate(inner);
  EXPECT_EQ(trace, kHierarchyOrder);
}

TEST(Instantiate, AFailedBuildLeavesNothingBehind) {
  HeadlessHost fx;
  Trace trace;
  GameObject& existing = GameObject::Create("existing");
  Recorder& foreign = existing.Add<Recorder>(&trace, "existing", false);
  // The recorder on the existing object has noted its own callbacks by now; they must go, or the
  // empty trace checked at the end would prove nothing.
  trace.clear();
  const size_t before = fx.host.ObjectCount();
  const Template<Recorder> throws("Throws", [&]() -> Recorder& {
    GameObject::Create("half").Add<Recorder>(&trace, "half", false);
    throw std::runtime_error("broken wiring");
  });
  const Template<Recorder> answersForeign("Foreign", [&]() -> Recorder& {
    GameObject::Create("half").Add<Recorder>(&trace, "half", false);
    // A live recorder, but on an object that this build did not make, so the answer is refused and
    // the half-built object goes too.
    return foreign;
  });
  const Template<Recorder> empty("Empty", nullptr);
  // The builder's own exception reaches the caller unchanged, while a foreign answer and a missing
  // builder have exception types of their own.
  EXPECT_THROW(Instantiate(throws), std::runtime_error);
  EXPECT_THROW(Instantiate(answersForeign), std::logic_error);
  EXPECT_THROW(Instantiate(empty), std::invalid_argument);
  EXPECT_EQ(fx.host.ObjectCount(), before);
  EXPECT_TRUE(trace.empty()) << "what was never activated gets no callbacks";
  // The type comes from the template argument, so it is known without a builder.
  EXPECT_EQ(empty.type(), typeid(Recorder));
}

// The build lists what it made by plain pointers: what a callback destroys on the way is passed
// over, and nothing the build made is freed before it ends.
TEST(Instantiate, ARootDestroyedByAnEarlierOnesCallbackIsNotActivated) {
  HeadlessHost fx;
  Trace trace;
  GameObject* second = nullptr;
  const Template<Recorder> twoRoots("TwoRoots", [&]() -> Recorder& {
    GameObject& first = GameObject::Create("first");
    Recorder& r = first.Add<Recorder>(&trace, "first", false);
    second = &GameObject::Create("second");
    second->Add<Recorder>(&trace, "second", false);
    GameObject::Create("secondChild", second).Add<Recorder>(&trace, "secondChild", false);
    // Destroys the second root before its turn. It and its child were never activated, so they
    // leave no disable or destroy notes either.
    r.onEnable = [&] { DestroyNow(*second); };
    return r;
  });
  Instantiate(twoRoots);
  EXPECT_EQ(trace, (Trace{"first:create", "first:enable"}));
  EXPECT_EQ(fx.host.RootObjects().size(), 1u);
}

TEST(Instantiate, AQuitInsideTheBuildFreesNothingTheBuildStillHolds) {
  HeadlessHost fx;
  Trace trace;
  const Template<Recorder> quits("Quits", [&]() -> Recorder& {
    GameObject& root = GameObject::Create("root");
    Recorder& r = root.Add<Recorder>(&trace, "root", false);
    GameObject::Create("child", &root).Add<Recorder>(&trace, "child", false);
    fx.host.Quit();  // destroys every root, this half-built one too
    // The root is destroyed by now, yet the reference must still be usable here, so the memory is
    // kept until the build ends. Instantiate then refuses the destroyed object with a logic_error.
    return r;
  });
  EXPECT_THROW(Instantiate(quits), std::logic_error);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(fx.host.ObjectCount(), 0u);
}

}  // namespace
}  // namespace host
