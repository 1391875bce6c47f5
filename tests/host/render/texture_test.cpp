#include "host/render/texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

#include "host/render/image_codec.h"
#include "support/test_jpeg.h"

namespace host {
namespace {

// An odd-sized JPEG whose every pixel differs from its neighbours, so that a row or column taken
// from the wrong place, or channels swapped, shows.
std::vector<uint8_t> GradientJpeg(int width, int height) {
  return host::testing::EncodeJpeg(
      width, height,
      [](int x, int y) {
        return std::array<uint8_t, 3>{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11),
                                      static_cast<uint8_t>(255 - x * 3 - y * 5)};
      },
      90);
}

// The plain RGB decode, rows from the top, that every decode path must agree with.
std::vector<uint8_t> ReferenceRgb(const std::vector<uint8_t>& jpeg) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const size_t stride = static_cast<size_t>(cinfo.output_width) * 3;
  std::vector<uint8_t> rgb(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rgb;
}

constexpr int kWidth = 37, kHeight = 23;

// The texture holds the image bottom row first, opaque, texel for texel as decoded; the decoded
// image (which the reduced-size decoder reads) keeps its rows from the top.
TEST(TextureTest, AJpegLoadsTexelForTexelBottomRowFirst) {
  const std::vector<uint8_t> jpeg = GradientJpeg(kWidth, kHeight);
  const std::vector<uint8_t> rgb = ReferenceRgb(jpeg);
  auto reference = [&](int x, int rowFromTop) {
    const uint8_t* p = rgb.data() + (static_cast<size_t>(rowFromTop) * kWidth + static_cast<size_t>(x)) * 3;
    return Color32{p[0], p[1], p[2], 255};
  };

  Texture texture(0, 0);
  ASSERT_TRUE(texture.LoadImage(jpeg));
  ASSERT_EQ(texture.width(), kWidth);
  ASSERT_EQ(texture.height(), kHeight);
  EXPECT_EQ(texture.format(), TextureFormat::RGB24);
  ASSERT_EQ(texture.pixels().size(), static_cast<size_t>(kWidth) * kHeight);

  DecodedImage decoded;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(jpeg, 1, decoded, error)) << error;
  ASSERT_EQ(decoded.rgba.size(), static_cast<size_t>(kWidth) * kHeight * 4);

  int wrongTexels = 0, wrongDecoded = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      wrongTexels += texture.GetPixel(x, y) == reference(x, kHeight - 1 - y) ? 0 : 1;
      const uint8_t* p = decoded.rgba.data() + (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
      wrongDecoded += Color32{p[0], p[1], p[2], p[3]} == reference(x, y) ? 0 : 1;
    }
  }
  EXPECT_EQ(wrongTexels, 0);
  EXPECT_EQ(wrongDecoded, 0);
}

// Texel (x, y) of a texture made from its pixels is pixels[y * width + x]: every one kept, in order.
TEST(TextureTest, ATextureMadeFromItsPixelsKeepsEveryOneInPlace) {
  constexpr int kW = 5, kH = 3;
  std::vector<Color32> pixels;
  for (int i = 0; i < kW * kH; ++i) pixels.push_back(Color32{static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), 7, 9});
  const Texture texture(kW, kH, pixels, TextureFormat::RGB24);
  EXPECT_EQ(texture.width(), kW);
  EXPECT_EQ(texture.height(), kH);
  EXPECT_EQ(texture.format(), TextureFormat::RGB24);
  EXPECT_TRUE(texture.isReadable());
  EXPECT_EQ(texture.pixels(), pixels);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(texture.GetPixel(x, y), pixels[static_cast<size_t>(y * kW + x)]) << x << "," << y;
}

TEST(TextureTest, PixelsThatDoNotMatchTheSizeAreRefused) {
  struct Case {
    int width, height;
    size_t count;
  };
  const Case cases[] = {{4, 4, 15}, {4, 4, 17}, {4, 4, 0}, {0, 3, 1}, {-2, 3, 6}};
  for (const Case& c : cases)
    EXPECT_THROW(Texture(c.width, c.height, std::vector<Color32>(c.count)), std::invalid_argument)
        << c.width << " x " << c.height << " with " << c.count;
  EXPECT_EQ(Texture(-2, 3, std::vector<Color32>{}).width(), 0);  // a negative size is an empty texture, as ever
}

TEST(TextureTest, DataThatDoesNotDecodeLeavesTheTextureAsItWas) {
  Texture texture(2, 2);
  texture.SetPixel(1, 0, Color32{9, 8, 7, 6});
  const uint64_t revision = texture.revision();
  std::vector<uint8_t> cut = GradientJpeg(kWidth, kHeight);
  cut.resize(20);  // ends inside the header
  const std::vector<std::vector<uint8_t>> broken = {{0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3}, {}, cut};
  for (const std::vector<uint8_t>& data : broken) {
    EXPECT_FALSE(texture.LoadImage(data)) << data.size() << " bytes";
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.GetPixel(1, 0), (Color32{9, 8, 7, 6}));
    EXPECT_EQ(texture.revision(), revision);
  }
}

}  // namespace
}  // namespace host
