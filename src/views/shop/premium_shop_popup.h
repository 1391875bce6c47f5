/*
 * A popup owns the tabs and hands its model and popup manager down to a content view, which passes
 * them on to each pack item it lists. Those objects are borrowed as raw pointers all the way down,
 * so they have to outlive every view that was initialized with them. Item views come from template
 * pools, so one view serves different packs over time, and its Initialize and Deinitialize mark
 * the bounds of a single use. Event subscriptions are held both by the tab buttons and by the
 * items, so the sale banner and an item's prices can follow events independently of each other.
 */
#pragma once
// The premium shop: the content packs offered there, each as an item with its banner, title and
// prices; while a content-pack event for a pack runs, its discounted prices, the discount and the
// event's countdown. Exclusive packs are listed only while their event runs. A tap on an item opens
// the content pack popup; its price buttons buy the pack directly. The entrance styles tab has no
// content yet.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/hud_popup_requests.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "host/ui/scroll_view.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/iap_button.h"
#include "ui/currency/currency_views.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/live_events.h"
#include "ui/ports/store_purchases.h"
#include "ui/tabs/tab_controller.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "ui/tweening/tweener.h"

namespace fernwake::app {
// The values are written out so that adding or reordering tabs does not silently change the number
// of an existing one.
enum class PremiumShopTab : int32_t { ContentPacks = 0, ZooEntranceStyles = 1 };
}  // namespace fernwake::app

namespace fernwake::views {

using PremiumShopTab = app::PremiumShopTab;

// One tab button, with a sale banner.
class PremiumShopPopupContentTabView : public ui::tabs::TabView<PremiumShopTab> {
 public:
  // Authored.
  host::Ref<host::GameObject> _saleBanner;

  using TabView::Initialize;
  // The using-declaration above is needed because declaring this overload would otherwise hide the
  // Initialize overloads of the base class.
  void Initialize(OnClickedCallback onClicked, const ui::EventDirector* eventDirector);
  bool ToggleSelection(PremiumShopTab tabId) override;
  // The base answer is no sale, so a tab kind that has nothing to discount needs no override.
  virtual bool HasActiveSale() const { return false; }
  // Follows the running events while the tabs show.
  virtual void Activate();
  virtual void Unsubscribe();

 protected:
  // Disabling and destroying are separate overrides because a tab can be disabled and later shown
  // again with the same director.
  void OnDisable() override;
  void OnDestroy() override;
  void Redraw();
  const ui::EventDirector* Director() const { return _director; }

 private:
  // Borrowed, and null until a director is supplied, so code that uses Director() has to allow for
  // null.
  const ui::EventDirector* _director = nullptr;
  host::EventSubscription<ui::EventBase&> _added;
  host::EventSubscription<ui::EventBase&> _removed;
};

// Overrides only the sale test; the subscriptions and the redraw are inherited from the tab base.
class PremiumShopPopupContentPacksContentTabView final : public PremiumShopPopupContentTabView {
 public:
  // A content-pack event runs for a pack offered in this shop.
  bool HasActiveSale() const override;
};

class PremiumShopPopupTabController final
    : public ui::tabs::TabController<PremiumShopPopupContentTabView, PremiumShopTab> {
 protected:
  void ShowInternal() override;
  void HideInternal() override;
};

// One listed pack.
class PremiumShopPopupContentPacksContentItemView final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<host::Image> _bannerImage;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::buttons::IAPButton> _fullPriceStoreButton;
  host::Ref<ui::buttons::IAPButton> _discountedStoreButton;
  host::Ref<ui::DiscountedCurrencyView> _discountedCurrencyView;
  host::Ref<ui::CurrencyView> _fullPriceCurrencyView;
  host::Ref<host::GameObject> _discountBlock;
  host::Ref<ui::VRNText> _discountText;
  // Optional.
  host::Ref<ui::timers::DateTimeTimerView> _countdown;
  host::Ref<ui::tweening::Tweener> _entranceTweener;
  float _delayStep = 0.08f;

  // The pack, model and popup manager arrive as references but are kept as pointers, so a
  // temporary must not be passed.
  void Initialize(const app::ContentPackProperties& pack, popups::PopupModel& model, app::PopupManager& popups,
                  int32_t position);
  // Called for a view that will be used again for another pack, so anything tied to the current
  // pack has to end here rather than in the destructor.
  void Deinitialize() override;
  void OnItemClicked();
  // Spends the shown price once; a press while a purchase of this item runs is ignored.
  void OnPurchaseWithCurrencyClicked();
  void OnStoreButtonClicked(const ui::StoreProductPtr& product);

