/*
 * Tests the preference stores: typed values in memory, their round trip through a file, and the
 * swapping of the current store. The file tests write through one store and read through a second
 * one on the same path, so that the disk and not the first store's memory is checked. Others write
 * damaged or foreign files by hand and look at the entries, the log and the copies set aside.
 */
#include "host/storage/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using fernwake::testing::TempFolder;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Compares floats by bit pattern, since -0.0f == 0.0f is true and a lost sign would go unnoticed.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST(PrefStore, KeyHoldsOneKindAndOtherKindsReadAsDefault) {
  host::MemoryPrefStore store;
  store.SetInt("k", 7);
  EXPECT_EQ(store.GetInt("k", 1), 7);
  // There is no conversion between kinds: the int 7 read as a float gives the caller's default,
  // 2.5.
  EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("k", "d"), "d");

  store.SetString("k", "text");  // replaces the int
  EXPECT_EQ(store.GetInt("k", 1), 1);
  EXPECT_EQ(store.GetString("k"), "text");

  EXPECT_TRUE(store.HasKey("k"));
  store.DeleteKey("k");
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_EQ(store.GetString("k", "gone"), "gone");

  store.SetFloat("a", 1);
  store.SetFloat("b", 2);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
}

TEST(FilePrefStore, EveryValueReadsBackExactlyInANewStore) {
  TempFolder dir;
  const std::string path = dir.File("prefs");
  // Tab and newline separate fields and lines in the file and the backslash starts an escape, so
  // this text, used as key and as value, must survive escaping. Its last two bytes are one UTF-8
  // character.
  const std::string awkward = "tab\there\nline\\slash\r\xc3\xa9";
  {
    host::FilePrefStore store(path);
    store.SetInt("min", INT32_MIN);
    store.SetInt("max", INT32_MAX);
    store.SetFloat("third", 1.0f / 3.0f);
    store.SetFloat("negzero", -0.0f);
    store.SetFloat("nan", std::nanf(""));
    store.SetString("empty", "");
    store.SetString(awkward, awkward);
    ASSERT_TRUE(store.Save());
  }
  host::FilePrefStore again(path);
  EXPECT_EQ(again.GetInt("min"), INT32_MIN);
  EXPECT_EQ(again.GetInt("max"), INT32_MAX);
  EXPECT_EQ(Bits(again.GetFloat("third")), Bits(1.0f / 3.0f));
  EXPECT_EQ(Bits(again.GetFloat("negzero")), Bits(-0.0f));
  // Only being NaN is required, not a particular bit pattern.
  EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
  // A stored empty string is a value of its own: the key exists and the default "x" is not used.
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.GetString("empty", "x"), "");
  EXPECT_EQ(again.GetString(awkward), awkward);
  EXPECT_EQ(again.Entries().size(), 7u);
}

// The first store is a temporary that is destroyed at the end of its statement, so the value
// reaches the file without a call to Save.
TEST(FilePrefStore, DestructionSavesPendingChanges) {
  TempFolder dir;
  const std::string path = dir.File("prefs");
  { host::FilePrefStore(path).SetInt("k", 3); }
  EXPECT_EQ(host::FilePrefStore(path).GetInt("k"), 3);
}

