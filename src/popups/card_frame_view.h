#pragma once
// The framed polaroid card that animals and buildings are drawn in: a gradient frame by rarity, a
// frame sprite, the animal portrait or a building image, a shadow, sparkles for rare and legendary
// cards and a locked look. AnimalCardPreviewView shows one animal in a row of identical frames.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/animal_properties.h"
#include "app/records/building_properties.h"
#include "app/records/card_properties.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "ui/collections/presentation_collections.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/gradients/gradient_settings.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/buildings.h"

namespace fernwake::popups {

using CardFrameSize = ui::UISpriteAssetCollection::CardFrameSize;

class CardFrameView : public host::Behaviour {
 public:
  enum class LockedState : int32_t { None = 0, DefaultGreyscale = 1, SilhouetteAndQuestionmark = 2 };

  // Authored.
  host::Ref<ui::FrameGradient> _portraitFrameGradient;
  host::Ref<host::Image> _background;
  host::Ref<host::Image> _sprite;  // the portrait
  host::Ref<host::Image> _frameSprite;
  host::Ref<host::Image> _shadow;
  // Through the buildings subsystem's port (the views' BuildingImage); a template without one shows
  // a building card's frame only.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::GameObject> _rareParticles;
  host::Ref<host::GameObject> _legendaryParticles;
  host::Ref<host::GameObject> _questionmarkObject;

  // The gradient of an animal's rarity; locked cards take PolaroidLevelLocked.
  static ui::FrameGradientType AnimalRarityFrameGradient(foundation::AnimalRarity rarity);

  // The animal's card: its rarity's gradient (PolaroidLevelLocked unless the locked state is None),
  // the rarity's frame in the size, and the animal's rectangle portrait.
  void Initialize(foundation::AnimalType animalType, foundation::AnimalRarity animalRarity, bool showParticles,
                  CardFrameSize frameSize, ui::MaterialType materialType, LockedState lockedState);

  // A plain currency: the common large frame and gradient with the currency's large sprite for
  // its amount; no particles, not locked.
  void Initialize(const app::Currency& currency);
  // A building: its rarity's gradient (Special as Common) and large frame, and its own image.
  void Initialize(const app::TARNBuildingProperties& building, bool showParticles, ui::MaterialType materialType);

  // The one visual setter: every form of the card ends here.
  void UpdateVisuals(ui::FrameGradientType frameGradientType, const std::shared_ptr<host::Sprite>& frameSprite,
                     ui::MaterialType materialType, bool showParticles,
                     const std::shared_ptr<host::Sprite>& portraitSprite,
                     const app::TARNBuildingProperties* buildingProperties, LockedState lockedState);
};

class AnimalCardPreviewView : public host::Behaviour {
 public:
  // Authored: all show the same card.
  std::vector<host::Ref<CardFrameView>> _animalCardFrames;

  void Initialize(foundation::AnimalType animalType, foundation::AnimalRarity animalRarity, bool showParticles,
                  CardFrameSize frameSize, ui::MaterialType materialType, CardFrameView::LockedState lockedState);
  // The card of a card currency, without particles. A currency without a card record, or whose
  // card names an animal without a record, is logged with its name and shows nothing: the view's
  // object is deactivated (its owner activates it again before the next card). Answers whether it
  // shows the card.
  bool Initialize(const std::vector<app::CardProperties>& cards, const std::vector<app::AnimalProperties>& animals,
                  const app::Currency& currency, CardFrameSize frameSize, ui::MaterialType materialType,
                  CardFrameView::LockedState lockedState);
};

}  // namespace fernwake::popups

namespace fernwake::foundation {
template <>
struct EnumInfo<popups::CardFrameView::LockedState> {
  using E = popups::CardFrameView::LockedState;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"None", E::None},
      {"DefaultGreyscale", E::DefaultGreyscale},
      {"SilhouetteAndQuestionmark", E::SilhouetteAndQuestionmark}};
};
}  // namespace fernwake::foundation
