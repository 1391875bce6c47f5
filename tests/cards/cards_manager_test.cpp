/*
 * Checks how the manager counts cards as new and how the viewed marks travel through a save. A
 * test parses small card records, builds a manager over them and the fixture's one game state, and
 * then earns currencies whose keys are card keys, which is how the manager comes to own cards. The
 * balances live in the game state and the viewed marks in the manager's node, so a later manager
 * in the same test still finds what was earned under an earlier one.
 */
#include "cards/cards_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/cards_fixture.h"

namespace fernwake::cards {
namespace {

using app::Currency;
using EarnedReason = foundation::CurrenciesEarnedReason;

class CardsManagerTest : public testing::CardsTest {
 protected:
  // The game state is built before this body runs, so whatever it logged is dropped and the log
  // checks see the test's own lines.
  CardsManagerTest() { logs.Clear(); }
  // One complete card record under the given key; the texts of several keys can be joined, and
  // their order in the joined text is the order the manager lists the cards in.
  static std::string CardText(const std::string& key) {
    return key + ".type = card\n" + key + ".stringReference = s\n" + key + ".animalType = Triceratops\n" + key +
           ".unlockLevel = 1\n" + key + ".purchaseCosts = []\n" + key + ".sellValue = CardDust,3\n" + key +
           ".availabilityType = AlwaysAvailable\n";
  }
  std::unique_ptr<CardsManager> Make(const std::vector<app::CardProperties>& records,
                                     persistence::StorageDictionary node = {}) {
    return std::make_unique<CardsManager>(std::move(node), *game, stats, records, Shipped().AllAnimalProperties());
  }
  void Earn(const std::string& key, int64_t amount) { game->EarnCurrencies(Currency(key, amount), EarnedReason::Unknown); }
  static std::vector<std::string> Identifiers(const CardsManager& manager) {
    std::vector<std::string> out;
    for (const auto& card : manager.Cards()) out.push_back(card->Identifier());
    return out;
  }
};

TEST_F(CardsManagerTest, CountsEarnedCardsNotViewedAndTellsOfEveryChange) {
  const std::vector<app::CardProperties> records = Cards(CardText("ACard") + CardText("BCard") + CardText("CCard"));
  auto manager = Make(records);
  EXPECT_EQ(Identifiers(*manager), (std::vector<std::string>{"ACard", "BCard", "CCard"})) << "balance order";
  int changes = 0;
  manager->CardStatusChangedEvent.Subscribe([&changes] { ++changes; });
  EXPECT_EQ(manager->NewCards(), 0);

  Earn("ACard", 2);
  Earn("BCard", 1);
  EXPECT_EQ(manager->NewCards(), 2);
  // One event for each earning, not for each copy: two copies of ACard and one of BCard make two
  // events, and two new cards.
  EXPECT_EQ(changes, 2);

  manager->FindCard("ACard")->SetViewed();
  EXPECT_EQ(manager->NewCards(), 1);
  EXPECT_EQ(changes, 3);
  manager->FindCard("CCard")->SetViewed();
  EXPECT_EQ(changes, 3) << "a card never earned is not marked";

  // Sold back to none, never looked at: earning it once keeps it new.
  manager->FindCard("BCard")->Sell(1);
  EXPECT_EQ(game->Balance().GetValue("BCard"), 0);
  EXPECT_EQ(manager->NewCards(), 1);
  EXPECT_EQ(manager->FindCard("DCard"), nullptr);
}

TEST_F(CardsManagerTest, TheSaveKeepsWhatWasViewedFollowsTheBalanceAndSurvivesBadEntries) {
  // Without "Cards": every card, none viewed, all written by the first save.
  // The manager's cards hold their records, which must outlive them.
  const std::vector<app::CardProperties> firstBalance = Cards(CardText("ACard") + CardText("BCard"));
  auto manager = Make(firstBalance);
  Earn("ACard", 1);
  Earn("BCard", 1);
  manager->FindCard("BCard")->SetViewed();
  persistence::StorageDictionary saved = manager->Serialize();
  persistence::StorageDictionary cards = saved.GetStorageDict(CardsManager::CardsKey);
  // The fallback is the opposite of the expected value in both reads, so a missing entry fails the
  // check instead of passing by default.
  EXPECT_FALSE(cards.GetStorageDict("ACard").Get<bool>(Card::HasBeenViewedKey, true));
  EXPECT_TRUE(cards.GetStorageDict("BCard").Get<bool>(Card::HasBeenViewedKey, false));
  manager.reset();

  // BCard left the balance, CCard joined it.
  const std::vector<app::CardProperties> secondBalance = Cards(CardText("ACard") + CardText("CCard"));
  manager = Make(secondBalance, saved);
  Earn("CCard", 1);
  // Just CCard is earned under this manager, yet two are new: ACard's copy is still in the shared
  // game state and its stored mark says not viewed.
  EXPECT_EQ(manager->NewCards(), 2) << "ACard still new, CCard new";
  saved = manager->Serialize();
  cards = saved.GetStorageDict(CardsManager::CardsKey);
  EXPECT_FALSE(cards.Contains("BCard")) << "a card gone from the balance drops out of the save";
  EXPECT_TRUE(cards.Contains("CCard"));
  manager.reset();

  // A card's entry that is not a node reads as not viewed; the others still read.
  const std::vector<app::CardProperties> records = Cards(CardText("ACard") + CardText("BCard"));
  persistence::StorageDictionary mixed;
  {
    persistence::StorageDictionary viewed;
    viewed.Set(Card::HasBeenViewedKey, true);
    persistence::StorageDictionary entries;
    entries.Set("ACard", std::string("garbage"));
    entries.Set("BCard", viewed);
    mixed.Set(CardsManager::CardsKey, entries);
  }
  manager = Make(records, mixed);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "'ACard' does not read"));
  EXPECT_FALSE(manager->FindCard("ACard")->HasBeenViewed());
  EXPECT_TRUE(manager->FindCard("BCard")->HasBeenViewed());
  manager.reset();

  // "Cards" itself not a node: every card not viewed, and the next save writes a good node.
  persistence::StorageDictionary broken;
  broken.Set(CardsManager::CardsKey, int32_t{4});
  logs.Clear();
  manager = Make(records, broken);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "The stored cards node does not read"));
  // Both cards were earned at the top of the test and the game state still holds them. With the
  // stored marks unreadable both count as new, even BCard, which had been viewed.
  EXPECT_EQ(manager->NewCards(), 2);
  EXPECT_EQ(manager->Serialize().GetStorageDict(CardsManager::CardsKey).GetStorageDict("ACard").Get<bool>(
                Card::HasBeenViewedKey, true),
            false);
}

}  // namespace
}  // namespace fernwake::cards
