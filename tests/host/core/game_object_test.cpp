#include "host/core/game_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/testing/headless_host.h"
#include "support/lifecycle_recorder.h"

namespace host {
namespace {

using testing::Recorder;
using testing::Trace;

TEST(Lifecycle, CallbacksOfABehaviourOverItsLife) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  Recorder& r = o.Add<Recorder>(&t, "r");
  EXPECT_EQ(t, (Trace{"r:create", "r:enable"})) << "adding to an active object creates and enables at once";
  fx.Step(2);
  EXPECT_EQ(t, (Trace{"r:create", "r:enable", "r:first", "r:frame", "r:late", "r:frame", "r:late"}));

  t.clear();
  r.SetEnabled(false);
  fx.Step();
  r.SetEnabled(true);
  fx.Step();
  EXPECT_EQ(t, (Trace{"r:disable", "r:enable", "r:frame", "r:late"})) << "first frame runs only once";

  t.clear();
  Ref<Recorder> ref = &r;
  Destroy(o);
  EXPECT_TRUE(ref) << "a deferred destroy leaves the object present until the end of the frame";
  EXPECT_TRUE(o.IsDestroyPending());
  fx.Step();
  EXPECT_EQ(t, (Trace{"r:frame", "r:late", "r:disable", "r:destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST(Lifecycle, NothingRunsUntilTheObjectIsActiveInItsHierarchy) {
  HeadlessHost fx;
  Trace t;
  GameObject& parent = GameObject::Create("parent");
  parent.SetActive(false);
  GameObject& child = GameObject::Create("child", &parent);
  child.Add<Recorder>(&t, "a");
  Recorder& b = child.Add<Recorder>(&t, "b");
  b.SetEnabled(false);
  GameObject& grandchild = GameObject::Create("grandchild", &child);
  grandchild.Add<Recorder>(&t, "c");
  fx.Step();
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  // In hierarchy order; a disabled behaviour is created but not enabled.
  EXPECT_EQ(t, (Trace{"a:create", "a:enable", "b:create", "c:create", "c:enable"}));
  t.clear();
  parent.SetActive(false);
  EXPECT_EQ(t, (Trace{"a:disable", "c:disable"}));
  t.clear();
  fx.Step();
  EXPECT_TRUE(t.empty());
}

TEST(Lifecycle, EnabledDuringAFrameStartsOnTheNextBeforeItsFirstFrameCallback) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  Recorder& spawner = o.Add<Recorder>(&t, "s");
  fx.Step();
  t.clear();
  spawner.onFrame = [&] {
    o.Add<Recorder>(&t, "n");
    spawner.onFrame = nullptr;
  };
  fx.Step(2);
  EXPECT_EQ(t, (Trace{"s:frame", "n:create", "n:enable", "s:late", "n:first", "s:frame", "n:frame", "s:late",
                      "n:late"}));
}

// Does nothing per frame: the host stops visiting it, which must not move the others.
class FrameIdleBehaviour : public Behaviour {};

TEST(Lifecycle, BehavioursStartedInOtherFramesStillRunInCreationOrder) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  Recorder& a = o.Add<Recorder>(&t, "a");
  a.SetEnabled(false);
  o.Add<FrameIdleBehaviour>();
  o.Add<Recorder>(&t, "b");
  Recorder& c = o.Add<Recorder>(&t, "c");
  c.SetEnabled(false);
  fx.Step();
  t.clear();
  // Enabled in the other order, started and run in the order they were made.
  c.SetEnabled(true);
  a.SetEnabled(true);
  fx.Step();
  EXPECT_EQ(t, (Trace{"c:enable", "a:enable", "a:first", "c:first", "a:frame", "b:frame", "c:frame", "a:late",
                      "b:late", "c:late"}));
  // A destroyed behaviour compacts the host's lists; the order stays.
  t.clear();
  DestroyNow(*o.Get<FrameIdleBehaviour>());
  GameObject::Create("later").Add<Recorder>(&t, "d");
  fx.Step();
  EXPECT_EQ(t, (Trace{"d:create", "d:enable", "d:first", "a:frame", "b:frame", "c:frame", "d:frame", "a:late",
                      "b:late", "c:late", "d:late"}));
}

// Notes its first frame (and nothing else per frame) and may act in it.
class StartHook : public Recorder {
 public:
  StartHook(Trace* trace, std::string tag) : Recorder(trace, tag, false), trace_(trace), tag_(std::move(tag)) {}
  std::function<void()> onFirst;

