#pragma once
// The two balloons of a habitat: the empty-habitat balloon with the species' adult male portrait
// (its tap presses the habitat), and the food-needs balloon with the amount and picture of the food
// the habitat needs, which stays up while the island's tiles are hidden (feed mode shows it over
// the map).

#include <utility>

#include "foundation/text/enum_types.h"
#include "host/ui/image.h"
#include "ui/text/vrn_text.h"
#include "views/hud/hud_widgets.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::habitats {
class HabitatFoodNeedsBuildingModule;
}

namespace fernwake::views {

class HabitatEmptyGridTileIcon final : public ButtonGridTileIcon {
 public:
  HabitatEmptyGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {},
                           host::Ref<AnimalFrameView> animalFrame = {})
      : ButtonGridTileIcon(overlay, icon), _animalFrame(animalFrame) {}

  void Initialize(foundation::AnimalType animalType, foundation::AnimalRarity animalRarity, GridTileIconAction onClicked);
  AnimalFrameView* AnimalFrame() const { return _animalFrame.get(); }

 private:
  host::Ref<AnimalFrameView> _animalFrame;
};

struct HabitatNeedsGridTileIconParts {
  host::Ref<host::GameObject> needsContainer;
  host::Ref<ui::VRNText> needsText;
  host::Ref<host::Image> needsIcon;
};

class HabitatNeedsGridTileIcon final : public GridTileIcon {
 public:
  HabitatNeedsGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {},
                           HabitatNeedsGridTileIconParts parts = {})
      : GridTileIcon(std::move(overlay), icon), _parts(std::move(parts)) {}

  // The module must outlive the icon, or the icon be removed first.
  void Initialize(const habitats::HabitatFoodNeedsBuildingModule& module);
  bool ShowWhileTilesHidden() const override { return true; }
  const HabitatNeedsGridTileIconParts& Parts() const { return _parts; }

 protected:
  void OnDestroy() override { _module = nullptr; }

 private:
  HabitatNeedsGridTileIconParts _parts;
  const habitats::HabitatFoodNeedsBuildingModule* _module = nullptr;
};

}  // namespace fernwake::views
