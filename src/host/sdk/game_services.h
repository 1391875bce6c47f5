#pragma once
// The platform's game-services plug-in as this host stands it in: configured once, a signed-in
// state, an interactive sign-in with a (success, message) callback, sign-out, the player's id and
// display name, and another server auth code. It makes no network call. Its codes name the
// stand-in player, whom the backend stand-in accepts as that identity. Every call is logged as
// "[GameServices]".
//
// How a sign-in answers comes from the script: success, fail with a text, cancel, or never (the
// sign-in stays open without an answer). The desktop program may set a decider that asks the
// player instead. The signed-in state lives for the process, as the plug-in's does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::sdk {

enum class GameServicesAnswerKind { Success, Fail, Cancel, Never };
struct GameServicesAnswer {
  GameServicesAnswerKind kind = GameServicesAnswerKind::Success;
  std::string text;  // the failure's message (fail only)
};
// "success", "fail" (with its text), "cancel", "never"; nullopt for anything else or for a fail
// without text.
std::optional<GameServicesAnswer> ParseGameServicesAnswer(std::string_view kind, std::string_view text = {});

class GameServices {
 public:
  GameServices() = delete;

  static constexpr std::string_view StandinPlayerId = "standin-player";
  static constexpr std::string_view StandinDisplayName = "Stand-in Player";
  // What a cancelled sign-in reports.
  static constexpr std::string_view CancelledMessage = "The player cancelled the sign-in.";

  using SignInCallback = std::function<void(bool success, const std::string& message)>;
  using CodeCallback = std::function<void(const std::string& code)>;
  // Asks the player; calls `answer` (now or later) with how the sign-in ends.
  using Decider = std::function<void(std::function<void(GameServicesAnswer)> answer)>;

  static void Configure(const std::vector<std::string>& scopes, bool requestServerAuthCode, bool forceRefresh);
  static int Configurations();

  static bool IsSignedIn();
  // Interactive sign-in; answers as the script (or the decider) says.
  static void SignIn(SignInCallback callback);
  static void SignOut();
  // Empty while signed out.
  static std::string PlayerId();
  static std::string DisplayName();
  // A fresh one-time code naming the stand-in player; signs in first when asked to and needed. An
  // empty code on failure.
  static void GetAnotherServerAuthCode(bool reauthenticateIfNeeded, CodeCallback callback);

  // How later sign-ins answer (default success); drops a decider.
  static void SetAnswer(GameServicesAnswer answer);
  // The player the stand-in signs in as and its codes name (default StandinPlayerId): another
  // device's player, for two installs that are to hold two accounts.
  static void SetPlayerId(std::string playerId);
  static void SetDecider(Decider decider);
  // Sign-ins started (answered or not) and code requests made.
  static int SignIns();
  static int CodeRequests();
  // Answers every sign-in left open by "never" (for tests).
  static void AnswerOpen(GameServicesAnswer answer);
  static void ResetForTesting();
};

}  // namespace host::sdk
