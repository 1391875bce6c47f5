#pragma once
// The gold pass popup: the showcase of what a running milestones event's gold pass unlocks, in
// three rows of large, medium and small frames, and one buy button bound to the pass's store
// product. Each opening shows the whole showcase once (end first, then back to the start); a
// collected purchase closes the popup, and the event then knows its pass is bought.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/math/curve.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "host/ui/scroll_view.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "tutorials/ports/milestones_events.h"
#include "ui/buttons/iap_button.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/store_purchases.h"
#include "ui/text/vrn_text.h"
#include "views/milestones/gold_pass_reward_frame_views.h"

namespace fernwake::views {

class GoldPassPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = tutorials::MilestonesPopupTypes::GoldPassPopup;
  static constexpr const char* ScreenName = "gold_pass";
  static constexpr const char* SubtitleKey = "buy_0_access_premium_rewards";
  static constexpr const char* GoldPassKey = "gold_pass";

  // Authored.
  host::Ref<ui::VRNText> _subtitleText;
  host::Ref<host::GameObject> _largeFramesParent;
  host::Ref<host::GameObject> _mediumFramesParent;
  host::Ref<host::GameObject> _smallFramesParent;
  host::Ref<GoldPassRewardFrameViewObjectPool<GoldPassLargeRewardFrameView>> _largeFramePool;
  host::Ref<GoldPassRewardFrameViewObjectPool<GoldPassMediumRewardFrameView>> _mediumFramePool;
  host::Ref<GoldPassRewardFrameViewObjectPool<GoldPassSmallRewardFrameView>> _smallFramePool;
  host::Ref<ui::buttons::IAPButton> _buyButton;
  host::Ref<host::ScrollView> _scrollArea;
  host::AnimationCurve _scrollCurve = host::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
  host::Ref<ui::UIGradient> _backgroundGradient;
  host::Ref<ui::UIGradient> _bannerGradient;
  host::Ref<host::Image> _backgroundImage;
  float _scrollTime = 2;
  float _scrollWaitTime = 0.5f;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnBuyButtonClicked(const ui::StoreProductPtr& product);

  const milestones::GoldPassProperties* ShownGoldPass() const { return _shownGoldPass; }
  bool ScrollRoutineRunning() const { return _scrollRoutine.has_value(); }
  bool PurchaseRunning() const { return _purchaseRunning; }
  // The frames shown in each row, in row order.
  const std::vector<GoldPassRewardFrameView*>& ShownFrames(milestones::GoldPassFrameViewSize size) const;

  static GoldPassPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void FitRows();
  void ReturnFrames();
  void StopScrollRoutine();
  host::Routine ScrollRoutine();

  popups::PopupModel* _model = nullptr;
  std::unique_ptr<ui::ToggleableIAPWatcher> _watcher;
  const milestones::GoldPassProperties* _shownGoldPass = nullptr;
  // Keeps the shown pass's record alive while the popup shows it.
  std::shared_ptr<const milestones::MilestonesEventProperties> _shownEventProperties;
  const app::Properties* _properties = nullptr;
  std::optional<host::Routine> _scrollRoutine;
  bool _purchaseRunning = false;
  std::vector<GoldPassRewardFrameView*> _shownLarge;
  std::vector<GoldPassRewardFrameView*> _shownMedium;
  std::vector<GoldPassRewardFrameView*> _shownSmall;
  // Expires with the view, so that a purchase answered after it went touches nothing.
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
