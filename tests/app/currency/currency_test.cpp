#include "app/currency/currency.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/properties/property_errors.h"
#include "host/core/log.h"
#include "persistence/currency_port.h"

namespace fernwake::app::testing {
namespace {

using foundation::CurrencyType;
using foundation::decimal;
using foundation::RoundingMethod;
using host::LogLevel;

static_assert(persistence::CurrencyPort<Currency>);
static_assert(persistence::CurrenciesPort<Currencies>);

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

decimal Dec(const char* text) { return *decimal::Parse(text); }

// The entries in order, as "Name:amount" texts.
std::vector<std::string> Entries(const Currencies& set) {
  std::vector<std::string> out;
  set.ProcessCurrencies([&](const Currency& c) { out.push_back(c.ToString()); });
  return out;
}

using Texts = std::vector<std::string>;

TEST(CurrencyTest, ParsesSingleCurrencyText) {
  EXPECT_EQ(Currency::Parse("Gold,5"), Currency("Gold", 5));
  EXPECT_EQ(Currency::Parse(" Gold,5").Name(), " Gold");  // the name is not trimmed
  EXPECT_EQ(Currency::Parse("Cash, -7 "), Currency("Cash", -7));
  EXPECT_EQ(Currency::Parse("empty"), Currency::Invalid());
  EXPECT_EQ(Currency::Parse(""), Currency::Invalid());

  struct Bad {
    const char* text;
    const char* message;
  };
  for (const Bad& bad : {Bad{"Gold,5,6", "currencyString does not contain two entries."},
                         Bad{"Gold", "currencyString does not contain two entries."},
                         Bad{"Gold,x", "x could not be parsed to long."},
                         Bad{"Gold,1.0", "1.0 could not be parsed to long."}}) {
    try {
      Currency::Parse(bad.text);
      ADD_FAILURE() << bad.text;
    } catch (const FormatError& e) {
      EXPECT_EQ(std::string(e.what()), bad.message) << bad.text;
    }
  }
}

TEST(CurrencyTest, ValidityTypesAndBounds) {
  EXPECT_FALSE(Currency::Invalid().IsValid());
  EXPECT_FALSE(Currency("", 3).IsValid());
  EXPECT_TRUE(Currency::CraneCurrency(1).IsValid());
  EXPECT_EQ(Currency::CraneCurrency(2).Name(), "Crane");
  EXPECT_EQ(Currency("TRexCard", 1).ToCurrencyType(), CurrencyType::Card);
  EXPECT_EQ(Currency("Card", 1).ToCurrencyType(), CurrencyType::Card);
  EXPECT_EQ(Currency("cash", 1).ToCurrencyType(), CurrencyType::Unknown);
  EXPECT_TRUE(Currency("Gold", 1).IsMatchingName(CurrencyType::Gold));
  EXPECT_FALSE(Currency("TRexCard", 1).IsMatchingName(CurrencyType::Card));
  EXPECT_EQ(Currency("Cash", 0).MaxValue(1), Currency("Cash", 1));
  EXPECT_EQ(Currency("Cash", 5).MaxValue(1), Currency("Cash", 5));
  EXPECT_EQ(Currency("Cash", 5).MinValue(3), Currency("Cash", 3));
  EXPECT_EQ(Currency("Cash", -5).ToString(), "Cash:-5");
}

TEST(CurrencyTest, MultiplyAndDivideRound) {
  struct Case {
    int64_t amount;
    const char* factor;
    RoundingMethod method;
    int64_t expected;
  };
  for (const Case& c : {Case{5, "0.5", RoundingMethod::Nearest, 2}, Case{7, "0.5", RoundingMethod::Nearest, 4},
                        Case{-5, "0.5", RoundingMethod::Nearest, -2}, Case{5, "0.5", RoundingMethod::Floor, 2},
                        Case{5, "0.5", RoundingMethod::Ceiling, 3}, Case{-5, "0.5", RoundingMethod::None, -2},
                        Case{kMax, "2", RoundingMethod::Nearest, kMax}, Case{kMin, "2", RoundingMethod::Nearest, kMin}}) {
    EXPECT_EQ(Currency::Multiply(c.amount, Dec(c.factor), c.method), c.expected) << c.amount << " x " << c.factor;
  }
  EXPECT_EQ(Currency::Divide(5, 2), 2);
  EXPECT_EQ(Currency::Divide(-5, 2), -3);
  EXPECT_EQ(Currency::Divide(-7, 2), -4);
  EXPECT_EQ(Currency::Divide(kMax, Dec("0.5")), kMax);
  EXPECT_EQ(Currency("Gold", 3) * Dec("1.5"), Currency("Gold", 4));
}

TEST(CurrencyTest, DivisionByZeroKeepsTheAmountAndLogs) {
  host::LogCapture log;
  EXPECT_EQ(Currency::Divide(9, 0), 9);
  EXPECT_EQ(Currency("Gold", 9) / decimal(0), Currency("Gold", 9));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Gold"));
}

TEST(CurrencyTest, SumsSaturateAndNameTheCurrency) {
  host::LogCapture log;
  EXPECT_EQ(Currency("Cash", kMax) + 1, Currency("Cash", kMax));
  EXPECT_EQ(Currency("Gold", kMin) - 1, Currency("Gold", kMin));
  EXPECT_EQ(-Currency("XP", kMin), Currency("XP", kMax));
  EXPECT_EQ(Currency("Cash", 5) + 3, Currency("Cash", 8));
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cash"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Gold"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "XP"));