 protected:
  void OnFirstFrame() override {
    trace_->push_back(tag_ + ":first");
    if (onFirst) onFirst();
  }

 private:
  Trace* trace_;
  std::string tag_;
};

// Those waiting when the first-frame pass begins and those enabled during it start in one
// creation order: one enabled by a callback starts in the same pass when it comes after the
// behaviour that enabled it (among the waiting ones, at its place), else in the next frame.
TEST(Lifecycle, BehavioursEnabledDuringTheFirstFramePassStartInCreationOrder) {
  struct Case {
    const char* what;
    const char* waiting;   // enabled before the frame, in this order
    const char* byB;       // enabled by b's first-frame callback, in this order
    const char* thisFrame; // first-frame callbacks of the frame
    const char* nextFrame;
    const char* byD = "";  // enabled by d's first-frame callback, in this order
  } cases[] = {
      {"after and before the enabler", "fdb", "ea", "bdef", "a"},
      {"after it, out of order", "bc", "fde", "bcdef", ""},
      {"one after it, then one between", "b", "dc", "bcd", ""},
      {"the same one twice", "b", "cc", "bc", ""},
      // Those b enabled wait in order when d's callback enables more among and before them.
      {"a later step's among the earlier's", "b", "jfdh", "bdefhijk", "c", "ieck"},
      {"a later step's after the earlier's", "b", "fd", "bdfgh", "", "hg"},
      {"one among many waiting", "b", "pdfghijklmno", "bdefghijklmnop", "", "e"},
      {"one among many waiting, with some waiting from before", "bgk", "pdfhijlmno", "bdefghijklmnop", "", "e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessHost fx;
    Trace t;
    GameObject& o = GameObject::Create("o");
    std::map<char, StartHook*> hooks;
    for (char tag : std::string("abcdefghijklmnop")) {
      hooks[tag] = &o.Add<StartHook>(&t, std::string(1, tag));
      hooks[tag]->SetEnabled(false);
    }
    fx.Step();
    auto enabler = [&hooks](const std::string& tags) {
      return [&hooks, tags] {
        for (char tag : tags) {
          hooks[tag]->SetEnabled(false);
          hooks[tag]->SetEnabled(true);
        }
      };
    };
    hooks['b']->onFirst = enabler(c.byB);
    hooks['d']->onFirst = enabler(c.byD);
    for (char tag : std::string(c.waiting)) hooks[tag]->SetEnabled(true);
    auto starts = [&t] {
      std::string out;
      for (const std::string& line : t)
        if (line.size() > 2 && line.substr(1) == ":first") out += line[0];
      t.clear();
      return out;
    };
    fx.Step();
    EXPECT_EQ(starts(), c.thisFrame);
    fx.Step();
    EXPECT_EQ(starts(), c.nextFrame);
  }
}

// As a bind enables them: hundreds at once in no order, over many more than the first few slots.
TEST(Lifecycle, ManyEnabledInOneFirstFrameCallbackStartInCreationOrder) {
  HeadlessHost fx;
  Trace t;
  constexpr int kCount = 300;
  constexpr int kEnabler = 100;
  std::vector<StartHook*> hooks;
  for (int i = 0; i < kCount; ++i) {
    GameObject& o = GameObject::Create("o" + std::to_string(i));
    hooks.push_back(&o.Add<StartHook>(&t, std::to_string(i)));
    hooks.back()->SetEnabled(false);
  }
  fx.Step();
  // A fixed shuffle of every slot but the enabler's; some twice.
  std::vector<int> order;
  for (int i = 0; i < kCount; ++i) {
    const int slot = (i * 7919 + 13) % kCount;
    if (slot != kEnabler) order.push_back(slot);
  }
  order.push_back(250);
  order.push_back(3);
  hooks[kEnabler]->onFirst = [&] {
    for (int slot : order) {
      hooks[slot]->SetEnabled(false);
      hooks[slot]->SetEnabled(true);
    }
  };
  hooks[kEnabler]->SetEnabled(true);
  auto starts = [&t] {
    std::vector<int> out;
    for (const std::string& line : t) {
      const size_t colon = line.find(':');
      if (line.substr(colon + 1) == "first") out.push_back(std::stoi(line.substr(0, colon)));
    }
    t.clear();
    return out;
  };
  std::vector<int> thisFrame, nextFrame;
  for (int i = 0; i < kCount; ++i) (i >= kEnabler ? thisFrame : nextFrame).push_back(i);
  fx.Step();
  EXPECT_EQ(starts(), thisFrame);
  fx.Step();
  EXPECT_EQ(starts(), nextFrame);
  fx.Step();
  EXPECT_TRUE(starts().empty());
}

// A behaviour disabled after it started is passed over by the per-frame phases until it is enabled
// again, when it runs at its place in creation order: this frame when it comes after the one whose
// callback enabled it, else from the next.
TEST(Lifecycle, ABehaviourEnabledAgainRunsAtItsPlace) {
  struct Case {
    const char* what;
    char disabler;        // disables b in its OnFrame ('-': before the frame)
    char enabler;         // enables b in its OnFrame ('-': before the frame)
    const char* frame;    // the frame's per-frame callbacks, in order
  } cases[] = {
      {"enabled between frames", '-', '-', "a:frame b:frame c:frame a:late b:late c:late"},
      {"enabled by one before it", '-', 'a', "a:frame b:frame c:frame a:late b:late c:late"},
      {"enabled by one after it", '-', 'c', "a:frame c:frame a:late b:late c:late"},
      {"disabled and enabled again in one phase", 'a', 'c', "a:frame c:frame a:late b:late c:late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessHost fx;
    Trace t;
    std::map<char, Recorder*> r;
    for (char tag : std::string("abc")) r[tag] = &GameObject::Create(std::string(1, tag)).Add<Recorder>(&t, std::string(1, tag));
    fx.Step();
    if (c.disabler == '-') {
      r['b']->SetEnabled(false);
      // Two frames, so that both phases have passed over it.
      fx.Step(2);
    }
    Recorder& b = *r['b'];
    if (c.disabler != '-') r[c.disabler]->onFrame = [&b] { b.SetEnabled(false); };
    if (c.enabler == '-') {
      b.SetEnabled(true);
    } else {
      r[c.enabler]->onFrame = [&b] { b.SetEnabled(true); };
    }
    t.clear();
    fx.Step();
    std::string frame;
    for (const std::string& line : t) {
      if (line.find(":frame") == std::string::npos && line.find(":late") == std::string::npos) continue;
      frame += (frame.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(frame, c.frame);
    for (auto& [tag, recorder] : r) recorder->onFrame = nullptr;
    t.clear();
    fx.Step();
    EXPECT_EQ(t, (Trace{"a:frame", "b:frame", "c:frame", "a:late", "b:late", "c:late"})) << "once each, in order";
  }
}

// Notes its creation and may act in it.
class CreateHook : public Recorder {
 public:
  using Recorder::Recorder;
  std::function<void()> onCreate;

 protected:
  void OnCreate() override {
    Recorder::OnCreate();
    if (onCreate) onCreate();
  }
};

// Showing a tree works out which of its objects are active once for the tree: a callback on the way
// that hides, shows or moves an object further on is seen by the rest of the walk.
TEST(Lifecycle, ACallbackThatChangesTheTreeBeingShownIsSeenByTheRestOfIt) {
  struct Case {
    const char* what;
    std::function<void(GameObject& y, GameObject& z, GameObject& hidden, CreateHook& x)> act;  // in x's OnCreate
    Trace trace;
  } cases[] = {
      {"hides a later object", [](GameObject& y, GameObject&, GameObject&, CreateHook&) { y.SetActive(false); },
       {"x:create", "x:enable", "z:create", "z:enable"}},
      {"shows a later object",
       [](GameObject&, GameObject& z, GameObject&, CreateHook&) { z.transform().GetChild(0)->gameObject().SetActive(true); },
       {"x:create", "w:create", "w:enable", "x:enable", "y:create", "y:enable", "z:create", "z:enable"}},
      {"moves a later object under a hidden one",
       [](GameObject& y, GameObject&, GameObject& hidden, CreateHook&) { y.SetParent(&hidden); },
       {"x:create", "x:enable", "z:create", "z:enable"}},
      {"hides its own object", [](GameObject&, GameObject&, GameObject&, CreateHook& x) { x.gameObject().SetActive(false); },
       {"x:create", "y:create", "y:enable", "z:create", "z:enable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessHost fx;
    Trace t;
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    GameObject& top = GameObject::Create("top");
    top.SetActive(false);
    GameObject& xo = GameObject::Create("x", &top);
    GameObject& y = GameObject::Create("y", &top);
    GameObject& z = GameObject::Create("z", &top);
    GameObject& w = GameObject::Create("w", &z);
    w.SetActive(false);
    CreateHook& x = xo.Add<CreateHook>(&t, "x", false);
    y.Add<Recorder>(&t, "y", false);
    z.Add<Recorder>(&t, "z", false);
    w.Add<Recorder>(&t, "w", false);
    x.onCreate = [&] { c.act(y, z, hidden, x); };
    top.SetActive(true);
    EXPECT_EQ(t, c.trace);
  }
}

TEST(Lifecycle, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  Recorder& bad = o.Add<Recorder>(&t, "bad");
  bad.onFrame = [] { throw std::runtime_error("frame failed"); };
  o.Add<Recorder>(&t, "good");
  fx.Step(2);
  EXPECT_EQ(fx.logs.Count(LogLevel::Exception), 2u);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "frame failed"));
  EXPECT_EQ(std::count(t.begin(), t.end(), "good:late"), 2);
}

// An object keeps its first few components in room of its own and moves them to the heap as more
// come: the list keeps its order through the move, for lookups and for the callbacks alike.
TEST(Components, MoreThanTheObjectsRoomKeepTheirOrder) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  std::vector<Recorder*> made;
  for (const char* tag : {"a", "b", "c", "d", "e", "f"}) made.push_back(&o.Add<Recorder>(&t, tag, false));
  EXPECT_EQ(o.ComponentCount(), 7u) << "the transform and six recorders";
  EXPECT_EQ(o.Get<Transform>(), &o.transform());
  EXPECT_EQ(o.GetAll<Recorder>(), made);
  EXPECT_EQ(t, (Trace{"a:create", "a:enable", "b:create", "b:enable", "c:create", "c:enable", "d:create",
                      "d:enable", "e:create", "e:enable", "f:create", "f:enable"}));

  DestroyNow(*made[1]);
  made.erase(made.begin() + 1);
  EXPECT_EQ(o.GetAll<Recorder>(), made);
  t.clear();
  o.SetActive(false);
  EXPECT_EQ(t, (Trace{"a:disable", "c:disable", "d:disable", "e:disable", "f:disable"}));

  // One added by a callback while the list is at the end of its room.
  GameObject& p = GameObject::Create("p");
  Recorder& first = p.Add<Recorder>(&t, "g", false);
  p.Add<Recorder>(&t, "h", false);
  first.onEnable = [&] { p.Add<Recorder>(&t, "j", false); };
  p.Add<Recorder>(&t, "i", false);
  t.clear();
  p.SetActive(false);
  p.SetActive(true);
  EXPECT_EQ(t, (Trace{"g:disable", "h:disable", "i:disable", "g:enable", "j:create", "j:enable", "h:enable",
                      "i:enable"}));
  first.onEnable = nullptr;
  ASSERT_EQ(p.GetAll<Recorder>().size(), 4u);
  EXPECT_EQ(p.GetAll<Recorder>().back()->tag(), "j");
  fx.Step();
}

TEST(Hierarchy, MovingChildrenToTheFrontInOnePassMatchesMovingThemOneByOne) {
  HeadlessHost fx;
  GameObject& root = GameObject::Create("root");
  GameObject& other = GameObject::Create("other");
  std::vector<GameObject*> kids;
  for (const char* n : {"a", "b", "c", "d", "e"}) kids.push_back(&GameObject::Create(n, &root));
  GameObject &a = *kids[0], &b = *kids[1], &c = *kids[2], &d = *kids[3], &e = *kids[4];
  // d, b, e to the front in that order; a and c keep theirs after them. A stranger and a repeat
  // are skipped.
  root.MoveChildrenToFront({&d, &b, &other, &e, &d});
  EXPECT_EQ(root.Children(), (std::vector<GameObject*>{&d, &b, &e, &a, &c}));
  // The same as moving e, b, d to the front one by one.
  for (GameObject* x : {&e, &b, &d}) x->SetSiblingIndex(0);
  EXPECT_EQ(root.Children(), (std::vector<GameObject*>{&d, &b, &e, &a, &c}));
  root.MoveChildrenToFront({});
  EXPECT_EQ(root.ChildCount(), 5u);
  EXPECT_EQ(other.Parent(), nullptr);
}

TEST(Hierarchy, ChildrenKeepTheirOrderAndParentsAreChecked) {
  HeadlessHost fx;
  GameObject& root = GameObject::Create("root");
  GameObject& a = GameObject::Create("a", &root);
  GameObject& b = GameObject::Create("b", &root);
  GameObject& c = GameObject::Create("c");
  c.SetParent(&root, 0);
  EXPECT_EQ(root.Children(), (std::vector<GameObject*>{&c, &a, &b}));
  EXPECT_EQ(b.SiblingIndex(), 2);
  b.SetSiblingIndex(0);
  EXPECT_EQ(root.Children(), (std::vector<GameObject*>{&b, &c, &a}));
  a.SetSiblingIndex(99);
  EXPECT_EQ(root.GetChild(2), &a);
  EXPECT_EQ(root.GetChild(3), nullptr);
  EXPECT_EQ(&a.Root(), &root);

  root.SetParent(&a);  // under its own child: refused
  EXPECT_EQ(root.Parent(), nullptr);
  root.SetParent(&root);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 2u);

  a.SetParent(nullptr);
  EXPECT_EQ(root.ChildCount(), 2u);
  EXPECT_EQ(fx.host.RootObjects(), (std::vector<GameObject*>{&root, &a}));
}

TEST(Hierarchy, MovingUnderAnInactiveParentDisablesAndBackEnables) {
  HeadlessHost fx;
  Trace t;
  GameObject& off = GameObject::Create("off");
  off.SetActive(false);
  GameObject& o = GameObject::Create("o");
  o.Add<Recorder>(&t, "r");
  t.clear();
  o.SetParent(&off);
  o.SetParent(nullptr);
  EXPECT_EQ(t, (Trace{"r:disable", "r:enable"}));
}

TEST(Destroy, HandlesReadAbsentOnceDestroyed) {
  HeadlessHost fx;
  Trace t;
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent);
  Ref<Recorder> inChild = &child.Add<Recorder>(&t, "c");
  Ref<GameObject> childRef = &child;
  Ref<Object> asObject = childRef;
  Ref<Recorder> never;
  EXPECT_FALSE(never);
  EXPECT_TRUE(asObject);

  DestroyNow(parent);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(inChild) << "components go with their object";
  EXPECT_FALSE(asObject);
  EXPECT_TRUE(childRef == nullptr);
  EXPECT_THROW((void)childRef->name, MissingObjectError);
  EXPECT_THROW(never->enabled(), MissingObjectError);
  EXPECT_EQ(t, (Trace{"c:create", "c:enable", "c:disable", "c:destroy"}));
  EXPECT_EQ(fx.host.ObjectCount(), 0u);
  fx.Step();
}

// Handles share a record made only when the first one is taken: one first taken after the destroy
// (the object is still allocated until the frame ends) must read absent all the same.
TEST(Destroy, AHandleFirstTakenAfterTheDestroyReadsAbsent) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  Recorder& r = o.Add<Recorder>(&t, "r");
  Transform& transform = o.transform();
  Ref<GameObject> before = &o;
  DestroyNow(o);
  Ref<GameObject> after = &o;
  Ref<Recorder> component = &r;
  Ref<Transform> placement = &transform;
  EXPECT_FALSE(before);
  EXPECT_FALSE(after);
  EXPECT_FALSE(component);
  EXPECT_FALSE(placement);
  EXPECT_THROW((void)after->name, MissingObjectError);
  fx.Step();
}

TEST(Destroy, AComponentAloneAndADestroyInsideItsOwnCallback) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  Recorder& first = o.Add<Recorder>(&t, "a");
  Ref<Recorder> second = &o.Add<Recorder>(&t, "b");
  DestroyNow(first);
  EXPECT_EQ(o.ComponentCount(), 2u) << "the transform and the second recorder";
  EXPECT_EQ(o.Get<Recorder>(), second.get());

