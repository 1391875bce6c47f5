#include "persistence/savegame/save_game_serialization.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "foundation/values/date_time.h"
#include "foundation/values/utf.h"

namespace fernwake::persistence {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(std::string_view text) {
  Bytes out;
  unsigned value = 0;
  int digits = 0;
  for (char c : text) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (d < 0) continue;
    value = value * 16 + static_cast<unsigned>(d);
    if (++digits == 2) {
      out.push_back(static_cast<uint8_t>(value));
      value = 0;
      digits = 0;
    }
  }
  return out;
}

std::shared_ptr<SaveMap> Map(std::initializer_list<std::pair<std::string, SaveValue>> entries) {
  auto map = std::make_shared<SaveMap>();
  for (const auto& [k, v] : entries) map->insert_or_assign(k, v);
  return map;
}

SaveValue List(std::initializer_list<SaveValue> items) {
  auto list = std::make_shared<SaveList>();
  list->items = items;
  return SaveValue(list);
}

SaveValue Array(std::initializer_list<SaveValue> items) {
  auto array = std::make_shared<SaveArray>();
  array->items = items;
  return SaveValue(array);
}

// The bytes of a root map holding one entry "v" with the value.
Bytes OneValue(const SaveValue& v) {
  auto bytes = SaveGameSerialization::ToBytes(*Map({{"v", v}}));
  return Bytes(bytes.begin() + 5, bytes.end());  // after 7B 01 24 01 76
}

std::string ReadError(const Bytes& bytes) {
  try {
    SaveGameSerialization::FromBytes(bytes);
  } catch (const SaveFormatError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(SaveGameSerialization, WorkedExampleBytesAndBase64) {
  auto root = Map({{"Name", "Zed"},
                   {"Level", int32_t{12}},
                   {"Items", List({"Zed", nullptr, true})},
                   {"Child", SaveValue(Map({{"Name", "Kit"}}))}});
  const Bytes expected = Hex(
      "7B 04 24 04 4E 61 6D 65 24 03 5A 65 64 24 05 4C 65 76 65 6C 69 00 00 00 0C"
      "24 05 49 74 65 6D 73 5B 03 23 01 6E 31 24 05 43 68 69 6C 64 7B 01 23 00 24 03 4B 69 74");
  ASSERT_EQ(expected.size(), 54u);
  EXPECT_EQ(SaveGameSerialization::ToBytes(*root), expected);
  EXPECT_EQ(SaveGameSerialization::ToBase64String(*root),
            "ewQkBE5hbWUkA1plZCQFTGV2ZWxpAAAADCQFSXRlbXNbAyMBbjEkBUNoaWxkewEjACQDS2l0");
  auto back = SaveGameSerialization::FromBase64String(
      "ewQkBE5hbWUkA1plZCQFTGV2ZWxpAAAADCQFSXRlbXNbAyMBbjEkBUNoaWxkewEjACQDS2l0");
  EXPECT_EQ(SaveValue(back), SaveValue(root));
  std::vector<std::string> keys;
  for (const auto& [k, v] : *back) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"Name", "Level", "Items", "Child"}));
}

TEST(SaveGameSerialization, SingleValueExamples) {
  // 2024-01-01 00:00:00 UTC: kind 1 in the top two bits over 638396640000000000 ticks.
  const int64_t utc2024 = (int64_t{1} << 62) | 638396640000000000;
  const struct {
    SaveValue value;
    const char* hex;
  } cases[] = {
      {1.5, "64 3F F8 00 00 00 00 00 00"},
      {1.5f, "66 3F C0 00 00"},
      {*decimal::FromBits(15, 0, 0, 1 << 16), "61 00 00 00 0F 00 00 00 00 00 00 00 00 00 01 00 00"},
      {utc2024, "6C 48 DC 0A 5C 99 00 C0 00"},
      {int8_t{-2}, "62 FE"},
      {uint8_t{200}, "42 C8"},
      {int16_t{-2}, "73 FF FE"},
      {uint16_t{0xABCD}, "53 AB CD"},
      {char16_t{0x20AC}, "63 20 AC"},
      {uint32_t{0xDEADBEEF}, "49 DE AD BE EF"},
      {uint64_t{0x0102030405060708}, "4C 01 02 03 04 05 06 07 08"},
      {false, "30"},
      {SaveValue(), "6E"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OneValue(c.value), Hex(c.hex)) << c.hex;
  }
}

