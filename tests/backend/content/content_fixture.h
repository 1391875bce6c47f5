#pragma once
// What the content tests share: small PNG images made on the spot and archives made in memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/files/zip_helper.h"
#include "host/render/image_codec.h"

namespace fernwake::backend::testing {

// A PNG of the given size in one colour.
inline std::vector<uint8_t> SolidPng(int width, int height, uint8_t red = 200) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
  std::vector<uint8_t> png;
  std::string error;
  EXPECT_TRUE(host::EncodePng(width, height, rgba, png, error)) << error;
  return png;
}

// A zip archive in memory of the named entries.
inline std::vector<uint8_t> ZipOf(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("fernwake-zip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 "-" + std::to_string(reinterpret_cast<uintptr_t>(&entries)) + ".zip"))
          .string();
  {
    auto zip = foundation::ZipHelper::CreateNew(path);
    for (const auto& [name, bytes] : entries) zip->Add(name, std::span<const uint8_t>(bytes));
    zip->Complete();
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace fernwake::backend::testing
