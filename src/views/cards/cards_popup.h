/*
 * Two content views sit behind one tab controller: a change of tab arrives as a CardsTab value,
 * and the popup keeps a pointer to the content it currently shows. In the collection, a recycler
 * pairs card elements with a small set of reused item views, so an item view's state belongs to
 * its current binding and not to one card. The managers and game state are raw pointers passed
 * down through the Initialize and SetManager calls, null until then and not owned here. Those
 * calls therefore come before anything is shown or activated.
 */
#pragma once
// The cards screen: the card-pack shop and the collection, each a tab with a badge. The collection
// is a virtualised grid of every card, rarest first, with its count, a sell button and the way to
// the pack that yields it; the cards it showed count as viewed when it closes, which clears the
// badges. Opened on the tab its request names, else on the one it last showed, else the shop.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/feature_popup_requests.h"
#include "cards/cards_manager.h"
#include "host/core/event_subscription.h"
#include "popups/card_frame_view.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/badge_view.h"
#include "ui/recycler/recycler_scroll_rect.h"
#include "ui/tabs/tab_controller.h"
#include "views/cards/card_pack_shop_views.h"
#include "views/cards/cards_popup_rules.h"

namespace fernwake::views {

using CardsTab = app::CardsTab;

class CardsCollectionItemView final : public host::Behaviour {
 public:
  enum class CollectionState : int32_t { NotEarned = 0, Earned = 1 };
  // One authored look for a collection state. The entry carries the state it describes, and an
  // entry that leaves it unset counts as NotEarned.
  struct VisualisationSettings {
    CollectionState state = CollectionState::NotEarned;
    ui::FrameGradientType frameGradientType = ui::FrameGradientType::None;
    ui::MaterialType materialType = ui::MaterialType::UITransparent;
    popups::CardFrameView::LockedState lockedState = popups::CardFrameView::LockedState::None;
    // Empty: the card's name.
    std::string localizationKey;
    std::vector<host::Ref<host::GameObject>> objects;
  };

  // Authored.
  host::Ref<ui::VRNText> _rarityBannerText;
  host::Ref<host::GameObject> _newBanner;
  host::Ref<ui::VRNText> _countText;
  host::Ref<ui::buttons::VRNButton> _sellButton;
  host::Ref<host::Image> _sellButtonImage;
  host::Ref<ui::buttons::VRNButton> _cardFrameButton;
  host::Ref<ui::FrameGradient> _frameGradient;
  host::Ref<popups::AnimalCardPreviewView> _cardPreview;
  host::Ref<ui::VRNText> _nameText;
  std::vector<VisualisationSettings> _visualisationSettings;

  // The lifetime token is a weak pointer to const void: it can tell whether its owner still
  // exists, but gives no access to it and does not keep it alive. The class has no field for it,
  // so whatever needs the check later must carry its own copy.
  void Initialize(const std::shared_ptr<CardsCollectionItemElement>& element, app::PopupManager* popupManager,
                  cards::CardPackManager* cardPackManager, economy::GameState* gameState, economy::GameStats* gameStats,
                  std::weak_ptr<const void> cardsLifetime);
  // Counterpart of Initialize, needed because the same view is later bound to another card; a
  // status subscription left over from the old element would keep updating a view that now shows
  // something else.
  void Deinitialize();
  void OnSellCardClicked();
  void OnCardFrameClicked();

  // Returns a reference to the member, not a copy, so it follows the view's current binding. A
  // caller that needs the element beyond that must copy the shared pointer.
  const std::shared_ptr<CardsCollectionItemElement>& Element() const { return _element; }
  CollectionState State() const { return _state; }

  static const host::Template<CardsCollectionItemView>& Template();

 protected:
  // Once, at the first binding: the authored buttons are set by then.
  void BindClicks();
  void OnDestroy() override;

 private:
  void UpdateDynamic();