TEST(SaveGameSerialization, EmptyRootAndLengthForms) {
  EXPECT_EQ(SaveGameSerialization::ToBytes(SaveMap()), Hex("7B 00"));
  EXPECT_EQ(SaveGameSerialization::ToBase64String(SaveMap()), "ewA=");
  // Strings of 127 and 128 bytes: the length switches from one byte to two.
  EXPECT_EQ(OneValue(std::string(127, 'x'))[1], 0x7F);
  const Bytes long128 = OneValue(std::string(128, 'x'));
  EXPECT_EQ(long128[1], 0x80);
  EXPECT_EQ(long128[2], 0x01);
  // 300 elements: AC 02.
  auto list = std::make_shared<SaveList>();
  list->items.resize(300);
  const Bytes many = OneValue(SaveValue(list));
  EXPECT_EQ(Bytes(many.begin(), many.begin() + 3), Hex("5B AC 02"));
}

TEST(SaveGameSerialization, ReadsLengthsAtTheirLimits) {
  // A root map whose one entry holds an array; the array's declared count is what is tested.
  // Such counts cannot be satisfied by the bytes present, so they end the read at once.
  const struct {
    const char* length;
    const char* error;
  } cases[] = {
      {"FF FF FF FF 0F", "Unexpected end of stream."},  // 4294967295
      {"FF FF FF FF 8F", "Invalid length."},
      {"80 80 80 80 1F", "Unexpected end of stream."},  // 4026531840
      {"80", "Unexpected end of stream."},
  };
  for (const auto& c : cases) {
    Bytes bytes = Hex("7B 01 24 01 76 5D");
    const Bytes length = Hex(c.length);
    bytes.insert(bytes.end(), length.begin(), length.end());
    EXPECT_EQ(ReadError(bytes), c.error) << c.length;
  }
  // The same lengths as string-table indexes show the decoded value in the bounds check, and
  // the fifth byte counts only with its low four bits: 80 80 80 80 10 is 0, a valid index.
  EXPECT_EQ(ReadError(Hex("7B 01 24 01 76 23 FF FF FF FF 0F")), "String table index out of bounds.");
  auto map = SaveGameSerialization::FromBytes(Hex("7B 01 24 01 76 23 80 80 80 80 10"));
  EXPECT_EQ(*map->at("v").If<std::string>(), "v");
}

// References of two bytes and more, as a park's save holds them by the thousand: a root map whose
// "v" lists 200 texts (table indexes 1 to 200), then "w" (index 201) refers to one by the bytes
// given.
TEST(SaveGameSerialization, ReadsReferencesOfEveryWidth) {
  Bytes prefix = Hex("7B 02 24 01 76 5B C8 01");
  for (int i = 0; i < 200; ++i) {
    const std::string text = "t" + std::to_string(i);
    prefix.push_back('$');
    prefix.push_back(static_cast<uint8_t>(text.size()));
    prefix.insert(prefix.end(), text.begin(), text.end());
  }
  const Bytes key = Hex("24 01 77");
  prefix.insert(prefix.end(), key.begin(), key.end());
  const struct {
    const char* reference;
    const char* text;  // or the error
  } cases[] = {
      {"23 7F", "t126"},
      {"23 80 01", "t127"},
      {"23 81 01", "t128"},
      {"23 80 00", "v"},  // an over-long 0
      {"23 C8 01", "t199"},
      {"23 C9 01", "w"},
      {"23 CA 01", "String table index out of bounds."},
      {"23 80 80 00", "v"},
      {"23 C9 81 00", "w"},
      {"23 81", "Unexpected end of stream."},
      {"23 81 81", "Unexpected end of stream."},
  };
  for (const auto& c : cases) {
    Bytes bytes = prefix;
    const Bytes reference = Hex(c.reference);
    bytes.insert(bytes.end(), reference.begin(), reference.end());
    std::string read;
    try {
      read = *SaveGameSerialization::FromBytes(bytes)->at("w").If<std::string>();
    } catch (const SaveFormatError& e) {
      read = e.what();
    }
    EXPECT_EQ(read, c.text) << c.reference;
  }
}

