/*
 * Sends calls to the backend as form POSTs and turns each answer into a JSON object for the
 * success handler or an error record for the error callback. AuthenticatedCall and
 * UnauthenticatedCall first refuse what cannot be sent, then add their headers and start
 * MakePostWebCall as a routine. That routine waits for the answer and sorts it by size, status and
 * body, and an exception from a callback it runs is logged and goes no further. The Utils
 * functions decide whether an error is logged as a warning or as an error.
 */
#include "backend/havrel/havrel_webservice.h"

#include <array>
#include <exception>

#include "app/web/server_settings.h"
#include "foundation/routines/routine_runner.h"
#include "backend/havrel/havrel_json_reader.h"
#include "host/core/log.h"
#include "host/net/http.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::backend {

using foundation::JsonObject;
using foundation::JsonValue;

HavrelSettingsManager::HavrelSettingsManager(std::string apiBaseUrl, std::string gameId, std::string gameApiKey)
    : _apiBaseUrl(std::move(apiBaseUrl)), _gameId(std::move(gameId)), _gameApiKey(std::move(gameApiKey)) {
  // One trailing slash is dropped so that a path beginning with a slash can follow. An empty URL
  // stays empty, which Offline takes to mean that there is no backend.
  if (!_apiBaseUrl.empty() && _apiBaseUrl.back() == '/') _apiBaseUrl.pop_back();
}

HavrelAuthenticationToken HavrelAuthenticationToken::FromUnixSeconds(std::string token, int64_t expirationSeconds) {
  return HavrelAuthenticationToken(std::move(token), UnixSecondsToDateTime(expirationSeconds));
}

// A token needs at least one character that is not white space and an expiry strictly later than
// now, so one expiring at this very moment is already invalid. The time comes from TrustedClock,
// not straight from the system clock.
bool HavrelAuthenticationToken::IsValid() const {
  bool blank = true;
  for (char c : _token) {
    if (!(c == ' ' || (c >= '\t' && c <= '\r'))) blank = false;
  }
  return !blank && _expiration > foundation::TrustedClock::UtcNow();
}

