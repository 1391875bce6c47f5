#pragma once
// The popup that buys a block of land. It highlights the block on the island (cells, lines and the
// scenery standing on it), moves the camera to the block's sign and lists the block's three
// requirements: a zoo level, a shovel price and a cash price. While one is missing the player may
// skip them all for gold; once all are met, start the timed opening (cash, shovels, one crane) or
// open at once for gold. While the popup is open the island's pointer input and overlays are off;
// taps on other buyable land still reach it and switch the block.
//
// The cash and gold prices are locked for the popup while a block is selected, so a discount event
// that starts or ends meanwhile changes nothing shown; the popup takes the locks anew when the
// event changes. A confirmation remembers the amounts it showed and the buy spends exactly those.
// The locks go with the selection, whichever way the popup ends (closed, or destroyed with its
// scene), since the block outlives the popup and would otherwise keep its prices frozen.

#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/generic_popup_request.h"
#include "app/scenes/input_disable_port.h"
#include "economy/state/game_state.h"
#include "foundation/time/event_query.h"
#include "foundation/values/decimal.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/math/color.h"
#include "island/expansions/expansion_block.h"
#include "island/requests/expansion_popup_requests.h"
#include "popups/popup.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/islands.h"
#include "ui/widgets/event_image.h"
#include "views/island/expansion_manager_view.h"
#include "views/island/expansion_popups.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

class BaseIslandView;
class IslandView;

class BuyExpansionPopup : public popups::Popup, public IBuyExpansionPopup {
 public:
  static constexpr app::PopupType Type = island::IslandPopupTypes::BuyExpansionPopup;
  static constexpr const char* DiscountBannerImageKey = "PopupDiscountBanner";
  static constexpr const char* TimerDurationImageKey = "PopupTimerDurationIcon";
  static constexpr const char* ExpandNowScreenName = "buy_expansion_expand_now";
  static constexpr const char* NoBlockError = "Could not expand, _block is null.";
  static constexpr const char* NoGoldPriceError = "Could not expand, _block.GoldPrice is null.";
  static constexpr float CameraMoveDuration = 0.6f;

  // Island pointer input and overlays; the camera stays usable.
  static const app::InputDisableRequest& InputDisableRequest();

  // Authored.
  host::Ref<ExpansionRequirementView> _appealLevelRequirementView;
  host::Ref<ExpansionRequirementView> _shovelPriceRequirementView;
  host::Ref<ExpansionRequirementView> _cashPriceRequirementView;
  host::Ref<host::GameObject> _expandNowButton;
  host::Ref<host::GameObject> _expandButton;
  host::Ref<ui::widgets::EventBanner> _eventBanner;
  float _targetZoomLevel = 350;
  float _zoomOffset = -150;
  host::Color _cellColor{1, 0, 0, 1};
  host::Color _lineColor{0, 1, 1, 1};
  host::Color _sceneryColor{0, 1, 1, 1};

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(island::BuyExpansionPopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // None clears the selection. Also the land taps' entry while the popup is on top.
  void SetSelectedExpansion(island::ExpansionBlock* block) override;
  // The selected block; none while none is selected or once it is gone.
  island::ExpansionBlock* SelectedBlock() const;

  void OnExpandNowClicked();
  void OnExpandClicked();
  void OnAppealRequirementBuyClicked();
  void OnShovelRequirementBuyClicked();
  void OnCashRequirementBuyClicked();
  void OnCloseClicked() override;

  // The scenery views tinted for the selected block.
  const std::vector<host::Ref<GridObjectView>>& ExpansionScenery() const { return _expansionScenery; }

  static BuyExpansionPopup& Build();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  // A block and the amounts a confirmation showed for it.
  struct Purchase {
    island::ExpansionBlock* block = nullptr;
    std::weak_ptr<const void> lifetime;
    app::Currencies toSpend;
  };

  void Subscribe();
  void Unsubscribe();
  void Deselect();
  void UpdateVisuals();
  void MoveCamera(island::ExpansionBlock& block);
  void ColorBlock(island::ExpansionBlock& block);
  void RestoreColors();
  void OnActiveEventChanged(const foundation::EventBase* oldEvent);
  void OnRequirementsMetChanged();
  foundation::decimal DiscountMultiplier(island::ExpansionBlock& block, foundation::EmergencyExpansionsDiscountType type) const;
  app::ButtonEventMultiplier TimerBadge(const Purchase& purchase) const;
  Purchase PurchaseOf(island::ExpansionBlock& block, app::Currencies toSpend) const;
  void Buy(const Purchase& purchase, bool instant);
  void RequestInActiveSequence(std::shared_ptr<app::PopupRequest> request);
  BaseIslandView* CurrentIslandView() const;

  economy::GameState* _gameState = nullptr;
  ui::InterfaceRef<ui::IIslandsManagerView> _islandsManagerView;
  ui::InterfaceRef<app::IInputDisableRequestHandler> _inputDisableRequestHandler;
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> _emergencyExpansionsEventQuery;

  island::ExpansionBlock* _block = nullptr;
  std::weak_ptr<const void> _blockLifetime;
  // The view the block was coloured in, so the colours go back there even if the island changed.
  host::Ref<IslandView> _coloredIslandView;
  std::vector<host::Ref<GridObjectView>> _expansionScenery;

  std::vector<host::EventSubscription<>> _viewSubscriptions;
  bool _subscribedToEvents = false;
  bool _inputDisabled = false;
};

}  // namespace fernwake::views
