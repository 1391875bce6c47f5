/*
 * Exercises typed reads and writes over a shared SaveMap: values go in through Set and SetEnum and
 * come back through getters that take a fallback for a missing key. The results are checked from
 * several sides: through the getters, through Data() for the stored kind, and through bytes,
 * Base64 and text. Objects taken from one another can share one tree, so a write through one shows
 * in the other. Visit is the sample model, written by Serialize and rebuilt by From. Each test
 * builds its own objects, so the order of the tests does not matter.
 */
#include "persistence/savegame/save_object.h"

#include <gtest/gtest.h>

#include <map>

#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::persistence {
namespace {

// Neither value is 0, so a zeroed result cannot pass for the stored value or the fallback.
enum class Fruit { Apple = 1, Pear = 7 };

// Serialize and From must agree on both key and kind: count is written as int32_t and has to be
// read as int32_t, since a read as another number type throws.
struct Visit : ICanSerialize {
  std::string place;
  int32_t count = 0;
  SaveObject Serialize() const override {
    SaveObject o;
    o.Set("place", place);
    o.Set("count", count);
    return o;
  }
  static Visit From(const SaveObject& o) {
    Visit v;
    // Reading through an optional turns a stored null into nullopt and then into an empty string.
    // The plain int32_t read of count would throw on a stored null.
    v.place = o.Get("place", std::optional<std::string>("")).value_or("");
    v.count = o.Get("count", int32_t{0});
    return v;
  }
};

TEST(SaveObject, ReadsOnlyTheExactStoredKind) {
  SaveObject o;
  o.Set("n", 5);
  EXPECT_EQ(o.Get("n", int32_t{0}), 5);
  // Numbers are not widened: the int32_t 5 is refused as int64_t and as float, although both could
  // hold it.
  EXPECT_THROW(o.Get("n", int64_t{0}), SaveTypeMismatchError);
  EXPECT_THROW(o.Get("n", 0.0f), SaveTypeMismatchError);
  // Starts at 9 so that the 0 below proves a failed TryGet overwrites its output.
  int64_t asLong = 9;
  EXPECT_FALSE(o.TryGet("n", asLong));
  EXPECT_EQ(asLong, 0);
  int32_t asInt = 0;
  EXPECT_TRUE(o.TryGet("n", asInt));
  EXPECT_EQ(asInt, 5);
  EXPECT_EQ(o.Get("missing", int32_t{42}), 42);
  EXPECT_TRUE(o.ContainsKey<int32_t>("n"));
  EXPECT_FALSE(o.ContainsKey<int64_t>("n"));
}

TEST(SaveObject, StoredNulls) {
  auto map = std::make_shared<SaveMap>();
  map->insert_or_assign("null", SaveValue());
  SaveObject o(map);
  EXPECT_TRUE(o.Contains("null"));
  EXPECT_FALSE(o.ContainsKey<std::string>("null"));
  // A stored null is not a missing key: the fallback "d" is ignored and nullopt comes back. Types
  // that cannot express null throw instead.
  EXPECT_EQ(o.Get("null", std::optional<std::string>("d")), std::nullopt);
  EXPECT_THROW(o.Get("null", int32_t{0}), SaveMissingValueError);
  EXPECT_EQ(o.Get("null", std::optional<int32_t>(3)), std::nullopt);
  EXPECT_THROW(o.GetEnum("null", Fruit::Apple), SaveMissingValueError);
  EXPECT_THROW(o.GetListInt("null"), SaveMissingValueError);
  EXPECT_THROW(o.GetArrayInt("null"), SaveMissingValueError);
  int32_t value = 1;
  EXPECT_FALSE(o.TryGet("null", value));
}

TEST(SaveObject, Nullables) {
  SaveObject o;
  o.Set("a", std::optional<double>(2.5));
  EXPECT_EQ(o.Get("a", std::optional<double>()), 2.5);
  EXPECT_EQ(o.Get("a", 0.0), 2.5);  // stored as the plain value
  // Setting an empty optional removes the key, so the earlier 2.5 is gone and the next read
  // returns its fallback 1.0.
  o.Set("a", std::optional<double>());
  EXPECT_FALSE(o.Contains("a"));
  EXPECT_EQ(o.Get("a", std::optional<double>(1.0)), 1.0);
  o.Set("s", "text");
  // A null C string removes the earlier text in the same way; the cast gives the null a type for
  // choosing the overload.
  o.Set("s", static_cast<const char*>(nullptr));
  EXPECT_FALSE(o.Contains("s"));
}

TEST(SaveObject, DateTimes) {
  SaveObject o;
  const DateTime utc(2024, 1, 1, 0, 0, 0, foundation::DateTimeKind::Utc);
  const DateTime plain(2023, 5, 6, 7, 8, 9, foundation::DateTimeKind::Unspecified);
  o.Set("utc", utc);
  o.Set("plain", plain);
  o.Set("int", 5);
  const DateTime fallback(2000, 1, 1);
  EXPECT_EQ(o.Get("utc", fallback).Ticks(), utc.Ticks());
  EXPECT_EQ(o.Get("utc", fallback).Kind(), foundation::DateTimeKind::Utc);
  EXPECT_EQ(o.Get("plain", fallback).Ticks(), plain.Ticks());
  EXPECT_EQ(o.Get("plain", fallback).Kind(), foundation::DateTimeKind::Unspecified);
  // Unlike the number getters, a date read over an int32_t gives the fallback and does not throw.
  EXPECT_EQ(o.Get("int", fallback).Ticks(), fallback.Ticks());
  // The single stored long carries the kind as well as the ticks, since Utc and Unspecified both
  // came back above.
  EXPECT_EQ(o.Data()->at("utc").Kind(), SaveKind::Long);
  // A tick count beyond the last valid one is an argument error.
  o.Set("bad", int64_t{3155378976000000000});
  // The kind is right here and only the number is out of range, so this throws where the int32_t
  // entry fell back.
  EXPECT_THROW(o.Get("bad", fallback), std::invalid_argument);

  const std::vector<DateTime> list{utc, plain};
  o.Set("list", list);
  const auto back = o.GetListDateTime("list");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].Ticks(), plain.Ticks());
  o.Set("mixed", std::vector<int32_t>{1});
  EXPECT_THROW(o.GetListDateTime("mixed"), SaveTypeMismatchError);
}

