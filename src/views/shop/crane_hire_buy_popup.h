#pragma once
// The popup that opens when a building action needs a crane and none is free: hire one crane for
// this job at the balance's price, or buy cranes as a store product. Hiring hands the price to the
// caller, who pays it with its own; a collected purchase hands the invalid currency (nothing more
// to pay); closing declines.

#include <memory>
#include <optional>
#include <string>

#include "app/shop/store_purchase.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/ui/layout_element.h"
#include "island/cranes/crane_hire_buy_popup_request.h"
#include "popups/iap_popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

class CraneHireBuyPopup final : public popups::IAPPopup {
 public:
  static constexpr app::PopupType Type = island::PopupTypes::CraneHireBuyPopup;
  static constexpr const char* ScreenName = island::CraneHireBuyPopupRequest::AnalyticsScreenName;
  static constexpr const char* DescriptionKey = "need_more_x_to_complete";
  static constexpr const char* HireKey = "rent_x_y_temporarily";
  static constexpr const char* CraneAmountKey = "Xtimes";
  // The description's minimum height without a store offer below it.
  static constexpr float DescriptionMinHeightWithoutOffer = 120;

  // Authored.
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<host::LayoutElement> _descriptionLayoutElement;
  host::Ref<ui::VRNText> _hireText;
  host::Ref<ui::CurrencyView> _hireCostView;
  host::Ref<host::GameObject> _storeOfferContainer;
  host::Ref<ui::VRNText> _craneAmountText;
  host::Ref<ui::VRNText> _craneNameText;
  host::Ref<ui::VRNText> _priceText;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnHireClicked();
  void OnBuyClicked();
  // Declines (while no purchase runs).
  void OnCloseClicked() override;

  const std::optional<app::FERNStoreProduct>& CraneProduct() const { return _craneProduct; }

  static CraneHireBuyPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;

 private:
  popups::PopupModel* _model = nullptr;
  std::optional<app::FERNStoreProduct> _craneProduct;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
