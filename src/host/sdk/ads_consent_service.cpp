/*
 * Plays a consent service whose answers are scripted through setters and kept in one state behind
 * a mutex. A request copies what it needs under the lock and releases it before logging or calling
 * back, because a callback may call this service again and the mutex is not recursive. An answered
 * form stores the player's decision, and ads may be requested once that decision is consent and an
 * information update has succeeded. Callbacks run inside the call or on worker threads, which
 * JoinWorkers waits for.
 */
#include "host/sdk/ads_consent_service.h"
#include "host/sdk/worker_threads.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host/core/log.h"

namespace host::sdk {
namespace {

struct State {
  std::mutex mutex;
  ConsentAnswer update = ConsentAnswer::Ok;
  ConsentAnswer form = ConsentAnswer::Ok;
  ConsentAnswer privacyOptions = ConsentAnswer::Ok;
  int errorCode = 1;
  std::string errorMessage = "Scripted consent error";
  bool worker = false;
  bool decision = false;
  // When set, it receives the form's answer function and decides in place of the fixed decision.
  AdsConsentService::Decider decider;
  bool updated = false;
  // Empty until a form is answered, which differs from false, a stored refusal: only the empty
  // state makes the consent form required.
  std::optional<bool> stored;
  int updateCalls = 0, formShows = 0, privacyShows = 0;
  std::vector<std::thread> workers;
};

State& S() {
  static State state;
  return state;
}

void Log(const std::string& text) { EngineLog::Log("[AdsConsent] " + text); }

// Calls back inside the call or on a worker thread, as scripted.
void Answer(ConsentFormCallback callback, std::optional<ConsentFormError> error) {
  if (!callback) return;
  State& s = S();
  bool worker;
  {
    std::lock_guard lock(s.mutex);
    worker = s.worker;
  }
  if (!worker) {
    callback(std::move(error));
    return;
  }
  // The callback may run before this call returns, even before the thread is listed in workers.
  // The lock is therefore taken only afterwards, and the callback can use the service meanwhile.
  std::thread thread([callback = std::move(callback), error = std::move(error)]() mutable { callback(std::move(error)); });
  std::lock_guard lock(s.mutex);
  s.workers.push_back(std::move(thread));
}

ConsentFormError ScriptedError() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return {s.errorCode, s.errorMessage};
}

// A form the player answers: the decision is stored, then the form is dismissed without an error.
void ShowForm(const char* what, ConsentAnswer answer, ConsentFormCallback onDismissed) {
  State& s = S();
  // The throw reaches the caller directly and onDismissed is not called, unlike the Error answer,
  // which goes through the callback.
  if (answer == ConsentAnswer::Throw) {
    Log(std::string(what) + " throws (scripted)");
    throw ConsentServiceException(std::string(what) + " failed (scripted)");
  }
  if (answer == ConsentAnswer::Never) {
    Log(std::string(what) + " never answers (scripted)");
    return;
  }
  if (answer == ConsentAnswer::Error) {
    ConsentFormError error = ScriptedError();
    Log(std::string(what) + " fails with code " + std::to_string(error.code) + " (scripted)");
    Answer(std::move(onDismissed), std::move(error));
    return;
  }
  AdsConsentService::Decider decider;
  bool decision;
  {
    // Both are copied so that the decider runs without the lock; it can call the service or even
    // replace itself.
    std::lock_guard lock(s.mutex);
    decider = s.decider;
    decision = s.decision;
  }
  // The name is copied into a string because a decider may keep this function and answer long
  // after ShowForm has returned. It must be run once at most, since the first answer moves
  // onDismissed away.
  auto decided = [what = std::string(what), onDismissed = std::move(onDismissed)](bool consent) mutable {
    {
      // Stored before the callback, so a CanRequestAds call inside onDismissed already sees the
      // new decision.
      std::lock_guard lock(S().mutex);
      S().stored = consent;
    }
    Log(what + " answered: " + (consent ? "consent" : "no consent"));
    Answer(std::move(onDismissed), std::nullopt);
  };
  Log(std::string(what) + " shown");
  if (decider)
    decider(std::move(decided));
  else
    decided(decision);
}

}  // namespace

// Matches exactly, case included; other text, the empty string too, gives nullopt.
std::optional<ConsentAnswer> ParseConsentAnswer(std::string_view text) {
  if (text == "ok") return ConsentAnswer::Ok;
  if (text == "error") return ConsentAnswer::Error;
  if (text == "throw") return ConsentAnswer::Throw;
  if (text == "never") return ConsentAnswer::Never;
  return std::nullopt;
}

