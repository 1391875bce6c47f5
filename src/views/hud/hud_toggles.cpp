/*
 * Shows and flips on/off states that the toggles themselves do not store. A tap goes through
 * OnToggleClicked, which calls the subclass's PerformToggle and then sets the on-object from its
 * IsToggleEnabled. Each Initialize that binds a toggle subscribes to the state's change event and
 * draws the present state once, and OnDestroy drops the subscription. The upgrade and
 * magnifying-glass toggles use class-wide state, while the photo toggles depend on a view that may
 * disappear. The templates share one builder and give toggles that are not yet bound.
 */
#include "views/hud/hud_toggles.h"

#include "ui/audio/audio_manager.h"
#include "ui/ports/buildings.h"
#include "views/hud/hud_template_parts.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

void ToggleButton::UpdateToggle() {
  if (_activeObject) _activeObject->SetActive(IsToggleEnabled());
}

void ToggleButton::OnToggleClicked() {
  // The sound comes first and does not depend on the result: a photo toggle without a view still
  // clicks.
  ui::AudioManager::PlayClip(ui::Clip::ToggleClick, false, 1, 0);
  PerformToggle();
  // Has to follow PerformToggle, or it would show the old state. If the change event has already
  // redrawn the toggle, this second read gives the same picture.
  UpdateToggle();
}

// ---- upgrade icons ----

bool HUDUpgradeToggle::IsToggleEnabled() const { return ui::UpgradeBuildingModuleView::UpgradeIconsActive(); }

void HUDUpgradeToggle::PerformToggle() {
  // Asks for the opposite of the present state: with the icons active it passes false.
  ui::UpgradeBuildingModuleView::ToggleUpgradeIcons(!ui::UpgradeBuildingModuleView::UpgradeIconsActive());
}

void HUDUpgradeToggle::Initialize() {
  // The event is class-wide and has no owner whose lifetime could end the subscription, so
  // OnDestroy must reset it.
  _toggleLevelIcon = host::EventSubscription<bool>(ui::UpgradeBuildingModuleView::ToggleLevelIconEvent(),
                                                   {this, &HUDUpgradeToggle::OnToggleLevelIcon});
  UpdateToggle();
}

// The argument is ignored; UpdateToggle asks for the state itself, as it does after a tap.
void HUDUpgradeToggle::OnToggleLevelIcon(bool) { UpdateToggle(); }

void HUDUpgradeToggle::OnDestroy() {
  _toggleLevelIcon.Reset();
  ToggleButton::OnDestroy();
}

// ---- magnifying glass ----

bool HUDMagnifyingGlassToggle::IsToggleEnabled() const { return IsometricGridView::TilesHidden(); }

void HUDMagnifyingGlassToggle::PerformToggle() { IsometricGridView::SetTilesHidden(!IsometricGridView::TilesHidden()); }

void HUDMagnifyingGlassToggle::Initialize() {
  // HUDView::OnMagnifyingGlassClicked flips the same switch without calling this toggle, so this
  // event is how the on-object can follow it.
  _tilesHiddenChanged = host::EventSubscription<bool>(IsometricGridView::TilesHiddenChangedEvent,
                                                      {this, &HUDMagnifyingGlassToggle::OnTilesHiddenChanged});
  UpdateToggle();
}

void HUDMagnifyingGlassToggle::OnTilesHiddenChanged(bool) { UpdateToggle(); }

void HUDMagnifyingGlassToggle::OnDestroy() {
  // The class-wide event can outlive this toggle, so the handler is detached before the base tears
  // down.
  _tilesHiddenChanged.Reset();
  ToggleButton::OnDestroy();
}

// ---- photo mode ----

bool PhotoModeToggle::IsToggleEnabled() const {
  const ui::IPhotoModeView* view = _photoModeView.get();
  // A toggle that was never bound, or whose view is gone, reads as off.
  return view != nullptr && view->IsActive();
}

void PhotoModeToggle::PerformToggle() {
  if (ui::IPhotoModeView* view = _photoModeView.get()) view->ToggleScreenshotTool();
}