TEST(SaveGameSerialization, ReaderMessages) {
  const struct {
    const char* hex;
    const char* error;
  } cases[] = {
      {"", "Unexpected end of stream."},
      {"6E", "Stream doesn't start with root dictionary."},
      {"69 00 00 00 01", "Stream doesn't start with root dictionary."},
      {"5B 00", "Stream doesn't start with root dictionary."},
      {"78", "Unknown type (x) encountered."},
      {"7B 01 24 01 76 78", "Unknown type (x) encountered."},
      {"7B 01 24 01 76 23 01", "String table index out of bounds."},  // index == strings read so far
      {"7B 01 23 00 30", "String table index out of bounds."},
      {"7B 01 24 01 76 69 00 00", "Unexpected end of stream."},
      {"7B 01 24 01 76 62", "Unexpected end of stream."},
      {"7B 01 24 01 76 61 00 00 00 0F 00 00 00 00 00 00", "Unexpected end of stream."},
      {"7B 01 24 05 41 42", "Unexpected end of stream."},
      {"7B 02 24 01 76 30", "Unexpected end of stream."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadError(Hex(c.hex)), c.error) << c.hex;
  }
}

TEST(SaveGameSerialization, RefusesBadKeysAndDecimals) {
  const char* cases[] = {
      "7B 01 6E 30",                                              // null key
      "7B 01 69 00 00 00 01 30",                                  // int key
      "7B 02 24 01 6B 30 23 00 31",                               // repeated key
      "7B 01 24 01 76 61 00 00 00 01 00 00 00 00 00 00 00 00 00 1D 00 00",  // scale 29
      "7B 01 24 01 76 61 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 01",  // stray flag bit
  };
  for (const char* hex : cases) {
    EXPECT_THROW(SaveGameSerialization::FromBytes(Hex(hex)), SaveFormatError) << hex;
  }
  EXPECT_THROW(SaveGameSerialization::FromBase64String("not base64!"), SaveFormatError);
}

// The reader finds a repeated key by the key's text, however the map's entries are interleaved
// with nested containers that hold the same keys, and whichever table entries hold the text.
TEST(SaveGameSerialization, RepeatedKeysAreFoundBesideNestedContainers) {
  struct Case {
    const char* hex;
    bool repeated;
  };
  const Case cases[] = {
      {"7B 02 24 01 61 7B 01 23 00 6E 23 00 6E", true},           // {a: {a: null}, a: null}
      {"7B 02 24 01 61 5B 01 7B 01 23 00 6E 23 00 6E", true},     // {a: [{a: null}], a: null}
      {"7B 02 24 01 61 7B 00 24 01 61 6E", true},                 // {a: {}, a (a new text again)}
      {"7B 03 24 01 76 24 01 61 24 01 61 6E 23 01 6E", true},     // {v: "a", a: null, a (the value's text)}
      {"7B 01 24 01 6C 5B 02 7B 01 24 01 61 6E 7B 01 23 01 6E", false},  // records with the same key
      {"7B 02 24 01 6D 7B 01 24 01 61 6E 23 01 6E", false},       // {m: {a: null}, a: null}
      {"7B 02 24 01 61 6E 24 01 6D 7B 01 23 00 6E", false},       // {a: null, m: {a: null}}
  };
  for (const Case& c : cases) {
    const std::string error = ReadError(Hex(c.hex));
    if (c.repeated) {
      EXPECT_EQ(error, "The key 'a' appears twice in one map.") << c.hex;
    } else {
      EXPECT_EQ(error, "(no error)") << c.hex;
    }
  }
}

TEST(SaveGameSerialization, IgnoresBytesAfterTheRoot) {
  auto map = SaveGameSerialization::FromBytes(Hex("7B 00 FF FF 78"));
  EXPECT_TRUE(map->empty());
}

