/*
 * Tests the Extensions helpers for forms, scene objects, rectangles, time, prices, text and
 * containers, and the method naming of MethodExtensions. Small local types supply just the
 * accessors the helpers call, so prices, currencies and the clock are fixed by each test. Scene
 * tests first create a HeadlessHost and build their objects in it. Missing or unusable input
 * mostly yields a neutral result, such as a zero ratio, rather than an exception.
 */
#include "foundation/general/extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "foundation/collections/ordered_map.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

using host::LogLevel;

// The parse result is dereferenced unchecked, so the text must be a valid number. Starting from
// text keeps amounts such as 4.99 exact.
decimal D(const char* text) { return *decimal::Parse(text); }

// Carries one amount in three price forms. The ratio tests use zero for a price that is not
// available.
struct Product {
  decimal price, euro, dollar;
  decimal Price() const { return price; }
  decimal EuroPrice() const { return euro; }
  decimal DollarPrice() const { return dollar; }
};

struct Currency {
  std::string name = "Invalid";
  int64_t value = 0;
  const std::string& Name() const { return name; }
  int64_t Value() const { return value; }
  // A default-constructed currency is invalid, because its name starts as "Invalid".
  bool IsValid() const { return !name.empty() && name != "Invalid"; }
  bool IsMatchingName(const std::string& other) const { return name == other; }
};

struct Bundle {
  Currency normal;
  std::shared_ptr<Product> product;
  Currency NormalCurrency() const { return normal; }
  const std::shared_ptr<Product>& NormalStoreProduct() const { return product; }
};

struct Amounts {
  std::map<std::string, int64_t> values;
  int64_t GetValue(const std::string& name) const {
    // An unknown name counts as 0, which is why the form test expects "0" for Cash.
    auto it = values.find(name);
    return it == values.end() ? 0 : it->second;
  }
};

// Time stands still at the value a test sets, so differences come out exact.
struct FixedClock : ITrustedClock {
  DateTime now;
  DateTime UtcNow() const override { return now; }
};

TEST(Extensions, FormFieldsInInvariantText) {
  host::HttpForm form;
  Extensions::AddField(form, "n", int64_t{-42});
  // The smallest value has no positive counterpart in 64 bits, so formatting it by negating first
  // would overflow.
  Extensions::AddField(form, "big", INT64_MIN);
  Extensions::AddField(form, "yes", true);
  Extensions::AddField(form, "no", false);
  Extensions::AddField(form, "gold", Amounts{{{"Gold", 1500}}}, "Gold");
  Extensions::AddField(form, "cash", Amounts{{{"Gold", 1500}}}, "Cash");
  const std::vector<host::HttpHeader> expected = {{"n", "-42"},     {"big", "-9223372036854775808"}, {"yes", "True"},
                                                  {"no", "False"},  {"gold", "1500"},                {"cash", "0"}};
  EXPECT_EQ(form.Fields(), expected);
}

TEST(Extensions, HierarchyNameRunsFromTheTop) {
  host::HeadlessHost fx;
  host::GameObject& top = fx.host.CreateObject("Island");
  host::GameObject& parent = fx.host.CreateObject("Buildings", &top);
  host::GameObject& node = fx.host.CreateObject("Shop", &parent);
  EXPECT_EQ(Extensions::GetHierarchyName(node), "Island -> Buildings -> Shop");
  EXPECT_EQ(Extensions::GetHierarchyName(top), "Island");
}

