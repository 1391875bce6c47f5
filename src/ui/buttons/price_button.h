#pragma once
// A price of a store product, optionally against a comparison product: when the product costs
// less, the comparison price and a "−n% Off" badge show. A click hands the product to the caller,
// who starts the purchase.

#include <functional>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "ui/ports/shop.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui::buttons {

// Authored; the first five are optional.
struct PriceButtonSettings {
  host::Ref<host::GameObject> comparisonPriceContainer{};
  host::Ref<VRNText> comparisonPriceLabel{};
  host::Ref<host::GameObject> discountPercentageBadge{};
  host::Ref<VRNText> discountPercentageLabel{};
  host::Ref<tweening::Tweener> discountBadgeTweener{};
  host::Ref<VRNText> priceLabel{};
};

class PriceButton : public host::Behaviour {
 public:
  using ClickedCallback = std::function<void(const StoreProductPtr& product)>;

  explicit PriceButton(PriceButtonSettings settings = {}) : _s(settings) {}

  void Initialize(StoreProductPtr product, const StoreProductPtr& comparisonProduct, ClickedCallback onClickedCallback,
                  bool forceBadgeDisabled = false);
  // The price as the store writes it; the comparison only when it is another product that costs
  // more (the ratio of the prices lies strictly between 0 and 1).
  virtual void UpdateLook(const StoreProductPtr& product, const StoreProductPtr& comparisonProduct,
                          bool forceBadgeDisabled);
  // Wired to the button's click: the stored product to the callback.
  void OnClicked();

  const StoreProductPtr& Product() const { return _iap; }

 private:
  void HideComparison();

  PriceButtonSettings _s;
  StoreProductPtr _iap;
  ClickedCallback _onClickedCallback;
};

}  // namespace fernwake::ui::buttons
