/*
 * Runs BackgroundLoader on a headless host and checks where it puts its images. A test sets the
 * image template first and then calls Initialize with encoded JPEG bytes and a row length. The
 * resulting components are read back through Loaders() in the order of the input. Their positions
 * are local to the loader's object, on a grid of 1024 units.
 */
#include "views/island/background_loader.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/render/sprite_renderer.h"
#include "host/testing/headless_host.h"
#include "support/test_jpeg.h"

namespace fernwake::views {
namespace {

// A small grey JPEG.
std::vector<uint8_t> BackgroundJpeg() {
  return host::testing::EncodeJpeg(8, 8, [](int, int) { return std::array<uint8_t, 3>{128, 128, 128}; });
}

// Both components go on one root object, because the first test looks the renderer up beside the
// loader and expects a sprite in it.
const host::Template<JPEGLoaderComponent> kBackgroundImage("BackgroundImage", []() -> JPEGLoaderComponent& {
  host::GameObject& root = host::GameObject::Create("BackgroundImage");
  root.Add<host::SpriteRendererComponent>();
  return root.Add<JPEGLoaderComponent>();
});

TEST(BackgroundLoaderTest, ImagesFillRowsLeftToRightThenDown) {
  host::HeadlessHost fx;
  auto& loader = host::GameObject::Create("Background").Add<BackgroundLoader>();
  loader.SetLoaderTemplate(&kBackgroundImage);
  const std::vector<uint8_t> jpeg = BackgroundJpeg();
  loader.Initialize({jpeg, jpeg, jpeg}, 2);
  ASSERT_EQ(loader.Loaders().size(), 3u);
  // With two images per row, index i lands in column i % 2 and row i / 2, so image 2 wraps to x 0.
  // Rows grow downwards, hence the negative y.
  const host::Vector3 expected[] = {{0, 0, 0}, {1024, 0, 0}, {0, -1024, 0}};
  for (size_t i = 0; i < 3; ++i) {
    const JPEGLoaderComponent& image = *loader.Loaders()[i];
    EXPECT_EQ(&image.gameObject().transform().parent()->gameObject(), &loader.gameObject());
    EXPECT_EQ(image.gameObject().transform().localPosition(), expected[i]) << "image " << i;
    ASSERT_NE(image.Loader(), nullptr);
    EXPECT_NE(image.gameObject().Get<host::SpriteRendererComponent>()->sprite, nullptr);
  }
}

TEST(BackgroundLoaderTest, ARowLengthBelowOneKeepsEveryImageInOneColumn) {
  host::HeadlessHost fx;
  auto& loader = host::GameObject::Create("Background").Add<BackgroundLoader>();
  loader.SetLoaderTemplate(&kBackgroundImage);
  const std::vector<uint8_t> jpeg = BackgroundJpeg();
  // A row length of 0 is logged as an error, and the images are still placed, as if the length
  // were 1.
  loader.Initialize({jpeg, jpeg}, 0);
  ASSERT_EQ(loader.Loaders().size(), 2u);
  EXPECT_EQ(loader.Loaders()[1]->gameObject().transform().localPosition(), (host::Vector3{0, -1024, 0}));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "images per row"));
}

}  // namespace
}  // namespace fernwake::views