TEST(Extensions, WorldRectanglesAndCornerContainment) {
  host::HeadlessHost fx;
  host::GameObject& canvas = fx.host.CreateObject("Canvas");
  auto& root = canvas.Add<host::RectTransform>();
  root.SetLocalPosition({100, 50, 0});
  root.SetLocalScale({2, 2, 1});
  host::GameObject& panel = fx.host.CreateObject("Panel", &canvas);
  auto& node = panel.Add<host::RectTransform>();
  node.SetSizeDelta({10, 10});
  node.SetLocalPosition({10, 0, 0});
  const host::Rect world = Extensions::GetWorldSpaceRect(node);
  // The panel's centre is 100 + 2 * 10 = 120 across and 50 up. Its size of 10 doubles to 20, so
  // the rectangle starts 10 before the centre, at (110, 40).
  EXPECT_EQ(world, (host::Rect{110, 40, 20, 20}));

  const host::Rect first{0, 0, 10, 10};
  // One corner inside is enough, so overlap without a corner does not count. Minimum edges belong
  // to the rectangle and maximum edges do not, so two equal rectangles pass through the corner (0,
  // 0) alone.
  const struct {
    const char* name;
    host::Rect other;
    bool inside;
  } cases[] = {
      {"only the bottom-right corner inside", {-5, 5, 10, 10}, true},
      {"only the top-left corner inside", {5, -5, 10, 10}, true},
      {"minimum x on the first's maximum x", {10, 0, 5, 5}, false},
      {"minimum y on the first's maximum y", {0, 10, 5, 5}, false},
      {"covers it entirely, no corner inside", {-1, -1, 12, 12}, false},
      {"same rectangle", {0, 0, 10, 10}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Extensions::Contains(first, c.other), c.inside) << c.name;

  host::GameObject& other = fx.host.CreateObject("Other");
  auto& otherNode = other.Add<host::RectTransform>();
  otherNode.SetSizeDelta({4, 4});
  // With the pivot at the minimum corner, the position below is that corner, and the rectangle
  // runs from (115, 45) to (119, 49).
  otherNode.SetPivot({0, 0});
  otherNode.SetLocalPosition({115, 45, 0});  // inside the panel, which covers it
  EXPECT_TRUE(Extensions::Contains(node, otherNode));
  // The test is not symmetric: none of the panel's corners lies in the small rectangle.
  EXPECT_FALSE(Extensions::Contains(otherNode, node));
}

TEST(Extensions, SecondsLeftOnTheTrustedClock) {
  FixedClock clock;
  clock.now = DateTime(2026, 3, 1, DateTimeKind::Utc);
  const struct {
    double offset;
    double expected;
  } cases[] = {{90, 90}, {-30.5, -30.5}, {0, 0}};
  for (const auto& c : cases) {
    // Half seconds survive the conversion to ticks, and a moment in the past gives a negative
    // result.
    const DateTime moment(clock.now.Ticks() + static_cast<int64_t>(c.offset * TimeSpan::TicksPerSecond),
                          DateTimeKind::Local);  // kinds are not compared
    EXPECT_DOUBLE_EQ(Extensions::GetSecondsLeft(moment, clock), c.expected) << c.offset;
  }
  // Changing the kind only relabels the moment and does not shift it between time zones.
  const DateTime kinded = Extensions::SpecifyKind(clock.now, DateTimeKind::Local);
  EXPECT_EQ(kinded.Ticks(), clock.now.Ticks());
  EXPECT_EQ(kinded.Kind(), DateTimeKind::Local);
}

TEST(Extensions, PriceRatiosTakeTheFirstSourceThatFits) {
  auto p = [](const char* price, const char* euro, const char* dollar) {
    return std::make_shared<Product>(Product{D(price), D(euro), D(dollar)});
  };
  const std::shared_ptr<Product> none;
  EXPECT_EQ(Extensions::GetPriceRatio(p("4.99", "0", "0"), p("9.98", "0", "0")), D("0.5"));
  // The second plain price is 0 and cannot divide, so the euro prices are used: 2 / 8 = 0.25.
  EXPECT_EQ(Extensions::GetPriceRatio(p("4.99", "2", "0"), p("0", "8", "0")), D("0.25"));  // euro decides
  // No form of price is set on both sides, so there is nothing to compare.
  EXPECT_EQ(Extensions::GetPriceRatio(p("4.99", "0", "0"), p("0", "8", "3")), D("0"));
  EXPECT_EQ(Extensions::GetPriceRatio(none, p("1", "1", "1")), D("0"));
  EXPECT_EQ(Extensions::GetPriceRatio(p("1", "1", "1"), none), D("0"));

  // Given an amount instead of a product, the result is the relative change from the product's
  // price: 15 / 10 - 1 = 0.5. An amount of 0 gives 0 and not -1.
  EXPECT_EQ(Extensions::GetPriceRatio(p("10", "0", "0"), D("15")), D("0.5"));
  EXPECT_EQ(Extensions::GetPriceRatio(p("10", "0", "0"), D("0")), D("0"));
  // Only the dollar price is set, so it becomes the base: 15 / 20 - 1 = -0.25.
  EXPECT_EQ(Extensions::GetPriceRatio(p("0", "0", "20"), D("15")), D("-0.25"));
  EXPECT_EQ(Extensions::GetPriceRatio(p("0", "0", "0"), D("15")), D("0"));
  EXPECT_EQ(Extensions::GetPriceRatio(none, D("15")), D("0"));
}

// Built in place: GCC 12's optimizer warns falsely about the text of a moved-from temporary bundle.
std::shared_ptr<Bundle> BundleOf(const char* currency, int64_t value, const char* price) {
  auto bundle = std::make_shared<Bundle>();
  bundle->normal.name = currency;
  bundle->normal.value = value;
  bundle->product = std::make_shared<Product>(Product{D(price), D("0"), D("0")});
  return bundle;
}

TEST(Extensions, CurrencyWorthOfABundle) {
  auto bundle = BundleOf("Gold", 1000, "4.99");
  // The bundle sells 1000 Gold for 4.99, so 3000 Gold are worth 3 * 4.99 = 14.97. A currency the
  // bundle does not sell is worth 0.
  EXPECT_EQ(Extensions::GetCurrencyValue(bundle, Currency{"Gold", 3000}), D("14.97"));
  EXPECT_EQ(Extensions::GetCurrencyValue(bundle, Currency{"Cash", 3000}), D("0"));
  EXPECT_EQ(Extensions::GetCurrencyValue(bundle, Currency{"Invalid", 3000}), D("0"));
  EXPECT_EQ(Extensions::GetCurrencyValue(std::shared_ptr<Bundle>(), Currency{"Gold", 3000}), D("0"));

  host::LogCapture log;
  // A bundle of 0 Gold has no price per unit. The division is reported in the log and the result
  // is 0.
  auto empty = BundleOf("Gold", 0, "4.99");
  EXPECT_EQ(Extensions::GetCurrencyValue(empty, Currency{"Gold", 3000}), D("0"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the divisor is 0"));
}

TEST(Extensions, FirstLetterCase) {
  const struct {
    std::optional<std::string> text, upper, lower;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt},
      {"", "", ""},
      {"a", "A", "a"},
      {"A", "A", "A"},  // a single capital stays a capital
      {"cash", "Cash", "cash"},
      {"Cash", "Cash", "cash"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  // No text stays distinct from empty text. The accented rows show that the first character is
  // converted as a whole: C3 A9 becomes C3 89, two bytes together.
  for (const auto& c : cases) {
    EXPECT_EQ(Extensions::ToFirstUpper(c.text), c.upper) << c.text.value_or("<none>");
    EXPECT_EQ(Extensions::ToFirstLower(c.text), c.lower) << c.text.value_or("<none>");
  }
}

TEST(Extensions, ListAndMapHelpers) {
  const std::vector<int> list = {4, 5, 6};
  // Positions are pulled into the range 0 to 2, so -3 reads the first element and 9 the last. An
  // empty list has no element to clamp to and gives the type's default.
  EXPECT_EQ(Extensions::GetElementClamped(list, -3), 4);
  EXPECT_EQ(Extensions::GetElementClamped(list, 9), 6);
  EXPECT_EQ(Extensions::GetElementClamped(std::vector<int>{}, 0), 0);

  OrderedMap<std::string, int> counts;
  // A missing key starts from 0, so the first call stores 1.
  Extensions::Increment(counts, std::string("a"));
  Extensions::Increment(counts, std::string("a"));
  Extensions::Increment(counts, std::string("b"));
  EXPECT_EQ(counts.at("a"), 2);
  EXPECT_EQ(counts.at("b"), 1);

  // The map compares pointers and not text, so the duplicate below has to use the same pointer.
  std::map<const char*, int> byName;
  const char* key = "k";
  Extensions::AddIfNotNull(byName, key, 1);
  // A null key is skipped silently, while a key already present is refused with an exception
  // instead of being overwritten.
  Extensions::AddIfNotNull(byName, static_cast<const char*>(nullptr), 2);
  EXPECT_EQ(byName.size(), 1u);
  EXPECT_THROW(Extensions::AddIfNotNull(byName, key, 3), std::invalid_argument);

  EXPECT_EQ(Extensions::Invoke(21, [](int v) { return v * 2; }), 42);
}

// The struct's name is part of the expected "Popup.Close", which leaves out the namespaces.
struct Popup {
  void Close() {}
};

TEST(MethodExtensions, NamesTheMethodAndItsClass) {
  Popup popup;
  const host::Action action = MethodExtensions::Named(&popup, &Popup::Close, "Close");
  EXPECT_EQ(MethodExtensions::GetMethodName(action), "Close");
  EXPECT_EQ(MethodExtensions::GetFullMethodName(action), "Popup.Close");
  // Equality rests on the object and the method, so an action with a name still matches one
  // without.
  EXPECT_EQ(action, host::Action(&popup, &Popup::Close));  // naming keeps the identity
}

}  // namespace
}  // namespace fernwake::foundation
