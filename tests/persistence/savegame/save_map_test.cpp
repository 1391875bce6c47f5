#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "persistence/savegame/save_game_serialization.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::persistence {
namespace {

std::vector<std::string> Keys(const SaveMap& map) {
  std::vector<std::string> out;
  for (const auto& [key, value] : map) out.push_back(key);
  return out;
}

std::string KeyAt(int i) { return "key" + std::to_string(i); }

// Small maps are searched linearly and larger ones through a hash index: every behaviour must be
// the same on both sides of the threshold and while crossing it.
TEST(SaveMap, OrderLookupAndEraseOnBothSidesOfTheIndexThreshold) {
  const int sizes[] = {1, 3, static_cast<int>(SaveMap::kIndexThreshold), static_cast<int>(SaveMap::kIndexThreshold) + 1, 40, 300};
  for (const int n : sizes) {
    SCOPED_TRACE(n);
    SaveMap map;
    std::vector<std::string> expected;
    for (int i = 0; i < n; ++i) {
      EXPECT_TRUE(map.insert_or_assign(KeyAt(i), SaveValue(int32_t{i})).second);
      expected.push_back(KeyAt(i));
    }
    EXPECT_FALSE(map.insert_or_assign(KeyAt(0), SaveValue(int32_t{-1})).second);  // replaced in place
    EXPECT_FALSE(map.try_emplace(KeyAt(n - 1), int32_t{99}).second);              // kept
    EXPECT_EQ(Keys(map), expected);
    EXPECT_EQ(map.at(KeyAt(0)), SaveValue(int32_t{-1}));
    EXPECT_EQ(map.at(KeyAt(n - 1)), SaveValue(int32_t{n == 1 ? -1 : n - 1}));
    EXPECT_FALSE(map.contains("absent"));
    EXPECT_EQ(map.find("absent"), map.end());
    EXPECT_THROW(map.at("absent"), std::out_of_range);

    // Erasing every other key keeps the order of the rest, and they are all still found.
    for (int i = 0; i < n; i += 2) EXPECT_EQ(map.erase(KeyAt(i)), 1u);
    EXPECT_EQ(map.erase(KeyAt(0)), 0u);
    expected.clear();
    for (int i = 1; i < n; i += 2) expected.push_back(KeyAt(i));
    EXPECT_EQ(Keys(map), expected);
    for (int i = 0; i < n; ++i) EXPECT_EQ(map.contains(KeyAt(i)), i % 2 == 1) << i;

    // Keys added after the erase go last and are found.
    map["late"] = SaveValue(true);
    EXPECT_EQ(map.find("late")->second, SaveValue(true));
    EXPECT_EQ(std::prev(map.end())->first, "late");
    map.find("late").value() = SaveValue(false);
    EXPECT_EQ(map.at("late"), SaveValue(false));

    // A copy is independent and equal.
    SaveMap copy = map;
    EXPECT_EQ(SaveValue(std::make_shared<SaveMap>(copy)), SaveValue(std::make_shared<SaveMap>(map)));
    copy.erase("late");
    EXPECT_TRUE(map.contains("late"));
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains(KeyAt(1)));
  }
}

// Keys compare in a few word-sized pieces: a key that differs from a stored one in any single byte,
// at any length and on either side of the index threshold, is another key. The looked-up texts end
// their own allocation, so a read past them shows under the address sanitizer.
TEST(SaveMap, KeysThatDifferInOneByteAreDifferentAtEveryLength) {
  for (const size_t fill : {size_t{1}, SaveMap::kIndexThreshold + 1}) {
    SaveMap map;
    for (size_t i = 1; i < fill; ++i) map.try_emplace("filler" + std::to_string(i), int32_t{0});
    for (size_t n = 0; n <= 40; ++n) {
      std::string key;
      for (size_t i = 0; i < n; ++i) key += static_cast<char>('a' + (i * 7 + n) % 26);
      map.try_emplace(key, static_cast<int32_t>(n));
    }
    for (size_t n = 0; n <= 40; ++n) {
      SCOPED_TRACE(testing::Message() << "fill " << fill << ", length " << n);
      std::string key;
      for (size_t i = 0; i < n; ++i) key += static_cast<char>('a' + (i * 7 + n) % 26);
      auto exact = std::make_unique<char[]>(n + 1);
      std::copy(key.begin(), key.end(), exact.get());
      const auto found = map.find(std::string_view(exact.get(), n));
      ASSERT_NE(found, map.end());
      EXPECT_EQ(found->second, SaveValue(static_cast<int32_t>(n)));
      for (size_t at = 0; at < n; ++at) {
        auto changed = std::make_unique<char[]>(n);
        std::copy(key.begin(), key.end(), changed.get());
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        EXPECT_FALSE(map.contains(std::string_view(changed.get(), n))) << "changed at " << at;
      }
    }
  }
}

