#pragma once
// The HUD's on/off switches. A toggle only mirrors a state that lives elsewhere (the upgrade views'
// class-wide switch, the island's photo mode) and flips it when tapped; several toggles of one
// state stay in step through the state's change event, and a tap always ends by reading the state
// again, so the on-object is right even when the owner raised nothing.

#include "app/popups/hud_region.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "popups/hud/hud_region_element.h"
#include "popups/hud/hud_region_updater.h"
#include "ui/ports/islands.h"

namespace fernwake::views {

class ToggleButton : public popups::HUDRegionElement {
 public:
  // Authored: shown while the toggle is on.
  host::Ref<host::GameObject> _activeObject;

  virtual bool IsToggleEnabled() const = 0;
  virtual void PerformToggle() = 0;

  void UpdateToggle();
  // Plays the toggle sound, flips the state, then reads it again.
  void OnToggleClicked();
};

// Shows or hides the level icons over upgradable buildings.
class HUDUpgradeToggle : public ToggleButton {
 public:
  bool IsToggleEnabled() const override;
  void PerformToggle() override;
  void Initialize();

  static host::Template<HUDUpgradeToggle> Template();

 protected:
  void OnDestroy() override;

 private:
  void OnToggleLevelIcon(bool active);

  host::EventSubscription<bool> _toggleLevelIcon;
};

// Hides the island's buildings so that the ground shows: the grid view's class-wide switch.
class HUDMagnifyingGlassToggle : public ToggleButton {
 public:
  bool IsToggleEnabled() const override;
  void PerformToggle() override;
  void Initialize();

  static host::Template<HUDMagnifyingGlassToggle> Template();

 protected:
  void OnDestroy() override;

 private:
  void OnTilesHiddenChanged(bool hidden);

  host::EventSubscription<bool> _tilesHiddenChanged;
};

// Enters and leaves photo mode; the photo-mode popup embeds one too.
class PhotoModeToggle : public ToggleButton {
 public:
  // False without a view.
  bool IsToggleEnabled() const override;
  // Nothing without a view.
  void PerformToggle() override;
  // The view belongs to the island scene; the toggle lets go of it once it is gone.
  void Initialize(ui::IPhotoModeView& photoModeView);

  static host::Template<PhotoModeToggle> Template();

 protected:
  void OnDestroy() override;

 private:
  void OnIsActiveChanged(bool active);

  host::LifetimePtr<ui::IPhotoModeView> _photoModeView;
  host::EventSubscription<bool> _isActiveChanged;
};

// The HUD's photo-mode toggle: hidden for good when photo mode is not enabled, and then it follows
// nothing.
class HUDPhotoModeToggle : public PhotoModeToggle {
 public:
  void Initialize(ui::IPhotoModeView& photoModeView, popups::HUDRegionUpdater& hudRegionUpdater);
  const app::HUDRegionHideRequest& HideRequest() const { return _hudRegionHideRequest; }

  static host::Template<HUDPhotoModeToggle> Template();

 private:
  app::HUDRegionHideRequest _hudRegionHideRequest{app::HUDRegionHideRequestSource::PhotoMode,
                                                  {app::HUDRegionType::PhotoModeToggle}};
};

}  // namespace fernwake::views