TEST(SaveObject, NestedObjectsShareTheTree) {
  SaveObject root;
  // The key is missing, so this returns an empty object that is not attached to root.
  SaveObject loose = root.GetStorageDict("child");
  loose.Set("x", 1);
  EXPECT_FALSE(root.Contains("child"));  // not stored until Set
  root.Set("child", loose);
  root.GetStorageDict("child").Set("y", 2);  // present: edits the parent's tree at once
  // Set stored the map of loose itself, not a copy, so "y" written through root is visible here.
  EXPECT_EQ(loose.Get("y", int32_t{0}), 2);

  SaveObject created = root.GetOrCreateObject("made");
  EXPECT_TRUE(root.Contains("made"));
  created.Set("z", 3);
  SaveObject seen;
  ASSERT_TRUE(root.TryGet("made", seen));
  EXPECT_EQ(seen.Get("z", int32_t{0}), 3);

  root.Set("n", 1);
  EXPECT_THROW(root.GetStorageDict("n"), SaveTypeMismatchError);
  EXPECT_THROW(root.GetOrCreateObject("n"), SaveTypeMismatchError);
  EXPECT_FALSE(root.TryGet("n", seen));
}

TEST(SaveObject, ViewWithoutMapReadsEmptyAndRefusesWrites) {
  auto map = std::make_shared<SaveMap>();
  map->insert_or_assign("null", SaveValue());
  SaveObject root(map);
  // A stored null gives an object with no map at all, which reads as empty but has nowhere to put
  // a write.
  SaveObject none = root.GetStorageDict("null");
  EXPECT_FALSE(none.HasMap());
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_EQ(none.Get("x", int32_t{4}), 4);
  // The capture has to exist before Set, because the refused write is reported through the log and
  // not by an exception.
  host::LogCapture log;
  none.Set("x", 1);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "[SaveObject]"));
  EXPECT_EQ(none.ToString(), "null");
}

