/*
 * Checks that a template instantiated under a component, under an object or under nothing keeps
 * its local placement and gets the right parent. One table holds an instance for each way, and a
 * single loop applies the same checks to them.
 */
#include "foundation/scene/component_extensions.h"

#include <gtest/gtest.h>

#include "host/scenes/scene_manager.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation::testing {
namespace {

class Badge : public host::Behaviour {
 public:
  int created = 0;

 protected:
  void OnCreate() override { ++created; }
};

// The child object lets the test see that the whole tree is made, not just the root.
const host::Template<Badge> kBadge("Badge", []() -> Badge& {
  host::GameObject& root = host::GameObject::Create("Badge");
  root.transform().SetLocalPosition({3, 4, 0});
  root.transform().SetLocalScale({0.5f, 0.5f, 1});
  host::GameObject::Create("Icon", &root);
  return root.Add<Badge>();
});

TEST(InstantiateTemplate, UnderAComponentAnObjectOrNothingKeepingTheLocalPlacement) {
  host::HeadlessHost fx;
  host::GameObject& panel = host::GameObject::Create("Panel");
  panel.transform().SetLocalPosition({100, 200, 0});
  panel.transform().SetLocalScale({2, 2, 1});
  const host::Transform& anyComponent = panel.transform();

  // All four instances are made while the table is built, before the loop. The null parents are
  // cast because a bare nullptr would fit both the component and the object overload.
  struct Case {
    const char* what;
    Badge* made;
    host::GameObject* parent;
  } cases[] = {
      {"under a component's object", &ComponentExtensions::InstantiateTemplate(kBadge, &anyComponent), &panel},
      {"under an object", &ComponentExtensions::InstantiateTemplate(kBadge, &panel), &panel},
      {"no component", &ComponentExtensions::InstantiateTemplate(kBadge, static_cast<host::Component*>(nullptr)),
       nullptr},
      {"no object", &ComponentExtensions::InstantiateTemplate(kBadge, static_cast<host::GameObject*>(nullptr)),
       nullptr},
  };
  for (const Case& c : cases) {
    host::GameObject& o = c.made->gameObject();
    EXPECT_EQ(o.Parent(), c.parent) << c.what;
    EXPECT_EQ(o.transform().localPosition(), (host::Vector3{3, 4, 0})) << c.what;
    EXPECT_EQ(o.transform().localScale(), (host::Vector3{0.5f, 0.5f, 1})) << c.what;
    EXPECT_EQ(o.ChildCount(), 1u) << c.what;
    EXPECT_EQ(c.made->created, 1) << c.what;
    if (c.parent == nullptr) {
      EXPECT_EQ(o.scene(), host::SceneManager::GetActiveScene()) << c.what;
    }
  }
  EXPECT_EQ(panel.ChildCount(), 2u);
  // The parent's scale and position apply to the kept local position: 100 + 2 * 3 = 106 and 200 +
  // 2 * 4 = 208.
  EXPECT_EQ(panel.GetChild(0)->transform().position(), (host::Vector3{106, 208, 0}));
}

}  // namespace
}  // namespace fernwake::foundation::testing
