/*
 * Offers two ways to get a crane: hiring one for an in-game price, or buying a store product when
 * the crane pool has one. Initialize fills the texts that stay the same, each opening fetches the
 * price and the product, and each way out answers the request: a success with the cost to pay, a
 * success with nothing to pay, or a cancel. The popup takes no payment for a hire itself; it only
 * reports the cost. A purchase ends in callbacks that may arrive after the popup has closed or
 * gone.
 */
#include "views/shop/crane_hire_buy_popup.h"

#include <utility>

#include "economy/stats/game_stats.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "island/cranes/crane_manager.h"
#include "popups/template_parts.h"

namespace fernwake::views {

using foundation::CurrencyType;
using foundation::Localization;
using foundation::EnumExtensions::ToLocalization;
namespace parts = popups::parts;

void CraneHireBuyPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  IAPPopup::Initialize(model, popupViewModel);
  // Only the address is kept, so the model has to outlive the popup.
  _model = &model;
  if (_descriptionText) {
    _descriptionText->SetLocalizedString(
        Localization::Format(Localization::Key(DescriptionKey), {ToLocalization(CurrencyType::Crane, true)}));
  }
  if (_hireText) {
    _hireText->SetLocalizedString(Localization::Format(
        Localization::Key(HireKey), {Localization::Integer(1), ToLocalization(CurrencyType::Crane, false)}));
  }
}

void CraneHireBuyPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  IAPPopup::OnPopupOpen(request);
  // Asked for again at each opening rather than stored, as the manager may be absent; then no
  // price is set and the offer stays hidden.
  island::CraneManager* cranes = _model != nullptr ? _model->CraneManager() : nullptr;
  // The hire price and the offer belong to the running game's crane pool.
  if (cranes != nullptr && _hireCostView) _hireCostView->Initialize(cranes->HireCraneCost());
  _craneProduct = cranes != nullptr ? cranes->GetCraneStoreProduct() : std::nullopt;
  const bool offered = _craneProduct.has_value();
  if (_storeOfferContainer) _storeOfferContainer->SetActive(offered);
  // With the offer hidden the description keeps a minimum height; with it shown, 0 lets the layout
  // decide.
  if (_descriptionLayoutElement) _descriptionLayoutElement->SetMinHeight(offered ? 0 : DescriptionMinHeightWithoutOffer);
  // Everything below reads the product, so this return has to stay ahead of it.
  if (!offered) return;
  const int32_t count = _craneProduct->CraneCount;
  if (_craneAmountText) {
    _craneAmountText->SetLocalizedString(
        Localization::Format(Localization::Key(CraneAmountKey), {Localization::Integer(count)}));
  }
  // Singular for exactly 1, plural otherwise, zero included.
  if (_craneNameText) _craneNameText->SetLocalizedString(ToLocalization(CurrencyType::Crane, count != 1));
  if (_priceText) _priceText->SetLocalizedString(Localization::Literal(_craneProduct->FormattedPrice));
  // The model needs no null check here: a product can only have come from its crane manager.
  if (economy::GameStats* stats = _model->GameStats()) stats->IAP().IAPViewed(_craneProduct->Identifier());
}

void CraneHireBuyPopup::OnHireClicked() {
  if (!Interactable()) return;
  auto request = GetRequest<island::CraneHireBuyPopupRequest>();
  island::CraneManager* cranes = _model != nullptr ? _model->CraneManager() : nullptr;
  if (!request || cranes == nullptr) return;
  // The cost is read at the moment of the tap, not taken from the view, so the requester is given
  // the current price.
  request->Succeed(cranes->HireCraneCost());
  ClosePopup(!CanPlayCloseAnimation());
}

