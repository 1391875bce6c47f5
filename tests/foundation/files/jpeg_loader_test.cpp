/*
 * Checks how JPEGLoader derives a reduction factor from device memory and texture limit, and what
 * sprite and texture a load produces at that factor. Data runs from MakeJpeg's encoded bytes
 * through LoadTexture into the two output pointers. The loader is set up through static calls, so
 * the fixture resets it around each test, and facts or a decoder must be installed before the load
 * that depends on them.
 */
#include "foundation/files/jpeg_loader.h"

#include "host/core/log.h"
#include "support/test_jpeg.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace fernwake::foundation {
namespace {

// A JPEG of the given size: left half red, right half blue, the top quarter of rows white.
std::vector<uint8_t> MakeJpeg(int width, int height) {
  return host::testing::EncodeJpeg(
      width, height,
      [width, height](int x, int y) -> std::array<uint8_t, 3> {
        // The white band is tested first and so covers both halves. Integer division makes it 16
        // rows at height 64 and 2 rows at height 8.
        if (y < height / 4) return {255, 255, 255};
        return x < width / 2 ? std::array<uint8_t, 3>{255, 0, 0} : std::array<uint8_t, 3>{0, 0, 255};
      },
      95);
}

class JPEGLoaderTest : public ::testing::Test {
 protected:
  // Settings made through static calls would outlive a test, so they are cleared on both sides of
  // it.
  void SetUp() override { JPEGLoader::ResetForTesting(); }
  void TearDown() override { JPEGLoader::ResetForTesting(); }
  static void SetFacts(int graphicsMB, int systemMB, int maxTexture) {
    // The numbers are captured by value because the source is called later, when SetFacts has
    // already returned.
    JPEGLoader::SetDeviceFactsSource([=] { return JPEGDeviceFacts{graphicsMB, systemMB, maxTexture}; });
  }
};

TEST_F(JPEGLoaderTest, ScalingFactorFollowsTheDevice) {
  struct Case {
    int graphicsMB, systemMB, maxTexture, factor;
  };
  // Graphics and system memory are added together. A sum below 1024 or a texture limit below 4096
  // gives 4, a sum up to 1500 gives 2, and more gives 1. For example, 23 + 1000 = 1023 gives 4,
  // 500 + 1000 = 1500 still gives 2, and 1501 gives 1.
  const Case cases[] = {
      {0, 1023, 8192, 4}, {23, 1000, 8192, 4}, {512, 2048, 2048, 4}, {0, 4096, 4095, 4},
      {0, 1024, 4096, 2}, {0, 1500, 4096, 2}, {500, 1000, 4096, 2},  {0, 1501, 4096, 1}, {1000, 1000, 16384, 1},
  };
  for (const Case& c : cases) {
    // Installing a new source has to drop the facts remembered from the previous case, or every
    // row would repeat the first factor.
    SetFacts(c.graphicsMB, c.systemMB, c.maxTexture);
    EXPECT_EQ(JPEGLoader::TextureScalingFactor(), c.factor) << c.graphicsMB << "+" << c.systemMB << " " << c.maxTexture;
  }
}

TEST_F(JPEGLoaderTest, DeviceFactsAreAskedOnce) {
  int asked = 0;
  JPEGLoader::SetDeviceFactsSource([&] {
    ++asked;
    return JPEGDeviceFacts{0, 2048, 8192};
  });
  for (int i = 0; i < 3; ++i) JPEGLoader::TextureScalingFactor();
  EXPECT_EQ(JPEGLoader::MemorySize(), 2048);
  EXPECT_EQ(JPEGLoader::MaxTextureSize(), 8192);
  EXPECT_EQ(asked, 2);  // once for the memory, once for the texture size
}

TEST_F(JPEGLoaderTest, ReducedDecodeKeepsTheWorldSize) {
  struct Case {
    int systemMB, factor, width, height;
    float pixelsPerUnit;
  };
  // Reduced sizes are rounded down: 750 / 4 = 187.5 becomes 187. The pixels per unit shrink by the
  // same factor, 1 / 4 = 0.25.
  const Case cases[] = {{1023, 4, 250, 187, 0.25f}, {1500, 2, 500, 375, 0.5f}, {1501, 1, 1000, 750, 1.0f}};
  std::vector<uint8_t> jpeg = MakeJpeg(1000, 750);
  for (const Case& c : cases) {
    SetFacts(0, c.systemMB, 8192);
    std::shared_ptr<host::Sprite> sprite;
    std::shared_ptr<host::Texture> texture;
    JPEGLoader::LoadTexture(jpeg, sprite, texture);
    ASSERT_TRUE(sprite && texture);
    EXPECT_EQ(texture->width(), c.width);
    EXPECT_EQ(texture->height(), c.height);
    EXPECT_EQ(texture->format(), host::TextureFormat::RGB24);
    EXPECT_EQ(texture->wrapMode, host::TextureWrapMode::Clamp);
    EXPECT_FALSE(texture->mipChain());
    EXPECT_TRUE(texture->uploaded());
    EXPECT_FALSE(texture->isReadable());  // no readable copy kept
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->rect, (host::Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
    // With y running upwards, this pivot is the top left corner.
    EXPECT_EQ(sprite->pivot, (host::Vector2{0, 1}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, c.pixelsPerUnit);
    // The width in world units does not depend on the factor: 250 / 0.25, 500 / 0.5 and 1000 / 1
    // all give 1000.
    EXPECT_FLOAT_EQ(sprite->rect.width / sprite->pixelsPerUnit, 1000.0f);
  }
}

// Both decode paths give the same orientation: the bottom row of the texture is the image's last row.
TEST_F(JPEGLoaderTest, BothPathsKeepTheImageUpright) {
  std::vector<uint8_t> jpeg = MakeJpeg(64, 64);
  for (int systemMB : {1023, 4096}) {
    SetFacts(0, systemMB, 8192);
    auto decoder = std::make_shared<host::BitmapDecoder>();
    std::shared_ptr<host::Sprite> sprite;
    std::shared_ptr<host::Texture> texture;
    // Read the pixels before they are dropped: decode through a texture that keeps them.
    host::Texture full(0, 0);
    ASSERT_TRUE(full.LoadImage(jpeg));
    // Texture rows count from the bottom, so y = 62 is image row 1, inside the 16 white rows. The
    // loose limits of 200 and 60 leave room for JPEG's lossy colours.
    EXPECT_GT(full.GetPixel(4, 4).r, 200);    // bottom left: red
    EXPECT_LT(full.GetPixel(4, 4).b, 60);
    EXPECT_GT(full.GetPixel(60, 4).b, 200);   // bottom right: blue
    EXPECT_GT(full.GetPixel(30, 62).g, 200);  // top: white
    std::vector<int32_t> reduced = decoder->decodeJPEG(jpeg, 64, 64, 4);
    // A factor of 4 turns 64 by 64 pixels into 16 by 16, one packed integer each.
    ASSERT_EQ(reduced.size(), 16u * 16u);
    // Rows lie one after the other from the bottom up, so (8, 15) is index 15 * 16 + 8 = 248, in
    // the top row. The shifts below read red from bits 16 to 23, green from 8 to 15 and blue from
    // the lowest eight.
    auto at = [&](int x, int y) { return static_cast<uint32_t>(reduced[static_cast<size_t>(y) * 16 + x]); };
    EXPECT_GT((at(1, 1) >> 16) & 0xFF, 200u);
    EXPECT_GT(at(15, 1) & 0xFF, 200u);
    EXPECT_GT((at(8, 15) >> 8) & 0xFF, 200u);
  }
}

// Reports believable dimensions but throws from the decode itself, so the failure arises in the
// reducing step and not while the size is being read.
struct FailingDecoder : host::IBitmapDecoder {
  std::vector<int32_t> getDimensions(std::span<const uint8_t>) override { return {1000, 750}; }
  std::vector<int32_t> decodeJPEG(std::span<const uint8_t>, int, int, int) override {
    throw host::BitmapDecoderError("out of native memory");
  }
};

TEST_F(JPEGLoaderTest, NativeFailureFallsBackToFullSize) {
  // 512 MB puts the factor at 4, so the load tries the reduced decode first.
  SetFacts(0, 512, 8192);
  JPEGLoader::SetNativeDecoder(std::make_shared<FailingDecoder>());
  host::LogCapture log;
  std::shared_ptr<host::Sprite> sprite;
  std::shared_ptr<host::Texture> texture;
  JPEGLoader::LoadTexture(MakeJpeg(40, 30), sprite, texture);
  EXPECT_EQ(log.Texts(host::LogLevel::Error),
            std::vector<std::string>{"Unable to downscale textures from JPEG because out of native memory "
                                     "(host::BitmapDecoderError)"});
  // The fallback takes its size from the image, not from the 1000 by 750 the decoder reported, and
  // the scale returns to 1 instead of staying at 0.25.
  EXPECT_EQ(texture->width(), 40);
  EXPECT_EQ(texture->height(), 30);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 1.0f);
}

TEST_F(JPEGLoaderTest, UndecodableDataIsLoggedNotFatal) {
  host::LogCapture log;
  const std::vector<uint8_t> junk = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3};
  // 512 MB leads through the reduced decode and 4096 MB through the full one. Either way the
  // caller gets a sprite and an empty texture rather than null pointers or an exception.
  for (int systemMB : {512, 4096}) {
    SetFacts(0, systemMB, 8192);
    std::shared_ptr<host::Sprite> sprite;
    std::shared_ptr<host::Texture> texture;
    JPEGLoader::LoadTexture(junk, sprite, texture);
    ASSERT_TRUE(sprite && texture);
    EXPECT_EQ(texture->width(), 0);
  }
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "[JPEGLoader] The image data does not decode as a JPEG"));
}

TEST_F(JPEGLoaderTest, ComponentShowsAndReleasesItsSprite) {
  SetFacts(0, 4096, 8192);
  host::SpriteRenderer renderer;
  std::weak_ptr<host::Texture> texture;
  {
    JPEGLoader loader(&renderer);
    loader.Init(MakeJpeg(16, 8));
    ASSERT_TRUE(renderer.sprite);
    EXPECT_EQ(renderer.sprite, loader.sprite());
    // Held weakly, so that its expiry after the block proves that neither the loader nor the
    // renderer's sprite still owns the texture.
    texture = loader.texture();
  }
  EXPECT_FALSE(renderer.sprite);
  EXPECT_TRUE(texture.expired());
}

}  // namespace
}  // namespace fernwake::foundation
