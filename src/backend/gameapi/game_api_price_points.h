#pragma once
// The store's price-point source over the game API: "getallpricepoints" with a 5 s no-progress
// time-out, and "purchase_intent" when a purchase starts, whose answer nobody reads. Requests run
// on the given runner; one still running when the source goes ends without calling back.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/web/web_service.h"
#include "foundation/routines/routine_runner.h"
#include "shop/ports/price_points.h"

namespace fernwake::backend {

class GameApiPricePoints final : public shop::IPricePointsSource {
 public:
  static constexpr int PricePointsTimeoutSeconds = 5;

  // Both must outlive the source.
  GameApiPricePoints(app::WebService& webService, foundation::RoutineRunner& routineRunner);
  GameApiPricePoints(const GameApiPricePoints&) = delete;
  GameApiPricePoints& operator=(const GameApiPricePoints&) = delete;

  void RequestPricePoints(std::function<void(std::optional<std::string> text)> done) override;
  void SendPurchaseIntent(const std::string& item) override;

 private:
  static host::Routine PricePointsRoutine(std::weak_ptr<int> alive, std::unique_ptr<app::VRNWebRequest> request,
                                          std::function<void(std::optional<std::string>)> done);
  static host::Routine PurchaseIntentRoutine(std::unique_ptr<app::VRNWebRequest> request);

  app::WebService& _webService;
  foundation::RoutineRunner& _routineRunner;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace fernwake::backend
