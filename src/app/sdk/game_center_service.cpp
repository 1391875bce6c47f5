/*
 * Signs the player in through the bridge and gives everyone who asked in the meantime the same
 * result. Callers go into a queue first; a player already signed in, a refusal remembered from
 * before or the bridge's answer then drains it from the front. The remembered refusal lasts until
 * one of the sign-in checks finds the player signed in. A signature request signs in first if it
 * has to.
 */
#include "app/sdk/game_center_service.h"

#include "app/native/platform_facades.h"
#include "app/telemetry/telemetry.h"

namespace fernwake::app {

bool GameCenterService::GameCenterDisabledThisSession() {
  if (!_gameCenterWasDisabledThisSession) return false;
  if (BrevantGameCenterSDK::GetIsAuthenticated()) {
    _gameCenterWasDisabledThisSession = false;
    return false;
  }
  return true;
}

bool GameCenterService::GetIsAuthenticated() {
  const bool authenticated = BrevantGameCenterSDK::GetIsAuthenticated();
  if (authenticated) _gameCenterWasDisabledThisSession = false;
  return authenticated;
}

void GameCenterService::SucceedAll() {
  while (!_onAuthenticatedEventQueue.empty()) {
    // The pair leaves the queue before its callback runs, so a callback that calls Authenticate
    // again does not meet its own entry.
    auto pair = std::move(_onAuthenticatedEventQueue.front());
    _onAuthenticatedEventQueue.pop_front();
    if (pair.first) pair.first();
  }
}

void GameCenterService::FailAll(const std::string& message) {
  while (!_onAuthenticatedEventQueue.empty()) {
    auto pair = std::move(_onAuthenticatedEventQueue.front());
    _onAuthenticatedEventQueue.pop_front();
    if (pair.second) pair.second(message);
  }
}

void GameCenterService::Authenticate(Action onSuccess, ErrorCallback onError) {
  _onAuthenticatedEventQueue.emplace_back(std::move(onSuccess), std::move(onError));
  if (_gameCenterWasDisabledThisSession) {
    FailAll(std::string(DisabledThisSessionMessage));
    return;
  }
  if (BrevantGameCenterSDK::GetIsAuthenticated()) {
    _gameCenterWasDisabledThisSession = false;
    SucceedAll();
    return;
  }
  // The caller is already queued and gets the answer of the sign-in under way.
  if (_authenticating) return;
  _authenticating = true;
  BrevantGameCenterSDK::AuthenticatePlayer(
      [this] {
        _authenticating = false;
        Analytics::GameCenterLogin("");
        SucceedAll();
      },
      [this](const std::string& message) {
        _authenticating = false;
        // Set before the queue drains, so a callback that retries is refused at once instead of
        // opening another sign-in. The message only has to contain DisabledErrorMessage, exact in
        // case; a text such as "timeout" leaves the flag false.
        _gameCenterWasDisabledThisSession = message.find(DisabledErrorMessage) != std::string::npos;
        FailAll(message);
      });
}

void GameCenterService::RequestSignature(SignatureVerificationCallback onSuccess, ErrorCallback onError) {
  BrevantGameCenterSDK::GetSignatureVerification(
      [onSuccess](const std::string& publicKeyUrl, const std::string& signature, const std::string& salt,
                  uint64_t timestamp) {
        if (onSuccess) onSuccess(publicKeyUrl, signature, salt, timestamp);
      },
      [onError](const std::string& message) {
        if (onError) onError(message);
      });
}

void GameCenterService::GetSignatureVerification(SignatureVerificationCallback onSuccess, ErrorCallback onError) {
  if (BrevantGameCenterSDK::GetIsAuthenticated()) {
    _gameCenterWasDisabledThisSession = false;
    RequestSignature(std::move(onSuccess), std::move(onError));
    return;
  }
  // onError serves both stages: it gets the sign-in's message, or the signature request's once the
  // sign-in has succeeded.
  Authenticate([this, onSuccess, onError] { RequestSignature(onSuccess, onError); }, onError);
}

}  // namespace fernwake::app
