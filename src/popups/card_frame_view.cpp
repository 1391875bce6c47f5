/*
 * Turns an animal, a currency or a building into arguments for UpdateVisuals, which applies them
 * to the card in one pass. That setter switches the portrait, building image, particles and
 * question mark on or off each time, so one view can be given different content in turn.
 * AnimalCardPreviewView sits on top: it finds the card record by currency name and the animal
 * record by the card's animal type, then passes the same values to each of its frames.
 */
#include "popups/card_frame_view.h"

#include <algorithm>

#include "host/core/log.h"
#include "host/math/color.h"
#include "popups/base_info_popup.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::popups {

namespace {

void SetObjectActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Common and any value outside the enum end at the last return. With no default label, a compiler
// can warn when a new rarity isn't handled here.
ui::FrameGradientType CardFrameView::AnimalRarityFrameGradient(foundation::AnimalRarity rarity) {
  switch (rarity) {
    case foundation::AnimalRarity::Rare:
      return ui::FrameGradientType::PolaroidRare;
    case foundation::AnimalRarity::Legendary:
      return ui::FrameGradientType::PolaroidLegendary;
    case foundation::AnimalRarity::Common:
      break;
  }
  return ui::FrameGradientType::PolaroidCommon;
}

void CardFrameView::Initialize(foundation::AnimalType animalType, foundation::AnimalRarity animalRarity,
                               bool showParticles, CardFrameSize frameSize, ui::MaterialType materialType,
                               LockedState lockedState) {
  // The lock gradient replaces the rarity's, and UpdateVisuals picks particles by gradient, so a
  // locked Legendary card shows none even with showParticles true. The frame sprite still follows
  // the rarity.
  const ui::FrameGradientType gradient = lockedState != LockedState::None ? ui::FrameGradientType::PolaroidLevelLocked
                                                                          : AnimalRarityFrameGradient(animalRarity);
  UpdateVisuals(gradient, ui::UISpriteAssetCollection::GetCardFrame(animalRarity, frameSize), materialType,
                showParticles, ui::AnimalPortraitSpritesAssetCollection::GetRectanglePortrait(animalType), nullptr,
                lockedState);
}

void CardFrameView::Initialize(const app::Currency& currency) {
  // The currency's sprite takes the portrait slot, and the null building hides the building image.
  UpdateVisuals(ui::FrameGradientType::PolaroidCommon,
                ui::UISpriteAssetCollection::GetCardFrame(foundation::AnimalRarity::Common, CardFrameSize::Large),
                ui::MaterialType::None, false,
                ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, ui::CurrencySpriteSize::Large), nullptr,
                LockedState::None);
}

void CardFrameView::Initialize(const app::TARNBuildingProperties& building, bool showParticles,
                               ui::MaterialType materialType) {
  const auto& gradients = BaseInfoPopup::BuildingRarityFrameGradients();
  // A rarity missing from the table gets the common gradient, while the frame sprite is still
  // requested for the building's own rarity. Special maps to PolaroidCommon, so it shows no
  // particles.
  const auto gradient = gradients.find(building.BuildingRarity());
  UpdateVisuals(gradient != gradients.end() ? gradient->second : ui::FrameGradientType::PolaroidCommon,
                ui::UISpriteAssetCollection::GetCardFrame(building.BuildingRarity(), CardFrameSize::Large),
                materialType, showParticles, nullptr, &building, LockedState::None);
}

