/*
 * Runs sign-ins against one process-wide state. SignIn takes its answer from the decider when one
 * is set, otherwise from the stored answer, and both ways end in FinishGameServicesSignIn, which
 * updates the state, logs and calls back. A Never answer parks the callback until AnswerOpen
 * finishes it. A server auth code request goes through the same sign-in when the player is signed
 * out and may be asked.
 */
#include "host/sdk/game_services.h"

#include <utility>

#include "host/core/log.h"

namespace host::sdk {
namespace {

struct GameServicesStateData {
  int configurations = 0;
  bool signedIn = false;
  GameServicesAnswer answer;
  GameServices::Decider decider;
  int signIns = 0;
  int codeRequests = 0;
  std::vector<GameServices::SignInCallback> open;
  // Goes up with each sign-out, so that a decider's answer can be matched to the session in which
  // it was asked for.
  uint64_t signInGeneration = 0;
  std::string playerId = std::string(GameServices::StandinPlayerId);
};
GameServicesStateData& GameServicesState() {
  static GameServicesStateData state;
  return state;
}
void GameServicesLog(const std::string& text) { EngineLog::Log("[GameServices] " + text); }

// The flag is set before the callback runs, so a callback that asks for PlayerId already gets the
// id. Fail and Cancel leave signedIn as it was. An empty callback is allowed.
void FinishGameServicesSignIn(const GameServicesAnswer& answer, const GameServices::SignInCallback& callback) {
  switch (answer.kind) {
    case GameServicesAnswerKind::Success:
      GameServicesState().signedIn = true;
      GameServicesLog("signed in as " + GameServicesState().playerId);
      if (callback) callback(true, "");
      return;
    case GameServicesAnswerKind::Fail:
      GameServicesLog("sign-in failed: " + answer.text);
      if (callback) callback(false, answer.text);
      return;
    case GameServicesAnswerKind::Cancel:
      GameServicesLog("sign-in cancelled");
      if (callback) callback(false, std::string(GameServices::CancelledMessage));
      return;
    case GameServicesAnswerKind::Never:
      GameServicesState().open.push_back(callback);
      GameServicesLog("sign-in open without an answer");
      return;
  }
}

}  // namespace

// Text is required for "fail" and refused for the other kinds: ("cancel", "late") gives nullopt,
// not a cancel with its text dropped.
std::optional<GameServicesAnswer> ParseGameServicesAnswer(std::string_view kind, std::string_view text) {
  if (kind == "success" && text.empty()) return GameServicesAnswer{GameServicesAnswerKind::Success, ""};
  if (kind == "fail" && !text.empty()) return GameServicesAnswer{GameServicesAnswerKind::Fail, std::string(text)};
  if (kind == "cancel" && text.empty()) return GameServicesAnswer{GameServicesAnswerKind::Cancel, ""};
  if (kind == "never" && text.empty()) return GameServicesAnswer{GameServicesAnswerKind::Never, ""};
  return std::nullopt;
}

void GameServices::Configure(const std::vector<std::string>& scopes, bool requestServerAuthCode, bool forceRefresh) {
  ++GameServicesState().configurations;
  std::string joined;
  // Scopes "a" and "b" are logged as "a,b".
  for (const auto& scope : scopes) joined += (joined.empty() ? "" : ",") + scope;
  GameServicesLog("configured (scopes " + joined + ", server auth code " + (requestServerAuthCode ? "yes" : "no") +
      ", force refresh " + (forceRefresh ? "yes" : "no") + ")");
}
int GameServices::Configurations() { return GameServicesState().configurations; }

bool GameServices::IsSignedIn() { return GameServicesState().signedIn; }

void GameServices::SignIn(SignInCallback callback) {
  ++GameServicesState().signIns;
  GameServicesLog("interactive sign-in");
  if (GameServicesState().decider) {
    // The decider may answer after a sign-out and a new sign-in; a stale answer is dropped.
    const uint64_t generation = GameServicesState().signInGeneration;
    GameServicesState().decider([callback, generation](GameServicesAnswer answer) {
      // A dropped answer reaches no callback: a sign-in begun at generation 0 stays silent once
      // SignOut has made it 1.
      if (generation != GameServicesState().signInGeneration) return;
      FinishGameServicesSignIn(answer, callback);
    });
    return;
  }
  // Without a decider the callback runs before SignIn returns, unless the answer is Never.
  FinishGameServicesSignIn(GameServicesState().answer, callback);
}

void GameServices::SignOut() {
  GameServicesState().signedIn = false;
  ++GameServicesState().signInGeneration;
  GameServicesLog("signed out");
}

std::string GameServices::PlayerId() { return GameServicesState().signedIn ? GameServicesState().playerId : std::string(); }
std::string GameServices::DisplayName() { return GameServicesState().signedIn ? std::string(StandinDisplayName) : std::string(); }

void GameServices::GetAnotherServerAuthCode(bool reauthenticateIfNeeded, CodeCallback callback) {
  ++GameServicesState().codeRequests;
  // Holds the callback by value, since the sign-in below may answer long after this method has
  // returned. The code handed out is the player id itself.
  auto answer = [callback](bool ok) {
    GameServicesLog(ok ? "server auth code given" : "no server auth code");
    if (callback) callback(ok ? GameServicesState().playerId : std::string());
  };
  if (GameServicesState().signedIn) {
    answer(true);
    return;
  }
  // Signed out and not allowed to ask: the caller gets an empty code at once, and no sign-in is
  // counted.
  if (!reauthenticateIfNeeded) {
    answer(false);
    return;
  }
  // This counts as a sign-in too. If it fails or is cancelled the code is empty; if it stays open,
  // the code request waits with it.
  SignIn([answer](bool success, const std::string&) { answer(success); });
}

void GameServices::SetAnswer(GameServicesAnswer answer) {
  // A script's answer wins over the window's popup from then on.
  GameServicesState().decider = nullptr;
  GameServicesState().answer = std::move(answer);
}
void GameServices::SetDecider(Decider decider) { GameServicesState().decider = std::move(decider); }
int GameServices::SignIns() { return GameServicesState().signIns; }
int GameServices::CodeRequests() { return GameServicesState().codeRequests; }

void GameServices::AnswerOpen(GameServicesAnswer answer) {
  // Taken out of the state before the loop, because a Never answer or a callback that signs in
  // again pushes onto the same list. Whatever is parked during the loop waits for the next
  // AnswerOpen.
  auto open = std::move(GameServicesState().open);
  GameServicesState().open.clear();
  for (auto& callback : open) FinishGameServicesSignIn(answer, callback);
}

void GameServices::SetPlayerId(std::string playerId) { GameServicesState().playerId = std::move(playerId); }

// A fresh state also drops the decider and the open sign-ins, whose callbacks are not called.
void GameServices::ResetForTesting() { GameServicesState() = GameServicesStateData{}; }

}  // namespace host::sdk