void AdsConsentService::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, ConsentFormCallback onComplete) {
  State& s = S();
  ConsentAnswer answer;
  {
    std::lock_guard lock(s.mutex);
    // Counted before the answer is chosen, so updates that throw or never answer count as well.
    ++s.updateCalls;
    answer = s.update;
  }
  Log(std::string("Consent information update (under age of consent: ") + (tagForUnderAgeOfConsent ? "yes" : "no") +
      ")");
  switch (answer) {
    case ConsentAnswer::Throw:
      throw ConsentServiceException("The consent information update failed (scripted)");
    case ConsentAnswer::Never:
      Log("The consent information update never answers (scripted)");
      return;
    case ConsentAnswer::Error: {
      {
        std::lock_guard lock(s.mutex);
        // A failed update withdraws an earlier success, so CanRequestAds turns false even with
        // consent stored. The Throw and Never answers leave the flag as it was.
        s.updated = false;
      }
      ConsentFormError error = ScriptedError();
      Log("The consent information update fails with code " + std::to_string(error.code) + " (scripted)");
      Answer(std::move(onComplete), std::move(error));
      return;
    }
    case ConsentAnswer::Ok:
      break;
  }
  {
    std::lock_guard lock(s.mutex);
    s.updated = true;
  }
  Answer(std::move(onComplete), std::nullopt);
}

bool AdsConsentService::CanRequestAds() {
  std::lock_guard lock(S().mutex);
  // Example: after a good update, no stored decision and a stored refusal both give false; only
  // stored consent gives true.
  return S().updated && S().stored.value_or(false);
}

bool AdsConsentService::IsConsentFormAvailable() {
  std::lock_guard lock(S().mutex);
  return S().updated;
}

void AdsConsentService::LoadAndShowConsentFormIfRequired(ConsentFormCallback onDismissed) {
  State& s = S();
  ConsentAnswer answer;
  bool required;
  {
    std::lock_guard lock(s.mutex);
    answer = s.form;
    // Decided and counted under one lock, so the count matches the state the choice was based on.
    required = !s.stored.has_value();
    if (required) ++s.formShows;
  }
  // A stored decision skips the form and so overrides a scripted Error or Never, but a scripted
  // Throw still throws, without raising formShows.
  if (!required && answer != ConsentAnswer::Throw) {
    Log("The consent form is not required: a decision is stored");
    Answer(std::move(onDismissed), std::nullopt);
    return;
  }
  ShowForm("The consent form", answer, std::move(onDismissed));
}

void AdsConsentService::ShowPrivacyOptionsForm(ConsentFormCallback onDismissed) {
  State& s = S();
  ConsentAnswer answer;
  {
    std::lock_guard lock(s.mutex);
    answer = s.privacyOptions;
    // Counted on each call, whether or not a decision is stored; the form can replace an earlier
    // decision.
    ++s.privacyShows;
  }
  ShowForm("The privacy options form", answer, std::move(onDismissed));
}

void AdsConsentService::SetUpdateAnswer(ConsentAnswer answer) {
  // Requests copy their answer when they start, so a change here affects later requests only.
  std::lock_guard lock(S().mutex);
  S().update = answer;
}
void AdsConsentService::SetFormAnswer(ConsentAnswer answer) {
  std::lock_guard lock(S().mutex);
  S().form = answer;
}
void AdsConsentService::SetPrivacyOptionsAnswer(ConsentAnswer answer) {
  std::lock_guard lock(S().mutex);
  S().privacyOptions = answer;
}
void AdsConsentService::SetErrorDetails(int code, std::string message) {
  std::lock_guard lock(S().mutex);
  S().errorCode = code;
  S().errorMessage = std::move(message);
}
void AdsConsentService::SetAnswerOnWorkerThread(bool worker) {
  std::lock_guard lock(S().mutex);
  S().worker = worker;
}
void AdsConsentService::SetDecision(bool consent) {
  std::lock_guard lock(S().mutex);
  S().decision = consent;
}
void AdsConsentService::SetDecider(Decider decider) {
  // An empty decider brings back the fixed answer from SetDecision.
  std::lock_guard lock(S().mutex);
  S().decider = std::move(decider);
}

void AdsConsentService::JoinWorkers() {
  JoinWorkerThreads(S().mutex, S().workers);
}

void AdsConsentService::ResetForTesting() {
  // Joined before the lock is taken: a worker's callback may need the mutex, and waiting for it
  // while holding the lock would deadlock. It also keeps callbacks still running from changing the
  // state after the reset.
  JoinWorkers();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.update = s.form = s.privacyOptions = ConsentAnswer::Ok;
  s.errorCode = 1;
  s.errorMessage = "Scripted consent error";
  s.worker = false;
  s.decision = false;
  s.decider = nullptr;
  s.updated = false;
  s.stored.reset();
  s.updateCalls = s.formShows = s.privacyShows = 0;
}

std::optional<bool> AdsConsentService::StoredConsent() {
  std::lock_guard lock(S().mutex);
  return S().stored;
}
int AdsConsentService::UpdateCalls() {
  std::lock_guard lock(S().mutex);
  return S().updateCalls;
}
int AdsConsentService::FormShows() {
  std::lock_guard lock(S().mutex);
  return S().formShows;
}
int AdsConsentService::PrivacyOptionsShows() {
  std::lock_guard lock(S().mutex);
  return S().privacyShows;
}

}  // namespace host::sdk
