/*
 * Writes real archives to a temporary folder, reads them back from memory and checks entry lookup,
 * text decoding and the reaction to damage. MakeArchive is the common source: it creates a file
 * through ZipHelper, completes it and returns its bytes, which the tests pass to ZipHelper::Read
 * whole, shortened or altered. A helper is opened either for creating or for reading, and each
 * mode refuses the other's calls.
 */
#include "foundation/files/zip_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fernwake::foundation {
namespace {

namespace fs = std::filesystem;

class ZipHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests do not touch each other's files.
    dir_ = fs::temp_directory_path() / ("fernwake_zip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // An archive with a text, a byte, a copied-file entry and entries with byte-order marks.
  std::vector<uint8_t> MakeArchive() {
    fs::path source = dir_ / "source.bin";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // AddFile reads it.
    std::ofstream(source, std::ios::binary) << "file content";
    fs::path path = dir_ / "archive.zip";
    auto zip = ZipHelper::CreateNew(path.string());
    zip->Add("texts/hello.txt", std::string_view("h\xC3\xA9llo"));
    const std::vector<uint8_t> bytes = {0, 1, 2, 255};
    zip->Add("data.bin", bytes);
    zip->AddFile("copy.txt", source.string());
    const std::vector<uint8_t> utf8Bom = {0xEF, 0xBB, 0xBF, 'a', 'b'};
    zip->Add("bom8.txt", utf8Bom);
    // Little-endian UTF-16: after "hi" come the units D83D and DE00, a surrogate pair for one
    // character, which must come back as the four UTF-8 bytes F0 9F 98 80.
    const std::vector<uint8_t> utf16le = {0xFF, 0xFE, 'h', 0, 'i', 0, 0x3D, 0xD8, 0x00, 0xDE};
    zip->Add("bom16le.txt", utf16le);
    const std::vector<uint8_t> utf16be = {0xFE, 0xFF, 0, 'o', 0, 'k'};
    zip->Add("bom16be.txt", utf16be);
    {
      // The block ends the stream's life before Complete is called. The two writes form a single
      // entry, "one two".
      ZipEntryStream stream = zip->CreateEntryStream("streamed.txt");
      const std::string part1 = "one ", part2 = "two";
      stream.Write(std::span(reinterpret_cast<const uint8_t*>(part1.data()), part1.size()));
      stream.Write(std::span(reinterpret_cast<const uint8_t*>(part2.data()), part2.size()));
    }
    // The file is read back while the helper is still alive, so the archive must be finished here
    // and not left to the destructor.
    zip->Complete();
    return ReadFile(path);
  }

  fs::path dir_;
};

TEST_F(ZipHelperTest, ReadsEntriesFromMemory) {
  auto zip = ZipHelper::Read(MakeArchive());
  // Names come back in the order in which the entries were added.
  EXPECT_EQ(zip->EntryNames(), (std::vector<std::string>{"texts/hello.txt", "data.bin", "copy.txt", "bom8.txt",
                                                         "bom16le.txt", "bom16be.txt", "streamed.txt"}));
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"texts/hello.txt", "h\xC3\xA9llo"}, {"copy.txt", "file content"},        {"bom8.txt", "ab"},
      {"bom16le.txt", "hi\xF0\x9F\x98\x80"}, {"bom16be.txt", "ok"},          {"streamed.txt", "one two"},
  };
  // Byte-order marks choose the decoding and are dropped from the text, and UTF-16 comes back as
  // UTF-8.
  for (const Case& c : cases) EXPECT_EQ(zip->GetString(c.name), c.text) << c.name;
  EXPECT_EQ(zip->GetBytes("data.bin"), (std::vector<uint8_t>{0, 1, 2, 255}));
  EXPECT_EQ(zip->GetEntry("data.bin").Length, 4u);
  zip->Complete();
  zip->Complete();  // a second call does nothing
}

TEST_F(ZipHelperTest, NamesMatchExactly) {
  auto zip = ZipHelper::Read(MakeArchive());
  // Case, the kind of slash and the folder all count, and an empty name matches nothing.
  for (const char* name : {"missing.txt", "TEXTS/hello.txt", "texts\\hello.txt", "hello.txt", ""}) {
    try {
      zip->GetString(name);
      ADD_FAILURE() << name;
    } catch (const ZipInvalidDataError& e) {
      EXPECT_EQ(e.what(), "No '" + std::string(name) + "' was found");
    }
    EXPECT_THROW(zip->GetEntry(name), ZipInvalidDataError);
  }
}

TEST_F(ZipHelperTest, DamagedArchivesFailWithAnError) {
  std::vector<uint8_t> good = MakeArchive();
  EXPECT_THROW(ZipHelper::Read(std::vector<uint8_t>{}), ZipInvalidDataError);
  EXPECT_THROW(ZipHelper::Read(std::vector<uint8_t>{'P', 'K', 3, 4, 0, 0}), ZipInvalidDataError);
  // A zip keeps its directory at the end, so the first half alone cannot be opened.
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  EXPECT_THROW(ZipHelper::Read(cut), ZipInvalidDataError);
  // Damage the compressed bytes of the first entry (after its header, name and extra field).
  std::vector<uint8_t> damaged = good;
  // A local header has 30 fixed bytes, with the name length at offset 26 and the extra field's
  // length at 28, low byte first. The first name, "texts/hello.txt", has 15 bytes, so its data
  // starts at 45 plus any extra field.
  size_t data = 30 + (good[26] | good[27] << 8) + (good[28] | good[29] << 8);
  for (size_t i = data; i < data + 6; ++i) damaged[i] ^= 0x5A;
  // The directory is intact, so opening succeeds. The damage shows only when that entry is read,
  // and the other entries stay usable.
  auto zip = ZipHelper::Read(damaged);
  EXPECT_THROW(zip->GetString("texts/hello.txt"), ZipInvalidDataError);
  EXPECT_EQ(zip->GetString("copy.txt"), "file content");
}

TEST_F(ZipHelperTest, ReadAndCreateModesAreSeparate) {
  auto reader = ZipHelper::Read(MakeArchive());
  EXPECT_THROW(reader->Add("x", std::string_view("y")), ZipError);
  auto writer = ZipHelper::CreateNew((dir_ / "new.zip").string());
  EXPECT_THROW(writer->GetString("x"), ZipError);
  EXPECT_THROW(writer->AddFile("x", (dir_ / "no such file").string()), ZipError);
  // Missing parent folders are not created but reported as an error.
  EXPECT_THROW(ZipHelper::CreateNew((dir_ / "no/such/dir/x.zip").string()), ZipError);
}

}  // namespace
}  // namespace fernwake::foundation
