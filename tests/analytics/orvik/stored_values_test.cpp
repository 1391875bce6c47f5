// Stored values and events: the kinds each value becomes, and records read back from a package
// file that an older version, a crash or a bad disk may have left.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "analytics/orvik/internal/stored_event.h"
#include "analytics/orvik/internal/user_properties.h"
#include "foundation/values/decimal.h"
#include "orvik_fixture.h"

namespace fernwake::analytics::testing {
namespace {

using internal::StoredEvent;
using internal::StoredValue;
using persistence::SaveObject;

class StoredValuesTest : public OrvikTest {};

TEST_F(StoredValuesTest, EachValueBecomesItsKind) {
  struct Case {
    const char* name;
    OrvikValue value;
    const char* kind;  // "int", "double", "bool", "text" or "none"
    std::string text;  // ToString
  };
  const Case cases[] = {
      {"int8", OrvikValue(int8_t{-3}), "int", "-3"},
      {"uint32", OrvikValue(uint32_t{4000000000u}), "int", "4000000000"},
      {"int64 min", OrvikValue(std::numeric_limits<int64_t>::min()), "int", "-9223372036854775808"},
      {"uint64 at the signed maximum", OrvikValue(uint64_t{9223372036854775807ull}), "int", "9223372036854775807"},
      {"uint64 above the signed maximum", OrvikValue(std::numeric_limits<uint64_t>::max()), "text",
       "18446744073709551615"},
      {"float", OrvikValue(0.5f), "double", "0.5"},
      {"decimal", OrvikValue(foundation::decimal(12)), "double", "12"},
      {"false", OrvikValue(false), "bool", "False"},
      {"text", OrvikValue("abc"), "text", "abc"},
      {"empty text", OrvikValue(""), "none", ""},
      {"none", OrvikValue(), "none", "UNKNOWN_VALUE"},
      {"moment", OrvikValue(foundation::DateTime(2026, 3, 4, 5, 6, 7, foundation::DateTimeKind::Utc)), "text",
       "2026-03-04T05:06:07.0000000Z"},
  };
  for (const Case& c : cases) {
    const StoredValue v(c.value);
    std::string kind = v.IntValue ? "int" : v.DoubleValue ? "double" : v.BoolValue ? "bool"
                     : (v.StringValue && !v.StringValue->empty()) ? "text" : "none";
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(v.IsNullOrEmpty(), std::string(c.kind) == "none") << c.name;
    if (std::string(c.name) != "empty text") EXPECT_EQ(v.ToString(), c.text) << c.name;
    EXPECT_EQ(StoredValue::Restore(v.Serialize()), v) << c.name;
  }
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "18446744073709551615"));
}

TEST_F(StoredValuesTest, EmptyParametersAreDroppedAndPropertiesAreCopiedAtLogging) {
  internal::UserProperties users{SaveObject()};
  users.SetUserProperty(OrvikUserPropertyType::User, "level", OrvikValue(int32_t{3}));
  OrvikParams params{{"empty", OrvikValue("")}, {"none", OrvikValue()}, {"zero", OrvikValue(int32_t{0})},
                     {"no", OrvikValue(false)}};
  const StoredEvent event("e", &params, users);
  users.SetUserProperty(OrvikUserPropertyType::User, "level", OrvikValue(int32_t{4}));
  ASSERT_EQ(event.EventParams.size(), 2u);
  EXPECT_TRUE(event.EventParams.contains("zero"));
  EXPECT_TRUE(event.EventParams.contains("no"));
  EXPECT_EQ(event.UserProperties.at("level").IntValue, 3);
  EXPECT_EQ(event.EventTimestamp, 1796126400000000);  // 2026-12-01 12:00 UTC in microseconds
  EXPECT_GE(event.UniqueEventId, 0);
  EXPECT_LE(event.UniqueEventId, Utilities::MaxUniqueEventId);
}

TEST_F(StoredValuesTest, ARestoredEventKeepsItsIdAndUnknownKeysAndReadsBadValuesAsDefaults) {
  internal::UserProperties users{SaveObject()};
  const StoredEvent logged("e", nullptr, users);
  SaveObject record = logged.Serialize();
  record.Set("FutureKey", std::string("kept"));
  const StoredEvent again = StoredEvent::Restore(record);
  EXPECT_EQ(again.UniqueEventId, logged.UniqueEventId);
  EXPECT_EQ(again.EventTimestamp, logged.EventTimestamp);
  EXPECT_EQ(again.Serialize().Get("FutureKey", std::optional<std::string>()), "kept");

  SaveObject bad;
  bad.Set("EventName", int32_t{5});
  bad.Set("EventTimestamp", std::string("soon"));
  bad.Set("EventParams", std::string("not a record"));
  const StoredEvent restored = StoredEvent::Restore(bad);
  EXPECT_EQ(restored.EventName, "unknown");
  EXPECT_EQ(restored.EventTimestamp, -1);
  EXPECT_TRUE(restored.EventParams.empty());
  // An old record without an id gets one, in range, kept from then on.
  EXPECT_GE(restored.UniqueEventId, 0);
  EXPECT_LE(restored.UniqueEventId, Utilities::MaxUniqueEventId);
  EXPECT_EQ(StoredEvent::Restore(restored.Serialize()).UniqueEventId, restored.UniqueEventId);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "wrong kind"));
}

TEST_F(StoredValuesTest, PropertiesIgnoreEmptyValuesAndRefuseAnUnknownType) {
  internal::UserProperties users{SaveObject()};
  users.SetUserProperty(OrvikUserPropertyType::User, "name", OrvikValue("first"));
  users.SetUserProperty(OrvikUserPropertyType::User, "name", OrvikValue(""));
  users.SetUserProperty(OrvikUserPropertyType::User, "name", OrvikValue());
  EXPECT_EQ(users.GetPropertiesCopy(OrvikUserPropertyType::User).at("name").StringValue, "first");
  users.RemoveUserProperty(OrvikUserPropertyType::User, "name");
  EXPECT_TRUE(users.GetPropertiesCopy(OrvikUserPropertyType::User).empty());
  EXPECT_THROW(users.SetUserProperty(static_cast<OrvikUserPropertyType>(4), "k", OrvikValue(1)), std::out_of_range);
  users.SetUserProperty(OrvikUserPropertyType::Device, "a", OrvikValue(1));
  users.SetUserProperty(OrvikUserPropertyType::Device, "b", OrvikValue(2));
  const internal::UserProperties restored{users.Serialize()};
  const auto device = restored.GetPropertiesCopy(OrvikUserPropertyType::Device);
  ASSERT_EQ(device.size(), 2u);
  EXPECT_EQ(device.begin()->first, "a");  // insertion order survives
}

}  // namespace
}  // namespace fernwake::analytics::testing
