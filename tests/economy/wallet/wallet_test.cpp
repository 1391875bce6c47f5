/*
 * Checks Wallet, which holds a balance with running totals of what was earned and spent, for the
 * currency types its wallet type accepts. A type is looked up from the currency's name, with card
 * names supplied by balance data, and an amount of a type that is not accepted is refused. A
 * wallet can be created for an owner or read from a storage node, and reading drops or replaces
 * entries that do not fit.
 */
#include "economy/wallet/wallet.h"

#include <gtest/gtest.h>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using app::Currency;
using foundation::CurrencyCategory;
using foundation::CurrencyType;
using foundation::WalletType;
using persistence::StorageDictionary;

// One name without the Card ending and one with it, so both ways of naming a card are covered.
const BalanceCurrencies kCards{{CurrencyCategory::Card, {"Triceratops", "RexCard"}}};

TEST(WalletTest, TheAuthoredTableGivesEveryTypeInUseToExactlyOneWallet) {
  const WalletType wallets[] = {WalletType::GameState, WalletType::ZovUzidEvent, WalletType::ZuderAdazuvEvent};
  for (int32_t t = 0; t <= 24; ++t) {
    const auto type = static_cast<CurrencyType>(t);
    SCOPED_TRACE(foundation::EnumExtensions::EnumName(type));
    WalletType expected = WalletType::GameState;
    if (type == CurrencyType::ZovUzidEventPoint || type == CurrencyType::ZovUzidEventPremiumBoost)
      expected = WalletType::ZovUzidEvent;
    if (type == CurrencyType::ZuderAdazuvEventPoint || type == CurrencyType::ZuderAdazuvEventPremiumUnlock)
      expected = WalletType::ZuderAdazuvEvent;
    // Testing all three wallets for each type proves that none is accepted twice or left out.
    // Cash, for example, must be true for GameState and false for both event wallets.
    for (WalletType w : wallets) EXPECT_EQ(Wallet(w, "owner", {}).DoesSupportCurrency(type), w == expected);
  }
  EXPECT_FALSE(Wallet(WalletType::GameState, "owner", {}).DoesSupportCurrency(CurrencyType::Unknown));
}

TEST(WalletTest, EarnAndSpendMoveOnlyAcceptedCurrencies) {
  Wallet event(WalletType::ZovUzidEvent, "event", kCards);
  EXPECT_FALSE(event.EarnCurrency(Currency("Cash", 10)));
  EXPECT_FALSE(event.SpendCurrency(Currency("Cash", 10)));
  EXPECT_TRUE(event.Balance().IsEmpty());
  // A refused amount must not leave even a zero entry behind.
  EXPECT_EQ(event.Balance().KeyCount(), 0);
  EXPECT_TRUE(event.EarnCurrency(Currency("ZovUzidEventPoint", 4)));

  Wallet game(WalletType::GameState, "game", kCards);
  EXPECT_TRUE(game.EarnCurrency(Currency("Gold", 5)));
  EXPECT_TRUE(game.SpendCurrency(Currency("Gold", 3)));
  EXPECT_EQ(game.Balance(), Currencies("Gold", 2));
  // Earned and Spent only accumulate: the balance is 5 - 3 = 2, but Earned stays at 5 after the
  // spending.
  EXPECT_EQ(game.Earned(), Currencies("Gold", 5));
  EXPECT_EQ(game.Spent(), Currencies("Gold", 3));
  // A balance-data card whose name does not end in "Card" is still a card here.
  EXPECT_EQ(game.GetCurrencyType("Triceratops"), CurrencyType::Card);
  EXPECT_TRUE(game.EarnCurrency(Currency("Triceratops", 1)));
  // Stegosaurus is not among the card names given, so its type is not accepted.
  EXPECT_FALSE(game.EarnCurrency(Currency("Stegosaurus", 1)));
  // The event wallet does not accept cards, so it maps no card names.
  EXPECT_EQ(event.GetCurrencyType("Triceratops"), CurrencyType::Unknown);
}

