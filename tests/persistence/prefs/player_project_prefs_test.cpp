/*
 * Checks how preferences are turned into stored entries and back, first through the static
 * accessors and then through objects that cache one value. A scoped override puts an in-memory
 * store behind the static calls, so a test can write through the API and inspect the raw entry, or
 * plant a raw entry and read it through the API. The last part draws the edit rows with a scripted
 * row that returns prepared input and logs what it was asked to show.
 */
#include "persistence/prefs/player_project_prefs.h"

#include <gtest/gtest.h>

#include <array>

#include "host/core/log.h"

namespace fernwake::persistence {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;

// The gap before Voice keeps value and position apart: its value is 5 but its index among the
// names is 2, so mixing up the two makes a test fail.
enum class Channel { Music = 0, Sfx = 1, Voice = 5 };
constexpr std::array<EnumName<Channel>, 3> kChannelNames{{{Channel::Music, "Music"}, {Channel::Sfx, "Sfx"},
                                                          {Channel::Voice, "Voice"}}};
// The unnamed parameter only selects the overload for the enum type. The returned span stays valid
// because the table has static storage.
constexpr std::span<const EnumName<Channel>> EnumNames(Channel) { return kChannelNames; }

// Each named value except None is a single bit, so a combination such as 5 splits in just one way,
// into Read (1) and Exec (4).
enum class Perm { None = 0, Read = 1, Write = 2, Exec = 4 };
constexpr std::array<EnumName<Perm>, 4> kPermNames{
    {{Perm::None, "None"}, {Perm::Read, "Read"}, {Perm::Write, "Write"}, {Perm::Exec, "Exec"}}};
constexpr std::span<const EnumName<Perm>> EnumNames(Perm) { return kPermNames; }
constexpr bool EnumIsFlags(Perm) { return true; }

// The store is declared before the scope that refers to it, so the override ends before the store
// is destroyed.
class PlayerProjectPrefsTest : public ::testing::Test {
 protected:
  host::MemoryPrefStore store;
  host::ScopedEnginePrefs scope{store};
};

TEST_F(PlayerProjectPrefsTest, BoolIsAnIntegerAndOnlyPositiveIsTrue) {
  PlayerProjectPrefs::SetBool("b", true);
  EXPECT_EQ(store.GetInt("b"), 1);
  PlayerProjectPrefs::SetBool("b", false);
  // The default of 9 tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetInt("b", 9), 0);
  for (auto [stored, expected] : {std::pair{7, true}, {1, true}, {0, false}, {-3, false}}) {
    store.SetInt("b", stored);
    // The default is the opposite of the expected value, so falling back to it cannot pass for a
    // correct read. For a stored 7 the default is false and the result must be true.
    EXPECT_EQ(PlayerProjectPrefs::GetBool("b", !expected), expected) << stored;
  }
  EXPECT_TRUE(PlayerProjectPrefs::GetBool("missing", true));
  EXPECT_FALSE(PlayerProjectPrefs::GetBool("missing", false));
}

TEST_F(PlayerProjectPrefsTest, LongIsInvariantTextAndReadsWithTheNumberStyle) {
  // The lowest value has no positive counterpart in 64 bits, so a reader that parses the digits
  // first and negates afterwards would overflow here.
  PlayerProjectPrefs::SetLong("l", INT64_MIN);
  EXPECT_EQ(store.GetString("l"), "-9223372036854775808");
  EXPECT_EQ(PlayerProjectPrefs::GetLong("l", 0), INT64_MIN);
  PlayerProjectPrefs::SetLong("l", INT64_MAX);
  EXPECT_EQ(PlayerProjectPrefs::GetLong("l", 0), INT64_MAX);

  // The reads below use -1 as the default, so -1 means the text was rejected. Outer white space, a
  // leading sign and a comma between digits are accepted; a leading comma, a space after the sign,
  // a fraction and a number one past INT64_MAX are not.
  struct Case {
    const char* stored;
    int64_t expected;
  } cases[] = {
      {" 1,000 ", 1000},  {"\t+42\n", 42}, {"-7", -7},      {"12abc", -1},
      {"", -1},           {",100", -1},    {"1.5", -1},     {"9223372036854775808", -1},
      {"- 5", -1},        {"--5", -1},     {"0", 0},
  };
  for (const Case& c : cases) {
    store.SetString("l", c.stored);
    EXPECT_EQ(PlayerProjectPrefs::GetLong("l", -1), c.expected) << '"' << c.stored << '"';
  }
  store.SetInt("l", 5);  // another kind reads as missing
  EXPECT_EQ(PlayerProjectPrefs::GetLong("l", -1), -1);
  EXPECT_EQ(PlayerProjectPrefs::GetLong("missing", 3), 3);
}

TEST_F(PlayerProjectPrefsTest, DateTimeKeepsInstantAndKind) {
  const DateTime utc(638000000000000000, DateTimeKind::Utc);
  PlayerProjectPrefs::SetDateTime("d", utc);
  // One decimal number carries both ticks and kind, which is why the kind survives the round trip.
  EXPECT_EQ(store.GetString("d"), std::to_string(utc.ToBinary()));
  DateTime back = PlayerProjectPrefs::GetDateTime("d", DateTime());
  EXPECT_EQ(back.Ticks(), utc.Ticks());
  EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

  const DateTime unspecified(12345, DateTimeKind::Unspecified);
  PlayerProjectPrefs::SetDateTime("d", unspecified);
  back = PlayerProjectPrefs::GetDateTime("d", DateTime());
  EXPECT_EQ(back.Ticks(), 12345);
  EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);