TEST(SaveGameSerialization, StringTableSharesKeysAndValuesAcrossTheTree) {
  auto root = Map({{"a", "A"},
                   {"A", "a"},
                   {"list", List({"a", "", "", SaveValue(Map({{"A", "list"}}))})}});
  const Bytes expected = Hex(
      "7B 03 24 01 61 24 01 41 23 01 23 00 24 04 6C 69 73 74"
      "5B 04 23 00 24 00 23 03 7B 01 23 01 23 02");
  EXPECT_EQ(SaveGameSerialization::ToBytes(*root), expected);
  EXPECT_EQ(SaveValue(SaveGameSerialization::FromBytes(expected)), SaveValue(root));
}

TEST(SaveGameSerialization, StringTableTellsAllNearlyEqualTextsApart) {
  // Texts of every length up to 40 bytes that differ in one byte at every position, written over
  // several calls (the writer reuses its table between calls).
  for (int round = 0; round < 3; ++round) {
    auto list = std::make_shared<SaveList>();
    for (size_t n = 0; n <= 40; ++n) {
      const std::string base(n, static_cast<char>('a' + round));
      list->items.push_back(SaveValue(base));
      for (size_t at = 0; at < n; ++at) {
        std::string changed = base;
        changed[at] = 'Z';
        list->items.push_back(SaveValue(changed));
        list->items.push_back(SaveValue(changed));  // a repeat, written as a reference
      }
    }
    auto root = Map({{"texts", SaveValue(list)}});
    EXPECT_EQ(SaveValue(SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*root))), SaveValue(root));
  }
}

// Thousands of texts, short and long, each written again later: the table grows while it is
// filled and every repeat must still come out as a reference to the text's first index.
TEST(SaveGameSerialization, StringTableKeepsEveryIndexAsItGrows) {
  auto putLength = [](Bytes& out, uint32_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<uint8_t>(v | 0x80));
    out.push_back(static_cast<uint8_t>(v));
  };
  for (size_t count : {size_t{3000}, size_t{9000}}) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
      std::string text = "name " + std::to_string(i);
      if (i % 3 == 0) text += " of a building with a long title";
      texts.push_back(text);
    }
    auto list = std::make_shared<SaveList>();
    for (const std::string& t : texts) list->items.push_back(SaveValue(t));
    for (size_t i = count; i-- > 0;) list->items.push_back(SaveValue(texts[i]));
    auto root = Map({{"l", SaveValue(list)}});

    // Index 0 is the key "l"; text i is index i + 1.
    Bytes expected = Hex("7B 01 24 01 6C 5B");
    putLength(expected, static_cast<uint32_t>(2 * count));
    for (const std::string& t : texts) {
      expected.push_back('$');
      putLength(expected, static_cast<uint32_t>(t.size()));
      expected.insert(expected.end(), t.begin(), t.end());
    }
    for (size_t i = count; i-- > 0;) {
      expected.push_back('#');
      putLength(expected, static_cast<uint32_t>(i + 1));
    }
    EXPECT_EQ(SaveGameSerialization::ToBytes(*root), expected) << count << " texts";
  }
}

TEST(SaveGameSerialization, RecordsWithKeysInChangingOrder) {
  auto list = std::make_shared<SaveList>();
  list->items = {SaveValue(Map({{"a", nullptr}, {"b", nullptr}})), SaveValue(Map({{"b", nullptr}, {"a", nullptr}})),
                 SaveValue(Map({{"a", nullptr}, {"c", nullptr}}))};
  auto root = Map({{"l", SaveValue(list)}});
  EXPECT_EQ(SaveGameSerialization::ToBytes(*root),
            Hex("7B 01 24 01 6C 5B 03"
                "7B 02 24 01 61 6E 24 01 62 6E"
                "7B 02 23 02 6E 23 01 6E"
                "7B 02 23 01 6E 24 01 63 6E"));
}

