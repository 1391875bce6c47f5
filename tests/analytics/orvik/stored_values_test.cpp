// Stored values and events: the kinds each value becomes, and records read back from a package
// file that an older version, a crash or a bad disk may have left.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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
  // The kind "none" covers both a value that was not given and an empty text, which count alike as
  // empty.
  struct Case {
    const char* name;
    OrvikValue value;
    const char* kind;  // "int", "double", "bool", "text" or "none"
    std::string text;  // ToString
  };
  // An unsigned 64-bit value is stored as an integer up to 9223372036854775807, the largest signed
  // one. Anything above would not fit, so it is kept as text with all its digits.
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
    // Takes the first kind that is present. An empty text is counted as "none", so that the result
    // agrees with IsNullOrEmpty in the check below.
    std::string kind = v.IntValue ? "int" : v.DoubleValue ? "double" : v.BoolValue ? "bool"
                     : (v.StringValue && !v.StringValue->empty()) ? "text" : "none";
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(v.IsNullOrEmpty(), std::string(c.kind) == "none") << c.name;
    // What an empty text prints is left open here, so the text column of that row is not used.
    if (std::string(c.name) != "empty text") {
      EXPECT_EQ(v.ToString(), c.text) << c.name;
    }
    // Every row must come back equal from its saved form, the empty ones included.
    EXPECT_EQ(StoredValue::Restore(v.Serialize()), v) << c.name;
  }
  // Falling back to text is reported as a warning that names the value.
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "18446744073709551615"));
}

TEST_F(StoredValuesTest, EmptyParametersAreDroppedAndPropertiesAreCopiedAtLogging) {
  internal::UserProperties users{SaveObject()};
  users.SetUserProperty(OrvikUserPropertyType::User, "level", OrvikValue(int32_t{3}));
  // Two of these four parameters stay. Zero and false are real values, while an empty text and a
  // missing value are not.
  OrvikParams params{{"empty", OrvikValue("")}, {"none", OrvikValue()}, {"zero", OrvikValue(int32_t{0})},
                     {"no", OrvikValue(false)}};
  const StoredEvent event("e", &params, users);
  // This change comes after the event was built, so the event must still show 3.
  users.SetUserProperty(OrvikUserPropertyType::User, "level", OrvikValue(int32_t{4}));
  ASSERT_EQ(event.EventParams.size(), 2u);
  EXPECT_TRUE(event.EventParams.contains("zero"));
  EXPECT_TRUE(event.EventParams.contains("no"));
  EXPECT_EQ(event.UserProperties->at("level").IntValue, 3);
  EXPECT_EQ(event.EventTimestamp, 1796126400000000);  // 2026-12-01 12:00 UTC in microseconds
  // Both ends of the id range are allowed, 0 as well as the maximum.
  EXPECT_GE(event.UniqueEventId, 0);
  EXPECT_LE(event.UniqueEventId, Utilities::MaxUniqueEventId);
}

