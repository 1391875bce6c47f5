/*
 * Turns two store operations into web requests that run as coroutines on the shared runner, each
 * routine owning its request until it ends. The price request hands its text to a callback, or
 * nullopt after a failure, while the purchase notice only logs one. Both routines are static and
 * get what they need as arguments, so neither reads the source's members after the wait.
 */
#include "backend/gameapi/game_api_price_points.h"

#include <utility>

#include "host/core/log.h"

// The request's messages are headed by the web service's context.

namespace fernwake::backend {

GameApiPricePoints::GameApiPricePoints(app::WebService& webService, foundation::RoutineRunner& routineRunner)
    : _webService(webService), _routineRunner(routineRunner) {}

void GameApiPricePoints::RequestPricePoints(std::function<void(std::optional<std::string> text)> done) {
  _routineRunner.StartRoutine(
      PricePointsRoutine(_alive, _webService.PricePoints(PricePointsTimeoutSeconds), std::move(done)));
}

void GameApiPricePoints::SendPurchaseIntent(const std::string& item) {
  _routineRunner.StartRoutine(PurchaseIntentRoutine(_webService.PurchaseIntent(item)));
}

host::Routine GameApiPricePoints::PricePointsRoutine(std::weak_ptr<int> alive,
                                                     std::unique_ptr<app::VRNWebRequest> request,
                                                     std::function<void(std::optional<std::string>)> done) {
  co_yield request->SendWebRequest();
  // The weak pointer expires with the source, so a late answer stops here, before `done` can reach
  // a caller that may have gone too.
  if (alive.expired()) co_return;
  std::optional<std::string> text;
  if (request->IsError()) {
    host::EngineLog::Warning(request->ErrorMessage());
  } else {
    // An empty body still counts as an answer: the caller gets an empty string, not nullopt.
    text = request->DownloadHandler();
  }
  request->Dispose();
  if (done) done(std::move(text));
}

host::Routine GameApiPricePoints::PurchaseIntentRoutine(std::unique_ptr<app::VRNWebRequest> request) {
  co_yield request->SendWebRequest();
  if (request->IsError()) host::EngineLog::Warning(request->ErrorMessage());
  request->Dispose();
}

}  // namespace fernwake::backend
