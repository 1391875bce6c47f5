/*
 * Checks a pool that builds views from a template. Pop hands out an active instance under the
 * given parent; Push deinitializes and deactivates it, then parks it under the pool's own object
 * for a later Pop. The used and available counts show which side an instance is on, and an
 * instance destroyed from outside must not be handed out again.
 */
#include "ui/pool/template_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/core/game_object.h"
#include "host/scenes/template.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

class RewardView : public host::Behaviour, public IObjectPoolElement {
 public:
  // A count rather than a flag, so a second Deinitialize on a parked view would show up as 2.
  void Deinitialize() override { ++deinitialized; }
  int deinitialized = 0;
};

class RewardViewPool : public TemplatePool<RewardView> {
  using TemplatePool::TemplatePool;
};

const host::Template<RewardView> kRewardView("RewardView", []() -> RewardView& {
  return host::GameObject::Create("RewardView").Add<RewardView>();
});

class TemplatePoolTest : public ::testing::Test {
 protected:
  // Must stay the first member: the ones below are built from it, in declaration order.
  testing::UiFixture ui;
  host::GameObject& list = ui.Element("List");
  host::GameObject& otherList = ui.Element("OtherList");
  RewardViewPool& pool = ui.Element("Pool").Add<RewardViewPool>(kRewardView);
};

TEST_F(TemplatePoolTest, PopCreatesThenReusesTheParkedInstance) {
  RewardView& created = pool.Pop(&list);
  EXPECT_EQ(created.gameObject().Parent(), &list);
  EXPECT_TRUE(created.gameObject().activeInHierarchy());
  EXPECT_EQ(pool.UsedCount(), 1u);

  pool.Push(created);
  EXPECT_FALSE(created.gameObject().activeSelf());
  EXPECT_EQ(created.gameObject().Parent(), &pool.gameObject());
  EXPECT_EQ(created.deinitialized, 1);
  EXPECT_EQ(pool.UsedCount(), 0u);

  RewardView& reused = pool.Pop(&otherList);
  EXPECT_EQ(&reused, &created);
  EXPECT_TRUE(reused.gameObject().activeInHierarchy());
  EXPECT_EQ(reused.gameObject().Parent(), &otherList);
  EXPECT_EQ(pool.AvailableCount(), 0u);
}

TEST_F(TemplatePoolTest, ParkedInstancesComeBackOldestFirstAndAreParkedOnce) {
  RewardView& a = pool.Pop(&list);
  RewardView& b = pool.Pop(&list);
  // b is parked before a although a was popped first, so the two Pops below prove that parking
  // order decides.
  pool.PushAll({b, a});
  pool.Push(b);  // already parked: nothing changes
  EXPECT_EQ(pool.AvailableCount(), 2u);
  EXPECT_EQ(b.deinitialized, 1);
  EXPECT_EQ(&pool.Pop(&list), &b);
  EXPECT_EQ(&pool.Pop(&list), &a);
}

TEST_F(TemplatePoolTest, PushAllWithoutArgumentsParksEverythingHandedOut) {
  // A braced list is evaluated left to right, so views[0] is the first one handed out.
  std::vector<RewardView*> views{&pool.Pop(&list), &pool.Pop(&list), &pool.Pop(&otherList)};
  pool.PushAll();
  EXPECT_EQ(pool.UsedCount(), 0u);
  EXPECT_EQ(pool.AvailableCount(), 3u);
  for (RewardView* view : views) {
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(view->deinitialized, 1);
  }
  // PushAll parked them in the order they were handed out, which makes views[0] the oldest.
  EXPECT_EQ(&pool.Pop(&list), views[0]);
}

TEST_F(TemplatePoolTest, DestroyedInstancesAreForgottenNotParked) {
  pool.Pop(&list);
  host::Ref<RewardView> gone = pool.Pop(&list);
  host::DestroyNow(gone->gameObject());
  // The push of a destroyed view takes it off the used side without parking it: two were popped,
  // one stays used.
  pool.Push(gone);
  EXPECT_EQ(pool.AvailableCount(), 0u);
  EXPECT_EQ(pool.UsedCount(), 1u);

  // One destroyed while parked is skipped by the next Pop.
  host::Ref<RewardView> parked = pool.Pop(&list);
  pool.Push(parked);
  host::DestroyNow(parked->gameObject());
  // The single parked entry is dead, so Pop has to create a view, and the dead entry leaves the
  // available count as well.
  RewardView& next = pool.Pop(&list);
  EXPECT_EQ(next.gameObject().Parent(), &list);
  EXPECT_EQ(pool.AvailableCount(), 0u);
}

}  // namespace
}  // namespace fernwake::ui
