/*
 * Checks that a reward row takes its item views from a shared pool, parents them under its
 * container and on Deinitialize returns the ones it made and no others. Two rows share one pool,
 * so a row that returned too much would show up in the other's item.
 */
#include "popups/poolable_reward_container_view.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "ui/pool/template_pool.h"

namespace fernwake::popups {
namespace {

struct RewardItem final : host::Behaviour, ui::IObjectPoolElement {
  // Wiping the label makes the return to the pool visible: an empty label shows that the item was
  // deinitialized.
  void Deinitialize() override { label.clear(); }
  std::string label;
};

struct RewardItemPool final : ui::TemplatePool<RewardItem> {
  using TemplatePool::TemplatePool;
};

struct RewardRow final : PoolableRewardContainerView<RewardItemPool, RewardItem> {};

TEST(PoolableRewardContainerViewTest, TakesItemsFromThePoolAndGivesBackOnlyItsOwn) {
  host::HeadlessHost fx{0.1f};
  const host::Template<RewardItem> item("RewardItem", []() -> RewardItem& {
    return host::GameObject::Create("RewardItem").Add<RewardItem>();
  });
  auto& pool = host::GameObject::Create("Pool").Add<RewardItemPool>(item);
  auto& row = host::GameObject::Create("Row").Add<RewardRow>();
  auto& other = host::GameObject::Create("Other").Add<RewardRow>();
  host::GameObject& container = host::GameObject::Create("Container", &row.gameObject());
  row._rewardViewPool = &pool;
  row._rewardContainer = &container;
  other._rewardViewPool = &pool;

  RewardItem* cash = row.CreateReward([](RewardItem& view) { view.label = "cash"; });
  RewardItem* gold = row.CreateReward([](RewardItem& view) { view.label = "gold"; });
  RewardItem* kept = other.CreateReward([](RewardItem& view) { view.label = "kept"; });
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->label, "cash");
  EXPECT_EQ(&cash->gameObject().transform().parent()->gameObject(), &container);
  EXPECT_EQ(gold->label, "gold");

  // `cash` and `gold` may still be read after this, since the pool keeps returned items as
  // inactive objects instead of destroying them. Two are available, and `kept` is untouched.
  row.Deinitialize();
  EXPECT_TRUE(row.RewardViews().empty());
  EXPECT_EQ(pool.AvailableCount(), 2u);
  EXPECT_FALSE(cash->gameObject().activeSelf());
  EXPECT_TRUE(cash->label.empty());
  EXPECT_EQ(kept->label, "kept");
  EXPECT_TRUE(kept->gameObject().activeSelf());

  // Reused before a new one is made.
  RewardItem* again = row.CreateReward([](RewardItem& view) { view.label = "again"; });
  EXPECT_EQ(again, cash);
  EXPECT_TRUE(again->gameObject().activeSelf());

  // With no pool set the row has nothing to take from and answers null.
  RewardRow& unpooled = host::GameObject::Create("Unpooled").Add<RewardRow>();
  EXPECT_EQ(unpooled.CreateReward({}), nullptr);
}

}  // namespace
}  // namespace fernwake::popups