TEST(SaveMap, LargeMapsRoundTripInOrderAndRepeatedKeysAreRefused) {
  auto map = std::make_shared<SaveMap>();
  for (int i = 299; i >= 0; --i) map->insert_or_assign(KeyAt(i), SaveValue(int32_t{i}));
  const auto bytes = SaveGameSerialization::ToBytes(*map);
  const auto back = SaveGameSerialization::FromBytes(bytes);
  EXPECT_EQ(Keys(*back), Keys(*map));
  EXPECT_EQ(SaveValue(back), SaveValue(map));

  // The same bytes with the last key changed to repeat an earlier one, as a new text of its own.
  std::vector<uint8_t> repeated = {'{', 20};
  for (int i = 0; i < 20; ++i) {
    const std::string key = KeyAt(i == 19 ? 3 : i);
    repeated.push_back('$');
    repeated.push_back(static_cast<uint8_t>(key.size()));
    repeated.insert(repeated.end(), key.begin(), key.end());
    repeated.push_back('n');
  }
  try {
    SaveGameSerialization::FromBytes(repeated);
    ADD_FAILURE() << "a repeated key was read";
  } catch (const SaveFormatError& e) {
    EXPECT_STREQ(e.what(), "The key 'key3' appears twice in one map.");
  }
}


class CollectingStream : public SaveOutputStream {
 public:
  void WriteByte(uint8_t byte) override { bytes.push_back(byte); }
  void Write(std::span<const uint8_t> data) override { bytes.insert(bytes.end(), data.begin(), data.end()); }
  std::vector<uint8_t> bytes;
};

// The in-memory writer takes a shortcut for repeated record keys and scalar values; a stream takes
// the general path. Both must give the same bytes for records whose keys repeat, change, are long
// or malformed, over every scalar kind and across the growth of the output buffer.
TEST(SaveMap, RecordsWriteTheSameBytesToMemoryAndToAStream) {
  auto root = std::make_shared<SaveMap>();
  auto list = std::make_shared<SaveList>();
  for (int i = 0; i < 400; ++i) {
    auto r = std::make_shared<SaveMap>();
    r->insert_or_assign("id", SaveValue(int32_t{i}));
    r->insert_or_assign(i % 7 == 0 ? "other" : "kind", SaveValue(i % 3 == 0 ? "Kiosk" : "Carousel"));
    r->insert_or_assign("a key longer than sixteen bytes", SaveValue(static_cast<int64_t>(i) << 40));
    r->insert_or_assign(i % 5 == 0 ? std::string("bad\xFF") : std::string("good"), SaveValue(i % 2 == 0));
    r->insert_or_assign("n", SaveValue());
    r->insert_or_assign("sb", SaveValue(static_cast<int8_t>(-i)));
    r->insert_or_assign("b", SaveValue(static_cast<uint8_t>(i)));
    r->insert_or_assign("s", SaveValue(static_cast<int16_t>(-i)));
    r->insert_or_assign("us", SaveValue(static_cast<uint16_t>(i)));
    r->insert_or_assign("c", SaveValue(static_cast<char16_t>(0x4E00 + i)));
    r->insert_or_assign("u", SaveValue(static_cast<uint32_t>(i) * 2654435761u));
    r->insert_or_assign("ul", SaveValue(~static_cast<uint64_t>(i)));
    r->insert_or_assign("f", SaveValue(static_cast<float>(i) / 3));
    r->insert_or_assign("d", SaveValue(static_cast<double>(i) / 7));
    r->insert_or_assign("m", SaveValue(foundation::decimal(static_cast<int64_t>(i) - 200)));
    if (i % 11 == 0) r->insert_or_assign("inner", SaveValue(std::make_shared<SaveMap>(SaveMap{{"x", SaveValue(int32_t{i})}})));
    list->items.push_back(SaveValue(r));
  }
  root->insert_or_assign("records", SaveValue(list));

  CollectingStream stream;
  SaveGameSerialization::Serialize(stream, *root);
  const auto bytes = SaveGameSerialization::ToBytes(*root);
  EXPECT_EQ(bytes, stream.bytes);
  const auto back = SaveGameSerialization::FromBytes(bytes);
  EXPECT_EQ(back->at("records").AsList()->items.size(), 400u);
  EXPECT_EQ(SaveGameSerialization::ToBytes(*back), bytes);
}

}  // namespace
}  // namespace fernwake::persistence
