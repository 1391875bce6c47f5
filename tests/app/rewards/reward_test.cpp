/*
 * Checks the reward value, which combines currency amounts with lists of building and walker
 * records. The tests build rewards from server text, push message data, explicit lists and the
 * stored form, then compare amounts, record keys and log entries. Building and walker keys are
 * resolved through lists owned by a shared fixture. A recurring rule is that a bad part is logged
 * or ignored while the rest of the reward stands.
 */
#include "app/rewards/reward.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

using fernwake::testing::DecorationRecordText;
using fernwake::testing::MinimalBalanceText;
using fernwake::testing::WalkerRecordText;
using host::LogLevel;

// A small park: two decorations and two walkers.
class RewardTest : public ::testing::Test {
 protected:
  // Gives the tests the record pointer held by the building list, which is what a reward stores.
  const TARNBuildingProperties* Building(std::string_view key) const { return buildings->GetBuildingProperties(key); }
  // The walker list is searched with a predicate here, so the key comparison is written out.
  const WalkerProperties* WalkerRecord(std::string_view key) const {
    return walkers->GetWalkerProperties([&](const WalkerProperties& w) { return w.BaseKey() == key; });
  }
  // Turns record pointers into their keys, so that a failed comparison prints names. Order and
  // duplicates are kept, and several tests depend on both.
  static std::vector<std::string> Keys(const Reward::BuildingList& list) {
    std::vector<std::string> keys;
    for (const auto* item : list) keys.push_back(item->BaseKey());
    return keys;
  }

  // Members are initialised in the order they are declared. The tree has to come first, then the
  // multipliers, because the two lists below are built from them; on destruction the lists go
  // before the tree.
  std::unique_ptr<PropertyDictionary> root = PropertiesFileParser::ParsePropertyFileFormat(
      MinimalBalanceText() + DecorationRecordText("bench") + DecorationRecordText("lamp") +
      WalkerRecordText("visitor") + WalkerRecordText("keeper"));
  MultiplierProperties multipliers{static_cast<const IPropertyDictionaryRoot&>(*root)};
  std::unique_ptr<BuildingPropertiesList> buildings = std::make_unique<BuildingPropertiesList>(*root, multipliers);
  std::unique_ptr<WalkerPropertiesList> walkers = std::make_unique<WalkerPropertiesList>(*root);
};

TEST_F(RewardTest, ServerTextTokens) {
  struct Case {
    const char* text;
    Currencies currencies;
    std::vector<std::string> buildings;
    const char* error;  // a fragment of the one logged error, or nullptr for none
  };
  // The letters in front of the number choose the currency, and longer codes must win over shorter
  // ones: CR1 is one Crane and CD7 is seven CardDust, not Cash with a bad number. In the same way
  // BT4 is a currency while Bbench is a building. Repeated currencies add up, 5 + 7 = 12, and
  // repeated buildings stay separate entries. X100 adds nothing and logs nothing, unlike the
  // unknown Q5.
  const Case cases[] = {
      {"C500,G10,XP25,CR1", {{"Cash", 500}, {"Gold", 10}, {"XP", 25}, {"Crane", 1}}, {}, nullptr},
      {"C5,C7", {{"Cash", 12}}, {}, nullptr},
      {"X100", {}, {}, nullptr},
      {"GG4", {{"GreenGem", 4}}, {}, nullptr},
      {"OG2,PG3,BT4,ET5,WT6,CD7", {{"OrangeGem", 2}, {"PurpleGem", 3}, {"BasicToken", 4}, {"ExploreToken", 5},
                                   {"WildToken", 6}, {"CardDust", 7}}, {}, nullptr},
      {"P30,S3", {{"Appeal", 30}, {"Shovel", 3}}, {}, nullptr},
      {"Bbench,Blamp,Bbench", {}, {"bench", "lamp", "bench"}, nullptr},
      {"Q5", {}, {}, "Unrecognized currency type: 'Q5'. This value was passed on from the server."},
      {"Cabc", {}, {}, "Parse error: `abc` is not a long. This value was passed on from the server for type `Cash`."},
      {"GGx", {}, {}, "for type `GreenGem`."},
      {"Bcastle", {}, {},
       "Parse error: Couldn't find building with name: castle. This value was passed on from the server."},
      // Tokens are not trimmed: the blank before the letter makes the token unknown.
      {"C5, G2,Bbench", {{"Cash", 5}}, {"bench"}, "Unrecognized currency type: ' G2'."},
      {"C1,,G1", {{"Cash", 1}, {"Gold", 1}}, {}, "Unrecognized currency type: ''."},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the error count from including messages of the case
    // before.
    host::LogCapture log;
    const Reward reward = Reward::ParseFromServer(c.text, *buildings);
    EXPECT_EQ(reward.Currencies(), c.currencies) << c.text << ": " << reward.ToString();
    EXPECT_EQ(Keys(reward.Buildings()), c.buildings) << c.text;
    // None of the server tokens in the table yields a walker.
    EXPECT_TRUE(reward.Walkers().empty());
    if (c.error) {
      // Exactly one error is expected, so a bad token must not be reported twice or spoil its
      // neighbours. In "C1,,G1" the empty token gives the single error and both amounts still
      // arrive.
      EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.text;
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.text;
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.text;
    }
  }
}