void CraneHireBuyPopup::OnBuyClicked() {
  ui::PurchaseHandler* purchases = PurchaseHandler();
  if (!Interactable() || !_craneProduct || purchases == nullptr) return;
  const std::shared_ptr<island::CraneHireBuyPopupRequest> request = GetRequest<island::CraneHireBuyPopupRequest>();
  if (!request) return;
  // Locked before the purchase starts, so a second tap is stopped by the check above, and a
  // failure reported during the call itself can unlock the popup again without being overridden.
  SetInteractable(false);
  // The callbacks hold a bare this; the weak pointer tells them whether it may still be used.
  std::weak_ptr<const void> alive = _lifetime.Get();
  purchases->InitiatePurchase(
      std::make_shared<const app::FERNStoreProduct>(*_craneProduct),
      [this, alive, request] {
        // The cranes came through the crane pool's product consumer: nothing more to pay.
        request->Succeed(app::Currency::Invalid());
        // The requester has been answered by now even if the popup is gone. The lifetime test must
        // come first, because Request() reads this, and the comparison keeps a late result from
        // closing a popup that already serves another request.
        if (!alive.expired() && Request() == request) ForceClose();
      },
      [this, alive, request] {
        // A failed purchase leaves the request unanswered, so the player can try again, hire or
        // close.
        if (!alive.expired() && Request() == request) SetInteractable(true);
      });
}

void CraneHireBuyPopup::OnCloseClicked() {
  // Also blocks closing while a purchase is under way, which keeps the request from being
  // cancelled before its result arrives.
  if (!Interactable()) return;
  if (auto request = GetRequest<island::CraneHireBuyPopupRequest>()) request->Cancel();
  IAPPopup::OnCloseClicked();
}

void CraneHireBuyPopup::OnPopupClosed() {
  // Dropped on closing so that a product from this opening cannot be bought in a later one.
  _craneProduct.reset();
  IAPPopup::OnPopupClosed();
}

CraneHireBuyPopup& CraneHireBuyPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("CraneHireBuyPopup", {900, 900});
  auto& popup = frame.root.Add<CraneHireBuyPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::WithSprite(parts::Element("Icon", panel, {160, 160}, {0, 330}).Add<host::Image>(), "Crane");
  popup._descriptionText = &parts::Label("Description", panel, {800, 100}, {0, 200});
  popup._descriptionLayoutElement = &popup._descriptionText->gameObject().Add<host::LayoutElement>();

  ui::buttons::VRNButton& hire = parts::Button("HireButton", panel, {360, 200}, {-200, -60}, "");
  popup._hireText = &parts::Label("HireText", hire.gameObject(), {340, 80}, {0, 50});
  auto& cost = hire.gameObject().Add<ui::CurrencyView>();
  // Reuses the button's own caption as the price text, created empty and filled on opening; null
  // if the button has no text.
  cost._amountText = hire.texts().empty() ? nullptr : hire.texts().front().get();
  // The currency view shows the hire currency's own sprite.
  cost._icon = &parts::Element("CostIcon", hire.gameObject(), {60, 60}, {-110, -40}).Add<host::Image>();
  popup._hireCostView = &cost;
  hire.onClick.Subscribe({&popup, &CraneHireBuyPopup::OnHireClicked});

  // Parent of the offer's icon, labels and buy button, so switching this one object off hides them
  // all.
  host::GameObject& offer = parts::Element("StoreOffer", panel, {360, 200}, {200, -60});
  popup._storeOfferContainer = &offer;
  parts::WithSprite(parts::Element("OfferIcon", offer, {100, 100}, {-110, 40}).Add<host::Image>(), "Crane");
  popup._craneAmountText = &parts::Label("Amount", offer, {120, 60}, {-110, -30});
  popup._craneNameText = &parts::Label("Name", offer, {200, 60}, {60, 40});
  ui::buttons::VRNButton& buy = parts::Button("BuyButton", offer, {220, 90}, {60, -50}, "");
  popup._priceText = buy.texts().empty() ? nullptr : buy.texts().front().get();
  buy.onClick.Subscribe({&popup, &CraneHireBuyPopup::OnBuyClicked});

  ui::buttons::VRNButton& close = parts::Button("CloseButton", panel, {100, 100}, {390, 390}, "");
  // Receiver and method are both named as BasePopup, so the two types of the subscription agree.
  close.onClick.Subscribe({static_cast<popups::BasePopup*>(&popup), &popups::BasePopup::OnCloseClicked});
  popup._buttons = {&hire, &buy, &close};
  return popup;
}

popups::PopupTemplate CraneHireBuyPopup::Template() {
  return popups::PopupTemplate::Of<CraneHireBuyPopup>(&CraneHireBuyPopup::Build);
}

}  // namespace fernwake::views