TEST(SaveGameSerialization, RoundTripsEveryKindExactly) {
  const float nanF = std::bit_cast<float>(0x7FC01234u);
  const double nanD = std::bit_cast<double>(0xFFF8000000ABCDEFull);
  auto root = Map({
      {"null", nullptr},
      {"false", false},
      {"true", true},
      {"sbyte", int8_t{-128}},
      {"byte", uint8_t{255}},
      {"short", int16_t{-32768}},
      {"ushort", uint16_t{65535}},
      {"char", char16_t{0xD800}},
      {"int", std::numeric_limits<int32_t>::min()},
      {"uint", std::numeric_limits<uint32_t>::max()},
      {"long", std::numeric_limits<int64_t>::min()},
      {"ulong", std::numeric_limits<uint64_t>::max()},
      {"float", nanF},
      {"negzero", -0.0f},
      {"double", nanD},
      {"negzeroD", -0.0},
      {"decimal", *decimal::Parse("1.50")},
      {"bigdecimal", *decimal::FromBits(-1, -1, -1, static_cast<int32_t>(0x801C0000u))},
      {"string", "Grüße, 世界 🎡"},
      {"empty", ""},
      {"list", List({int32_t{1}, nullptr, List({})})},
      {"array", Array({"x", nullptr, Array({})})},
      {"map", SaveValue(Map({{"inner", int64_t{5}}}))},
  });
  auto back = SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*root));
  EXPECT_EQ(SaveValue(back), SaveValue(root));
  EXPECT_EQ(back->at("list").Kind(), SaveKind::List);
  EXPECT_EQ(back->at("array").Kind(), SaveKind::Array);
  EXPECT_EQ(back->at("decimal").If<decimal>()->ToString(), "1.50");
  EXPECT_EQ(std::bit_cast<uint32_t>(*back->at("float").If<float>()), 0x7FC01234u);
  EXPECT_TRUE(std::signbit(*back->at("negzeroD").If<double>()));
}

