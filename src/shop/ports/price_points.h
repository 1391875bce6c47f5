#pragma once
// The game API's price-point request ("getallpricepoints"), as the store's catalogue asks for a
// fresh price-point text. The backend and online services implement it; until they land the game
// has no source here and the catalogue keeps the resource copy.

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
};

}  // namespace fernwake::shop
