#include "host/sdk/game_services.h"

#include <utility>

#include "host/core/log.h"

namespace host::sdk {
namespace {

struct State {
  int configurations = 0;
  bool signedIn = false;
  GameServicesAnswer answer;
  GameServices::Decider decider;
  int signIns = 0;
  int codeRequests = 0;
  std::vector<GameServices::SignInCallback> open;
  uint64_t signInGeneration = 0;
};
State& S() {
  static State state;
  return state;
}
void Log(const std::string& text) { EngineLog::Log("[GameServices] " + text); }

void Finish(const GameServicesAnswer& answer, const GameServices::SignInCallback& callback) {
  switch (answer.kind) {
    case GameServicesAnswerKind::Success:
      S().signedIn = true;
      Log("signed in as " + std::string(GameServices::StandinPlayerId));
      if (callback) callback(true, "");
      return;
    case GameServicesAnswerKind::Fail:
      Log("sign-in failed: " + answer.text);
      if (callback) callback(false, answer.text);
      return;
    case GameServicesAnswerKind::Cancel:
      Log("sign-in cancelled");
      if (callback) callback(false, std::string(GameServices::CancelledMessage));
      return;
    case GameServicesAnswerKind::Never:
      S().open.push_back(callback);
      Log("sign-in open without an answer");
      return;
  }
}

}  // namespace

std::optional<GameServicesAnswer> ParseGameServicesAnswer(std::string_view kind, std::string_view text) {
  if (kind == "success" && text.empty()) return GameServicesAnswer{GameServicesAnswerKind::Success, ""};
  if (kind == "fail" && !text.empty()) return GameServicesAnswer{GameServicesAnswerKind::Fail, std::string(text)};
  if (kind == "cancel" && text.empty()) return GameServicesAnswer{GameServicesAnswerKind::Cancel, ""};
  if (kind == "never" && text.empty()) return GameServicesAnswer{GameServicesAnswerKind::Never, ""};
  return std::nullopt;
}

void GameServices::Configure(const std::vector<std::string>& scopes, bool requestServerAuthCode, bool forceRefresh) {
  ++S().configurations;
  std::string joined;
  for (const auto& scope : scopes) joined += (joined.empty() ? "" : ",") + scope;
  Log("configured (scopes " + joined + ", server auth code " + (requestServerAuthCode ? "yes" : "no") +
      ", force refresh " + (forceRefresh ? "yes" : "no") + ")");
}
int GameServices::Configurations() { return S().configurations; }

bool GameServices::IsSignedIn() { return S().signedIn; }

void GameServices::SignIn(SignInCallback callback) {
  ++S().signIns;
  Log("interactive sign-in");
  if (S().decider) {
    // The decider may answer after a sign-out and a new sign-in; a stale answer is dropped.
    const uint64_t generation = S().signInGeneration;
    S().decider([callback, generation](GameServicesAnswer answer) {
      if (generation != S().signInGeneration) return;
      Finish(answer, callback);
    });
    return;
  }
  Finish(S().answer, callback);
}

void GameServices::SignOut() {
  S().signedIn = false;
  ++S().signInGeneration;
  Log("signed out");
}

std::string GameServices::PlayerId() { return S().signedIn ? std::string(StandinPlayerId) : std::string(); }
std::string GameServices::DisplayName() { return S().signedIn ? std::string(StandinDisplayName) : std::string(); }

void GameServices::GetAnotherServerAuthCode(bool reauthenticateIfNeeded, CodeCallback callback) {
  ++S().codeRequests;
  auto answer = [callback](bool ok) {
    Log(ok ? "server auth code given" : "no server auth code");
    if (callback) callback(ok ? std::string(StandinPlayerId) : std::string());
  };
  if (S().signedIn) {
    answer(true);
    return;
  }
  if (!reauthenticateIfNeeded) {
    answer(false);
    return;
  }
  SignIn([answer](bool success, const std::string&) { answer(success); });
}

void GameServices::SetAnswer(GameServicesAnswer answer) { S().answer = std::move(answer); }
void GameServices::SetDecider(Decider decider) { S().decider = std::move(decider); }
int GameServices::SignIns() { return S().signIns; }
int GameServices::CodeRequests() { return S().codeRequests; }

void GameServices::AnswerOpen(GameServicesAnswer answer) {
  auto open = std::move(S().open);
  S().open.clear();
  for (auto& callback : open) Finish(answer, callback);
}

void GameServices::ResetForTesting() { S() = State{}; }

}  // namespace host::sdk