TEST(WalletTest, OwnersAreKeptWithoutDuplicates) {
  Wallet wallet(WalletType::ZovUzidEvent, "a", {});
  wallet.AddOwner("b");
  // The owner from the constructor is already in the list, so adding it again changes neither the
  // count nor the order.
  wallet.AddOwner("a");
  EXPECT_EQ(wallet.Owners(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(wallet.RemoveOwner("a"));
  // The result tells whether an owner was removed, so the second attempt returns false.
  EXPECT_FALSE(wallet.RemoveOwner("a"));
  EXPECT_TRUE(wallet.HasOwners());
  EXPECT_TRUE(wallet.RemoveOwner("b"));
  EXPECT_FALSE(wallet.HasOwners());
}

TEST(WalletTest, AStoredWalletDropsEntriesOfTypesItDoesNotAccept) {
  StorageDictionary node;
  node.Set("WalletType", WalletType::GameState);
  // ZovUzidEventPoint belongs to an event wallet. Only this entry is dropped on loading, and Cash
  // stays.
  node.Set("Balance", Currencies{Currency("Cash", 10), Currency("ZovUzidEventPoint", 4)});
  node.Set("Earned", Currencies("Cash", 10));
  node.Set("Owners", std::vector<std::string>{"GameState"});
  // Opened before the wallet is built because the constructor does the checking.
  host::LogCapture logs;
  Wallet wallet(node, kCards);
  EXPECT_EQ(wallet.Balance(), Currencies("Cash", 10));
  EXPECT_FALSE(wallet.Balance().Contains("ZovUzidEventPoint"));
  EXPECT_EQ(logs.Texts(host::LogLevel::Error),
            std::vector<std::string>{"Currencies object 'Balance' contains a currency type 'ZovUzidEventPoint' "
                                     "that should not be in a 'GameState' wallet"});
}

TEST(WalletTest, SerializeWritesTheFiveKeysAndReadsBackTheSame) {
  Wallet wallet(WalletType::ZuderAdazuvEvent, "event", {});
  wallet.EarnCurrency(Currency("ZuderAdazuvEventPoint", 9));
  wallet.SpendCurrency(Currency("ZuderAdazuvEventPoint", 2));
  StorageDictionary node = wallet.Serialize();
  for (const char* key : {"WalletType", "Balance", "Earned", "Spent", "Owners"}) EXPECT_TRUE(node.Contains(key)) << key;

  Wallet again(node, {});
  EXPECT_EQ(again.WalletType(), WalletType::ZuderAdazuvEvent);
  // 9 earned minus 2 spent; the totals are stored beside the balance and not worked out again from
  // it.
  EXPECT_EQ(again.Balance(), Currencies("ZuderAdazuvEventPoint", 7));
  EXPECT_EQ(again.Spent(), Currencies("ZuderAdazuvEventPoint", 2));
  EXPECT_EQ(again.Owners(), std::vector<std::string>{"event"});
}

TEST(WalletTest, DamagedStoredValuesReadAsDefaultsAndAreWrittenBack) {
  StorageDictionary node;
  // The type is stored as text where the enum value belongs, so the wallet falls back to its
  // default type, GameState.
  node.Set("WalletType", "GameState");
  StorageDictionary balance;
  balance.Set("Cash", 5);  // an int where a long belongs
  balance.Set("Gold", int64_t{3});
  node.Set("Balance", balance);
  node.Set("Owners", 7);
  host::LogCapture logs;
  Wallet wallet(node, {});
  EXPECT_EQ(wallet.WalletType(), WalletType::GameState);
  // Damage is judged entry by entry: Cash is lost, while Gold next to it is kept.
  EXPECT_EQ(wallet.Balance(), Currencies("Gold", 3));
  EXPECT_TRUE(wallet.Owners().empty());
  // One error each for the wallet type, the Cash entry and the owners. The absent Earned and Spent
  // add none.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 3u);

  StorageDictionary written = wallet.Serialize();
  logs.Clear();
  Wallet again(written, {});
  // Serialize writes each value in its proper kind, so the same damage is not reported again on
  // the next load.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
  EXPECT_EQ(again.Balance(), Currencies("Gold", 3));
}

}  // namespace
}  // namespace fernwake::economy
