#pragma once
// The content pack popup: one variant of a pack at a time with arrows to the others, its rewards
// as a scrolling row of frames, and its prices in the store and/or in a game currency. While a
// content-pack event for the pack runs (or the request forces a sale) the discounted prices, the
// discount and the event's countdown show and the subtitle alternates. The first opening of a pack
// in the view's lifetime sweeps the reward row of every variant, from the last to the first.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/popups/content_pack_popup_request.h"
#include "economy/state/game_state.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "host/ui/scroll_view.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/iap_button.h"
#include "ui/currency/currency_views.h"
#include "ui/ports/live_events.h"
#include "ui/ports/store_purchases.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "ui/tweening/tweener.h"
#include "views/shop/content_pack_reward_frames.h"

namespace fernwake::views {

// Spends the cost and hands the variant's reward out through the gift box and the receive-reward
// popup, logging the purchase as it is collected. `finished` runs once: false when the spend
// failed, true once the reward was collected. Nothing happens without a successful spend.
void PurchaseContentPackWithCurrency(economy::GameState& gameState, app::PopupManager& popups,
                                     const app::Properties& properties,
                                     const app::ContentPackVariantProperties& variant, const app::Currency& cost,
                                     std::function<void(bool collected)> finished);

class ContentPackPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::ContentPackPopup;
  static constexpr const char* ScreenName = "content_pack";
  static constexpr const char* LimitedTimeKey = "only_available_for_a_limited_time";
  static constexpr const char* DetailsKey = "tap_on_item_see_more_details";

  // Authored.
  host::Ref<ContentPackLargeRewardViewObjectPool> _largeRewardPool;
  host::Ref<host::GameObject> _largeRewardContainer;
  host::Ref<ContentPackRewardFrameViewObjectPool> _rewardFramePool;
  host::Ref<host::GameObject> _rewardFrameContainer;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _subtitleText;
  host::Ref<ui::timers::DateTimeTimerView> _countdown;
  host::Ref<ui::buttons::IAPButton> _discountedStoreButton;
  host::Ref<ui::buttons::IAPButton> _fullPriceStoreButton;
  host::Ref<ui::DiscountedCurrencyView> _discountedCurrencyView;
  host::Ref<ui::VRNText> _discountText;
  host::Ref<ui::CurrencyView> _fullPriceCurrencyView;
  host::Ref<host::GameObject> _previousVariantButton;
  host::Ref<host::GameObject> _nextVariantButton;
  host::Ref<host::ScrollView> _scrollArea;
  host::Ref<ui::tweening::Tweener> _subtitleFadeTweener;
  float _scrollTime = 2;
  float _scrollWaitTime = 0.5f;
  float _textPauseDuration = 2;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void ShowNextVariant();
  void ShowPreviousVariant();
  // Spends the shown price once; a press while a purchase of this popup runs is ignored.
  void OnPurchaseWithCurrencyClicked();
  void OnStoreButtonClicked(const ui::StoreProductPtr& product);
  void OnRewardClicked(ContentPackRewardFrameView& frame);

  const app::ContentPackVariantProperties* ShownVariant() const { return _shownVariant; }
  ui::ContentPackEvent* ActiveEvent() const;
  bool Sale() const;
  bool PurchaseRunning() const { return _purchaseRunning; }
  bool ScrollRoutineRunning() const { return _scrollRoutine.has_value(); }
  const std::vector<ContentPackRewardFrameView*>& ShownFrames() const { return _shownFrames; }

  static ContentPackPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ShowVariantByIndex(int32_t index, bool stopScrollRoutine);
  bool ShowVariantByRecord(const app::ContentPackVariantProperties* target, bool stopScrollRoutine);
  void Clear(bool stopScrollRoutine);
  void FitRewardRow();
  void UpdateCostVisuals();
  void UpdateDiscountText();
  int32_t ShownVariantPosition() const;
  void StopScrollRoutine();
  void StopTextSwapRoutine();
  host::Routine ScrollRoutine(bool alreadyHighlighted, bool highlightAllVariants);
  host::Routine HighlightSweep();
  host::Routine TextSwapRoutine();
  host::Routine Swap(std::string key);
  void Unsubscribe();

  popups::PopupModel* _model = nullptr;
  std::unique_ptr<ui::ToggleableIAPWatcher> _discountedWatcher;
  std::unique_ptr<ui::ToggleableIAPWatcher> _fullPriceWatcher;
  ui::ToggleableIAPWatcher* _activeWatcher = nullptr;
  const app::ContentPackProperties* _shownPack = nullptr;
  const app::ContentPackVariantProperties* _shownVariant = nullptr;
  std::vector<const app::ContentPackVariantProperties*> _visibleVariants;
  bool _forceASale = false;
  bool _purchaseRunning = false;
  std::vector<ContentPackRewardFrameView*> _shownFrames;
  std::optional<host::Routine> _scrollRoutine;
  std::optional<host::Routine> _textSwapRoutine;
  // Packs (or single variants) whose sweep already played; for the view's lifetime only.
  std::set<std::string> _highlightedKeys;
  host::EventSubscription<ui::EventBase&> _eventAdded;
  host::EventSubscription<ui::EventBase&> _eventRemoved;
  host::EventSubscription<ui::StoreProductPtr, ui::StoreProductPtr> _discountedChanged;
  // Expires with the view, so that a purchase answered after it went touches nothing.
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
