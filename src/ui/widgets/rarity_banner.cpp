/*
 * Turns a rarity value into a table row and applies that row's gradient, label and text style. The
 * three public overloads reduce their enum to an int and share Apply, which holds the range check.
 */
#include "ui/widgets/rarity_banner.h"

#include <iterator>

#include "foundation/text/localization.h"

namespace fernwake::ui::widgets {

namespace {

// One row of the table below; its position is the rarity value, so reordering rows changes which
// look a rarity gets.
struct RarityLook {
  BannerGradientType gradient;
  TextStyleType textStyle;
  const char* labelKey;
};

// By rarity value: Common, Rare, Legendary, Special.
constexpr RarityLook kLooks[] = {
    {BannerGradientType::Blue, TextStyleType::BlueSh, "rarity.common"},
    {BannerGradientType::Yellow, TextStyleType::GoldSh, "rarity.rare"},
    {BannerGradientType::Bordeaux, TextStyleType::BordeauxSh, "rarity.legendary"},
    {BannerGradientType::Green, TextStyleType::GreenSh, "rarity.special"},
};

}  // namespace

void RarityBanner::Initialize(foundation::BuildingRarity rarity, foundation::LocalizedString customLabel) {
  Apply(static_cast<int>(rarity), customLabel);
}

void RarityBanner::Initialize(foundation::AnimalRarity rarity, foundation::LocalizedString customLabel) {
  const int value = static_cast<int>(rarity);
  // Special is not an animal rarity.
  if (value == static_cast<int>(foundation::VisualRarity::Special)) return;
  Apply(value, customLabel);
}

void RarityBanner::Initialize(foundation::VisualRarity rarity, foundation::LocalizedString customLabel) {
  Apply(static_cast<int>(rarity), customLabel);
}

void RarityBanner::Apply(int rarity, const foundation::LocalizedString& customLabel) {
  // Guards the table index: 2 picks Bordeaux with "rarity.legendary", while -1 or 4 returns before
  // anything is touched.
  if (rarity < 0 || rarity >= static_cast<int>(std::size(kLooks))) return;
  const RarityLook& look = kLooks[rarity];
  if (_s.bannerGradient) _s.bannerGradient->ApplyStyle(look.gradient);
  if (_s.rarityText) {
    // The default nullptr label tests false and falls back to the row's key.
    _s.rarityText->SetLocalizedString(customLabel ? customLabel : foundation::Localization::Key(look.labelKey));
    _s.rarityText->ApplyStyle(look.textStyle);
  }
}

}  // namespace fernwake::ui::widgets