TEST(SaveGameSerialization, MalformedTextBecomesReplacementCharacter) {
  // Read: a stray continuation byte inside a stored string.
  auto map = SaveGameSerialization::FromBytes(Hex("7B 01 24 01 76 24 03 41 80 42"));
  EXPECT_EQ(*map->at("v").If<std::string>(), "A\xEF\xBF\xBD" "B");
  // Write: a lone surrogate half (as CESU bytes) goes out as U+FFFD.
  const Bytes bytes = OneValue(std::string("\xED\xA0\x80"));
  EXPECT_EQ(bytes[0], '$');
  const std::string written(bytes.begin() + 2, bytes.end());
  EXPECT_EQ(written.find("\xED"), std::string::npos);
  EXPECT_NE(written.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(SaveGameSerialization, ReaderRefusesDeepNestingWithClearError) {
  // 100000 nested lists would overflow the stack of a naive reader.
  Bytes bytes = Hex("7B 01 24 01 76");
  for (int i = 0; i < 100000; ++i) {
    bytes.push_back('[');
    bytes.push_back(1);
  }
  bytes.push_back('n');
  EXPECT_EQ(ReadError(bytes), "Save data is nested deeper than 256 levels.");

  // The limit itself is accepted: root map plus 255 lists.
  Bytes ok = Hex("7B 01 24 01 76");
  for (int i = 0; i < SaveGameSerialization::MaxDepth - 1; ++i) {
    ok.push_back('[');
    ok.push_back(1);
  }
  ok.push_back('n');
  EXPECT_NO_THROW(SaveGameSerialization::FromBytes(ok));
}

TEST(SaveGameSerialization, HugeDeclaredCountsFailWithoutAllocating) {
  // Maps, lists, arrays and strings claiming two billion elements in a 10-byte stream.
  const char* cases[] = {"7B 01 24 01 76 7B FF FF FF FF 07", "7B 01 24 01 76 5B FF FF FF FF 07",
                         "7B 01 24 01 76 5D FF FF FF FF 07", "7B 01 24 01 76 24 FF FF FF FF 07",
                         "7B FF FF FF FF 07"};
  for (const char* hex : cases) {
    EXPECT_EQ(ReadError(Hex(hex)), "Unexpected end of stream.") << hex;
  }
}

std::string WriteFailure(const SaveMap& root) {
  try {
    SaveGameSerialization::ToBytes(root);
  } catch (const SaveSerializationError& e) {
    return DescribeFailure(e);
  }
  return "(no error)";
}

TEST(SaveGameSerialization, WriterRefusesCyclesAndTooDeepTrees) {
  auto self = std::make_shared<SaveMap>();
  self->insert_or_assign("me", SaveValue(self));
  EXPECT_EQ(WriteFailure(*self),
            "SerializeObject exception of object of type map ---> "
            "Can't serialize a map, list or array that contains itself.");
  self->clear();  // break the cycle so the map is freed

  auto list = std::make_shared<SaveList>();
  auto holder = Map({{"list", SaveValue(list)}});
  list->items.push_back(SaveValue(holder));
  EXPECT_NE(WriteFailure(*holder).find("contains itself"), std::string::npos);
  list->items.clear();

  // The same map twice side by side is no cycle.
  auto shared = Map({{"x", int32_t{1}}});
  auto twice = Map({{"a", SaveValue(shared)}, {"b", SaveValue(shared)}});
  EXPECT_EQ(WriteFailure(*twice), "(no error)");

  auto deep = std::make_shared<SaveMap>();
  SaveMap* at = deep.get();
  for (int i = 0; i < SaveGameSerialization::MaxDepth; ++i) {
    auto child = std::make_shared<SaveMap>();
    at->insert_or_assign("c", SaveValue(child));
    at = child.get();
  }
  EXPECT_NE(WriteFailure(*deep).find("nested deeper than 256 levels"), std::string::npos);
}

// A caller that saves often hands the writer one vector each time: whatever it held before (a
// longer save, a shorter one, a failed one) must not show in the bytes of the next.
TEST(SaveGameSerialization, AReusedOutputVectorHoldsExactlyTheLastSave) {
  auto big = std::make_shared<SaveMap>();
  auto records = std::make_shared<SaveList>();
  for (int i = 0; i < 5000; ++i) {
    records->items.push_back(SaveValue(Map({{"id", int32_t{i}}, {"name", "n" + std::to_string(i)}})));
  }
  big->insert_or_assign("records", SaveValue(records));
  auto small = Map({{"Name", "Zed"}});
  auto self = std::make_shared<SaveMap>();
  self->insert_or_assign("me", SaveValue(self));

  std::vector<uint8_t> out;
  for (const SaveMap* tree : {small.get(), big.get(), small.get(), big.get(), big.get()}) {
    SaveGameSerialization::ToBytes(*tree, out);
    EXPECT_EQ(out, SaveGameSerialization::ToBytes(*tree));
  }
  EXPECT_THROW(SaveGameSerialization::ToBytes(*self, out), SaveSerializationError);
  EXPECT_TRUE(out.empty());
  SaveGameSerialization::ToBytes(*small, out);
  EXPECT_EQ(out, Hex("7B 01 24 04 4E 61 6D 65 24 03 5A 65 64"));
  self->clear();  // break the cycle so the map is freed
}

// A stream whose writes start failing after a number of bytes, like a full disk.
class FailingStream : public SaveOutputStream {
 public:
  explicit FailingStream(size_t budget) : budget_(budget) {}
  void WriteByte(uint8_t b) override { Write(std::span<const uint8_t>(&b, 1)); }
  void Write(std::span<const uint8_t> bytes) override {
    if (bytes.size() > budget_) throw std::runtime_error("Disk full. Path /x");
    budget_ -= bytes.size();
    written.insert(written.end(), bytes.begin(), bytes.end());
  }
  std::vector<uint8_t> written;

 private:
  size_t budget_;
};

// Malformed keys are written repaired; two keys of one map that would read back as the same text
// make the reader refuse the whole save, so the writer refuses the map instead, whichever record
// of a list holds them and whatever the records before it held.
TEST(SaveGameSerialization, WriterRefusesKeysThatReadBackAsTheSameText) {
  const std::string replacement = "\xEF\xBF\xBD";
  const std::string refused = "SerializeObject exception of object of type string ---> "
                              "Can't serialize a map with two keys that read back as the same text '" +
                              replacement + "'.";
  EXPECT_EQ(WriteFailure(*Map({{"\xC3", 1}, {"\xC4", 2}})), refused);
  EXPECT_EQ(WriteFailure(*Map({{replacement, 1}, {"\xFF", 2}})), refused);
  EXPECT_EQ(WriteFailure(*Map({{"\xFF", 1}, {replacement, 2}})), refused);

  // The last record holds two such keys, each at the place where an earlier record held it.
  auto records = std::make_shared<SaveList>();
  records->items = {SaveValue(Map({{"k", 0}, {"\xC4", 1}})), SaveValue(Map({{"\xC3", 1}})),
                    SaveValue(Map({{"\xC3", 1}, {"\xC4", 2}}))};
  EXPECT_EQ(WriteFailure(*Map({{"r", SaveValue(records)}})), refused);

  // Thousands of malformed keys that stay distinct once repaired are written, and read back so.
  auto many = std::make_shared<SaveMap>();
  for (int i = 0; i < 5000; ++i) many->insert_or_assign(std::string("\xFF").append(std::to_string(i)), SaveValue(i));
  const auto manyBack = SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*many));
  ASSERT_EQ(manyBack->size(), 5000u);
  EXPECT_EQ(*manyBack->at(replacement + "4999").If<int32_t>(), 4999);

  // One repaired key per map is fine, and reads back repaired.
  records->items.pop_back();
  const auto back = SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*Map({{"r", SaveValue(records)}})));
  EXPECT_EQ(*back->at("r").AsList()->items[0].AsMap()->at(replacement).If<int32_t>(), 1);
  EXPECT_EQ(*back->at("r").AsList()->items[1].AsMap()->at(replacement).If<int32_t>(), 1);
}