  second->onFrame = [&] { DestroyNow(o); };  // the object goes while its callback runs
  t.clear();
  fx.Step();
  EXPECT_EQ(t, (Trace{"b:first", "b:frame", "b:disable", "b:destroy"}));
  EXPECT_FALSE(second);
  fx.Step();
}

TEST(Destroy, ADeferredDestroyTwiceOrAfterAnImmediateOneIsHarmless) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  o.Add<Recorder>(&t, "r");
  Destroy(o);
  Destroy(o);
  fx.Step();
  EXPECT_EQ(std::count(t.begin(), t.end(), "r:destroy"), 1);

  GameObject& p = GameObject::Create("p");
  p.Add<Recorder>(&t, "p");
  Destroy(p);
  DestroyNow(p);
  fx.Step();
  EXPECT_EQ(std::count(t.begin(), t.end(), "p:destroy"), 1);
}

TEST(Destroy, ANeverActiveObjectGetsNoCallbacks) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("o");
  o.SetActive(false);
  o.Add<Recorder>(&t, "r");
  DestroyNow(o);
  EXPECT_TRUE(t.empty());
}

TEST(Scenes, ASceneChangeKeepsOnlyTheObjectsKeptAcrossScenes) {
  HeadlessHost fx;
  Trace t;
  GameObject& kept = GameObject::Create("kept");
  GameObject& keptChild = GameObject::Create("keptChild", &kept);
  KeepAcrossScenes(kept);
  GameObject& scene = GameObject::Create("scene");
  scene.Add<Recorder>(&t, "s");
  Ref<GameObject> sceneRef = &scene;
  GameObject& sceneChild = GameObject::Create("sceneChild", &scene);
  KeepAcrossScenes(sceneChild);  // only roots can be kept
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "only works for root objects"));
  EXPECT_TRUE(kept.keptAcrossScenes());
  EXPECT_FALSE(sceneChild.keptAcrossScenes());

  fx.SwitchScene();
  EXPECT_FALSE(sceneRef);
  // The load's first frame still runs the old scene; the next one replaces it.
  EXPECT_EQ(t, (Trace{"s:create", "s:enable", "s:first", "s:frame", "s:late", "s:disable", "s:destroy"}));
  EXPECT_EQ(fx.host.RootObjects(), (std::vector<GameObject*>{&kept}));
  EXPECT_EQ(kept.GetChild(0), &keptChild);
}