  // Shared ownership keeps the element alive while the view holds it. The click handlers take no
  // arguments, so this is how they know which card was clicked.
  std::shared_ptr<CardsCollectionItemElement> _element;
  app::PopupManager* _popupManager = nullptr;
  cards::CardPackManager* _cardPackManager = nullptr;
  economy::GameState* _gameState = nullptr;
  economy::GameStats* _gameStats = nullptr;
  CollectionState _state = CollectionState::NotEarned;
  // Optional because it belongs to one binding: it is empty before the first element arrives and
  // is replaced along with the element.
  std::optional<host::EventSubscription<>> _statusChanged;
  // These last across bindings, unlike the status subscription. Binding them again for each
  // element would run a handler several times per click.
  std::vector<host::EventSubscription<>> _clicks;
};

class CardsCollectionRecyclerScrollRect final
    : public ui::recycler::RecyclerScrollRect<CardsCollectionItemElement, CardsCollectionItemView> {
 public:
  static constexpr float ScrollDuration = 0.5f;
  using RecyclerScrollRect::RecyclerScrollRect;

  // Stores what the item views will need, since the element hook below receives just a view and an
  // element. Must precede Show, which takes no arguments and so depends on these fields.
  void Initialize(cards::CardsManager& cardsManager, app::PopupManager* popupManager,
                  cards::CardPackManager* cardPackManager, economy::GameState* gameState, economy::GameStats* gameStats);
  // Makes the elements, in order, and scrolls to the first new earned card.
  void Show();
  // The cards shown count as viewed.
  void Hide();

 protected:
  void InitializeElementView(CardsCollectionItemView& view, const ElementPtr& element) override;
  // Undoes the binding before the recycler reuses the view for a different element.
  void DeinitializeElementView(CardsCollectionItemView& view) override;

 private:
  cards::CardsManager* _cardsManager = nullptr;
  app::PopupManager* _popupManager = nullptr;
  cards::CardPackManager* _cardPackManager = nullptr;
  economy::GameState* _gameState = nullptr;
  economy::GameStats* _gameStats = nullptr;
};

class CardsCollectionContentView final : public BaseCardsPopupContentView {
 public:
  // Authored.
  host::Ref<CardsCollectionRecyclerScrollRect> _list;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _currencyBar;

  // The parameter order differs from the list's Initialize: the game state comes second here and
  // fourth there. Match arguments by type when forwarding them.
  void Initialize(cards::CardsManager& cardsManager, economy::GameState* gameState, app::PopupManager* popupManager,
                  cards::CardPackManager* cardPackManager, economy::GameStats* gameStats);
  void Show(std::shared_ptr<app::PopupSequence> popupSequence) override;
  void Hide() override;
  ui::CurrencyAnimationTarget* GetAnimationTarget(const std::string& currency) const override;
};

// Common base of the two tabs. UpdateBadge takes no amount, so the figure comes from the derived
// tab's HighlightedAmount; a new kind of tab supplies that count and its own Activate and
// Deactivate pair.
class CardsPopupContentTabView : public ui::tabs::TabView<CardsTab> {
 public:
  // Authored.
  host::Ref<ui::buttons::BadgeView> _badgeView;

  bool ToggleSelection(CardsTab tabId) override;
  virtual int32_t HighlightedAmount() const = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  void UpdateBadge();

 protected:
  void OnDestroy() override;
};

class CardPackShopContentTabView final : public CardsPopupContentTabView {
 public:
  // Call before Activate or HighlightedAmount, as the pointer is null until then.
  void SetManager(cards::CardPackManager* manager) { _manager = manager; }
  int32_t HighlightedAmount() const override;
  void Activate() override;
  void Deactivate() override;

 private:
  cards::CardPackManager* _manager = nullptr;
  // This event carries a pack type while the collection's carries nothing, so the subscriptions
  // differ in type and live in the derived tabs, not in their base.
  host::EventSubscription<foundation::CardPackType> _changed;
};

class CardsCollectionContentTabView final : public CardsPopupContentTabView {
 public:
  void SetManager(cards::CardsManager* manager) { _manager = manager; }
  int32_t HighlightedAmount() const override;
  void Activate() override;
  void Deactivate() override;

 private:
  cards::CardsManager* _manager = nullptr;
  host::EventSubscription<> _changed;
};

class CardsPopupTabController final : public ui::tabs::TabController<CardsPopupContentTabView, CardsTab> {
 public:
  // SetManager is not part of the common tab base, so handing out the managers requires the
  // concrete tab types.
  void Initialize(cards::CardsManager* cardsManager, cards::CardPackManager* cardPackManager);
  void ShowTabs();
  void HideTabs();
};

class CardsPopup final : public popups::Popup, public ui::ICurrencyAnimatorTargetFinder {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::CardsPopup;
  static constexpr int32_t FinderPriority = 3;
  static constexpr const char* ScreenName = "cards";

  // Authored.
  host::Ref<CardPackShopContentView> _cardPackShopContentView;
  host::Ref<CardsCollectionContentView> _collectionContentView;
  host::Ref<CardsPopupTabController> _tabController;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  BaseCardsPopupContentView* ActiveContentView() const { return _activeContentView; }

  int32_t Priority() const override { return FinderPriority; }
  // Ties the target finder to the popup being open: a closed popup still exists as an object but
  // reports itself inactive.
  bool IsActive() const override { return IsOpen(); }
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override;

  static CardsPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ShowContent(CardsTab tab);

  popups::FrameRateHold _frameRate{app::FPSLimitRequestSource::CardsPopup};
  // Points at one of the two authored content views without owning it. Null until content has been
  // chosen, so callers of ActiveContentView must allow for that.
  BaseCardsPopupContentView* _activeContentView = nullptr;
  bool _initialized = false;
  std::optional<host::EventSubscription<CardsTab>> _tabChanged;
  host::EventSubscription<> _closeClicked;
};

}  // namespace fernwake::views