TEST(SaveObject, CollectionsMissingKeysAndCopies) {
  SaveObject o;
  EXPECT_TRUE(o.GetListInt("none").empty());
  EXPECT_TRUE(o.GetArrayInt("none").empty());
  EXPECT_TRUE(o.GetDictionaryInt("none").empty());
  EXPECT_FALSE(o.Contains("none"));

  const std::array<int32_t, 3> array{1, 2, 3};
  o.Set("array", array);
  o.Set("list", std::vector<int32_t>{4, 5});
  // The C++ type decides the stored kind: std::array becomes Array and std::vector becomes List,
  // and the getters keep the two apart.
  EXPECT_EQ(o.Data()->at("array").Kind(), SaveKind::Array);
  EXPECT_EQ(o.Data()->at("list").Kind(), SaveKind::List);
  EXPECT_EQ(o.GetArrayInt("array"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_THROW(o.GetListInt("array"), SaveTypeMismatchError);  // an array is not a list
  auto copy = o.GetListInt("list");
  // The getter returns its own vector, so the stored list still has 2 elements after this.
  copy.push_back(6);
  EXPECT_EQ(o.GetListInt("list").size(), 2u);

  std::vector<int32_t> tried;
  EXPECT_TRUE(o.TryGetList("list", tried));
  EXPECT_FALSE(o.TryGetArray("list", tried));
  std::vector<int64_t> longs;
  EXPECT_FALSE(o.TryGetList("list", longs));
  EXPECT_THROW(o.GetListLong("list"), SaveTypeMismatchError);

  std::map<std::string, double> prices{{"b", 2.0}, {"a", 1.0}};
  o.Set("prices", prices);
  const auto back = o.GetDictionaryDouble("prices");
  EXPECT_EQ(back.at("a"), 1.0);
  fernwake::OrderedMap<std::string, double> tryPrices;
  EXPECT_TRUE(o.TryGetDictionary("prices", tryPrices));
}

TEST(SaveObject, StringArraysWithNulls) {
  SaveObject o;
  const std::vector<std::optional<std::string>> names{"a", std::nullopt, "c"};
  // Passed as a span so that it is stored as an array, the kind GetArrayString reads.
  o.Set("names", std::span<const std::optional<std::string>>(names));
  std::vector<std::string> tried;
  // A plain std::string cannot stand for the null in the middle, so the whole read fails;
  // GetArrayString returns optionals and keeps it.
  EXPECT_FALSE(o.TryGetArray("names", tried));
  EXPECT_EQ(o.GetArrayString("names"), names);
}

TEST(SaveObject, EnumsAreStoredAsInts) {
  SaveObject o;
  o.SetEnum("fruit", Fruit::Pear);
  EXPECT_EQ(o.GetEnum("fruit", Fruit::Apple), Fruit::Pear);
  EXPECT_EQ(o.GetEnum("none", Fruit::Apple), Fruit::Apple);
  const auto bytes = o.ToBytes();
  // 7B 01 | 24 05 "fruit" | 69 00 00 00 07
  ASSERT_EQ(bytes.size(), 14u);
  // The map header takes 2 bytes and the key 2 + 5, so the kind byte is at index 9 and the 4 bytes
  // of the int end the 14.
  EXPECT_EQ(bytes[9], 'i');
  o.Set("fruit", int64_t{7});
  EXPECT_THROW(o.GetEnum("fruit", Fruit::Apple), SaveTypeMismatchError);
}

TEST(SaveObject, Models) {
  SaveObject o;
  Visit zoo;
  zoo.place = "zoo";
  zoo.count = 3;
  o.Set("visit", zoo);
  const Visit back = o.GetModel("visit", &Visit::From, [] { return Visit{}; });
  EXPECT_EQ(back.place, "zoo");
  // The factory supplies the model when the key is missing; -1 tells its result from a default
  // Visit, whose count is 0.
  const Visit fresh = o.GetModel("none", &Visit::From, [] {
    Visit v;
    v.count = -1;
    return v;
  });
  EXPECT_EQ(fresh.count, -1);

  std::deque<Visit> queue(2, zoo);
  // Makes the two elements differ, so the checks below also prove the order.
  queue.back().place = "park";
  o.Set("queue", queue);
  const auto q = o.GetQueueModel("queue", &Visit::From);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q.front().place, "zoo");
  EXPECT_EQ(q.back().place, "park");

  std::vector<std::shared_ptr<Visit>> pointers{std::make_shared<Visit>(zoo)};
  o.Set("pointers", pointers);
  EXPECT_EQ(o.GetListModel("pointers", &Visit::From).at(0).count, 3);
  o.Set("visit", static_cast<const ICanSerialize*>(nullptr));
  EXPECT_FALSE(o.Contains("visit"));
}

TEST(SaveObject, BytesBase64AndText) {
  SaveObject o;
  o.Set("Name", "Zed");
  o.Set("Items", std::vector<int32_t>{1, 2});
  EXPECT_EQ(o.ToString(), "{Name:Zed,Items:[1,2]}");
  SaveObject fromText(o.ToBase64String());
  // Wrapping both maps in SaveValue compares their contents; the two pointers themselves differ.
  EXPECT_EQ(SaveValue(fromText.Data()), SaveValue(o.Data()));
  const auto bytes = o.ToBytes();
  // The braces matter: with parentheses this line would declare a function taking a parameter
  // named bytes.
  SaveObject fromBytes{std::span<const uint8_t>(bytes)};
  EXPECT_EQ(fromBytes.Count(), 2u);
  EXPECT_THROW(SaveObject(std::string_view("!!")), SaveFormatError);
  o.Remove("Name");
  EXPECT_EQ(o.Count(), 1u);
  o.Clear();
  EXPECT_EQ(o.Count(), 0u);
}

}  // namespace
}  // namespace fernwake::persistence
