/*
 * Shows a product's price and, when it is cheaper than a comparison product, the comparison price
 * with a discount badge. Initialize stores the product and callback and draws the look once; a
 * click later hands back that stored product. UpdateLook either fills the whole comparison part or
 * leaves it to HideComparison, so a reused button keeps nothing from its last offer.
 */
#include "ui/buttons/price_button.h"

#include <utility>

#include "foundation/general/extensions.h"
#include "foundation/text/localization.h"

namespace fernwake::ui::buttons {

using foundation::Localization;
using foundation::decimal;

namespace {

// A product's price sources as the price ratio reads them.
struct ProductPrices {
  // A reference, so the product has to outlive this view; PriceRatio uses it only within one call.
  const app::FERNStoreProduct& product;
  decimal Price() const { return product.Price; }
  decimal EuroPrice() const { return product.EuroPrice; }
  decimal DollarPrice() const { return product.DollarPrice; }
};

decimal PriceRatio(const app::FERNStoreProduct& product, const app::FERNStoreProduct& comparison) {
  const ProductPrices a{product};
  const ProductPrices b{comparison};
  return foundation::Extensions::GetPriceRatio(&a, &b);
}

}  // namespace

void PriceButton::Initialize(StoreProductPtr product, const StoreProductPtr& comparisonProduct,
                             ClickedCallback onClickedCallback, bool forceBadgeDisabled) {
  _iap = std::move(product);
  _onClickedCallback = std::move(onClickedCallback);
  // Reads `_iap` because `product` has been moved from. Calling UpdateLook alone changes the look
  // but not the product a click reports.
  UpdateLook(_iap, comparisonProduct, forceBadgeDisabled);
}

void PriceButton::UpdateLook(const StoreProductPtr& product, const StoreProductPtr& comparisonProduct,
                             bool forceBadgeDisabled) {
  if (_s.priceLabel) _s.priceLabel->SetLocalizedString(Localization::Literal(product ? product->FormattedPrice : ""));
  // Compares the pointers, not the contents: the same product object is no comparison.
  if (!product || !comparisonProduct || comparisonProduct == product) {
    HideComparison();
    return;
  }
  const decimal ratio = PriceRatio(*product, *comparisonProduct);
  // Only a ratio strictly between 0 and 1 is a discount; equal prices give 1 and hide the
  // comparison.
  if (!(ratio > decimal(0) && ratio < decimal(1))) {
    HideComparison();
    return;
  }
  if (_s.comparisonPriceContainer) _s.comparisonPriceContainer->SetActive(true);
  // The flag hides only the badge; the comparison price stays visible.
  if (_s.discountPercentageBadge) _s.discountPercentageBadge->SetActive(!forceBadgeDisabled);
  if (_s.discountBadgeTweener) {
    if (forceBadgeDisabled) {
      _s.discountBadgeTweener->StopAndReset(false);
    } else {
      _s.discountBadgeTweener->PlayFromStart();
    }
  }
  if (_s.comparisonPriceLabel) {
    _s.comparisonPriceLabel->SetLocalizedString(Localization::Literal(comparisonProduct->FormattedPrice));
  }
  if (_s.discountPercentageLabel) {
    // A ratio of 0.75 gives a discount of 0.25. The subtraction is done in decimal, and only its
    // result becomes a float.
    const float discount = static_cast<float>((decimal(1) - ratio).ToDouble());
    _s.discountPercentageLabel->SetLocalizedString(Localization::Concat(
        {Localization::Percentage(discount, 0), Localization::LiteralNewLineString(), Localization::Literal("Off")}));
  }
}

void PriceButton::HideComparison() {
  if (_s.comparisonPriceContainer) _s.comparisonPriceContainer->SetActive(false);
  if (_s.discountPercentageBadge) _s.discountPercentageBadge->SetActive(false);
  if (_s.discountBadgeTweener) _s.discountBadgeTweener->StopAndReset(false);
}

void PriceButton::OnClicked() {
  if (_onClickedCallback) _onClickedCallback(_iap);
}

}  // namespace fernwake::ui::buttons
