/*
 * Checks which objects and components the global finders and the child and parent searches return,
 * and in what order. The fixture builds one object tree spread over two open scenes and the kept
 * objects, and both tests query that same tree, comparing tags instead of pointers. Inactive
 * objects are found only when a search is asked for them by passing true.
 */
#include "host/scenes/find.h"

#include <gtest/gtest.h>

#include "host/scenes/scene_manager.h"
#include "host/testing/headless_host.h"
#include "support/lifecycle_recorder.h"

namespace host {
namespace {

using testing::Recorder;
using testing::Trace;

// Keeps the order of the pointers, since the order is what the tests compare; a null entry is not
// allowed, as each one is dereferenced.
std::vector<std::string> Tags(const std::vector<Recorder*>& found) {
  std::vector<std::string> out;
  for (const Recorder* r : found) out.push_back(r->tag());
  return out;
}

// Start scene: s1 { s1a (inactive) { s1a1 } , s1b }, s2; a second scene: x1; kept: k1.
// Objects are made kept-first and second-scene-first, so creation order alone would be wrong.
class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& k1 = GameObject::Create("k1");
    k1.Add<Recorder>(&trace, "k1", false);
    KeepAcrossScenes(k1);
    SceneManager::Register(
        "Other", [this] { GameObject::Create("x1").Add<Recorder>(&trace, "x1", false); }, LoadProfile{0});
    // The load takes effect in a frame step, and LoadProfile{0} makes one step enough, so x1
    // exists before s1 and s2 are made. The additive mode leaves the start scene active to receive
    // them.
    SceneManager::LoadAsync("Other", LoadSceneMode::Additive);
    fx.Step();
    GameObject& s1 = GameObject::Create("s1");
    s1.Add<Recorder>(&trace, "s1", false);
    GameObject& s1a = GameObject::Create("s1a", &s1);
    s1a.Add<Recorder>(&trace, "s1a", false);
    GameObject::Create("s1a1", &s1a).Add<Recorder>(&trace, "s1a1", false);
    // One of two objects with this name, here under the inactive s1a and below under the active
    // s1b, so the parent's name tells which one a search returned.
    GameObject::Create("shared", &s1a);
    s1a.SetActive(false);
    GameObject& s1b = GameObject::Create("s1b", &s1);
    s1b.Add<Recorder>(&trace, "s1b", false);
    s1b.Add<Recorder>(&trace, "s1b-second", false).SetEnabled(false);
    GameObject::Create("shared", &s1b);
    GameObject::Create("s2").Add<Recorder>(&trace, "s2", false);
  }
  HeadlessHost fx;
  Trace trace;
};

TEST_F(FindTest, SceneThenHierarchyOrderWithTheKeptObjectsLast) {
  EXPECT_EQ(Tags(FindAll<Recorder>()), (std::vector<std::string>{"s1", "s1b", "s1b-second", "s2", "x1", "k1"}))
      << "a disabled component on an active object counts";
  EXPECT_EQ(Tags(FindAll<Recorder>(true)),
            (std::vector<std::string>{"s1", "s1a", "s1a1", "s1b", "s1b-second", "s2", "x1", "k1"}));
  EXPECT_EQ(FindFirst<Recorder>()->tag(), "s1");
  EXPECT_EQ(FindFirst<Transform>()->gameObject().name, "s1");

  // By name: the active one unless inactive ones are asked for too.
  EXPECT_EQ(FindByName("shared")->Parent()->name, "s1b");
  EXPECT_EQ(FindByName("shared", true)->Parent()->name, "s1a");
  // s1a1 was not switched off itself; its inactive parent is enough to hide it.
  EXPECT_EQ(FindByName("s1a1"), nullptr);
  EXPECT_EQ(FindByName("k1")->name, "k1");
  EXPECT_EQ(FindByName("nobody", true), nullptr);
}

TEST_F(FindTest, InChildrenAndInParents) {
  GameObject& s1 = *FindByName("s1");
  GameObject& s1a1 = *FindByName("s1a1", true);
  struct Case {
    const char* what;
    std::vector<Recorder*> found;
    std::vector<std::string> tags;
  } cases[] = {
      {"children, active", s1.GetAllInChildren<Recorder>(), {"s1", "s1b", "s1b-second"}},
      {"children, all", s1.GetAllInChildren<Recorder>(true), {"s1", "s1a", "s1a1", "s1b", "s1b-second"}},
      {"parents of an inactive object, active", s1a1.GetAllInParents<Recorder>(), {"s1"}},
      {"parents, all", s1a1.GetAllInParents<Recorder>(true), {"s1a1", "s1a", "s1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tags(c.found), c.tags) << c.what;
  EXPECT_EQ(s1.GetInChildren<Recorder>()->tag(), "s1");
  // The search begins at the object it is called on, so an inactive s1a gives nothing.
  EXPECT_EQ(FindByName("s1a", true)->GetInChildren<Recorder>(), nullptr);
  EXPECT_EQ(FindByName("s1a", true)->GetInChildren<Recorder>(true)->tag(), "s1a");
  // The inactive s1a1 and s1a are passed over, but the walk upwards goes on to s1.
  EXPECT_EQ(s1a1.GetInParents<Recorder>()->tag(), "s1");
  EXPECT_EQ(s1a1.GetInParents<Recorder>(true)->tag(), "s1a1");
}

}  // namespace
}  // namespace host