TEST(SaveGameSerialization, WriteFailureIsWrappedOnceAtTheInnermostValue) {
  auto root = Map({{"Name", "Zed"}, {"Level", int32_t{12}}});
  // 7B 02 | 24 04 Name | 24 03 Zed | 24 05 Level are 20 bytes; the int does not fit.
  FailingStream stream(20);
  try {
    SaveGameSerialization::Serialize(stream, *root);
    FAIL() << "no failure";
  } catch (const SaveSerializationError& e) {
    EXPECT_EQ(DescribeFailure(e),
              "SerializeObject exception of object of type int ---> Disk full. Path /x");
  }
  // What was written before the failure stays in the stream.
  EXPECT_EQ(stream.written.size(), 20u);

  FailingStream none(0);
  try {
    SaveGameSerialization::Serialize(none, *root);
  } catch (const SaveSerializationError& e) {
    EXPECT_STREQ(e.what(), "SerializeObject exception of object of type map");
  }
}

TEST(SaveGameSerialization, StreamFormsMatchMemoryForms) {
  auto root = Map({{"Name", "Zed"}, {"Items", List({"Zed", 2.5, std::string(70000, 'q')})}});
  FailingStream out(1 << 20);
  SaveGameSerialization::Serialize(out, *root);
  EXPECT_EQ(out.written, SaveGameSerialization::ToBytes(*root));

  class BytesStream : public SaveInputStream {
   public:
    explicit BytesStream(Bytes b) : bytes_(std::move(b)) {}
    int ReadByte() override { return at_ < bytes_.size() ? bytes_[at_++] : -1; }
    size_t Read(std::span<uint8_t> dst) override {
      // Hand out at most 7 bytes per call, like a slow pipe.
      const size_t n = std::min({dst.size(), bytes_.size() - at_, size_t{7}});
      std::memcpy(dst.data(), bytes_.data() + at_, n);
      at_ += n;
      return n;
    }
    size_t at_ = 0;

   private:
    Bytes bytes_;
  };
  Bytes bytes = out.written;
  bytes.push_back(0x99);  // not part of the value
  BytesStream in(bytes);
  EXPECT_EQ(SaveValue(SaveGameSerialization::Deserialize(in)), SaveValue(root));
  EXPECT_EQ(in.at_, bytes.size() - 1);  // positioned right after the value

  BytesStream huge(Hex("7B 01 24 FF FF FF FF 07"));
  EXPECT_THROW(SaveGameSerialization::Deserialize(huge), SaveFormatError);
}