// Events share the property maps of their moment: a change made after logging, of any kind and in
// any of the four maps, reaches the events logged after it and none before.
TEST_F(StoredValuesTest, AnEventKeepsThePropertiesOfItsMomentWhileTheyChange) {
  using Type = OrvikUserPropertyType;
  struct Case {
    const char* name;
    std::function<void(internal::UserProperties&, Type)> change;
    std::vector<std::string> after;  // the keys, in order, the next event sees
    std::optional<int64_t> a;        // and the value of "a" it sees
  };
  // Each change starts from a=1 and b=2. Removing an absent key and setting an empty value must
  // leave both as they were, so these rows expect the starting state.
  const std::vector<Case> cases = {
      {"a key added", [](auto& u, Type t) { u.SetUserProperty(t, "c", OrvikValue(3)); }, {"a", "b", "c"}, 1},
      // A new value keeps the key's place.
      {"a value replaced", [](auto& u, Type t) { u.SetUserProperty(t, "a", OrvikValue(9)); }, {"a", "b"}, 9},
      {"a key removed", [](auto& u, Type t) { u.RemoveUserProperty(t, "a"); }, {"b"}, std::nullopt},
      {"an absent key removed", [](auto& u, Type t) { u.RemoveUserProperty(t, "z"); }, {"a", "b"}, 1},
      {"an empty value", [](auto& u, Type t) { u.SetUserProperty(t, "a", OrvikValue("")); }, {"a", "b"}, 1},
  };
  // Lists keys in the map's own order, so a key that lost its place fails the comparison just as a
  // missing one does.
  const auto keys = [](const internal::StoredMap& map) {
    std::vector<std::string> out;
    for (const auto& [key, value] : map) out.push_back(key);
    return out;
  };
  // Gives no value when the key is gone, which is what the row that removes "a" expects.
  const auto valueOfA = [](const internal::StoredMap& map) {
    return map.contains("a") ? map.at("a").IntValue : std::nullopt;
  };
  // Picks the map that belongs to a property type. Campaign is handled by the default branch, so
  // the lambda returns a map for each of the four types.
  const auto mapOf = [](const StoredEvent& e, Type t) {
    switch (t) {
      case Type::User: return e.UserProperties;
      case Type::Device: return e.DeviceProperties;
      case Type::App: return e.AppProperties;
      default: return e.CampaignProperties;
    }
  };
  const Type types[] = {Type::User, Type::Device, Type::App, Type::Campaign};
  // Five changes in four maps make twenty runs. Each builds its own properties, so no run sees the
  // change of another.
  for (const Case& c : cases) {
    for (const Type type : types) {
      const std::string name = std::string(c.name) + " in map " + std::to_string(static_cast<int>(type));
      internal::UserProperties users{SaveObject()};
      users.SetUserProperty(type, "a", OrvikValue(1));
      users.SetUserProperty(type, "b", OrvikValue(2));
      const StoredEvent before("e", nullptr, users);
      // The bytes are taken before the change and compared with the same event's bytes after it.
      // That catches a difference anywhere in the old event, not just in "a".
      const std::string beforeWire = before.ToAnalyticsEvent().SerializeAsString();
      c.change(users, type);
      // Built after the change from the same properties object, so it must show the new state
      // while the earlier event shows the old one.
      const StoredEvent after("e", nullptr, users);
      EXPECT_EQ(keys(*mapOf(before, type)), (std::vector<std::string>{"a", "b"})) << name;
      EXPECT_EQ(valueOfA(*mapOf(before, type)), 1) << name;
      EXPECT_EQ(before.ToAnalyticsEvent().SerializeAsString(), beforeWire) << name;
      EXPECT_EQ(keys(*mapOf(after, type)), c.after) << name;
      EXPECT_EQ(valueOfA(*mapOf(after, type)), c.a) << name;
      // The saved form must carry the changed state too, with the keys in the same order.
      // Serializing an outdated map would pass the checks above and fail here.
      const internal::UserProperties restored{users.Serialize()};
      EXPECT_EQ(keys(*restored.GetProperties(type)), c.after) << name;
      EXPECT_EQ(valueOfA(*restored.GetProperties(type)), c.a) << name;
      // A change to one map must not spill into the other three, which were never filled in this
      // run.
      for (const Type other : types) {
        if (other != type) {
          EXPECT_TRUE(mapOf(after, other)->empty()) << name;
        }
      }
    }
  }
}

TEST_F(StoredValuesTest, ARestoredEventKeepsItsIdAndUnknownKeysAndReadsBadValuesAsDefaults) {
  internal::UserProperties users{SaveObject()};
  const StoredEvent logged("e", nullptr, users);
  SaveObject record = logged.Serialize();
  // Stands for a key this code does not know. The restored event has to carry it along and write
  // it back when it is serialized again.
  record.Set("FutureKey", std::string("kept"));
  const StoredEvent again = StoredEvent::Restore(record);
  EXPECT_EQ(again.UniqueEventId, logged.UniqueEventId);
  EXPECT_EQ(again.EventTimestamp, logged.EventTimestamp);
  EXPECT_EQ(again.Serialize().Get("FutureKey", std::optional<std::string>()), "kept");

  // Three fields hold the wrong kind and the id is absent. Restoring must still give a usable
  // event: name "unknown", time -1 and no parameters.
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
  // The assigned id has to be part of the serialized record. If it were not, a further restore
  // would draw another one and the same event would change its identity.
  EXPECT_EQ(StoredEvent::Restore(restored.Serialize()).UniqueEventId, restored.UniqueEventId);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "wrong kind"));
}

TEST_F(StoredValuesTest, PropertiesIgnoreEmptyValuesAndRefuseAnUnknownType) {
  internal::UserProperties users{SaveObject()};
  users.SetUserProperty(OrvikUserPropertyType::User, "name", OrvikValue("first"));
  // An empty text and a missing value are both ignored, so "first" stays. Removing a property
  // takes the explicit call below.
  users.SetUserProperty(OrvikUserPropertyType::User, "name", OrvikValue(""));
  users.SetUserProperty(OrvikUserPropertyType::User, "name", OrvikValue());
  EXPECT_EQ(users.GetProperties(OrvikUserPropertyType::User)->at("name").StringValue, "first");
  users.RemoveUserProperty(OrvikUserPropertyType::User, "name");
  EXPECT_TRUE(users.GetProperties(OrvikUserPropertyType::User)->empty());
  // The cast compiles although 4 names no property type, so the refusal has to come at run time,
  // as an exception.
  EXPECT_THROW(users.SetUserProperty(static_cast<OrvikUserPropertyType>(4), "k", OrvikValue(1)), std::out_of_range);
  users.SetUserProperty(OrvikUserPropertyType::Device, "a", OrvikValue(1));
  users.SetUserProperty(OrvikUserPropertyType::Device, "b", OrvikValue(2));
  const internal::UserProperties restored{users.Serialize()};
  const auto device = *restored.GetProperties(OrvikUserPropertyType::Device);
  ASSERT_EQ(device.size(), 2u);
  EXPECT_EQ(device.begin()->first, "a");  // insertion order survives
}

}  // namespace
}  // namespace fernwake::analytics::testing