  // Null while no pack is set, so a caller that keeps a pooled view must check the result.
  const app::ContentPackProperties* Pack() const { return _pack; }
  int32_t Position() const { return _position; }
  ui::ContentPackEvent* ActiveEvent() const;
  bool PurchaseRunning() const { return _purchaseRunning; }

  static const host::Template<PremiumShopPopupContentPacksContentItemView>& Template();

 protected:
  void OnDestroy() override;

 private:
  void RedrawCosts();
  void UpdateDiscountText();
  host::Routine EntranceRoutine(float delay);
  void StopEntrance();

  const app::ContentPackProperties* _pack = nullptr;
  const app::ContentPackVariantProperties* _variant = nullptr;
  popups::PopupModel* _model = nullptr;
  app::PopupManager* _popups = nullptr;
  int32_t _position = 0;
  bool _purchasableWithIAP = false;
  bool _purchasableWithCurrency = false;
  // Kept per view, so a purchase running on one item says nothing about the other items.
  bool _purchaseRunning = false;
  std::unique_ptr<ui::ToggleableIAPWatcher> _discountedWatcher;
  std::unique_ptr<ui::ToggleableIAPWatcher> _fullPriceWatcher;
  // Does not own what it points to. If it refers to one of the two watchers above, it must be
  // cleared before that watcher is reset, or it dangles.
  ui::ToggleableIAPWatcher* _enabledWatcher = nullptr;
  // Empty when no entrance has been started, which lets StopEntrance be a plain check.
  std::optional<host::Routine> _entrance;
  host::EventSubscription<ui::EventBase&> _added;
  host::EventSubscription<ui::EventBase&> _removed;
  host::EventSubscription<ui::StoreProductPtr, ui::StoreProductPtr> _discountedChanged;
  // Declared last and therefore destroyed first: whatever is tied to this token sees it end while
  // the other members still exist.
  host::LifetimeToken _lifetime;
};

class PremiumShopPopupContentPacksContentItemViewObjectPool final
    : public ui::TemplatePool<PremiumShopPopupContentPacksContentItemView> {
 public:
  using TemplatePool::TemplatePool;
};

class PremiumShopPopupContentView : public host::Behaviour {
 public:
  // Not virtual: derived views reach both objects through Model() and Popups(), which return null
  // until this has run.
  void Initialize(popups::PopupModel& model, app::PopupManager& popups);
  virtual void Show();
  virtual void Hide();

 protected:
  popups::PopupModel* Model() const { return _model; }
  app::PopupManager* Popups() const { return _popups; }

 private:
  popups::PopupModel* _model = nullptr;
  app::PopupManager* _popups = nullptr;
};

class PremiumShopPopupContentPacksContentView final : public PremiumShopPopupContentView {
 public:
  // Authored.
  host::Ref<PremiumShopPopupContentPacksContentItemViewObjectPool> _itemPool;
  host::Ref<host::GameObject> _itemParent;
  // Exclusive packs have their own pool and parent, so a view must go back to the pool it was
  // taken from.
  host::Ref<PremiumShopPopupContentPacksContentItemViewObjectPool> _exclusiveItemPool;
  host::Ref<host::GameObject> _exclusiveItemParent;
  host::Ref<host::ScrollView> _scrollView;

  void Show() override;
  void Hide() override;
  const std::vector<PremiumShopPopupContentPacksContentItemView*>& Items() const { return _items; }

 private:
  host::Routine ScrollToStartAtEndOfFrame();
  // Borrowed views that belong to the pools. Items() exposes this very vector, so a caller must
  // not hold on to an element or iterator across Show or Hide.
  std::vector<PremiumShopPopupContentPacksContentItemView*> _items;
};

class PremiumShopPopup final : public popups::Popup {
 public:
  // A static constant lets code name the popup type without an instance; ViewType() returns the
  // same value, so the two cannot drift apart.
  static constexpr app::PopupType Type = app::PopupTypes::PremiumShopPopup;
  static constexpr const char* ScreenName = "premium_shop";

  // Authored.
  host::Ref<PremiumShopPopupContentPacksContentView> _contentPacksView;
  host::Ref<PremiumShopPopupTabController> _tabController;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // Can be null: the reference starts empty, and the popup holds a content view only for the
  // content packs tab.
  PremiumShopPopupContentView* ActiveContentView() const { return _activeContentView.get(); }
  bool HoldsFrameRate() const { return _frameRate.Held(); }

  static PremiumShopPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ShowContent(PremiumShopTab tab);

  host::Ref<PremiumShopPopupContentView> _activeContentView;
  host::EventSubscription<PremiumShopTab> _tabChanged;
  // Built with this popup's own request source, which keeps its hold distinct from those of other
  // popups.
  popups::FrameRateHold _frameRate{app::FPSLimitRequestSource::PremiumShopPopup};
};

}  // namespace fernwake::views
