#pragma once
// The other mobile platform's game-services sign-in, over the maker's bridge. It queues the callers
// waiting for a sign-in, remembers for the run that the player turned the service down, and gets
// the identity-verification data the backend sign-in needs. On this platform the bridge supports
// none of it: every request fails at once with the bridge's text, and name and id are empty.
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace fernwake::app {

class GameCenterService {
 public:
  static constexpr std::string_view DisabledErrorMessage =
      "The requested operation has been canceled or disabled by the user.";
  static constexpr std::string_view DisabledThisSessionMessage = "GameCenter Disabled";

  using Action = std::function<void()>;
  using ErrorCallback = std::function<void(const std::string&)>;
  using SignatureVerificationCallback = std::function<void(const std::string& publicKeyUrl,
                                                           const std::string& signature, const std::string& salt,
                                                           uint64_t timestamp)>;

  // False when the flag is clear; when set, a signed-in player clears it.
  bool GameCenterDisabledThisSession();
  bool GetIsAuthenticated();
  void Authenticate(Action onSuccess, ErrorCallback onError);
  void GetSignatureVerification(SignatureVerificationCallback onSuccess, ErrorCallback onError);
  std::string GetDisplayName() const { return {}; }
  std::string GetPlayerId() const { return {}; }

 private:
  void SucceedAll();
  void FailAll(const std::string& message);
  void RequestSignature(SignatureVerificationCallback onSuccess, ErrorCallback onError);

  bool _gameCenterWasDisabledThisSession = false;
  bool _authenticating = false;
  std::deque<std::pair<Action, ErrorCallback>> _onAuthenticatedEventQueue;
};

}  // namespace fernwake::app
