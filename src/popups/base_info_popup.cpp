/*
 * Dresses an information popup for one rarity and one set of texts. SetRarityVisuals and SetTexts
 * touch separate widgets, so either can be called first. Each widget reference is tested before
 * use, and a popup authored without one just lacks that part of the look. The building gradient
 * table is also read by CardFrameView, so changing an entry recolours building cards as well as
 * popups.
 */
#include "popups/base_info_popup.h"

#include "foundation/text/localization.h"

namespace fernwake::popups {

using foundation::AnimalRarity;
using foundation::BuildingRarity;
using ui::FrameGradientType;

const OrderedMap<BuildingRarity, FrameGradientType>& BaseInfoPopup::BuildingRarityFrameGradients() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const OrderedMap<BuildingRarity, FrameGradientType> kTable = {
      {BuildingRarity::Common, FrameGradientType::PolaroidCommon},
      {BuildingRarity::Rare, FrameGradientType::PolaroidRare},
      {BuildingRarity::Legendary, FrameGradientType::PolaroidLegendary},
      {BuildingRarity::Special, FrameGradientType::PolaroidCommon}};
  return kTable;
}

const OrderedMap<AnimalRarity, FrameGradientType>& BaseInfoPopup::AnimalRarityFrameGradients() {
  static const OrderedMap<AnimalRarity, FrameGradientType> kTable = {
      {AnimalRarity::Common, FrameGradientType::PolaroidCommon},
      {AnimalRarity::Rare, FrameGradientType::PolaroidRare},
      {AnimalRarity::Legendary, FrameGradientType::PolaroidLegendary}};
  return kTable;
}

void BaseInfoPopup::SetRarityVisuals(BuildingRarity rarity) {
  // Both frames are set on every call: going from Rare to Legendary turns the rare frame off, and
  // Common or Special turns both off.
  if (host::GameObject* frame = _rareFrame.get()) frame->SetActive(rarity == BuildingRarity::Rare);
  if (host::GameObject* frame = _legendaryFrame.get()) frame->SetActive(rarity == BuildingRarity::Legendary);
  if (ui::widgets::RarityBanner* banner = _rarityBanner.get()) banner->Initialize(rarity);
  if (ui::FrameGradient* gradient = _frameGradient.get()) {
    // A value outside the table (a bad balance line) keeps the current gradient.
    const auto& table = BuildingRarityFrameGradients();
    const auto it = table.find(rarity);
    if (it != table.end()) gradient->ApplyStyle(it->second);
  }
}

void BaseInfoPopup::SetTexts(const foundation::LocalizedString& title, const foundation::LocalizedString& subtitle,
                             const foundation::LocalizedString& description) {
  (void)description;
  const auto show = [](const host::Ref<ui::VRNText>& label, const foundation::LocalizedString& text) {
    ui::VRNText* l = label.get();
    if (l == nullptr) return;
    // An empty text leaves the label's old string in place and only hides it; the next text that
    // isn't empty activates the label again.
    const bool shown = !foundation::Localization::IsNullOrEmpty(text);
    l->gameObject().SetActive(shown);
    if (shown) l->SetLocalizedString(text);
  };
  show(_titleLabel, title);
  show(_subtitleLabel, subtitle);
}

}  // namespace fernwake::popups