  log.Clear();
  Currencies big{{"Cash", kMax}, {"Gold", 1}};
  EXPECT_EQ(Entries(big + Currencies("Cash", 10)), (Texts{"Cash:" + std::to_string(kMax), "Gold:1"}));
  EXPECT_EQ(Entries(Currencies("Cash", kMin) - Currencies("Cash", 1)), (Texts{"Cash:" + std::to_string(kMin)}));
  EXPECT_EQ(big.SumValues(), kMax);
  EXPECT_EQ(Entries(Currencies({Currency("Cash", kMax), Currency("Cash", 1)})),
            (Texts{"Cash:" + std::to_string(kMax)}));
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cash"));
}

TEST(CurrenciesTest, ParsesSetTexts) {
  struct Case {
    const char* text;
    Texts entries;
  };
  for (const Case& c : {Case{"[Cash,100,Gold,5]", {"Cash:100", "Gold:5"}}, Case{"Cash,100", {"Cash:100"}},
                        Case{"[[Cash,100]]", {"Cash:100"}}, Case{"[ Gold , 5 ]", {"Gold:5"}}, Case{"[]", {}},
                        Case{"", {}}, Case{"empty", {}}, Case{"[empty]", {}}, Case{"[Cash,2.00]", {"Cash:2"}},
                        Case{"[Cash,1,Cash,7]", {"Cash:7"}}, Case{"[Cash,1,Gold,2,Cash,7]", {"Cash:7", "Gold:2"}},
                        Case{"[Cash,5-]", {"Cash:-5"}}}) {
    EXPECT_EQ(Entries(Currencies::Parse(c.text)), c.entries) << c.text;
  }
  struct Bad {
    const char* text;
    const char* message;
  };
  for (const Bad& bad :
       {Bad{"[Cash]", "Input string 'Cash' does not contain an even amount of entries."},
        Bad{"[Cash,1,Gold]", "Input string 'Cash,1,Gold' does not contain an even amount of entries."},
        Bad{"[Cash,1.5]", "The second value of an entry could not be parsed to long: 1.5."},
        Bad{"[Cash,1e3]", "The second value of an entry could not be parsed to long: 1e3."}}) {
    try {
      Currencies::Parse(bad.text);
      ADD_FAILURE() << bad.text;
    } catch (const FormatError& e) {
      EXPECT_EQ(std::string(e.what()), bad.message) << bad.text;
    }
  }
  // An empty name is refused as bad balance text, not stored.
  EXPECT_THROW(Currencies::Parse("[ ,5]"), ArgumentError);
}

TEST(CurrenciesTest, EmptinessEqualityAndText) {
  EXPECT_TRUE(Currencies("Cash", 0).IsEmpty());
  EXPECT_EQ(Currencies("Cash", 0), Currencies::Empty());
  EXPECT_EQ((Currencies{{"Cash", 0}, {"Gold", 5}}), Currencies("Gold", 5));
  EXPECT_EQ((Currencies{{"Gold", 5}, {"Cash", 1}}), (Currencies{{"Cash", 1}, {"Gold", 5}}));
  EXPECT_FALSE(Currencies("Gold", 5) == Currencies("Gold", 6));
  Currencies negative{{"Cash", -1}};
  EXPECT_FALSE(negative.IsEmpty());
  EXPECT_TRUE(negative.ContainsNegative());
  EXPECT_EQ((Currencies{{"Cash", 100}, {"Gold", 5}}).ToString(), "{[Cash, 100],[Gold, 5]}");
  EXPECT_EQ(Currencies().ToString(), "{}");
}

TEST(CurrenciesTest, LookupsNeverFail) {
  Currencies set{{"Cash", 3}, {"Gold", 0}};
  EXPECT_EQ(set.KeyCount(), 2);
  EXPECT_EQ(set[1], Currency("Gold", 0));
  EXPECT_EQ(set[2], Currency::Invalid());
  EXPECT_EQ(set[-1], Currency::Invalid());
  EXPECT_EQ(set.GetValue("XP"), 0);
  EXPECT_EQ(set.GetValue(""), 0);
  EXPECT_TRUE(set.Contains("Gold"));
  EXPECT_FALSE(set.ContainsPositive("Gold"));
  EXPECT_EQ(set.GetValue(CurrencyType::Cash), 3);
  EXPECT_FALSE((Currencies("TRexCard", 2)).Contains(CurrencyType::Card));
  EXPECT_TRUE((Currencies("Invalid", 2)).ContainsInvalid());
  const std::vector<std::string> names{"Gold", "Cash", "XP"};
  EXPECT_EQ(set.SumValuesOfTypes(names), 3);
}

