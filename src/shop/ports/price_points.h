#pragma once
// The game API's price-point request ("getallpricepoints"), as the store's catalogue asks for a
// fresh price-point text, and its note that a purchase starts ("purchase_intent"). The backend and
// online services implement it; without a source the catalogue keeps the resource copy.

#include <functional>
#include <optional>
#include <string>

namespace fernwake::shop {

class IPricePointsSource {
 public:
  static constexpr const char* Action = "getallpricepoints";

  virtual ~IPricePointsSource() = default;
  // Asks for the text; done runs once, with none when the request failed.
  virtual void RequestPricePoints(std::function<void(std::optional<std::string> text)> done) = 0;
  // Tells the game API that a purchase of the product starts; the answer is not read.
  virtual void SendPurchaseIntent(const std::string& item) = 0;
};

}  // namespace fernwake::shop