  const DateTime local = utc.ToLocalTime();
  PlayerProjectPrefs::SetDateTime("d", local);
  back = PlayerProjectPrefs::GetDateTime("d", DateTime());
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  // Compared in UTC because the local ticks depend on the time zone of the machine running the
  // test.
  EXPECT_EQ(back.ToUniversalTime().Ticks(), utc.Ticks());
}

// Only a number that parses but is no valid date is worth a warning. Text that is not a number and
// a missing key give the default silently, so the count is still 1 at the end.
TEST_F(PlayerProjectPrefsTest, DateTimeOutsideTheBinaryRangeWarnsAndGivesTheDefault) {
  const DateTime fallback(777, DateTimeKind::Utc);
  const int64_t beyond = DateTime::MaxTicks + 1;  // unspecified kind, ticks past the end
  store.SetString("d", std::to_string(beyond));
  host::LogCapture log;
  EXPECT_EQ(PlayerProjectPrefs::GetDateTime("d", fallback).Ticks(), 777);
  ASSERT_EQ(log.Count(host::LogLevel::Warning), 1u);
  EXPECT_EQ(log.Texts(host::LogLevel::Warning)[0], "Failed to parse d DateTime from binary " + std::to_string(beyond));

  store.SetString("d", "not a number");
  EXPECT_EQ(PlayerProjectPrefs::GetDateTime("d", fallback).Ticks(), 777);
  EXPECT_EQ(PlayerProjectPrefs::GetDateTime("missing", fallback).Ticks(), 777);
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 1u);
}

TEST_F(PlayerProjectPrefsTest, EnumIsItsNameAndReadsIgnoringCase) {
  PlayerProjectPrefs::SetEnum("e", Channel::Voice);
  EXPECT_EQ(store.GetString("e"), "Voice");
  EXPECT_EQ(PlayerProjectPrefs::GetEnum("e", Channel::Music), Channel::Voice);

  // Names match without regard to case or outer spaces, and a number is read as the value itself,
  // so "1" gives Sfx. Unknown or empty text gives the default.
  struct Case {
    const char* stored;
    Channel expected;
  } cases[] = {{"sFX", Channel::Sfx}, {"  voice ", Channel::Voice}, {"1", Channel::Sfx},
               {"Loud", Channel::Music}, {"", Channel::Music}};
  for (const Case& c : cases) {
    store.SetString("e", c.stored);
    EXPECT_EQ(PlayerProjectPrefs::GetEnum("e", Channel::Music), c.expected) << c.stored;
  }
  // An unnamed value is written as its number and reads back as it.
  PlayerProjectPrefs::SetEnum("e", static_cast<Channel>(9));
  EXPECT_EQ(store.GetString("e"), "9");
  EXPECT_EQ(PlayerProjectPrefs::GetEnum("e", Channel::Music), static_cast<Channel>(9));
}