TEST(CurrenciesTest, ChangingKeepsFirstSetOrder) {
  Currencies set;
  set.SetValue("Cash", 1);
  set.SetValue("Gold", 2);
  set.SetValue("Cash", 3);
  EXPECT_EQ(Entries(set), (Texts{"Cash:3", "Gold:2"}));
  set.Remove("Cash");
  set.SetValue(CurrencyType::Cash, 4);
  EXPECT_EQ(Entries(set), (Texts{"Gold:2", "Cash:4"}));
  EXPECT_THROW(set.SetValue("", 1), std::invalid_argument);
  EXPECT_THROW(Currencies({Currency("", 1)}), std::invalid_argument);
}

TEST(CurrenciesTest, DerivedSetsLeaveTheReceiver) {
  const Currencies mixed{{"Cash", 3}, {"Gold", 0}, {"XP", -2}};
  EXPECT_EQ(Entries(mixed.WithoutNegative()), (Texts{"Cash:3"}));
  EXPECT_EQ(Entries(mixed.WithoutEmpty()), (Texts{"Cash:3", "XP:-2"}));

  const Currencies balance{{"Cash", 50}};
  EXPECT_EQ(Entries(balance.MissingCurrencies(Currencies{{"Cash", 80}, {"Gold", 0}})), (Texts{"Cash:30"}));
  EXPECT_TRUE(balance.MissingCurrencies(Currencies("Cash", 20)).IsEmpty());
  EXPECT_EQ(balance.MissingCurrency(Currency("Cash", 20)), Currency("Cash", -30));

  const std::vector<std::string> invalid{"Invalid"};
  EXPECT_EQ(Entries((Currencies{{"Invalid", 3}, {"Cash", 1}}).Filter(invalid)), (Texts{"Cash:1"}));
  const std::vector<std::string> goldCash{"Gold", "Cash"};
  EXPECT_EQ(Entries((Currencies{{"Cash", 1}, {"Gold", 2}, {"XP", 3}}).InverseFilter(goldCash)),
            (Texts{"Gold:2", "Cash:1"}));

  const Currencies own{{"Cash", 10}, {"Gold", -1}};
  const Currencies input{{"Cash", 15}, {"Gold", 4}, {"XP", 2}};
  EXPECT_EQ(Entries(own.Cap(input, true)), (Texts{"Cash:10", "Gold:0", "XP:0"}));
  EXPECT_EQ(Entries(own.Cap(input, false)), (Texts{"Cash:10", "Gold:4", "XP:0"}));

  const Currencies prices{{"Cash", 3}, {"Gold", 1}};
  EXPECT_EQ(Entries(prices.Multiply("Cash", Dec("1.5"))), (Texts{"Cash:4", "Gold:1"}));
  EXPECT_EQ(Entries(prices), (Texts{"Cash:3", "Gold:1"}));
  EXPECT_EQ(Entries(Currencies("Gold", 1).Multiply("Cash", Dec("1.5"))), (Texts{"Gold:1"}));
}

TEST(CurrenciesTest, ArithmeticMapsEveryEntryInOrder) {
  const Currencies a{{"Cash", 5}, {"Gold", 0}};
  const Currencies b{{"XP", 2}, {"Cash", 1}};
  EXPECT_EQ(Entries(a + b), (Texts{"Cash:6", "Gold:0", "XP:2"}));
  EXPECT_EQ(Entries(a - b), (Texts{"Cash:4", "Gold:0", "XP:-2"}));
  EXPECT_EQ(Entries(a + Currency("Gold", 2)), (Texts{"Cash:5", "Gold:2"}));
  EXPECT_EQ(Entries(a - Currency("XP", 2)), (Texts{"Cash:5", "Gold:0", "XP:-2"}));
  EXPECT_EQ(Entries(-b), (Texts{"XP:-2", "Cash:-1"}));
  EXPECT_EQ(Entries(a * Dec("0.5")), (Texts{"Cash:2", "Gold:0"}));
  EXPECT_EQ(Entries(Dec("0.5") * a), (Texts{"Cash:2", "Gold:0"}));
  EXPECT_EQ(Entries(Currencies("Cash", -5) / decimal(2)), (Texts{"Cash:-3"}));
}

TEST(CurrenciesTest, StoredFormsRoundTrip) {
  const Currencies set{{"Gold", 5}, {"Cash", -1}};
  persistence::StorageDictionary stored = set.Serialize();
  EXPECT_EQ(stored.Get<int64_t>("Gold", int64_t{0}), 5);
  EXPECT_EQ(Entries(Currencies(stored)), Entries(set));

  persistence::StorageDictionary one = Currency("Cash", 7).Serialize();
  EXPECT_EQ(one.Get<std::string>("Name", std::string()), "Cash");
  EXPECT_EQ(Currency(one), Currency("Cash", 7));
  EXPECT_EQ(Currency(persistence::StorageDictionary()), Currency::Invalid());
}

}  // namespace
}  // namespace fernwake::app::testing
