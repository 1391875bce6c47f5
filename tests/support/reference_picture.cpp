/*
 * Decodes the reference and checks its size before its pixels, so one offset can index both
 * buffers. Each failing step records a non-fatal gtest failure and returns early. The verdict lies
 * in those failures, not in the return value: Matches also comes back after a failed comparison,
 * and only Refreshed tells the caller that nothing was compared.
 */
#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/render/image_codec.h"

namespace fernwake::testing {

PictureCheck CheckReferencePicture(const host::RenderedFrame& frame, const std::string& referencePath,
                                   const std::string& name) {
  std::string error;
  // Tested before the reference is opened, so a refresh can create one that does not exist yet.
  // Only the first character counts: "1" and "10" both refresh, "0" or an empty value compares.
  if (const char* refresh = std::getenv("FERNWAKE_REFRESH_PICTURES"); refresh != nullptr && *refresh == '1') {
    EXPECT_TRUE(host::WritePngFile(referencePath, frame.width, frame.height, frame.rgba, error)) << error;
    return PictureCheck::Refreshed;
  }
  std::ifstream in(referencePath, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "No reference picture at " << referencePath << " (scripts/refresh-reference-pictures.sh draws it)";
    return PictureCheck::Matches;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  host::DecodedImage reference;
  if (!host::DecodePng(bytes, reference, error)) {
    ADD_FAILURE() << referencePath << ": " << error;
    return PictureCheck::Matches;
  }
  if (reference.width != frame.width || reference.height != frame.height) {
    ADD_FAILURE() << referencePath << " is " << reference.width << " x " << reference.height << ", the frame "
                  << frame.width << " x " << frame.height;
    return PictureCheck::Matches;
  }
  size_t different = 0;
  std::vector<uint8_t> diff(frame.rgba.size());
  for (size_t p = 0; p < frame.rgba.size(); p += 4) {
    bool out = false;
    // Alpha is not compared. The limit is inclusive: 100 against 108 passes, 100 against 109 marks
    // the pixel.
    for (size_t c = 0; c < 3; ++c) out = out || std::abs(frame.rgba[p + c] - reference.rgba[p + c]) > kPictureTolerance;
    if (out) ++different;
    // Dividing by 4 turns 200 into 50, so the pure red pixels stand out.
    for (size_t c = 0; c < 3; ++c) diff[p + c] = out ? (c == 0 ? 255 : 0) : static_cast<uint8_t>(reference.rgba[p + c] / 4);
    diff[p + 3] = 255;
  }
  if (different > 0) {
    const std::filesystem::path folder = std::filesystem::current_path();
    const std::string actual = (folder / (name + ".actual.png")).string();
    const std::string difference = (folder / (name + ".diff.png")).string();
    host::WritePngFile(actual, frame.width, frame.height, frame.rgba, error);
    host::WritePngFile(difference, frame.width, frame.height, diff, error);
    ADD_FAILURE() << different << " pixels differ from the reference by more than " << kPictureTolerance
                  << " in a channel. This frame: " << actual << "; the difference (red): " << difference
                  << ". If the change is meant, run scripts/refresh-reference-pictures.sh.";
  }
  return PictureCheck::Matches;
}

}  // namespace fernwake::testing