TEST(FilePrefStore, SaveReplacesTheFileWithoutLeavingATemporary) {
  TempFolder dir;
  const std::string path = dir.File("prefs");
  host::FilePrefStore store(path);
  store.SetInt("k", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("k", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(host::FilePrefStore(path).GetInt("k"), 2);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // Counting the folder's entries also catches a leftover under any other name.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(FilePrefStore, FailedSaveKeepsOldFileAndMemoryAndRetries) {
  TempFolder dir;
  const std::string folder = dir.File("sub");
  fs::create_directory(folder);
  const std::string path = folder + "/prefs";
  host::FilePrefStore store(path);
  store.SetInt("k", 1);
  ASSERT_TRUE(store.Save());

  // A folder in the place of the temporary file makes the write fail.
  fs::create_directory(path + ".tmp");
  store.SetInt("k", 2);
  host::LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Unable to save " + path));
  // After the failed save the store holds 2 while the file still holds 1, as a fresh store on the
  // path shows.
  EXPECT_EQ(store.GetInt("k"), 2);
  EXPECT_EQ(host::FilePrefStore(path).GetInt("k"), 1);

  fs::remove(path + ".tmp");
  // Nothing is set again before this call, so the change must have stayed pending after the
  // failure.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(host::FilePrefStore(path).GetInt("k"), 2);
}

TEST(FilePrefStore, DamagedLinesAreSkippedAndTheOriginalIsKeptAside) {
  TempFolder dir;
  const std::string path = dir.File("prefs");
  // Four lines are bad: trailing text after a number, a malformed float, an unknown escape and a
  // line without fields. Each costs one logged error, while the valid lines before and after them
  // still load.
  const std::string original =
      "FernwakePrefs 1\n"
      "i\tgood\t5\n"
      "i\tbadint\t5x\n"
      "f\tbadfloat\t3f80\n"
      "s\tbadescape\ta\\q\n"
      "no tabs at all\n"
      "s\tname\tvalue\n";
  WriteText(path, original);
  host::LogCapture log;
  {
    host::FilePrefStore store(path);
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_EQ(store.GetString("name"), "value");
    EXPECT_EQ(store.Entries().size(), 2u);
  }
  EXPECT_EQ(log.Count(host::LogLevel::Error), 4u);
  // The copy must match the original byte for byte, including the lines that could not be read.
  EXPECT_EQ(ReadText(path + ".damaged"), original);
  host::FilePrefStore rewritten(path);
  EXPECT_EQ(rewritten.GetInt("good"), 5);
}

TEST(FilePrefStore, AForeignFileIsNotReadAsPreferences) {
  TempFolder dir;
  const std::string path = dir.File("prefs");
  // The entry itself is well formed, but the header line "FernwakePrefs 1" is absent, so none of
  // the file is accepted.
  WriteText(path, "i\tk\t1\n");
  host::LogCapture log;
  host::FilePrefStore store(path);
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "is not a preference file"));
  EXPECT_TRUE(fs::exists(path + ".damaged"));
}

TEST(FilePrefStore, EveryDamagedGenerationIsKeptUpToTheNewestFive) {
  TempFolder dir;
  const std::string path = dir.File("prefs");
  host::LogCapture log;
  // Each round puts a new unreadable file at the path and opens a store on it, which sets that
  // file aside. The copies are named .damaged, .damaged2 and so on up to .damaged7.
  for (int generation = 1; generation <= 7; ++generation) {
    WriteText(path, "not preferences " + std::to_string(generation) + "\n");
    host::FilePrefStore store(path);
  }
  // The first two copies made way for the newest five; none was overwritten.
  EXPECT_FALSE(fs::exists(path + ".damaged"));
  EXPECT_FALSE(fs::exists(path + ".damaged2"));
  // Copy n still holds the text of round n, so numbers go on rising and freed ones are not used
  // again.
  for (int n = 3; n <= 7; ++n) {
    EXPECT_EQ(ReadText(path + ".damaged" + std::to_string(n)), "not preferences " + std::to_string(n) + "\n");
  }
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "set aside as " + path + ".damaged7"));
}

TEST(EnginePrefs, ScopedStoreIsRestored) {
  host::PrefStore& before = host::EnginePrefs::Current();
  host::MemoryPrefStore outer, inner;
  {
    host::ScopedEnginePrefs a(outer);
    EXPECT_EQ(&host::EnginePrefs::Current(), &outer);
    {
      host::ScopedEnginePrefs b(inner);
      EXPECT_EQ(&host::EnginePrefs::Current(), &inner);
    }
    // Leaving the inner scope brings back the store that was current on entry, here "outer", and
    // not the original one.
    EXPECT_EQ(&host::EnginePrefs::Current(), &outer);
  }
  EXPECT_EQ(&host::EnginePrefs::Current(), &before);
}

}  // namespace