TEST_F(PlayerProjectPrefsTest, FlagCombinationsAreNamesJoinedByComma) {
  PlayerProjectPrefs::SetEnum("p", static_cast<Perm>(5));
  EXPECT_EQ(store.GetString("p"), "Read, Exec");
  EXPECT_EQ(PlayerProjectPrefs::GetEnum("p", Perm::None), static_cast<Perm>(5));
  // Order, case and the space after the comma do not matter when reading: Write (2) and Read (1)
  // give 3.
  store.SetString("p", "write,READ");
  EXPECT_EQ(PlayerProjectPrefs::GetEnum("p", Perm::None), static_cast<Perm>(3));
  PlayerProjectPrefs::SetEnum("p", Perm::None);
  EXPECT_EQ(store.GetString("p"), "None");
}

TEST_F(PlayerProjectPrefsTest, HasAndDeleteKey) {
  EXPECT_FALSE(PlayerProjectPrefs::HasKey("k"));
  PlayerProjectPrefs::SetFloat("k", 0.5f);
  EXPECT_TRUE(PlayerProjectPrefs::HasKey("k"));
  EXPECT_EQ(PlayerProjectPrefs::GetFloat("k", 1), 0.5f);
  PlayerProjectPrefs::DeleteKey("k");
  EXPECT_FALSE(PlayerProjectPrefs::HasKey("k"));
}

// Counts what reaches the store, to see which writes happen.
class CountingStore final : public host::PrefEntries {
 public:
  bool Save() override { return true; }
  int changes = 0;

 protected:
  void Changed() override { ++changes; }
};

TEST(PlayerProjectPref, ReadsOnceAndWritesOnlyChanges) {
  CountingStore store;
  host::ScopedEnginePrefs scope(store);
  store.SetInt("Music_Enabled", 0);
  // The entry planted above went through the same store, so the count restarts before the object
  // is used.
  store.changes = 0;

  PlayerProjectPrefBool music("Music_Enabled", true);
  EXPECT_FALSE(music.Value());
  // The cached value is already false, so setting it again must not reach the store.
  music.SetValue(false);
  EXPECT_EQ(store.changes, 0);
  music.SetValue(true);
  EXPECT_EQ(store.changes, 1);
  EXPECT_EQ(store.GetInt("Music_Enabled"), 1);

  // Another writer is not seen by the cached object.
  store.SetInt("Music_Enabled", 0);
  EXPECT_TRUE(music.Value());

  PlayerProjectPrefFloat volume("Music_Volume", 1.0f);
  EXPECT_EQ(volume.Value(), 1.0f);
  // Reading a default does not create the key.
  EXPECT_FALSE(store.HasKey("Music_Volume"));

  PlayerProjectPrefString id("AdMob_TestDeviceId", "");
  id.SetValue("abc");
  EXPECT_EQ(store.GetString("AdMob_TestDeviceId"), "abc");

  PlayerProjectPrefInt count("count", 4);
  count.SetValue(4);
  // Setting a value equal to the default also leaves the key absent, so a later object with
  // another default would get that one.
  EXPECT_FALSE(store.HasKey("count"));
}

TEST(PlayerProjectPref, EnumObjectKnowsNamesAndSelection) {
  host::MemoryPrefStore store;
  host::ScopedEnginePrefs scope(store);
  store.SetString("ch", "voice");
  PlayerProjectPrefEnum<Channel> channel("ch", Channel::Music);
  EXPECT_EQ(channel.Value(), Channel::Voice);
  EXPECT_EQ(channel.Names(), (std::vector<std::string>{"Music", "Sfx", "Voice"}));
  // The index is the position in Names(), not the enum value 5.
  EXPECT_EQ(channel.SelectedIndex(), 2);

  store.SetString("ch", "42");
  // A new object is needed to see the changed entry, as the first one keeps its cached value. A
  // value without a name selects index 0.
  PlayerProjectPrefEnum<Channel> unnamed("ch", Channel::Music);
  EXPECT_EQ(unnamed.SelectedIndex(), 0);
}

}  // namespace
}  // namespace fernwake::persistence

