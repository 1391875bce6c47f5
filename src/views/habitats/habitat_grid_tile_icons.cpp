/*
 * Fills a habitat's two balloons from their models, skipping parts that are not set: an adult male
 * portrait with a tap action for the empty one, amount and food picture for the needs one.
 */
#include "views/habitats/habitat_grid_tile_icons.h"

#include <memory>

#include "foundation/text/localized_string.h"
#include "habitats/habitat_food_needs_building_module.h"
#include "ui/collections/currency_sprite_collections.h"

namespace fernwake::views {

void HabitatEmptyGridTileIcon::Initialize(foundation::AnimalType animalType, foundation::AnimalRarity animalRarity,
                                          GridTileIconAction onClicked) {
  // Set before the frame is checked, so the tap works even without a portrait.
  SetOnClicked(std::move(onClicked));
  if (AnimalFrameView* frame = _animalFrame.get()) {
    frame->Initialize(animalType, foundation::AnimalGender::Male, foundation::AnimalAge::Adult, animalRarity, false,
                      false, ui::MaterialType::UIClip, false, false);
  }
}

void HabitatNeedsGridTileIcon::Initialize(const habitats::HabitatFoodNeedsBuildingModule& module) {
  _module = &module;
  if (ui::VRNText* text = _parts.needsText.get()) {
    // Amount and picture are read at this call and show the module's values as they are now.
    text->SetLocalizedString(std::make_shared<foundation::RawLongString>(module.MaximumNeeds()));
  }
  if (host::Image* icon = _parts.needsIcon.get()) {
    icon->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(module.NeedsType(), ui::CurrencySpriteSize::Medium));
  }
}

}  // namespace fernwake::views
