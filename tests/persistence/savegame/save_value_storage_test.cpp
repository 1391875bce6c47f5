#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "persistence/savegame/save_game_serialization.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::persistence {
namespace {

std::vector<std::string> KeysOf(const SaveMap& map) {
  std::vector<std::string> out;
  for (const auto& [key, value] : map) out.push_back(key);
  return out;
}

// Short texts are kept inside the value and longer ones on their own: both forms, and the limit
// between them, must copy, move and compare alike.
TEST(SaveValueStorage, TextsOnBothSidesOfTheInPlaceLimit) {
  const std::string texts[] = {"", "a", std::string(16, 'x'), std::string(17, 'y'), std::string("nul\0inside", 10),
                               std::string(300, 'z')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    SaveValue v(text);
    ASSERT_EQ(v.Kind(), SaveKind::String);
    ASSERT_TRUE(v.If<std::string>());
    EXPECT_EQ(*v.If<std::string>(), text);
    EXPECT_EQ(v.If<std::string>()->size(), text.size());

    SaveValue copy(v);
    SaveValue moved(std::move(copy));
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(moved, v);
    SaveValue assigned = int32_t{5};
    assigned = v;
    const SaveValue& same = assigned;
    assigned = same;  // assigning a value to itself keeps it
    EXPECT_EQ(assigned.TextView(), text);
    assigned = SaveValue(int32_t{7});
    EXPECT_EQ(*assigned.If<int32_t>(), 7);
    EXPECT_FALSE(assigned.If<std::string>());

    SaveMap map;
    map.insert_or_assign("t", v);
    const auto back = SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(map));
    EXPECT_EQ(back->at("t").TextView(), text);
  }
  EXPECT_NE(SaveValue(std::string(17, 'y')), SaveValue(std::string(16, 'y')));
}

// A value replaced by something its own old value holds must not read freed memory.
TEST(SaveValueStorage, ANullTextPointerIsRefused) {
  const char* missing = nullptr;
  EXPECT_THROW(SaveValue{missing}, std::invalid_argument);
  EXPECT_EQ(SaveValue{""}.Kind(), SaveKind::String);
}

TEST(SaveValueStorage, AValueTakesWhatItsOldValueOwned) {
  SaveValue v = SaveValue::NewMap();
  v.AsMap()->insert_or_assign("child", SaveValue::NewMap());
  v.AsMap()->at("child").AsMap()->insert_or_assign("name", SaveValue(std::string(40, 'n')));
  v = v.AsMap()->at("child");
  EXPECT_EQ(v.AsMap()->at("name").TextView(), std::string(40, 'n'));

  SaveValue w = SaveValue::NewMap();
  w.AsMap()->insert_or_assign("text", SaveValue(std::string(30, 't')));
  w = std::move(w.AsMap()->at("text"));
  EXPECT_EQ(w.TextView(), std::string(30, 't'));

  SaveValue x = SaveValue::NewMap();
  x.AsMap()->insert_or_assign("inner", SaveValue::NewMap());
  x.AsMap()->at("inner").AsMap()->insert_or_assign("k", SaveValue(int32_t{1}));
  SaveMap taken;
  taken = std::move(*x.AsMap()->at("inner").AsMap());
  x = SaveValue();
  EXPECT_EQ(KeysOf(taken), std::vector<std::string>{"k"});

  // A text built again from a view of its own old bytes, whole or in part, in place or not.
  for (const std::string& text : {std::string("hello"), std::string(16, 'h'), std::string(40, 'l')}) {
    SaveValue t(text);
    t.Emplace<std::string>(t.TextView());
    EXPECT_EQ(t.TextView(), text);
    t.Emplace<std::string>(t.TextView().substr(1, 3));
    EXPECT_EQ(t.TextView(), text.substr(1, 3));
    // And its padding is clean again: it writes as the same text built afresh.
    EXPECT_EQ(SaveGameSerialization::ToBytes(SaveMap{{"t", t}}),
              SaveGameSerialization::ToBytes(SaveMap{{"t", SaveValue(text.substr(1, 3))}}));
  }
}

