/*
 * Seals strings under a key kept in a file and checks when they open again. The store is static,
 * so the fixture resets it and configures it with a key path in a temporary folder; sealing
 * creates the key file when there is none.
 */
#include "host/storage/secure_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace host {
namespace {

class SecureStoreTest : public ::testing::Test {
 protected:
  SecureStoreTest() {
    SecureStore::ResetForTesting();
    SecureStore::Configure(keyPath);
  }
  ~SecureStoreTest() override { SecureStore::ResetForTesting(); }
  fernwake::testing::TempFolder folder;
  // Built from the folder, so it must be declared after it: members are initialised in declaration
  // order, before the constructor body uses the path.
  std::string keyPath = folder.Path() + "/" + std::string(SecureStore::KeyFileName);
};

TEST_F(SecureStoreTest, SealsUnderAKeyFileOnlyItsOwnerReadsAndOpensAfterARestart) {
  const auto sealed = SecureStore::Seal("5E884898DA28047151D0E56F8DC6292773603D0D6AABBDD62A11EF721D1542D8");
  ASSERT_TRUE(sealed.has_value());
  EXPECT_EQ(sealed->find("5E8848"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(keyPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Reset and Configure play the part of a restart, so the key has to come from the file.
  SecureStore::ResetForTesting();
  SecureStore::Configure(keyPath);
  EXPECT_EQ(SecureStore::Open(*sealed), "5E884898DA28047151D0E56F8DC6292773603D0D6AABBDD62A11EF721D1542D8");
  // Two seals of one secret differ (a fresh nonce each).
  EXPECT_NE(SecureStore::Seal("same"), SecureStore::Seal("same"));
}

TEST_F(SecureStoreTest, WhatDoesNotOpenGivesNothing) {
  const auto sealed = SecureStore::Seal("secret");
  ASSERT_TRUE(sealed.has_value());
  std::string flipped = *sealed;
  flipped[8] = flipped[8] == 'Q' ? 'g' : 'Q';  // a whole 6-bit group of the nonce changes
  for (const std::string& text : {std::string(), std::string("secret"), std::string("v1:"), std::string("v1:@@@@"), flipped}) {
    EXPECT_FALSE(SecureStore::Open(text).has_value()) << text;
  }
  // The key file gone: nothing opens, and the next seal makes a new key.
  std::remove(keyPath.c_str());
  EXPECT_FALSE(SecureStore::Open(*sealed).has_value());
  EXPECT_TRUE(SecureStore::Seal("again").has_value());
  // The new key does not open what the lost one sealed, so losing the file loses the earlier
  // secrets for good.
  EXPECT_FALSE(SecureStore::Open(*sealed).has_value());
}

TEST_F(SecureStoreTest, ADamagedKeyFileIsNeverReplaced) {
  std::ofstream(keyPath) << "short";
  // Sealing fails instead of writing a new key over the unusable one, and the file's content stays
  // as it was.
  EXPECT_FALSE(SecureStore::Seal("secret").has_value());
  std::ifstream in(keyPath);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "short");
}

}  // namespace
}  // namespace host
