// The upload body's bytes: field numbers, which fields a client writes, and the one-of members.

#include <gtest/gtest.h>

#include <string>

#include "analytics/orvik/internal/stored_event.h"
#include "analytics/orvik/internal/user_properties.h"
#include "orvik_fixture.h"

namespace fernwake::analytics::testing {
namespace {

using internal::StoredEvent;
using internal::StoredValue;

// Writes two lowercase digits for a byte, high half first: 0x5a gives 5 and 10, so "5a". The loop
// variable is unsigned because a negative char would index before the digits.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

class WireFormatTest : public OrvikTest {
 protected:
  // Starts empty for each test, so an event carries just the properties that its test sets.
  internal::UserProperties users{persistence::SaveObject()};
};

TEST_F(WireFormatTest, AnEventWithoutParametersOrPropertiesCarriesOnlyTimeNameVersionAndId) {
  StoredEvent stored("a", nullptr, users);
  // Time and id are overwritten because those taken at logging would not give fixed bytes.
  stored.EventTimestamp = 1;
  stored.UniqueEventId = 2;
  // 6: 1, 10: "a", 11: "1.3.0", 16: 2.
  EXPECT_EQ(Hex(stored.ToAnalyticsEvent().SerializeAsString()), "3001" "5201" "61" "5a05" "312e332e30" "8001" "02");
}

TEST_F(WireFormatTest, TheSetMemberIsWrittenEvenWhenItHoldsItsDefault) {
  struct Case {
    const char* name;
    StoredValue value;
    const char* bytes;  // the parameter "k" = value
  };
  StoredValue falseValue, zeroValue, emptyText, zeroDouble, several;
  falseValue.BoolValue = false;
  zeroValue.IntValue = 0;
  emptyText.StringValue = "";
  zeroDouble.DoubleValue = 0.0;
  several.IntValue = 5;
  several.StringValue = "x";  // the last present kind wins
  // After the key come the tag and the default itself: 2800 is field 5 with 0, and 1200 is field 2
  // with length 0. Leaving defaults out would lose which kind was set.
  const Case cases[] = {
      {"false", falseValue, "0a016b" "2800"},
      {"integer 0", zeroValue, "0a016b" "1800"},
      {"empty text", emptyText, "0a016b" "1200"},
      {"double 0", zeroDouble, "0a016b" "210000000000000000"},
      {"int and text", several, "0a016b" "120178"},
  };
  for (const Case& c : cases) {
    TQAnalyticsContainer::TQAnalyticsEvent::TQAnalyticsParam param;
    param.set_key("k");
    c.value.WriteTo(param);
    EXPECT_EQ(Hex(param.SerializeAsString()), c.bytes) << c.name;
  }
}

TEST_F(WireFormatTest, ABatchOfOneIsOneEventEntryThenThePrefix) {
  StoredEvent stored("a", nullptr, users);
  stored.EventTimestamp = 1;
  stored.UniqueEventId = 0;  // a zero id is not written
  TQAnalyticsContainer container;
  stored.ToAnalyticsEvent(*container.add_tqanalyticsevents());
  container.set_table_prefix("p");
  // 16 (length 11): the event; 17: "p".
  EXPECT_EQ(Hex(container.SerializeAsString()), "82010c" "3001" "5201" "61" "5a05" "312e332e30" "8a0101" "70");
}

TEST_F(WireFormatTest, PropertyListsFollowTheirFieldNumbersWithCampaignLast) {
  // Campaign is set first on purpose: the bytes follow the field numbers, not the order of the
  // calls.
  users.SetUserProperty(OrvikUserPropertyType::Campaign, "c", OrvikValue(true));
  users.SetUserProperty(OrvikUserPropertyType::User, "u", OrvikValue(int32_t{1}));
  OrvikParams params{{"p", OrvikValue("v")}};
  StoredEvent stored("e", &params, users);
  stored.EventTimestamp = 1;
  stored.UniqueEventId = 3;
  // 6, 10, 11, 12 (p="v"), 13 (u=1), 16 (3), 18 (c=true).
  EXPECT_EQ(Hex(stored.ToAnalyticsEvent().SerializeAsString()),
            "3001" "5201" "65" "5a05" "312e332e30" "6206" "0a0170" "120176" "6a05" "0a0175" "1801" "8001" "03"
            "920105" "0a0163" "2801");
}

}  // namespace
}  // namespace fernwake::analytics::testing