void CardFrameView::UpdateVisuals(ui::FrameGradientType frameGradientType,
                                  const std::shared_ptr<host::Sprite>& frameSprite, ui::MaterialType materialType,
                                  bool showParticles, const std::shared_ptr<host::Sprite>& portraitSprite,
                                  const app::TARNBuildingProperties* buildingProperties, LockedState lockedState) {
  if (_portraitFrameGradient) _portraitFrameGradient->ApplyStyle(frameGradientType);
  if (_sprite) _sprite->SetSprite(portraitSprite);
  // The building image has its own fixed material, UIClip; the caller's materialType doesn't reach
  // it.
  if (buildingProperties != nullptr && _buildingImage) {
    _buildingImage->Initialize(*buildingProperties, ui::MaterialType::UIClip,
                               ui::BuildingImageFilterFallback::FullyLocked, 0);
  }
  if (_frameSprite) _frameSprite->SetSprite(frameSprite);
  // Each picture follows its own argument: an animal or currency passes a null building, a
  // building passes a null portrait, so the view shows one and hides the other.
  if (_sprite) _sprite->gameObject().SetActive(portraitSprite != nullptr);
  if (_buildingImage) _buildingImage->gameObject().SetActive(buildingProperties != nullptr);

  // None leaves the images with whatever material they already have, including one set by an
  // earlier call.
  if (materialType != ui::MaterialType::None) {
    const ui::MaterialPtr material = ui::MaterialAssetCollection::GetAsset(materialType);
    for (const host::Ref<host::Image>* image : {&_background, &_sprite, &_frameSprite, &_shadow}) {
      if (*image) (*image)->SetMaterial(material);
    }
  }

  // The gradient stands in for the rarity here: PolaroidRare with showParticles true turns the
  // rare particles on and the legendary ones off. Both are set every time, so nothing lingers from
  // the previous card.
  SetObjectActive(_rareParticles, showParticles && frameGradientType == ui::FrameGradientType::PolaroidRare);
  SetObjectActive(_legendaryParticles, showParticles && frameGradientType == ui::FrameGradientType::PolaroidLegendary);

  const bool silhouette = lockedState == LockedState::SilhouetteAndQuestionmark;
  // White is written back explicitly so that a view which last showed a silhouette gets its normal
  // colours again. DefaultGreyscale takes the white branch too; what sets it apart is the gradient
  // chosen by the animal Initialize.
  if (_sprite) _sprite->SetColor(silhouette ? host::Color{0, 0, 0, 1} : host::Color{1, 1, 1, 1});
  SetObjectActive(_questionmarkObject, silhouette);
}

void AnimalCardPreviewView::Initialize(foundation::AnimalType animalType, foundation::AnimalRarity animalRarity,
                                       bool showParticles, CardFrameSize frameSize, ui::MaterialType materialType,
                                       CardFrameView::LockedState lockedState) {
  for (const auto& frame : _animalCardFrames) {
    if (frame) frame->Initialize(animalType, animalRarity, showParticles, frameSize, materialType, lockedState);
  }
}

bool AnimalCardPreviewView::Initialize(const std::vector<app::CardProperties>& cards,
                                       const std::vector<app::AnimalProperties>& animals, const app::Currency& currency,
                                       CardFrameSize frameSize, ui::MaterialType materialType,
                                       CardFrameView::LockedState lockedState) {
  // If several records carry the same currency name, the first one is used.
  const auto card = std::find_if(cards.begin(), cards.end(),
                                 [&](const app::CardProperties& c) { return c.CurrencyName() == currency.Name(); });
  if (card == cards.end()) {
    host::EngineLog::Error("[AnimalCardPreviewView] No card record for the currency '" + currency.Name() + "'");
    gameObject().SetActive(false);
    return false;
  }
  // The lambda reads through card, which is valid only because the missing case has already
  // returned.
  const auto animal = std::find_if(animals.begin(), animals.end(), [&](const app::AnimalProperties& a) {
    return a.AnimalType() == card->AnimalType();
  });
  if (animal == animals.end()) {
    host::EngineLog::Error("[AnimalCardPreviewView] No animal record for the card currency '" + currency.Name() +
                           "' (animal " + foundation::EnumExtensions::EnumName(card->AnimalType()) + ")");
    gameObject().SetActive(false);
    return false;
  }
  // Rarity comes from the animal record, not from the card. The true below means both records were
  // found; it is returned even when the list of frames is empty.
  Initialize(animal->AnimalType(), animal->AnimalRarity(), false, frameSize, materialType, lockedState);
  return true;
}

}  // namespace fernwake::popups
