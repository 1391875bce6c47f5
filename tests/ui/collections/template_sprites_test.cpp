#include "ui/collections/template_sprites.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "host/assets/asset_store.h"
#include "host/render/sprite.h"
#include "host/render/texture.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using host::LogLevel;

// A key that finds nothing draws the marker: the shared magenta-and-black checker, point sampled
// so it stays a checker however large it is drawn.
void ExpectMarker(const std::shared_ptr<host::Sprite>& sprite, const std::string& key) {
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->missing);
  EXPECT_EQ(sprite->name, key);
  const std::shared_ptr<host::Texture>& checker = host::Texture::missingTexture();
  EXPECT_EQ(sprite->texture, checker);
  EXPECT_EQ(checker->filterMode, host::FilterMode::Point);
  for (int y = 0; y < checker->height(); ++y) {
    for (int x = 0; x < checker->width(); ++x) {
      const host::Color32 pixel = checker->GetPixel(x, y);
      const host::Color32 expected = (x / 2 + y / 2) % 2 == 0 ? host::Color32{255, 0, 255, 255} : host::Color32{0, 0, 0, 255};
      EXPECT_EQ(pixel, expected) << x << ", " << y;
    }
  }
}

TEST(TemplateSpriteCollectionTest, AKeyGivesTheStoresSpriteOrTheMarkerLoggedOnce) {
  testing::UiFixture ui;
  host::AssetStore store;
  auto icon = std::make_shared<host::Sprite>();
  icon->name = "HUDSettingsButton";
  store.Add("HUDSettingsButton", icon);

  // Built on its own, before the game's collections: every key is the marker, and nothing is
  // logged, since no store was ever asked.
  ExpectMarker(TemplateSpriteCollection::Get("HUDSettingsButton"), "HUDSettingsButton");
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 0u);

  std::optional<TemplateSpriteCollection> collection(std::in_place, store);
  collection->Initialize();
  EXPECT_EQ(TemplateSpriteCollection::Get("HUDSettingsButton"), icon);
  ExpectMarker(TemplateSpriteCollection::Get("NoSuchIcon"), "NoSuchIcon");
  ExpectMarker(TemplateSpriteCollection::Get("NoSuchIcon"), "NoSuchIcon");
  EXPECT_EQ(ui.fx.logs.Texts(LogLevel::Error),
            std::vector<std::string>{
                "[TemplateSpriteCollection] no sprite \"NoSuchIcon\": drawn as the missing-sprite marker"});

  // A freed collection is never reached.
  collection.reset();
  ExpectMarker(TemplateSpriteCollection::Get("HUDSettingsButton"), "HUDSettingsButton");
}

}  // namespace
}  // namespace fernwake::ui