// A map read from a file keeps its first entries in its own allocation; growing, erasing,
// copying, moving and swapping it must behave as for any other map.
TEST(SaveValueStorage, MapsWithEntriesInTheirOwnBlock) {
  for (const size_t room : {size_t{1}, size_t{3}, size_t{20}}) {
    SCOPED_TRACE(room);
    auto map = SaveMap::MakeShared(room);
    std::vector<std::string> expected;
    for (int i = 0; i < 30; ++i) {
      const std::string key = std::string("k").append(std::to_string(i));
      map->insert_or_assign(key, SaveValue(std::string(20, static_cast<char>('a' + i % 26))));
      expected.push_back(key);
      if (i == 2) {
        map->erase("k1");
        expected.erase(expected.begin() + 1);
      }
    }
    ASSERT_EQ(KeysOf(*map), expected);
    EXPECT_EQ(map->at("k29").TextView(), std::string(20, 'd'));
    EXPECT_FALSE(map->contains("k1"));

    auto small = SaveMap::MakeShared(room);
    small->insert_or_assign("only", SaveValue(int32_t{3}));
    SaveMap copy(*small);
    SaveMap moved(std::move(*small));
    EXPECT_TRUE(small->empty());
    EXPECT_EQ(copy, moved);
    small->insert_or_assign("again", SaveValue(true));
    EXPECT_EQ(KeysOf(*small), std::vector<std::string>{"again"});

    SaveMap heap;
    heap.insert_or_assign("h", SaveValue(int32_t{1}));
    heap.swap(*small);
    EXPECT_EQ(KeysOf(heap), std::vector<std::string>{"again"});
    EXPECT_EQ(KeysOf(*small), std::vector<std::string>{"h"});
    moved = std::move(*map);
    EXPECT_EQ(KeysOf(moved), expected);
    EXPECT_EQ(moved.at("k0").TextView(), std::string(20, 'a'));
  }

  // Read from bytes, then edited and outlived by a copy of one of its entries.
  SaveMap record;
  record.insert_or_assign("id", SaveValue(int32_t{7}));
  record.insert_or_assign("name", SaveValue("Ferris wheel by the lake"));
  auto back = SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(record));
  ASSERT_EQ(*back, record);
  back->insert_or_assign("level", SaveValue(int32_t{2}));
  const SaveValue name = back->at("name");
  back.reset();
  EXPECT_EQ(name.TextView(), "Ferris wheel by the lake");
}

// The maps and lists of a tree read from bytes keep their first elements in their own block, and
// those blocks are carved from chunks shared by the whole tree. Each node must still grow, shrink,
// copy and move like any other, and outlive the rest of its tree, on any thread.
TEST(SaveValueStorage, NodesReadFromBytesLiveOnTheirOwn) {
  // Enough records to fill several chunks, each with a list of three numbers and a long text.
  SaveMap source;
  auto records = std::make_shared<SaveList>();
  for (int i = 0; i < 3000; ++i) {
    auto numbers = std::make_shared<SaveList>();
    numbers->items = {SaveValue(int32_t{i}), SaveValue(int32_t{i + 1}), SaveValue(int32_t{i + 2})};
    auto record = std::make_shared<SaveMap>();
    record->insert_or_assign("id", SaveValue(int32_t{i}));
    record->insert_or_assign("name", SaveValue("record number " + std::to_string(i) + " of the park"));
    record->insert_or_assign("numbers", SaveValue(numbers));
    records->items.push_back(SaveValue(record));
  }
  source.insert_or_assign("records", SaveValue(records));
  auto tree = SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(source));
  ASSERT_EQ(*tree, source);

  // Kept from the tree: the first and the last record, and the list of one in the middle.
  SaveItems& read = tree->at("records").AsList()->items;
  SaveValue first = read.front();
  const SaveValue last = read.back();
  const SaveValue list = read[1500].AsMap()->at("numbers");

  // Edited while the tree still stands: the list grows past its room, loses elements, is copied
  // and moved; the record gains entries past its room and loses one.
  SaveItems& items = list.AsList()->items;
  for (int i = 0; i < 20; ++i) items.push_back(SaveValue(std::string(30, static_cast<char>('a' + i))));
  items.erase(items.begin() + 1);
  items.pop_back();
  items.resize(10);
  const SaveItems copied = items;
  SaveItems moved = std::move(items);
  EXPECT_TRUE(items.empty());
  ASSERT_EQ(moved.size(), 10u);
  EXPECT_EQ(*moved[0].If<int32_t>(), 1500);
  EXPECT_EQ(*moved[1].If<int32_t>(), 1502);
  EXPECT_EQ(moved[2].TextView(), std::string(30, 'a'));
  EXPECT_EQ(moved[9].TextView(), std::string(30, 'h'));
  items = copied;
  EXPECT_EQ(items.size(), 10u);
  SaveMap& record = *first.AsMap();
  for (int i = 0; i < 20; ++i) record.insert_or_assign("extra" + std::to_string(i), SaveValue(int32_t{i}));
  record.erase("name");
  EXPECT_EQ(record.size(), 22u);
  EXPECT_EQ(*record.at("extra19").If<int32_t>(), 19);

  // The rest of the tree goes; what was kept still reads, and the last of it goes on another
  // thread.
  tree.reset();
  EXPECT_EQ(*record.at("id").If<int32_t>(), 0);
  EXPECT_EQ(*items[1].If<int32_t>(), 1502);
  EXPECT_EQ(last.AsMap()->at("name").TextView(), "record number 2999 of the park");
  std::thread([held = std::move(first)]() mutable { held = SaveValue(); }).join();
  EXPECT_EQ(*last.AsMap()->at("numbers").AsList()->items[2].If<int32_t>(), 3001);
}

}  // namespace
}  // namespace fernwake::persistence
