#pragma once
// What the views read of the habitats: the sprite of a habitat object's element view, by the base
// key it is registered under. The habitats subsystem implements it; until it lands only tests
// provide it.

#include <memory>
#include <string_view>

#include "host/core/event.h"
#include "host/render/sprite.h"

namespace fernwake::ui {

class IHabitatElementViews {
 public:
  virtual ~IHabitatElementViews() = default;
  // The ObjectSprite of the element view registered under the key; none for a key without one.
  virtual std::shared_ptr<host::Sprite> ObjectSprite(std::string_view baseKey) const = 0;
};

// The class-wide switch of the food-need icons over every habitat. Feed mode turns it on; the HUD
// turns it off when the feed-mode popup closes; the habitats' views follow it. It starts off.
class HabitatFoodNeedsBuildingModuleView {
 public:
  HabitatFoodNeedsBuildingModuleView() = delete;

  static bool NeedsIconsActive();
  // Stores a changed value and raises ToggleNeedsIconsEvent (active); an unchanged one raises nothing.
  static void ToggleNeedsIcons(bool active);
  static host::Event<bool>& ToggleNeedsIconsEvent();

  // Off again, for tests; the event keeps its handlers.
  static void ResetForTesting();
};

}  // namespace fernwake::ui