// The in-memory writer takes short cuts for records (keys repeated from the last map at the same
// depth, texts kept in place, plain ASCII names and identifiers); the stream writer takes none. Both
// must write the same bytes for records whose keys and texts have every length up to 50, repeat or
// nearly repeat, hold non-ASCII or malformed bytes at any place, and fall at any offset of the
// output buffer.
TEST(SaveGameSerialization, RecordShortCutsWriteWhatTheGeneralWriterWrites) {
  std::vector<std::string> texts;
  for (size_t n = 0; n <= 50; ++n) {
    const std::string base(n, 'k');
    texts.push_back(base);
    for (size_t at = 0; at < n; at += (n <= 9 ? 1 : 3)) {
      std::string changed = base;
      changed[at] = 'Z';
      texts.push_back(changed);
      changed[at] = '\0';
      texts.push_back(changed);
      changed[at] = static_cast<char>(0xC3);  // malformed on its own, well-formed before 0xA9
      texts.push_back(changed);
      if (at + 1 < n) {
        changed[at + 1] = static_cast<char>(0xA9);
        texts.push_back(changed);
      }
    }
  }
  // Malformed texts are read back as U+FFFD: the tree expected back is built from the texts as the
  // reader will give them.
  auto sanitized = [](const std::string& t) { return foundation::Utf16ToUtf8(foundation::Utf8ToUtf16(t)); };
  auto build = [&](size_t shift, const std::function<std::string(const std::string&)>& text) {
    auto list = std::make_shared<SaveList>();
    // A text key of `shift` bytes first moves every later byte by that much.
    list->items.push_back(SaveValue(Map({{std::string(shift, 's'), nullptr}})));
    for (size_t i = 0; i < texts.size(); ++i) {
      auto record = std::make_shared<SaveMap>();
      // Mostly the same keys as the last record, sometimes one of another length or content.
      record->insert_or_assign("id", SaveValue(static_cast<int32_t>(i)));
      record->insert_or_assign(i % 7 == 0 ? text(texts[i]) : std::string("name"), SaveValue(text(texts[i])));
      // Compared with the last record's key here, which nearly equals it.
      record->insert_or_assign(text(texts[i]), SaveValue(text(texts[(i * 11) % texts.size()])));
      record->insert_or_assign("kind", SaveValue(text(texts[i % 9])));
      record->insert_or_assign("again", SaveValue(text(texts[i / 2])));
      if (i % 4 == 0) record->insert_or_assign("at", SaveValue(decimal(static_cast<int64_t>(i))));
      // A key first written after hundreds of texts: its reference takes more than one length byte.
      if (i >= 300) record->insert_or_assign("late", SaveValue(static_cast<int64_t>(i)));
      if (i % 5 == 0) record->insert_or_assign("inner", SaveValue(Map({{"name", SaveValue(text(texts[i]))}})));
      list->items.push_back(SaveValue(record));
    }
    return Map({{"records", SaveValue(list)}});
  };
  for (size_t shift = 0; shift < 40; shift += 13) {
    auto root = build(shift, [](const std::string& t) { return t; });
    FailingStream stream(size_t{1} << 26);
    SaveGameSerialization::Serialize(stream, *root);
    const Bytes memory = SaveGameSerialization::ToBytes(*root);
    ASSERT_EQ(memory, stream.written) << "shift " << shift;
    EXPECT_EQ(SaveValue(SaveGameSerialization::FromBytes(memory)), SaveValue(build(shift, sanitized))) << "shift " << shift;
  }
}

TEST(SaveValue, RefusesKindsTheFormatCannotCarry) {
  static_assert(!std::is_constructible_v<SaveValue, foundation::DateTime>);
  static_assert(!std::is_constructible_v<SaveValue, std::vector<int32_t>>);
  static_assert(!std::is_constructible_v<SaveValue, SaveKind>);
  static_assert(!std::is_constructible_v<SaveValue, char>);
  static_assert(std::is_constructible_v<SaveValue, int32_t>);
}

TEST(SaveValue, ToStringPrintsCompactTree) {
  auto root = Map({{"Name", "Zed"}, {"Items", List({int32_t{1}, int32_t{2}})}});
  EXPECT_EQ(SaveValue(root).ToString(), "{Name:Zed,Items:[1,2]}");
}

}  // namespace
}  // namespace fernwake::persistence
