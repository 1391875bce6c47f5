/*
 * Checks a single Card and the free function IsCardUnlocked: when a card unlocks, what a sale
 * moves and counts, and when a card is new or viewed. Cards come from shipped records or from
 * small texts parsed by the fixture, and the tests act on them through the shared game state,
 * whose earnings also feed the stats that unlocking reads. Status changes are counted through the
 * card's own event.
 */
#include <gtest/gtest.h>

#include "cards/card.h"
#include "cards/cards_fixture.h"

namespace fernwake::cards {
namespace {

using app::Currencies;
using app::Currency;
using EarnedReason = foundation::CurrenciesEarnedReason;

class CardTest : public testing::CardsTest {
 protected:
  // The card works on the fixture's current game state and stats, so currency earned there after
  // this call still reaches it.
  std::unique_ptr<Card> MakeCard(const app::CardProperties& record, persistence::StorageDictionary node = {}) {
    return std::make_unique<Card>(std::move(node), record, *game, stats, Shipped().AllAnimalProperties());
  }
  // Writes one card record as "key.field = value" lines with a fixed sale value of three CardDust.
  // The animal can be replaced to name a species that the shipped list lacks.
  std::string CardText(const std::string& key, int unlockLevel, const std::string& availability,
                       const std::string& animal = "Triceratops") {
    return key + ".type = card\n" + key + ".stringReference = s\n" + key + ".animalType = " + animal + "\n" + key +
           ".unlockLevel = " + std::to_string(unlockLevel) + "\n" + key + ".purchaseCosts = []\n" + key +
           ".sellValue = CardDust,3\n" + key + ".availabilityType = " + availability + "\n";
  }
};

TEST_F(CardTest, UnlockFollowsLevelAvailabilityAndTheEarnedTotal) {
  struct Case {
    int level;
    int unlockLevel;
    const char* availability;
    int64_t earned;
    bool unlocked;
  };
  // The level has to reach the unlock level in both kinds. An Exclusive card must also have been
  // earned at least once: on level 2 of 2 it stays locked with 0 earned and opens with 1.
  const Case cases[] = {
      {1, 2, "AlwaysAvailable", 0, false}, {2, 2, "AlwaysAvailable", 0, true}, {9, 2, "AlwaysAvailable", 0, true},
      {1, 2, "Exclusive", 5, false},       {2, 2, "Exclusive", 0, false},      {2, 2, "Exclusive", 1, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A new key for each case (X0Card, X1Card and so on) keeps the earnings of one case out of the
    // totals of the next.
    const std::string key = "X" + std::to_string(index++) + "Card";
    const std::vector<app::CardProperties> cards = Cards(CardText(key, c.unlockLevel, c.availability));
    if (c.earned > 0) game->EarnCurrencies(Currency(key, c.earned), EarnedReason::Unknown);
    EXPECT_EQ(IsCardUnlocked(cards.at(0), c.level, stats), c.unlocked) << key;
  }
}

TEST_F(CardTest, AnExclusiveCardStaysUnlockedWithEveryCopySold) {
  const std::vector<app::CardProperties> cards = Cards(CardText("RareFindCard", 1, "Exclusive"));
  std::unique_ptr<Card> card = MakeCard(cards[0]);
  EXPECT_FALSE(card->IsUnlocked());
  game->EarnCurrencies(Currency("RareFindCard", 2), EarnedReason::Unknown);
  // Sells both copies. The balance drops to zero but the earned total stays at two, and unlocking
  // goes by the total.
  card->Sell(2);
  EXPECT_EQ(card->CardCurrency().Value(), 0);
  EXPECT_TRUE(card->IsUnlocked());
  // Earned once, never viewed: it is new even with no copy left.
  EXPECT_TRUE(card->HasBeenEarned());
  EXPECT_TRUE(card->IsNew());
}

TEST_F(CardTest, ASaleSpendsTheCardsPaysTheirValueAndCountsThem) {
  std::unique_ptr<Card> card = MakeCard(ShippedCard("IchthyosaurusCard"));
  game->EarnCurrencies(Currency("IchthyosaurusCard", 5), EarnedReason::Unknown);
  int statusChanges = 0;
  card->StatusChangedEvent.Subscribe(host::Delegate<void()>([&] { ++statusChanges; }));
  int sold = 0;
  const int64_t dustBefore = game->Balance().GetValue("CardDust");

  card->Sell(2, [&] { ++sold; });

  EXPECT_EQ(card->CardCurrency(), Currency("IchthyosaurusCard", 3));
  // Two cards pay twice the value of one, and 5 - 2 = 3 copies remain.
  EXPECT_EQ(game->Balance().GetValue("CardDust") - dustBefore, 2 * card->SellValue().Value());
  // The callback runs once for the sale, while the stats below count the two cards.
  EXPECT_EQ(sold, 1);
  EXPECT_EQ(statusChanges, 1);  // the card's own count changed once; the dust raised nothing
  EXPECT_EQ(stats.Cards().NumberOfRareCardsSold().Value(), 2);

  // Cash is not this card's currency, so the balance change must not raise its status event.
  game->EarnCurrencies(Currency("Cash", 100), EarnedReason::Unknown);
  EXPECT_EQ(statusChanges, 1);
}

TEST_F(CardTest, SellingMoreThanOwnedChangesNothing) {
  std::unique_ptr<Card> card = MakeCard(ShippedCard("TriceratopsCard"));
  game->EarnCurrencies(Currency("TriceratopsCard", 1), EarnedReason::Unknown);
  const Currencies before = game->Balance();
  bool called = false;
  // One copy is owned and two are asked for. The sale is refused as a whole: it does not sell the
  // one copy, run the callback or count anything.
  card->Sell(2, [&] { called = true; });
  EXPECT_EQ(game->Balance(), before);
  EXPECT_FALSE(called);
  EXPECT_EQ(stats.Cards().NumberOfCommonCardsSold().Value(), 0);
}

TEST_F(CardTest, ViewingCountsOnlyOnceEarned) {
  std::unique_ptr<Card> card = MakeCard(ShippedCard("TriceratopsCard"));
  int statusChanges = 0;
  card->StatusChangedEvent.Subscribe(host::Delegate<void()>([&] { ++statusChanges; }));
  // A card that was never earned cannot be marked as viewed, otherwise it would not show as new
  // once it is earned.
  card->SetViewed();
  EXPECT_FALSE(card->HasBeenViewed());
  EXPECT_EQ(statusChanges, 0);

  game->EarnCurrencies(Currency("TriceratopsCard", 1), EarnedReason::Unknown);
  EXPECT_TRUE(card->IsNew());
  EXPECT_EQ(statusChanges, 1);
  card->SetViewed();
  card->SetViewed();
  EXPECT_FALSE(card->IsNew());
  // One change came from earning and one from the first view; the repeated view raises nothing.
  EXPECT_EQ(statusChanges, 2);

  // Saved and restored, the card stays viewed.
  std::unique_ptr<Card> restored = MakeCard(ShippedCard("TriceratopsCard"), card->Serialize());
  EXPECT_TRUE(restored->HasBeenViewed());
}

TEST_F(CardTest, BadSavesAndMissingSpeciesAreLoggedNotFatal) {
  persistence::StorageDictionary node;
  // Stores text where a flag is expected. The card logs an error and starts as not viewed.
  node.Set(Card::HasBeenViewedKey, "yes");
  std::unique_ptr<Card> card = MakeCard(ShippedCard("TriceratopsCard"), node);
  EXPECT_FALSE(card->HasBeenViewed());
  EXPECT_GE(logs.Count(host::LogLevel::Error), 1u);

  logs.Clear();
  const std::vector<app::CardProperties> cards = Cards(CardText("GhostCard", 1, "AlwaysAvailable", "Iguanodon"));
  std::unique_ptr<Card> ghost = MakeCard(cards[0]);
  // With no species record to take the rarity from, the card falls back to Common and can still be
  // used.
  EXPECT_EQ(ghost->AnimalRarity(), foundation::AnimalRarity::Common);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "'GhostCard' belongs to the species Iguanodon"));
}

}  // namespace
}  // namespace fernwake::cards