namespace Utils {

namespace {

// Searched for inside the message, because the messages built below put an "RC-" prefix and other
// text around them. Offline uses "No Internet Connection" on purpose of this match: rewording
// either side would turn its warning into an error.
constexpr std::array kConnectivityTexts = {
    "Failed to transmit data",         "Failed to receive data",           "Received no data in response",
    "Cannot resolve destination host", "Cannot connect to destination host", "Unable to complete SSL connection",
    "SSL CA certificate error",        "No Internet Connection",           "Unterminated string.",
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

bool IsWarning(const HavrelErrorResponse& error) {
  using C = HavrelAPIResponseCode;
  const int32_t value = static_cast<int32_t>(error.ErrorCode);
  // The numeric codes are settled first. A code outside these ranges, such as 8 or 20, is an error
  // unless it is Unknown or BadRequest and its message matches one of the texts below.
  if ((value >= 2 && value <= 7) || (value >= 9 && value <= 15) || value == 19 || value == 21 || value == 22 ||
      value == 25 || value == 26 || value == 33) {
    return true;
  }
  if (error.ErrorCode == C::Unknown) {
    for (const char* text : kConnectivityTexts) {
      if (Contains(error.ErrorMessage, text)) return true;
    }
    return false;
  }
  if (error.ErrorCode == C::BadRequest) {
    return Contains(error.ErrorMessage, "Reading the request body timed out due to data arriving too slowly.") ||
           Contains(error.ErrorMessage, "An unexpected error occurred server-side: Request timeout");
  }
  return false;
}

void LogErrorResponse(const HavrelErrorResponse& error, std::string_view context, std::string_view message) {
  const std::string text = "[" + std::string(context) + "] " + std::string(message) +
                           "\nError code: " + persistence::ToString(error.ErrorCode) +
                           "\nError message: " + error.ErrorMessage;
  if (IsWarning(error)) {
    host::EngineLog::Warning(text);
  } else {
    host::EngineLog::Error(text);
  }
}

}  // namespace Utils

HavrelWebservice::HavrelWebservice(const HavrelSettingsManager& settings, HavrelCredentialManager& credentials,
                                   foundation::RoutineRunner& runner, int timeoutSeconds)
    : _settings(settings), _credentials(credentials), _runner(runner), _timeoutSeconds(timeoutSeconds) {}

// True means that the call is already over and onError, if there is one, has been told, so the
// caller must return without starting a request. RC-0 is the same prefix that a failed connection
// gets in MakePostWebCall.
bool HavrelWebservice::Offline(const std::string& endPoint, const Error& onError) const {
  if (!_settings.APIBaseUrl().empty()) return false;
  // A build without a backend behaves as a device without a network.
  if (onError) {
    onError(HavrelErrorResponse{HavrelAPIResponseCode::Unknown,
                                "RC-0: An unexpected error occurred:\nNo Internet Connection\n" +
                                    app::ServerSettings::MissingHostText("/api/" + _settings.GameID() + "/" + endPoint)});
  }
  return true;
}

void HavrelWebservice::AuthenticatedCall(const std::string& endPoint, const StringMap& parameters,
                                         ObjectHandler onObject, Error onError) {
  // Checked before Offline, so a signed-out player gets Unauthorized even in a build without a
  // backend. Both refusals call onError before this method returns, not later from the routine.
  if (!_credentials.IsAuthenticated()) {
    if (onError) onError(HavrelErrorResponse{HavrelAPIResponseCode::Unauthorized, UnauthorizedMessage});
    return;
  }
  if (Offline(endPoint, onError)) return;
  StringMap headers;
  // The token is copied into the header now; a session that changes while the request is under way
  // does not affect it. Reading the token relies on the IsAuthenticated check above.
  headers["Authorization"] = "Bearer " + _credentials.AuthenticationToken()->Token();
  _runner.StartRoutine(MakePostWebCall(_settings.APIUrl() + "/" + endPoint, std::move(headers), parameters,
                                       std::move(onObject), std::move(onError)));
}

void HavrelWebservice::UnauthenticatedCall(const std::string& endPoint, const StringMap& parameters,
                                           const std::optional<StringMap>& headers, ObjectHandler onObject,
                                           Error onError) {
  if (Offline(endPoint, onError)) return;
  StringMap head = headers.value_or(StringMap{});
  // A key supplied by the caller wins; the game's own key only fills the gap.
  if (head.find("AuthAPIKey") == head.end()) head["AuthAPIKey"] = _settings.GameAPIKey();
  _runner.StartRoutine(MakePostWebCall(_settings.APIUrl() + "/" + endPoint, std::move(head), parameters,
                                       std::move(onObject), std::move(onError)));
}

namespace {

// Disposes of the request however the routine ends, also when it is stopped early.
struct RequestDisposer {
  std::shared_ptr<host::HttpRequest> request;
  ~RequestDisposer() { request->Dispose(); }
};

// Changes only A to Z, so the result does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void CallError(const HavrelWebservice::Error& onError, HavrelAPIResponseCode code, std::string message) {
  if (!onError) return;
  // An exception from the callback would otherwise leave through the routine that is running the
  // call.
  try {
    onError(HavrelErrorResponse{code, std::move(message)});
  } catch (...) {
    host::EngineLog::CaughtException("[HavrelWebservice]: The error callback failed: ");
  }
}

std::string Rc(long status) { return "RC-" + std::to_string(status) + ": "; }

// Reads a 200 or 418 body: the object, or none with `failure` set to why (empty when the body
// reads as nothing).
std::optional<JsonObject> ReadBody(const std::string& body, std::string& failure, bool& nothing) {
  nothing = false;
  // An empty text is no answer rather than a broken one.
  if (foundation::JsonTrimWhiteSpace(body).empty()) {
    nothing = true;
    return std::nullopt;
  }
  std::string error;
  std::optional<JsonValue> value = ReadAnswerJson(body, error);
  if (!value) {
    failure = "The answer is not JSON: " + error + ".";
    return std::nullopt;
  }
  // A JSON null counts as no answer, just like blank text. An array such as [] is a failure, while
  // {} is a valid object without members and goes on to the handler.
  if (value->IsNull()) {
    nothing = true;
    return std::nullopt;
  }
  if (auto* object = value->Get<JsonObject>()) return std::move(*object);
  failure = "The answer is not a JSON object.";
  return std::nullopt;
}

}  // namespace

// The parameters are taken by value because the routine is suspended while the request runs;
// references to the caller's maps and strings could be gone by the time it resumes.
host::Routine HavrelWebservice::MakePostWebCall(std::string url, StringMap headers, StringMap parameters,
                                                ObjectHandler onObject, Error onError) {
  host::HttpForm form;
  for (const auto& [name, value] : parameters) form.AddField(name, value);
  auto request = host::HttpRequest::PostForm(url, form);
  // Lives in the routine's frame and is destroyed after the locals declared below it, so the
  // answer can be read until the routine ends.
  RequestDisposer disposer{request};
  request->SetTimeout(_timeoutSeconds);
  for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
  co_yield request->Send();

  // A failed connection counts as status 0, which matches neither 200, 418 nor 400 and so is
  // sorted by its error text at the end.
  const long status = request->Result() == host::HttpResult::ConnectionError ? 0 : request->ResponseCode();
  const std::string& error = request->Error();
  const std::string& body = request->Text();
  // Comes before the status checks, so an oversized body is neither parsed nor copied into an
  // error message, whatever the status.
  if (body.size() > MaxAnswerBytes) {
    CallError(onError, HavrelAPIResponseCode::Unknown, Rc(status) + "The answer is too large to read.");
    co_return;
  }
  if (status == 200 || status == 418) {
    std::string failure;
    bool nothing = false;
    std::optional<JsonObject> object = ReadBody(body, failure, nothing);
    if (nothing) {
      // An answer without a record must still end the call.
      CallError(onError, HavrelAPIResponseCode::Unknown, Rc(status) + "The server returned an empty result.");
      co_return;
    }
    if (!object) {
      CallError(onError, HavrelAPIResponseCode::Unknown,
                Rc(status) + "Exception in Havrel API response:\n" + failure + "\nServer Response:\n" + body);
      co_return;
    }
    // With 418 the body is itself the backend's error record, so its own code and message go to
    // onError without an RC prefix.
    if (status == 418) {
      HavrelErrorResponse record;
      ReadRecord(*object, record);
      if (!onError) co_return;
      try {
        onError(record);
      } catch (...) {
        host::EngineLog::CaughtException("[HavrelWebservice]: The error callback failed: ");
      }
      co_return;
    }
    // The call has been answered once the callback runs; its own failure is only logged.
    try {
      onObject(*object);
    } catch (...) {
      host::EngineLog::CaughtException("[HavrelWebservice]: The success callback failed: ");
    }
    co_return;
  }
  // The order decides the code: 400 is BadRequest whatever the error text, then the timeout text
  // is compared as a whole, ignoring case. Status 0 with "Cannot connect to destination host"
  // reaches the next branch and becomes Unknown with "RC-0: An unexpected error occurred:" and
  // that text, which IsWarning recognises.
  if (status == 400) {
    CallError(onError, HavrelAPIResponseCode::BadRequest,
              Rc(status) + "An unexpected error occurred server-side:\n" + error + "\n" + body);
  } else if (Lower(error) == "request timeout") {
    CallError(onError, HavrelAPIResponseCode::TimedOut, Rc(status) + "The request to the backend timed out.");
  } else if (!error.empty()) {
    CallError(onError, HavrelAPIResponseCode::Unknown,
              Rc(status) + "An unexpected error occurred:\n" + error + "\n" + body);
  } else if (body.empty()) {
    CallError(onError, HavrelAPIResponseCode::Unknown, Rc(status) + "The server returned an empty result.");
  } else {
    // Left for other statuses that came with a body but no error text, for example a 302 with a
    // page.
    CallError(onError, HavrelAPIResponseCode::Unknown,
              Rc(status) + "An unexpected response occured:\nResponse Code " + std::to_string(status) + "\n" + body);
  }
}

}  // namespace fernwake::backend