void PhotoModeToggle::Initialize(ui::IPhotoModeView& photoModeView) {
  // Stored before UpdateToggle, which reads the view through it and would otherwise draw the
  // toggle as off.
  _photoModeView = host::LifetimePtr<ui::IPhotoModeView>(photoModeView);
  _isActiveChanged = host::EventSubscription<bool>::WhileAlive(
      photoModeView.Lifetime(), photoModeView.IsActiveChangedEvent, {this, &PhotoModeToggle::OnIsActiveChanged});
  UpdateToggle();
}

void PhotoModeToggle::OnIsActiveChanged(bool) { UpdateToggle(); }

void PhotoModeToggle::OnDestroy() {
  _isActiveChanged.Reset();
  _photoModeView.reset();
  ToggleButton::OnDestroy();
}

void HUDPhotoModeToggle::Initialize(ui::IPhotoModeView& photoModeView, popups::HUDRegionUpdater& hudRegionUpdater) {
  // Returning here leaves the base unbound: no view is stored and no event followed, so a tap that
  // still arrived would change no state.
  if (!photoModeView.IsEnabled()) {
    hudRegionUpdater.RequestHide(_hudRegionHideRequest, false);
    return;
  }
  // Both branches pass the toggle's own request object. HUDView afterwards sends a separate
  // request of its own for its disabled regions, which by default include this toggle's.
  hudRegionUpdater.RequestShow(_hudRegionHideRequest);
  PhotoModeToggle::Initialize(photoModeView);
}

// ---- templates ----

namespace {

// T must derive from ToggleButton, because the click is wired through that base.
template <class T>
T& ToggleRoot(const char* name) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root).SetSizeDelta({110, 110});
  T& toggle = root.Add<T>();
  toggle._buttonTweener = &parts::ScaleTweener("ShowHide", root, root.transform(), 0.0f, 1.0f, 0.25f);
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& button = parts::Button("Button", root, label, {110, 110});
  // The cast matches the object to the member pointer's class, and the virtual calls inside
  // OnToggleClicked still reach T.
  button.onClick.Subscribe({static_cast<ToggleButton*>(&toggle), &ToggleButton::OnToggleClicked});
  host::GameObject& on = parts::Element("On", root, {110, 110});
  on.Add<host::Image>();
  // Off until Initialize reads the real state through UpdateToggle.
  on.SetActive(false);
  toggle._activeObject = &on;
  return toggle;
}

}  // namespace

host::Template<HUDUpgradeToggle> HUDUpgradeToggle::Template() {
  return host::Template<HUDUpgradeToggle>("HUDUpgradeToggle",
                                          []() -> HUDUpgradeToggle& { return ToggleRoot<HUDUpgradeToggle>("HUDUpgradeToggle"); });
}

host::Template<HUDMagnifyingGlassToggle> HUDMagnifyingGlassToggle::Template() {
  return host::Template<HUDMagnifyingGlassToggle>("HUDMagnifyingGlassToggle", []() -> HUDMagnifyingGlassToggle& {
    return ToggleRoot<HUDMagnifyingGlassToggle>("HUDMagnifyingGlassToggle");
  });
}

host::Template<PhotoModeToggle> PhotoModeToggle::Template() {
  return host::Template<PhotoModeToggle>("PhotoModeToggle",
                                         []() -> PhotoModeToggle& { return ToggleRoot<PhotoModeToggle>("PhotoModeToggle"); });
}

host::Template<HUDPhotoModeToggle> HUDPhotoModeToggle::Template() {
  // The product needs the two-argument Initialize, which hides the base's one-argument form and
  // decides whether the toggle is bound at all.
  return host::Template<HUDPhotoModeToggle>(
      "HUDPhotoModeToggle", []() -> HUDPhotoModeToggle& { return ToggleRoot<HUDPhotoModeToggle>("HUDPhotoModeToggle"); });
}

}  // namespace fernwake::views
