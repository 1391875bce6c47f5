/*
 * Checks how BaseInfoPopup turns a rarity into frames, a banner text and a gradient, and how it
 * hides labels that have no text. The popup is put together by hand from game objects and wired
 * through its fields, then SetRarityVisuals and SetTexts are called directly, without a popup
 * request. One popup takes all the calls of a test in turn, so the checks also show that nothing
 * lingers from the call before.
 */
#include "popups/base_info_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/ui/image.h"
#include "popups/popup_fixture.h"
#include "ui/gradients/background_gradient.h"
#include "ui/gradients/gradient_settings.h"

namespace fernwake::popups {
namespace {

using foundation::BuildingRarity;
using foundation::Localization;
using ui::FrameGradientType;

// The smallest concrete popup: its open handler does nothing, so what the tests see comes from
// their own calls.
class InfoPopup final : public BaseInfoPopup {
 public:
  static constexpr app::PopupType Type{"InfoPopup"};
  app::PopupType ViewType() const override { return Type; }

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) override {}
};

// An information popup with every part, and the three polaroid frames in the collection.
class BaseInfoPopupTest : public ::testing::Test {
 protected:
  BaseInfoPopupTest() {
    for (FrameGradientType type :
         {FrameGradientType::PolaroidCommon, FrameGradientType::PolaroidRare, FrameGradientType::PolaroidLegendary}) {
      frames.Assets().emplace_back(type, std::make_shared<const ui::FrameGradientSettings>(ui::FrameGradientSettings{type}));
    }
    // The collection is filled first, so the three gradients are in place before a rarity is set.
    frames.Initialize();
    host::GameObject& root = fx.ui.Element("InfoPopup");
    popup = &root.Add<InfoPopup>();
    popup->_rarityFramesContainer = &fx.ui.Element("Frames", &root);
    popup->_rareFrame = &fx.ui.Element("RareFrame", popup->_rarityFramesContainer.get());
    popup->_legendaryFrame = &fx.ui.Element("LegendaryFrame", popup->_rarityFramesContainer.get());
    host::GameObject& frame = fx.ui.Element("Frame", &root);
    frame.Add<host::Image>();
    popup->_frameGradient = &frame.Add<ui::FrameGradient>();
    host::GameObject& banner = fx.ui.Element("RarityBanner", &root);
    // Created before the banner, which takes the pointer to it in its settings.
    rarityText = &fx.ui.Element("Text", &banner).Add<ui::VRNText>();
    popup->_rarityBanner = &banner.Add<ui::widgets::RarityBanner>(ui::widgets::RarityBannerSettings{.rarityText = rarityText});
    popup->_titleLabel = &fx.ui.Element("Title", &root).Add<ui::VRNText>();
    popup->_subtitleLabel = &fx.ui.Element("Subtitle", &root).Add<ui::VRNText>();
  }

  testing::PopupFixture fx;
  ui::FrameGradientAssetCollection frames;
  InfoPopup* popup = nullptr;
  ui::VRNText* rarityText = nullptr;
};

// The order of the cases matters: Legendary follows Rare and must switch the rare frame off again.
// Special shows neither frame and shares the gradient of Common, so only its banner text tells the
// two apart.
TEST_F(BaseInfoPopupTest, EachBuildingRarityShowsItsFrameBannerAndGradient) {
  struct Case {
    BuildingRarity rarity;
    bool rare;
    bool legendary;
    FrameGradientType gradient;
    const char* banner;
  } cases[] = {
      {BuildingRarity::Common, false, false, FrameGradientType::PolaroidCommon, "rarity.common"},
      {BuildingRarity::Rare, true, false, FrameGradientType::PolaroidRare, "rarity.rare"},
      {BuildingRarity::Legendary, false, true, FrameGradientType::PolaroidLegendary, "rarity.legendary"},
      {BuildingRarity::Special, false, false, FrameGradientType::PolaroidCommon, "rarity.special"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rarity));
    popup->SetRarityVisuals(c.rarity);
    EXPECT_EQ(popup->_rareFrame->activeSelf(), c.rare);
    EXPECT_EQ(popup->_legendaryFrame->activeSelf(), c.legendary);
    EXPECT_EQ(popup->_frameGradient->frameGradientType(), c.gradient);
    EXPECT_EQ(rarityText->LocalizedString()->ToString(), Localization::Key(c.banner)->ToString());
  }
  // A rarity outside the table (a bad balance value) keeps the gradient it had.
  popup->SetRarityVisuals(static_cast<BuildingRarity>(9));
  // Special was the last valid rarity set, so the gradient kept is PolaroidCommon.
  EXPECT_EQ(popup->_frameGradient->frameGradientType(), FrameGradientType::PolaroidCommon);
  EXPECT_FALSE(popup->_rareFrame->activeSelf());
  EXPECT_FALSE(popup->_legendaryFrame->activeSelf());
}

// Null and the empty localized string count alike as no text.
TEST_F(BaseInfoPopupTest, AnEmptyTitleOrSubtitleHidesItsLabel) {
  popup->SetTexts(Localization::Literal("Snack bar"), Localization::EmptyLocalizedString(), Localization::Literal("x"));
  EXPECT_TRUE(popup->_titleLabel->gameObject().activeSelf());
  EXPECT_EQ(popup->_titleLabel->text(), "Snack bar");
  EXPECT_FALSE(popup->_subtitleLabel->gameObject().activeSelf());
  // Swaps the roles, so the subtitle hidden by the first call has to come back.
  popup->SetTexts(nullptr, Localization::Literal("Food"), nullptr);
  EXPECT_FALSE(popup->_titleLabel->gameObject().activeSelf());
  EXPECT_TRUE(popup->_subtitleLabel->gameObject().activeSelf());
  EXPECT_EQ(popup->_subtitleLabel->text(), "Food");
}

}  // namespace
}  // namespace fernwake::popups
