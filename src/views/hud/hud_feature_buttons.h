#pragma once
// The HUD's feature buttons: the special-deal button, the story-chapter button with its attention
// pulse, the banner that slides in when a story task's quests are all done, the rewarded-video
// button with its draining ring, and the VIP button. Each button that hides itself owns one hide
// request for its own region and hides and shows only through the region updater, so popups,
// dialogs and tutorials still hide it over that.
//
// The managers come from the save and the servers through their ports; a button whose feature has
// nothing to show (no deal, no task, no offer) hides itself.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/popups/hud_region.h"
#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/math/gradient.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/hud/hud_region_element.h"
#include "popups/hud/hud_region_updater.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/ports/ad_consent.h"
#include "ui/ports/quests.h"
#include "ui/ports/shop.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/vip_animation.h"

namespace fernwake::views {

class HUDSpecialDealButtonView : public popups::HUDRegionElement {
 public:
  struct VisualisationSettings {
    ui::SpecialDealButtonType _buttonType = ui::SpecialDealButtonType::Default;
    std::shared_ptr<host::Sprite> _buttonSprite;
    // The sprite goes to the image when the type matches.
    void ApplySettings(ui::SpecialDealButtonType buttonType, host::Image& image) const;
  };

  // Authored.
  host::Ref<host::Image> _specialDealImage;
  host::Ref<ui::timers::DateTimeTimerView> _timerView;
  std::vector<VisualisationSettings> _buttonTypeSettings;

  // Both must outlive the view's use of them (the manager is let go of once it is gone).
  void Initialize(popups::HUDRegionUpdater& hudRegionUpdater, ui::ISpecialDealsManager& specialDealsManager);
  void OnButtonClicked();
  const app::HUDRegionHideRequest& HideRequest() const { return _hudRegionHideRequest; }

  static host::Template<HUDSpecialDealButtonView> Template();
  static HUDSpecialDealButtonView& Build();

 protected:
  void OnDestroy() override;

 private:
  void UpdateVisuals();

  host::LifetimePtr<ui::ISpecialDealsManager> _specialDealsManager;
  host::Ref<popups::HUDRegionUpdater> _hudRegionUpdater;
  app::HUDRegionHideRequest _hudRegionHideRequest{app::HUDRegionHideRequestSource::SpecialDealButton,
                                                  {app::HUDRegionType::SpecialDealButton}};
  host::EventSubscription<> _stateChanged;
};

class HUDStoryChapterButtonView : public popups::HUDRegionElement {
 public:
  // Authored.
  host::Ref<ui::VRNText> _progressText;
  host::Ref<host::Image> _progressBar;
  std::vector<host::Ref<ui::tweening::Tweener>> _attentionTweeners;
  host::Ref<host::Image> _characterImage;
  host::Ref<host::RectTransform> _maskTransform;

  // What tutorials point at.
  host::RectTransform* MaskTransform() const { return _maskTransform.get(); }

  void Initialize(popups::HUDRegionUpdater& hudRegionUpdater, ui::IStoryChaptersManager& storyChaptersManager);
  void OnButtonClicked();
  const app::HUDRegionHideRequest& HideRequest() const { return _hudRegionHideRequest; }

  static host::Template<HUDStoryChapterButtonView> Template();
  // The template's tree, for the HUD's own template to place in its region.
  static HUDStoryChapterButtonView& Build();

 protected:
  void OnDestroy() override;

 private:
  void UpdateVisuals();
  // Inactive tweeners start from the beginning; those already running keep running.
  void StartAttentionAnimation();
  void StopAttentionAnimation();

  host::LifetimePtr<ui::IStoryChaptersManager> _storyChaptersManager;
  host::Ref<popups::HUDRegionUpdater> _hudRegionUpdater;
  app::HUDRegionHideRequest _hudRegionHideRequest{app::HUDRegionHideRequestSource::StoryChapterButton,
                                                  {app::HUDRegionType::StoryChapterButton}};
  host::EventSubscription<> _stateChanged;
};

// Slides in when every quest of the active story task is done, stays _activeTime seconds and opens
// the story-chapter popup when tapped. A hidden banner shows again at the next dialog or chapter
// change while its condition still holds. Not a region element: it sits over the HUD on its own.
class HUDStoryChapterTaskCompletedBannerView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::tweening::Tweener> _showTweener;
  float _activeTime = 3;
  host::Ref<host::Image> _characterImage;

  // All four must outlive the view's use of them. Deactivates the banner.
  void Initialize(app::PopupManager& popupManager, app::DialogIntermediary& dialogManager,
                  ui::IStoryChaptersManager& storyChaptersManager, app::TutorialIntermediary& tutorialManager);
  void OnBannerClicked();

