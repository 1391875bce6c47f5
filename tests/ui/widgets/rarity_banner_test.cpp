/*
 * Checks that a RarityBanner turns a rarity from any of three enums into a gradient type, a text
 * style and a label, and that values outside the enum leave all three as they were. The fixture
 * fills and initialises the two asset collections before it builds the banner with its gradient
 * and text children. Tests call Initialize on the banner and read the results back from those
 * children.
 */
#include "ui/widgets/rarity_banner.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/text/localization.h"
#include "ui/text/localized_cultures.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::widgets {
namespace {

using foundation::AnimalRarity;
using foundation::BuildingRarity;
using foundation::Localization;
using foundation::VisualRarity;

class RarityBannerTest : public ::testing::Test {
 protected:
  RarityBannerTest() {
    // These four types are the ones the table expects. The gradients themselves stay empty, since
    // only the type is read back.
    for (BannerGradientType t : {BannerGradientType::Blue, BannerGradientType::Yellow, BannerGradientType::Bordeaux,
                                 BannerGradientType::Green}) {
      gradients.Assets().emplace_back(t, std::make_shared<const BannerGradientSettings>(
                                             BannerGradientSettings{.bannerGradientType = t, .gradient = {}}));
    }
    // Initialize comes after the assets are in place, and both collections are ready before the
    // first banner call.
    gradients.Initialize();
    for (TextStyleType t : {TextStyleType::BlueSh, TextStyleType::GoldSh, TextStyleType::BordeauxSh,
                            TextStyleType::GreenSh}) {
      textStyles.Assets().emplace_back(t, std::make_shared<const TextStyleSettings>());
    }
    textStyles.Initialize();
    host::GameObject& object = ui.Element("Banner");
    gradient = &ui.Element("Gradient", &object).Add<BannerGradient>();
    text = &ui.Element("Text", &object).Add<VRNText>();
    banner = &object.Add<RarityBanner>(RarityBannerSettings{gradient, text});
  }

  // Declared before the scene, so it is constructed first and destroyed last, and the scene's text
  // never outlives it.
  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
  BannerGradientAssetCollection gradients;
  TextStyleAssetCollection textStyles;
  // Set at the end of the constructor; the components belong to objects in the scene, and the test
  // never deletes them.
  BannerGradient* gradient = nullptr;
  VRNText* text = nullptr;
  RarityBanner* banner = nullptr;
};

TEST_F(RarityBannerTest, EachRarityHasItsGradientStyleAndLabel) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so one table can hold calls
    // to overloads that take different enum types.
    void (*init)(RarityBanner&);
    BannerGradientType gradient;
    TextStyleType style;
    const char* label;
  } cases[] = {
      {"building common", [](RarityBanner& b) { b.Initialize(BuildingRarity::Common); }, BannerGradientType::Blue,
       TextStyleType::BlueSh, "rarity.common"},
      {"animal rare", [](RarityBanner& b) { b.Initialize(AnimalRarity::Rare); }, BannerGradientType::Yellow,
       TextStyleType::GoldSh, "rarity.rare"},
      {"visual legendary", [](RarityBanner& b) { b.Initialize(VisualRarity::Legendary); },
       BannerGradientType::Bordeaux, TextStyleType::BordeauxSh, "rarity.legendary"},
      {"building special", [](RarityBanner& b) { b.Initialize(BuildingRarity::Special); }, BannerGradientType::Green,
       TextStyleType::GreenSh, "rarity.special"},
      {"a custom label replaces the default",
       [](RarityBanner& b) { b.Initialize(VisualRarity::Special, Localization::Literal("Exclusive")); },
       BannerGradientType::Green, TextStyleType::GreenSh, "Exclusive"},
  };
  // One banner takes all rows in turn, so each result must replace the previous one. The last two
  // rows share Green and GreenSh; there only the label moves, from "rarity.special" to
  // "Exclusive".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.init(*banner);
    EXPECT_EQ(gradient->bannerGradientType(), c.gradient);
    EXPECT_EQ(text->textStyleType(), c.style);
    EXPECT_EQ(text->text(), c.label);
  }
}

TEST_F(RarityBannerTest, ValuesOutsideARarityChangeNothing) {
  // Starts from a known result, so that a change to the gradient, the style or the label by a
  // later call would show.
  banner->Initialize(BuildingRarity::Rare);
  // An animal has no Special rarity, and no rarity has 4 or -1.
  banner->Initialize(static_cast<AnimalRarity>(3));
  banner->Initialize(static_cast<VisualRarity>(4));
  banner->Initialize(static_cast<BuildingRarity>(-1));
  EXPECT_EQ(gradient->bannerGradientType(), BannerGradientType::Yellow);
  EXPECT_EQ(text->textStyleType(), TextStyleType::GoldSh);
  EXPECT_EQ(text->text(), "rarity.rare");
}

}  // namespace
}  // namespace fernwake::ui::widgets
