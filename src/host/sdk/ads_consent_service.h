#pragma once
// The ads SDK's consent service as this host stands it in: the consent information update, whether
// ads may be requested, whether a consent form is available, the consent form when one is
// required, and the privacy options form. Nothing leaves the machine; every call is logged as
// "[AdsConsent]". What the player decides in a form comes from the decider: the desktop window asks
// in a small dialog, headless runs answer as `--ads-consent yes|no` says (no by default), and tests
// and play scripts script every answer (ok, error, throw, never; on a worker thread or not), as the
// phone's SDK may call back on a thread of its own.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host::sdk {

// A form error of the consent service.
struct ConsentFormError {
  int code = 0;
  std::string message;
};

using ConsentFormCallback = std::function<void(std::optional<ConsentFormError> error)>;

// How a scripted call answers: without an error, with a form error, by throwing from the call
// itself, or never.
enum class ConsentAnswer { Ok, Error, Throw, Never };
// "ok", "error", "throw", "never"; nullopt for anything else.
std::optional<ConsentAnswer> ParseConsentAnswer(std::string_view text);

// What the consent service's calls throw.
class ConsentServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AdsConsentService {
 public:
  AdsConsentService() = delete;

  // The player's choice in a form; called with a function that takes the answer (it may answer
  // later). Without a decider the fixed decision answers at once.
  using Decider = std::function<void(std::function<void(bool consent)> answer)>;

  // 1. Updates the consent information (the under-age tag as given); the callback receives a form
  // error or none.
  static void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, ConsentFormCallback onComplete);
  // 2. Whether ads may be requested: an update succeeded and the stored consent allows it.
  static bool CanRequestAds();
  // 3. Whether a consent form is available (after an update that succeeded).
  static bool IsConsentFormAvailable();
  // 4. Shows the consent form when no decision is stored yet, else dismisses at once.
  static void LoadAndShowConsentFormIfRequired(ConsentFormCallback onDismissed);
  // 5. Shows the privacy options form, where the player decides again.
  static void ShowPrivacyOptionsForm(ConsentFormCallback onDismissed);

  // Scripting (tests, play scripts, the program's options).
  static void SetUpdateAnswer(ConsentAnswer answer);
  static void SetFormAnswer(ConsentAnswer answer);
  static void SetPrivacyOptionsAnswer(ConsentAnswer answer);
  // The code and message of a scripted form error (default 1, "Scripted consent error").
  static void SetErrorDetails(int code, std::string message);
  // Callbacks arrive on a worker thread instead of inside the call.
  static void SetAnswerOnWorkerThread(bool worker);
  // What the player decides in a form while no decider is set (default no).
  static void SetDecision(bool consent);
  static void SetDecider(Decider decider);
  // Forgets the stored consent and every scripted answer; waits for worker threads.
  static void ResetForTesting();
  // Waits until every worker thread started so far has called back.
  static void JoinWorkers();

  // The stored decision: none before any form was answered.
  static std::optional<bool> StoredConsent();
  // Calls of each kind in this process (tests).
  static int UpdateCalls();
  static int FormShows();
  static int PrivacyOptionsShows();
};

}  // namespace host::sdk