TEST_F(RewardTest, PushMessageKeysIgnoreLetterCase) {
  host::LogCapture log;
  // The word gift may stand before or after the subject, and both building and buildings are
  // accepted. Keys that fit no gift are passed over in silence, as "unrelated" shows.
  const Reward reward = Reward::ParseFromFirebaseMessage({{"CashGift", "100"},
                                                          {"giftbuilding", "lamp"},
                                                          {"unrelated", "7"},
                                                          // "I" lower-cases to "i" whatever the device's language.
                                                          {"GIFTXP", "15"},
                                                          {"goldGift", "ten"},
                                                          {"BuildingsGift", "castle"}},
                                                         *buildings);
  EXPECT_EQ(reward.Currencies(), (Currencies{{"Cash", 100}, {"XP", 15}}));
  EXPECT_EQ(Keys(reward.Buildings()), (std::vector<std::string>{"lamp"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Parse error: `ten` is not a long. This value was passed on from the "
                                            "server for type `Gold`."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't find building with name: castle."));
  // The two errors are the amount "ten" and the building "castle". A third would mean that the
  // unrelated key had been reported.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(RewardTest, PushGiftAmountsAreNeverNegativeAndTheirSumNeverOverflows) {
  host::LogCapture log;
  // Two different keys can name the same currency, so amounts have to be added: 3 + 4 gives 7
  // Gold. The first XP gift leaves room for only 807 below the largest 64-bit value, so adding the
  // second would overflow, and the sum stays at INT64_MAX instead.
  const Reward reward =
      Reward::ParseFromFirebaseMessage({{"giftcash", "-500"}, {"giftgold", "3"}, {"giftxp", "9223372036854775000"},
                                        {"xpgift", "9223372036854775000"}, {"goldgift", "4"}},
                                       *buildings);
  // Cash is missing altogether, since a skipped negative gift leaves no entry, not even a zero
  // one.
  EXPECT_EQ(reward.Currencies(), (Currencies{{"Gold", 7}, {"XP", INT64_MAX}}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "A gift of -500 Cash is negative and is skipped."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The gifts of XP pass the largest amount"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(RewardTest, ListsKeepNoEmptyEntries) {
  // The nulls stand in the middle and at the front, so dropping them must close the gap and keep
  // the order of the others.
  const TARNBuildingProperties* list[] = {Building("bench"), nullptr, Building("lamp")};
  const WalkerProperties* walkerList[] = {nullptr, WalkerRecord("keeper")};
  Reward reward(Currencies{{"Cash", 5}}, list, walkerList);
  EXPECT_EQ(Keys(reward.Buildings()), (std::vector<std::string>{"bench", "lamp"}));
  ASSERT_EQ(reward.Walkers().size(), 1u);
  // None of these four calls changes the reward: null records, the invalid currency and a currency
  // with an empty name are ignored.
  reward.AddBuilding(nullptr);
  reward.AddWalker(nullptr);
  reward.AddCurrency(Currency::Invalid());
  reward.AddCurrency(Currency("", 5));
  // The count is one currency name, two buildings and one walker. The amount of 5 Cash plays no
  // part in it.
  EXPECT_EQ(reward.RewardCount(), 4);
  // The cast gives the null a type, so that this is the constructor taking a single building. The
  // null is not stored as an entry.
  EXPECT_EQ(Reward(static_cast<const TARNBuildingProperties*>(nullptr)).RewardCount(), 0);

  // A zero entry counts in the number of names but not in emptiness.
  const Reward zero(Currencies{{"Gold", 0}});
  // Code that asks whether there is anything to give should use IsEmpty, since RewardCount is 1
  // here although the amount is zero.
  EXPECT_TRUE(zero.IsEmpty());
  EXPECT_EQ(zero.RewardCount(), 1);
  EXPECT_FALSE(Reward(Building("bench")).IsEmpty());
}

TEST_F(RewardTest, SumDifferenceAndMultiply) {
  const TARNBuildingProperties* aab[] = {Building("bench"), Building("bench"), Building("lamp")};
  const TARNBuildingProperties* a[] = {Building("bench")};
  const Reward left(Currencies{{"Cash", 10}}, aab);
  const Reward right(Currencies{{"Cash", 3}}, a);

  // Subtraction removes one matching building for each one on the right. With bench, bench, lamp
  // on the left and one bench on the right, a bench and the lamp remain. Cash goes from 10 to 7.
  const Reward difference = left - right;
  EXPECT_EQ(difference.Currencies(), (Currencies{{"Cash", 7}}));
  EXPECT_EQ(Keys(difference.Buildings()), (std::vector<std::string>{"bench", "lamp"}));

  // Addition merges the currencies by name and puts the right side's buildings behind the left
  // side's.
  const Reward sum = right + Reward(Currencies{{"Gold", 2}}, Building("lamp"));
  EXPECT_EQ(sum.Currencies(), (Currencies{{"Cash", 3}, {"Gold", 2}}));
  EXPECT_EQ(Keys(sum.Buildings()), (std::vector<std::string>{"bench", "lamp"}));

  Reward multiplied(Currencies{{"Cash", 5}, {"XP", 3}});
  // The two amounts are chosen to tell rounding rules apart. Rounding halves up would give 8 and
  // 5, and rounding them down 7 and 4; only rounding to even gives 8 and 4. The factor is a
  // decimal, so 1.5 is exact.
  multiplied.MultiplyCurrencies(*foundation::decimal::Parse("1.5"));
  // Halves round to the even neighbour: 7.5 to 8, 4.5 to 4.
  EXPECT_EQ(multiplied.Currencies(), (Currencies{{"Cash", 8}, {"XP", 4}}));
}

TEST_F(RewardTest, TextKeepsItsOpenLastBracket) {
  const TARNBuildingProperties* two[] = {Building("bench"), Building("lamp")};
  const WalkerProperties* one[] = {WalkerRecord("visitor")};
  // The whole text is compared, including the end without a closing bracket, so adding one changes
  // the format and fails here. Records appear by key.
  EXPECT_EQ(Reward(Currencies{{"Cash", 5}}, two, one).ToString(),
            "[Currencies: {[Cash, 5]}], [Buildings: bench, lamp], [Walkers: visitor");
  // An empty reward still prints all three labels, each followed by its blank.
  EXPECT_EQ(Reward().ToString(), "[Currencies: {}], [Buildings: ], [Walkers: ");
}

TEST_F(RewardTest, StoredFormRestoresWithTheLists) {
  // Both lists run against the order in which the fixture declares the records, so a restore that
  // followed the balance order instead of the stored order would be noticed.
  const TARNBuildingProperties* built[] = {Building("lamp"), Building("bench")};
  const WalkerProperties* walking[] = {WalkerRecord("keeper"), WalkerRecord("visitor")};
  const Reward original(Currencies{{"Cash", 40}, {"XP", 2}}, built, walking);
  // Records are stored as their keys, not their contents, so reading them back needs the building
  // and walker lists.
  persistence::StorageDictionary stored = original.Serialize();
  EXPECT_EQ(stored.GetList<std::string>("Buildings"), (std::vector<std::string>{"lamp", "bench"}));
  EXPECT_EQ(stored.GetList<std::string>("Walkers"), (std::vector<std::string>{"keeper", "visitor"}));

  const Reward restored(stored, *buildings, walkers.get());
  EXPECT_EQ(restored.Currencies(), original.Currencies());
  // This compares record pointers, not keys. It holds because the restored reward looks its keys
  // up in the same lists the original took its records from.
  EXPECT_EQ(restored.Buildings(), original.Buildings());
  EXPECT_EQ(restored.Walkers(), original.Walkers());
  // Without the walker list the walkers are not read.
  EXPECT_TRUE(Reward(stored, *buildings).Walkers().empty());

  // Keys the lists no longer know are logged and dropped; the rest of the reward stands.
  persistence::StorageDictionary damaged;
  // Each list has one known and one unknown key, in opposite positions, so the good entry must
  // survive both before and after a bad one. No currencies are set at all, and the reward then
  // reads them as empty.
  damaged.Set("Buildings", std::vector<std::string>{"bench", "castle"});
  damaged.Set("Walkers", std::vector<std::string>{"ghost", "visitor"});
  host::LogCapture log;
  const Reward partial(damaged, *buildings, walkers.get());
  EXPECT_EQ(Keys(partial.Buildings()), (std::vector<std::string>{"bench"}));
  ASSERT_EQ(partial.Walkers().size(), 1u);
  EXPECT_EQ(partial.Walkers()[0]->BaseKey(), "visitor");
  EXPECT_TRUE(partial.Currencies().IsEmpty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "castle"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ghost"));

  // A copy writes into a node of its own.
  Reward copy(restored);
  // The change goes to the copy only. If copying shared the stored data, the last check would find
  // both rewards equal, while repeated Serialize calls on one reward are expected to agree.
  copy.AddCurrency(Currency("Gold", 1));
  EXPECT_EQ(copy.Serialize().InternalDictionary(), copy.Serialize().InternalDictionary());
  EXPECT_NE(copy.Serialize().InternalDictionary(), restored.Serialize().InternalDictionary());
}

}  // namespace
}  // namespace fernwake::app
