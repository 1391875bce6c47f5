/*
 * Tests loading and listing of resource files below a root folder, with overrides that replace or
 * hide them. The root and the overrides are static state, so the fixture points the root at a
 * temporary folder, then clears the overrides and restores the old root afterwards.
 */
#include "host/storage/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/core/log.h"

namespace host {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Resources::Root();
    // The seed and the test's name make up the folder name, so tests of this fixture do not share
    // files.
    root_ = std::filesystem::temp_directory_path() /
            ("fernwake-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "Localization");
    // Binary mode keeps the \r\n as written, and loading must return it unchanged.
    std::ofstream(root_ / "Localization" / "English", std::ios::binary) << "a = b\r\n";
    Resources::SetRoot(root_.string());
  }
  void TearDown() override {
    Resources::ClearOverridesForTesting();
    Resources::SetRoot(saved_);
    std::filesystem::remove_all(root_);
  }
  std::string saved_;
  std::filesystem::path root_;
};

TEST_F(ResourcesTest, ReadsTextBelowTheRoot) {
  EXPECT_EQ(Resources::LoadText("Localization/English"), "a = b\r\n");
  EXPECT_EQ(Resources::LoadText("Localization/German"), std::nullopt);
  // A folder gives no text, just like a missing file.
  EXPECT_EQ(Resources::LoadText("Localization"), std::nullopt);
}

TEST_F(ResourcesTest, OverridesWinAndCanHideFiles) {
  // An override of nullopt hides the file on disk, whereas clearing the overrides makes it visible
  // again.
  Resources::SetOverrideForTesting("Localization/English", std::nullopt);
  Resources::SetOverrideForTesting("Made/Up", "text");
  EXPECT_EQ(Resources::LoadText("Localization/English"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("Made/Up"), "text");
  Resources::ClearOverridesForTesting();
  EXPECT_EQ(Resources::LoadText("Localization/English"), "a = b\r\n");
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
  // This file really exists, so getting nothing back shows a refusal and not a mere absence. The
  // four logged errors, one for each path, confirm it.
  std::ofstream(root_.parent_path() / "outside.txt") << "secret";
  LogCapture log;
  for (const char* path : {"../outside.txt", "Localization/../../outside.txt", "/etc/hostname", ""}) {
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  std::filesystem::remove(root_.parent_path() / "outside.txt");
}

// Uses no fixture, so the root is the default one.
TEST(ResourcesDefaultTest, TheDefaultRootIsTheRepositoryData) {
  EXPECT_TRUE(Resources::LoadText("Localization/Cultures").has_value());
}

TEST_F(ResourcesTest, ListsAFolderByNameWithItsOverridesAndReadsBytes) {
  std::filesystem::create_directories(root_ / "Localization" / "Nested");
  // The explicit length 3 is needed because the zero byte would otherwise end the string after
  // \xFF.
  std::ofstream(root_ / "Localization" / "Dutch", std::ios::binary) << std::string("\xFF\x00\x01", 3);
  Resources::SetOverrideForTesting("Localization/Breton", "x");
  Resources::SetOverrideForTesting("Localization/English", std::nullopt);
  Resources::SetOverrideForTesting("Localization/Deep/Inner", "y");
  // This name merely begins with the same letters as the folder. Together with the nested folder,
  // the deeper override and the hidden file it must stay out of the listing, leaving Breton from
  // an override and Dutch from disk.
  Resources::SetOverrideForTesting("Localizations", "z");
  EXPECT_EQ(Resources::List("Localization"), (std::vector<std::string>{"Breton", "Dutch"}));
  EXPECT_EQ(Resources::List("Localization/"), (std::vector<std::string>{"Breton", "Dutch"}));
  EXPECT_TRUE(Resources::List("Missing").empty());
  LogCapture log;
  EXPECT_TRUE(Resources::List("../elsewhere").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "outside the resources"));

  EXPECT_EQ(Resources::LoadBytes("Localization/Dutch"), (std::vector<uint8_t>{0xFF, 0x00, 0x01}));
  EXPECT_EQ(Resources::LoadBytes("Localization/Welsh"), std::nullopt);
}

}  // namespace
}  // namespace host
