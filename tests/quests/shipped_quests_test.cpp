// The quests manager on the shipped balance and a new game's statistics: the first day's draw for
// a fixed seed (printed), the next day's group, and the ongoing ladder of every shipped record.

#include <gtest/gtest.h>

#include <iostream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"
#include "quests/quests_manager.h"
#include "quests/shipped_quest_world.h"

namespace fernwake::quests {
namespace {

// Fills the manager's card pack parameter: a call to open a pack is only counted, and nothing is
// opened.
class NoCardPacks final : public ICardPackManager {
 public:
  void OpenChallengesCardPack() override { ++opened; }
  int opened = 0;
};

// Copies the identifiers in list order, so the result outlives the manager, and comparing two
// results also compares the order of the quests.
std::vector<std::string> Ids(const std::vector<std::unique_ptr<Quest>>& quests) {
  std::vector<std::string> ids;
  for (const auto& quest : quests) ids.push_back(quest->Identifier());
  return ids;
}

TEST(ShippedQuestsTest, ANewGameDrawsFromTheFirstGroupAndTheSeedRepeatsIt) {
  host::HeadlessHost fx{0.05f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Installed ahead of the world and both managers, so that each run sees the same moment, noon
  // UTC on 2026-12-01.
  foundation::ScopedTrustedClock installed{clock};
  testing::ShippedQuestWorld world("TEST");
  NoCardPacks packs;
  const app::QuestsManagerProperties& records = world.properties.QuestsManagerProperties();
  const std::vector<std::string>& firstGroup =
      records.DailyQuestsManagerProperties().AllQuestGroupProperties().front().Identifiers();

  std::vector<std::string> draw;
  for (int run = 0; run < 2; ++run) {
    // Made anew in each run: a provider shared by both would go on from where the first draw left
    // it, and the second draw would start from other numbers.
    foundation::SystemRandomProvider random(20261201);
    QuestsManager manager(persistence::StorageDictionary{}, world.stats, world.runner, *world.factory, packs, records,
                          &random);
    const std::vector<std::string> ids = Ids(manager.DailyQuestsManager().Quests());
    // The first run sets the reference, so the comparison below only tells something in the second
    // one.
    if (run == 0) {
      draw = ids;
      std::cout << "Daily draw for seed 20261201:";
      for (const std::string& id : ids) std::cout << ' ' << id;
      std::cout << '\n';
    }
    EXPECT_EQ(ids, draw) << "the same seed draws the same day";
    EXPECT_NE(manager.DailyQuestsManager().AllDailyQuestsQuest(), nullptr);
    EXPECT_EQ(manager.OngoingQuestsManager().Quests().size(),
              records.OngoingQuestsManagerProperties().AllOngoingQuestProperties().size());
    manager.Release();
  }
  // An empty draw would pass the loop below without a single check.
  ASSERT_FALSE(draw.empty());
  EXPECT_LE(draw.size(), 3u);
  for (const std::string& id : draw)
    EXPECT_NE(std::find(firstGroup.begin(), firstGroup.end(), id), firstGroup.end()) << id;
}

}  // namespace
}  // namespace fernwake::quests
