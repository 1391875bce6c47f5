/*
 * Tests how a rarity given as text is resolved to its visual settings and how those settings dress
 * images. The fixture registers two rarities and initializes a collection, which the static
 * ApplySettings<View> then reads, so its destructor resets that shared state before another test
 * runs. One test covers the text lookup and its error log; the other calls ApplySettings directly
 * on the settings objects with real UI components.
 */
#include "views/habitats/rarity_settings_asset_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/render/sprite.h"
#include "ui/ui_fixture.h"

namespace fernwake::views {
namespace {

using foundation::VisualRarity;
using host::LogLevel;

// Serves purely as a template argument: the expected error texts below begin with this name,
// without its namespace.
class CardPackPopupScrollableRewardView {};

class RaritySettingsTest : public ::testing::Test {
 protected:
  RaritySettingsTest() {
    legendary->FrameSprite = Sprite();
    legendary->BorderSprite = Sprite();
    legendary->BorderPosition = {4, 6, 8, 10};
    legendary->TextStyleType = ui::TextStyleType::RedDefault;
    legendary->StringReference = "rarity_legendary";
    // Common gets a frame but no border sprite; the second test needs that gap to see the border
    // hidden.
    common->FrameSprite = Sprite();
    collection.Assets().emplace_back(VisualRarity::Legendary, legendary);
    collection.Assets().emplace_back(VisualRarity::Common, common);
    collection.Initialize();
  }
  ~RaritySettingsTest() override { RaritySettingsAssetCollection::ResetForTesting(); }
  static ui::SpritePtr Sprite() { return host::Sprite::Create(nullptr, {0, 0, 8, 8}, {0.5f, 0.5f}, 100); }

  ui::testing::UiFixture ui;
  host::LogCapture log;
  std::shared_ptr<RaritySettings> legendary = std::make_shared<RaritySettings>();
  std::shared_ptr<RaritySettings> common = std::make_shared<RaritySettings>();
  RaritySettingsAssetCollection collection;
};

TEST_F(RaritySettingsTest, FindsARarityInAnyLetterCaseAndNamesTheViewWhenItCannot) {
  const RaritySettings* handed = nullptr;
  auto found = RaritySettingsAssetCollection::ApplySettings<CardPackPopupScrollableRewardView>(
      "legendary", [&](const RaritySettings& settings) { handed = &settings; });
  EXPECT_EQ(found.rarity, VisualRarity::Legendary);
  EXPECT_EQ(found.settings.get(), legendary.get());
  EXPECT_EQ(handed, legendary.get());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  struct Case {
    const char* text;
    const char* error;
  };
  // Two different misses: Rare is a known rarity without an entry in this collection, golden is no
  // rarity at all. Common does have an entry, yet the result pairs it with null settings, so a
  // miss must not fall back to Common's look.
  for (const Case& c : {Case{"Rare", "CardPackPopupScrollableRewardView has no settings for rarity Rare"},
                        Case{"golden", "CardPackPopupScrollableRewardView does not support rarity golden"}}) {
    log.Clear();
    handed = nullptr;
    auto missing = RaritySettingsAssetCollection::ApplySettings<CardPackPopupScrollableRewardView>(
        c.text, [&](const RaritySettings& settings) { handed = &settings; });
    EXPECT_EQ(missing.settings, nullptr) << c.text;
    EXPECT_EQ(missing.rarity, VisualRarity::Common) << c.text;
    EXPECT_EQ(handed, nullptr) << c.text;
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{c.error}));
  }
}

TEST_F(RaritySettingsTest, DressesTheFrameTheBorderAndTheTexts) {
  host::GameObject& frameObject = ui.Element("Frame");
  auto& frame = frameObject.Add<host::Image>();
  host::GameObject& borderObject = ui.Element("Border", &frameObject);
  auto& border = borderObject.Add<host::Image>();
  auto& borderTransform = host::RectTransform::Ensure(borderObject);
  borderTransform.SetAnchorMin({0, 0});
  borderTransform.SetAnchorMax({1, 1});
  auto& label = ui.Element("Label").Add<ui::VRNText>();
  // The null entry checks that a missing text is tolerated among real ones.
  ui::VRNText* texts[] = {&label, nullptr};

  legendary->ApplySettings(&frame, &border, &borderTransform, nullptr, texts);
  EXPECT_EQ(frame.sprite(), legendary->FrameSprite);
  EXPECT_EQ(border.sprite(), legendary->BorderSprite);
  EXPECT_TRUE(borderObject.activeSelf());
  // offsetMin (x, height), offsetMax (-width, -y): the border's edges inside the frame.
  const host::Vector2 size = borderTransform.sizeDelta();
  const host::Vector2 position = borderTransform.anchoredPosition();
  // BorderPosition {4, 6, 8, 10} is x, y, width, height, so offsetMin is (4, 10) and offsetMax is
  // (-8, -6). The low edges are position minus size times pivot, the high edges position plus size
  // times (1 - pivot).
  EXPECT_FLOAT_EQ(position.x - size.x * borderTransform.pivot().x, 4);
  EXPECT_FLOAT_EQ(position.y - size.y * borderTransform.pivot().y, 10);
  EXPECT_FLOAT_EQ(position.x + size.x * (1 - borderTransform.pivot().x), -8);
  EXPECT_FLOAT_EQ(position.y + size.y * (1 - borderTransform.pivot().y), -6);

  // A rarity without a border picture hides the border.
  common->ApplySettings(&frame, &border, nullptr, nullptr, {});
  EXPECT_EQ(frame.sprite(), common->FrameSprite);
  // The images still carry the legendary look from above, so this also proves that the old border
  // sprite is cleared.
  EXPECT_EQ(border.sprite(), nullptr);
  EXPECT_FALSE(borderObject.activeSelf());
}

}  // namespace
}  // namespace fernwake::views