TEST(Destroy, AComponentDestroyedByASiblingsCallbackGetsItsCallbacksOnce) {
  HeadlessHost fx;
  Trace t;
  struct Sibling final : Behaviour {
    std::function<void()> onDestroy;

   protected:
    void OnDestroy() override {
      if (onDestroy) onDestroy();
    }
  };
  GameObject& o = GameObject::Create("o");
  Sibling& sibling = o.Add<Sibling>();
  Recorder& victim = o.Add<Recorder>(&t, "v");
  sibling.onDestroy = [&] { DestroyNow(victim); };
  t.clear();
  DestroyNow(o);
  EXPECT_EQ(t, (Trace{"v:disable", "v:destroy"}));
  EXPECT_EQ(fx.host.ObjectCount(), 0u);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(Destroy, AfterADelayOfScaledTime) {
  HeadlessHost fx(0.25f);
  Trace t;
  GameObject& o = GameObject::Create("o");
  o.Add<Recorder>(&t, "o");
  Ref<GameObject> ref = &o;
  fx.host.SetTimeScale(0.5f);   // 0.125 s of scaled time a frame
  Destroy(o, 0.3f);
  Destroy(o, 1.0f);             // the earlier one wins
  fx.Step(2);                   // 0.25 s
  EXPECT_TRUE(ref);
  fx.Step();                    // 0.375 s: gone at the end of this frame
  EXPECT_FALSE(ref);
  EXPECT_EQ(t.back(), "o:destroy");

  struct Case {
    float seconds;
    bool goneAfterOneFrame;
  } cases[] = {{0.0f, true}, {-1.0f, true}, {std::nanf(""), true}, {0.5f, false}};
  for (const Case& c : cases) {
    Ref<GameObject> other = &GameObject::Create("other");
    Destroy(*other, c.seconds);
    fx.Step();
    EXPECT_EQ(!other, c.goneAfterOneFrame) << c.seconds;
  }
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "Destroy delay must be finite"));
}

}  // namespace
}  // namespace host