namespace fernwake::persistence {
namespace {

// Plays back what a user types or picks and records what the row showed.
class ScriptedRow final : public PrefEditRow {
 public:
  bool toggle = false;
  std::string typed;
  int pick = 0;
  std::vector<std::string> shown;

  bool Toggle(std::string_view label, bool value) override {
    shown.push_back(std::string(label) + "=" + (value ? "on" : "off"));
    return toggle;
  }
  void Label(std::string_view label, float width) override {
    // The cast drops the decimals, so a width of 200 is logged as "200" and not "200.000000".
    shown.push_back(std::string(label) + "@" + std::to_string(static_cast<int>(width)));
  }
  std::string TextField(std::string_view text) override {
    shown.push_back("[" + std::string(text) + "]");
    return typed;
  }
  int SelectionGrid(int selected, const std::vector<std::string>& names, int columns) override {
    shown.push_back("grid " + std::to_string(selected) + "/" + std::to_string(names.size()) + "x" +
                    std::to_string(columns));
    return pick;
  }
};

TEST(PlayerProjectPref, EditRowsSaveEditsAndKeepTheValueOnBadInput) {
  host::MemoryPrefStore store;
  host::ScopedEnginePrefs scope(store);
  ScriptedRow row;

  PlayerProjectPrefInt count("count", 5);
  // The cases share one object, so each depends on those before it: the last three are rejected
  // and keep the -7 of the second. 99999999999 is a valid number but does not fit 32 bits.
  struct Case {
    const char* typed;
    int32_t expected;
  } cases[] = {{" 1,200 ", 1200}, {"-7", -7}, {"abc", -7}, {"99999999999", -7}, {"", -7}};
  for (const Case& c : cases) {
    row.typed = c.typed;
    count.DrawEditorGUI("Count", row);
    EXPECT_EQ(count.Value(), c.expected) << c.typed;
  }
  EXPECT_EQ(store.GetInt("count"), -7);
  EXPECT_EQ(row.shown[0], "Count@200");
  // The first draw shows the value from before the edit, here the default 5.
  EXPECT_EQ(row.shown[1], "[5]");

  PlayerProjectPrefFloat volume("vol", 0.5f);
  row.typed = "0.25";
  volume.DrawEditorGUI("Volume", row);
  EXPECT_EQ(store.GetFloat("vol"), 0.25f);
  row.typed = "loud";
  volume.DrawEditorGUI("Volume", row);
  EXPECT_EQ(volume.Value(), 0.25f);
  EXPECT_EQ(row.shown.back(), "[0.25]");

  PlayerProjectPrefBool music("music", true);
  // Toggle returns the new state, so returning the current one means no edit.
  row.toggle = true;
  music.DrawEditorGUI("Music", row);
  EXPECT_FALSE(store.HasKey("music"));  // unchanged: nothing written
  row.toggle = false;
  music.DrawEditorGUI("Music", row);
  EXPECT_EQ(store.GetInt("music", 9), 0);

  PlayerProjectPrefEnum<Channel> channel("ch", Channel::Music);
  // The pick is a grid position: 2 stands for the third name, Voice, whose value is 5.
  row.pick = 2;
  channel.DrawEditorGUI("Channel", row);
  // The log reads selected/names x columns, and the selection is the one from before the pick.
  EXPECT_EQ(row.shown.back(), "grid 0/3x1");
  EXPECT_EQ(channel.Value(), Channel::Voice);
  EXPECT_EQ(channel.SelectedIndex(), 2);
  EXPECT_EQ(store.GetString("ch"), "Voice");
  row.pick = 7;  // outside the grid: nothing changes
  channel.DrawEditorGUI("Channel", row);
  EXPECT_EQ(channel.Value(), Channel::Voice);
}

}  // namespace
}  // namespace fernwake::persistence
