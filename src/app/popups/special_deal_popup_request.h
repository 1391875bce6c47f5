#pragma once
// The request of the special deal popup: the deal it shows, valid only while the deal runs.

#include <memory>

#include "app/popups/popup_request.h"

namespace fernwake::app {

namespace PopupTypes {
inline constexpr PopupType SpecialDealPopup{"SpecialDealPopup"};
}  // namespace PopupTypes

// A special deal as its popup request sees it.
class ISpecialDealOffer {
 public:
  virtual ~ISpecialDealOffer() = default;
  virtual bool Active() const = 0;
  // Expires with the deal.
  virtual std::weak_ptr<const void> Lifetime() const = 0;
};

class SpecialDealPopupRequest final : public PopupRequest {
 public:
  explicit SpecialDealPopupRequest(ISpecialDealOffer& deal)
      : PopupRequest(PopupTypes::SpecialDealPopup, false, true, true, false, false),
        Deal(&deal),
        _alive(deal.Lifetime()) {}
  bool IsValid() const override { return !_alive.expired() && Deal->Active(); }

  ISpecialDealOffer* const Deal;

 private:
  std::weak_ptr<const void> _alive;
};

}  // namespace fernwake::app