  // Showing: the routine runs and a tap opens the popup.
  bool IsShowing() const { return _showBannerRoutine.has_value(); }
  bool HasClickAction() const { return static_cast<bool>(_clickAction); }

  static host::Template<HUDStoryChapterTaskCompletedBannerView> Template();
  static HUDStoryChapterTaskCompletedBannerView& Build();

 protected:
  void OnDestroy() override;

 private:
  void TryShowBanner();
  host::Routine ShowBannerRoutine();
  void HideBanner();
  void OnFinishedPlaying(ui::tweening::Tweener& tweener);
  void OnPopupOpened(std::shared_ptr<app::PopupRequest> request);
  void OpenPopupIfFree();

  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  app::DialogIntermediary* _dialogManager = nullptr;
  host::LifetimePtr<ui::IStoryChaptersManager> _storyChaptersManager;
  app::TutorialIntermediary* _tutorialManager = nullptr;
  std::function<void()> _clickAction;
  std::optional<host::Routine> _showBannerRoutine;
  host::EventSubscription<std::shared_ptr<app::PopupRequest>> _popupOpened;
  host::EventSubscription<> _dialogChanged;
  host::EventSubscription<> _chapterChanged;
  host::EventSubscription<ui::tweening::Tweener&> _hideFinished;
};

class HUDVideoButtonView : public popups::HUDRegionElement {
 public:
  static constexpr double RingRefreshSeconds = 0.1;

  // Authored.
  host::Ref<host::GameObject> _videoIcon;
  host::Ref<host::Image> _currencyIcon;
  host::Ref<ui::timers::DateTimeTimerView> _timerView;
  host::Ref<ui::CurrencyAnimationSource> _currencyAnimationSource;
  host::Ref<host::Image> _fillImage;
  host::Gradient _fillerGradient;
  host::Ref<ui::tweening::Tweener> _attentionTweener;

  // Starts the manager's offer schedule; the view stops it when it goes.
  void Initialize(ui::IHUDVideoButtonManager& hudVideoButtonManager, popups::HUDRegionUpdater& hudRegionUpdater);
  void OnClicked();

  const ui::IHUDVideoButtonOffer* CurrentOffer() const { return _currentOffer.get(); }
  bool IsRingRunning() const { return _animateFillerRoutine.has_value(); }
  const app::HUDRegionHideRequest& HideRequest() const { return _hudRegionHideRequest; }

  static host::Template<HUDVideoButtonView> Template();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnOfferChanged(ui::IHUDVideoButtonOffer* offer);
  void ShowOffer(ui::IHUDVideoButtonOffer& offer);
  void HideOffer();
  void ToggleVisibility(bool visible);
  void UpdateVisuals();
  host::Routine AnimateFillerRoutine();

  host::Ref<popups::HUDRegionUpdater> _hudRegionUpdater;
  host::LifetimePtr<ui::IHUDVideoButtonManager> _hudVideoButtonManager;
  app::HUDRegionHideRequest _hudRegionHideRequest{app::HUDRegionHideRequestSource::HUDVideoButton,
                                                  {app::HUDRegionType::HUDVideoButton}};
  host::LifetimePtr<ui::IHUDVideoButtonOffer> _currentOffer;
  std::optional<host::Routine> _animateFillerRoutine;
  host::EventSubscription<ui::IHUDVideoButtonOffer*> _offerChanged;
  host::EventSubscription<bool> _visibleChanged;
};

// Shows the VIP animation and opens the VIP popup for subscribers. The game's HUD does not hold it.
class HUDVIPButton : public popups::HUDRegionElement {
 public:
  // Authored.
  host::Ref<ui::widgets::VIPAnimation> _vipAnimation;
  host::Ref<host::GameObject> _normalRoot;

  // Hides the button for good when VIP features are not enabled for the player.
  void Initialize(ui::VIPGameManager& vipGameManager, app::PopupManager& popupManager,
                  popups::HUDRegionUpdater& hudRegionUpdater);
  void OnClicked();
  const app::HUDRegionHideRequest& HideRequest() const { return _hudRegionHideRequest; }

  static host::Template<HUDVIPButton> Template();

 protected:
  void OnDestroy() override;

 private:
  void OnIsVIPChanged(bool isVIP);

  host::LifetimePtr<ui::VIPGameManager> _vipGameManager;
  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  host::Ref<popups::HUDRegionUpdater> _hudRegionUpdater;
  app::HUDRegionHideRequest _hudRegionHideRequest{app::HUDRegionHideRequestSource::VIP, {app::HUDRegionType::VIPButton}};
  host::EventSubscription<bool> _isVIPChanged;
};

}  // namespace fernwake::views
